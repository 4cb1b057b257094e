/*
 * Keeps the heroes in one map by id and turns them to and from JSON. create builds a hero from a
 * kit of template keys and gives its items new uids, while load reads the form save writes, where
 * items already have theirs; both use read_progress for stacks, belt, techniques, tutorial and
 * goal. Pointers from create and find lead into the map: adding heroes leaves them good, but load
 * replaces the map, so heroes have to be looked up again after it.
 */
#include "tools/standin/hero_book.h"

#include <algorithm>
#include <array>

#include "tools/standin/text_util.h"

namespace olg::standin {
namespace {

constexpr std::array<std::string_view, 6> kRaces = {"human", "tusk", "stub", "fox", "cat", "coon"};
// Names that pretend to speak for the server.
constexpr std::array<std::string_view, 8> kStopWords = {"admin", "moder", "support", "server",
                                                        "админ", "модер", "поддержк", "сервер"};

// Writes [uid, template key] pairs, the form read_item takes back.
Json item_list(const std::vector<ItemInstance>& items) {
    Json out = Json::array();
    for (const ItemInstance& i : items) out.push_back({i.uid, i.tpl});
    return out;
}

// Anything but a pair of strings gives an empty item; load then keeps an item only if the
// catalogue has its template.
ItemInstance read_item(const Json& v) {
    if (v.is_array() && v.size() == 2 && v[0].is_string() && v[1].is_string()) {
        return {v[0].get<std::string>(), v[1].get<std::string>()};
    }
    return {};
}

// Stacks, belt, techniques, tutorial step and goal read alike from a kit and from saved state,
// keeping only what the catalogue knows.
void read_progress(const Json& v, const Catalogue& catalogue, HeroState& h) {
    const ItemBook& items = catalogue.items();
    for (const auto& [key, count] : jobj(v, "stacks").items()) {
        if (items.stack(key)) h.stacks[key] = std::max<int64_t>(0, jint(count, 0));
    }
    for (const auto& [place, key] : jobj(v, "belt").items()) {
        if (key.is_string() && items.stack(key.get<std::string>())) h.belt[place] = key.get<std::string>();
    }
    for (const auto& [place, key] : jobj(v, "tech").items()) {
        if (key.is_string() && items.technique(key.get<std::string>())) h.tech[place] = key.get<std::string>();
    }
    h.ftue = jint_in(v, "ftue", 0, 0, static_cast<int64_t>(catalogue.tutorial().size()));
    const int64_t goal = jnum(v, "goal", -1);
    // An index outside the catalogue's present goals becomes -1, so the hero has no goal rather
    // than a wrong one.
    h.goal = goal >= 0 && goal < static_cast<int64_t>(catalogue.goals().size()) ? static_cast<int>(goal) : -1;
}

}  // namespace

std::string HeroBook::check_name(std::string_view name) {
    // The limit is on characters, not bytes: a six-letter Cyrillic name takes twelve bytes and
    // counts as 6.
    const long length = utf8_length(name);
    if (length < 2 || length > 24 || has_control(name)) return "bad_name";
    const std::string lowered = lower_text(name);
    // Looks for the words anywhere in the name, so "Moderator" is refused for "moder". The words
    // must be listed in lower case, as the name is lowered first.
    for (const std::string_view word : kStopWords) {
        if (lowered.find(word) != std::string::npos) return "name_stop";
    }
    return "";
}

bool HeroBook::valid_body(std::string_view bd) {
    // Splits at the last underscore: "fox_f" gives the race "fox" and the sex "f".
    const size_t cut = bd.rfind('_');
    if (cut == std::string_view::npos) return false;
    const std::string_view sex = bd.substr(cut + 1);
    return (sex == "m" || sex == "f") &&
           std::find(kRaces.begin(), kRaces.end(), bd.substr(0, cut)) != kRaces.end();
}

HeroState* HeroBook::create(const std::string& account, std::string_view name, std::string_view bd,
                            std::string_view hr, const Json& kit, const Catalogue& catalogue) {
    HeroState h;
    while (heroes_.count("h" + std::to_string(next_number_))) ++next_number_;
    // Number and id share one counter, and the loop above has moved it past ids in use: if h7 is
    // taken, the hero gets 8 and h8. The id must be set before the items are made, as new_uid
    // builds on it.
    h.number = next_number_++;
    h.id = "h" + std::to_string(h.number);
    h.account = account;
    h.name = std::string(name);
    h.bd = std::string(bd);
    h.hr = std::string(hr);
    h.gold = jnum(kit, "gold", 0);
    h.exp = jnum(kit, "exp", 0);
    h.scene = jstr(kit, "scene", "city");
    const SceneData* scene = catalogue.scene(h.scene);
    // The fallback relies on the catalogue having a "city" scene. The scene's spawn point serves
    // when the kit gives no x or y.
    if (!scene) {
        h.scene = "city";
        scene = catalogue.scene("city");
    }
    h.x = jreal(kit, "x", scene->spawn[0]);
    h.y = jreal(kit, "y", scene->spawn[1]);
    const ItemBook& items = catalogue.items();
    for (const auto& [slot, tpl] : jobj(kit, "worn").items()) {
        const ItemTemplate* t = tpl.is_string() ? items.item(tpl.get<std::string>()) : nullptr;
        if (t && t->slot == slot) h.worn[slot] = {h.new_uid(), t->key};
    }
    for (const Json& tpl : jarr(kit, "bag")) {
        if (tpl.is_string() && items.item(tpl.get<std::string>())) h.bag.push_back({h.new_uid(), tpl.get<std::string>()});
    }
    read_progress(kit, catalogue, h);
    const std::string id = h.id;
    return &(heroes_[id] = std::move(h));
}

HeroState* HeroBook::find(std::string_view id) {
    const auto it = heroes_.find(std::string(id));
    return it == heroes_.end() ? nullptr : &it->second;
}

Json HeroBook::save() const {
    Json list = Json::array();
    for (const auto& [id, h] : heroes_) {
        Json worn = Json::object();
        for (const auto& [slot, item] : h.worn) worn[slot] = Json{item.uid, item.tpl};
        // Health, the door, the cave run and ftue_live are not written, so a loaded hero has their
        // defaults: full health, no door, no cave. next_number_ is not written either, since load
        // works it out.
        list.push_back({{"id", h.id},       {"account", h.account}, {"number", h.number},   {"name", h.name},
                        {"bd", h.bd},       {"hr", h.hr},           {"gold", h.gold},       {"exp", h.exp},
                        {"scene", h.scene}, {"x", h.x},             {"y", h.y},             {"r", h.r},
                        {"bag", item_list(h.bag)},                  {"worn", worn},         {"stacks", h.stacks},
                        {"belt", h.belt},   {"tech", h.tech},       {"ftue", h.ftue},       {"goal", h.goal},
                        {"goalCount", h.goal_count},                {"online", h.online_ms},
                        {"nextUid", h.next_uid},                    {"guild", h.guild},
                        {"lookSet", h.look_set},    {"arena", h.arena}});
    }
    return Json{{"heroes", list}};
}

bool HeroBook::load(const Json& saved, const Catalogue& catalogue, std::string& error) {
    if (!saved.is_object()) {
        error = "heroes: not an object";
        return false;
    }
    const ItemBook& items = catalogue.items();
    // Filled on the side and moved in at the end, so a refused load leaves the present heroes
    // alone.
    std::map<std::string, HeroState> heroes;
    int next = 1;
    for (const Json& v : jarr(saved, "heroes")) {
        HeroState h;
        h.id = jstr(v, "id", "");
        h.account = jstr(v, "account", "");
        // The upper bound leaves room in an int for number + 1 below.
        h.number = jint_in(v, "number", 0, 0, 1 << 30);
        h.name = jstr(v, "name", "");
        h.bd = jstr(v, "bd", "human_m");
        h.hr = jstr(v, "hr", "");
        h.gold = std::max<int64_t>(0, jnum(v, "gold", 0));
        h.exp = std::max<int64_t>(0, jnum(v, "exp", 0));
        h.scene = jstr(v, "scene", "city");
        if (!catalogue.scene(h.scene)) h.scene = "city";
        h.x = jreal(v, "x", 32);
        h.y = jreal(v, "y", 50);
        h.r = jreal(v, "r", 0);
        for (const Json& it : jarr(v, "bag")) {
            ItemInstance item = read_item(it);
            if (items.item(item.tpl)) h.bag.push_back(std::move(item));
        }
        for (const auto& [slot, it] : jobj(v, "worn").items()) {
            ItemInstance item = read_item(it);
            const ItemTemplate* t = items.item(item.tpl);
            if (t && t->slot == slot) h.worn[slot] = std::move(item);
        }
        read_progress(v, catalogue, h);
        h.goal_count = jint_in(v, "goalCount", 0, 0, 1000000);
        h.online_ms = std::max<int64_t>(0, jnum(v, "online", 0));
        // Carrying the counter on keeps new uids from repeating those of the loaded items.
        h.next_uid = std::max<int64_t>(1, jnum(v, "nextUid", 1));
        h.guild = jstr(v, "guild", "");
        h.look_set = jobj(v, "lookSet");
        for (const auto& [kind, rating] : jobj(v, "arena").items()) {
            if (rating.is_number()) h.arena[kind] = jint(rating, 0);
        }
        // Drops records without an id or a positive number; of two with the same id, the first
        // stays. next ends one above the highest number kept: 3 and 7 give 8.
        if (h.id.empty() || h.number <= 0 || heroes.count(h.id)) continue;
        next = std::max(next, h.number + 1);
        heroes[h.id] = std::move(h);
    }
    heroes_ = std::move(heroes);
    next_number_ = next;
    return true;
}

}  // namespace olg::standin
