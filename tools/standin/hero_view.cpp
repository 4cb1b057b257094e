/*
 * Turns a hero into the JSON the client draws. build gathers the main record: item_record for the
 * bag and worn slots, buttons for the ring, goal_record and tutorial_record for what to do next.
 * look makes the appearance and is not part of build. The hero and the catalogue are only read,
 * and an item, stack or chosen technique the catalogue lacks is left out or given as null.
 */
#include "tools/standin/hero_view.h"

#include <fmt/format.h>

namespace olg::standin {
namespace {

constexpr const char* kRaceNames[][2] = {{"human", "Люди"}, {"tusk", "Клыкачи"}, {"stub", "Коротышки"},
                                         {"fox", "Лис"},     {"cat", "Кот"},      {"coon", "Енот"}};

std::string race_name(const std::string& bd) {
    // Cuts the sex off: "fox_f" gives "fox". Without an underscore rfind returns npos and the
    // whole string is kept; a race not in the table is shown by its key.
    const std::string race = bd.substr(0, bd.rfind('_'));
    for (const auto& [key, name] : kRaceNames) {
        if (race == key) return name;
    }
    return race;
}

std::string title_of(int level) {
    if (level >= 10) return "Витязь";
    if (level >= 5) return "Дружинник";
    return "Новобранец";
}

std::string slot_label(const ItemBook& items, const std::string& slot) {
    // Slot entries are lists with the key first and the label second; a slot without such an entry
    // is shown by its key.
    for (const Json& entry : items.slots()) {
        if (entry.is_array() && entry.size() >= 2 && entry[0] == slot && entry[1].is_string()) {
            return entry[1].get<std::string>();
        }
    }
    return slot;
}

Json stack_record(const StackTemplate& s, int64_t count) {
    return Json{{"id", s.key}, {"n", s.name}, {"k", count}, {"img", s.img}, {"t", s.tier}, {"fx", s.fx}};
}

int64_t count_of(const HeroState& hero, const std::string& key) {
    const auto it = hero.stacks.find(key);
    return it == hero.stacks.end() ? 0 : it->second;
}

Json technique_block(const HeroState& hero, const ItemTemplate& weapon, const ItemBook& items) {
    // The catalogue must have the technique "udar"; buttons relies on it too.
    const Technique* crown = items.technique("udar");
    Json rows = Json::array();
    for (const std::string place : {"p1", "p2", "p3", "p4"}) {
        const auto options = items.set_options(weapon.tech_set, place);
        if (options.empty()) continue;
        const auto chosen = hero.tech.find(place);
        // A hero starts with the first two places filled; the others stay empty until picked.
        const std::string unpicked = place == "p1" || place == "p2" ? options.front() : "";
        // The default is worked out for this row alone; hero.tech is not changed.
        const std::string cur = chosen == hero.tech.end() ? unpicked : chosen->second;
        rows.push_back({{"sl", place}, {"cur", cur}, {"opts", options}});
    }
    return Json{{"sg", Json{crown->name, crown->text, crown->img}}, {"rows", rows}, {"sc", weapon.tech_set},
                {"fixed", false}};
}

}  // namespace

Json HeroView::power_block(const ItemTemplate& t, const ItemBook& items) {
    return Json{{"g", t.power}, {"t", t.tier}, {"tn", items.tier_name(t.tier)}, {"q", t.quality},
                {"qn", items.quality_name(t.quality)}, {"r", t.runes}};
}

Json HeroView::item_record(const HeroState& hero, const ItemInstance& item, const ItemBook& items,
                           const std::string& worn_slot) {
    const ItemTemplate* t = items.item(item.tpl);
    // build drops a null from the bag, while a worn slot with a null looks empty.
    if (!t) return nullptr;
    Json r{{"id", item.uid},
           {"n", t->name},
           {"img", t->img},
           {"t", t->tier},
           {"s", t->slot},
           {"gz", power_block(*t, items)},
           {"sp", t->price},
           {"p", t->props},
           {"d", "Прочность 100 / 100"},
           {"wt", t->weight},
           {"wk", "кг"},
           {"txt", t->text}};
    // An empty worn_slot marks a bag item, which can be put on or sold; a worn one is offered for
    // taking off.
    if (worn_slot.empty()) {
        const ItemTemplate* now_worn = hero.worn_template(t->slot, items);
        // Put-on-best leaves the off hand alone beside a two-handed or paired weapon, so "up" does too.
        const ItemTemplate* weapon = hero.worn_template("weapon", items);
        const bool hand_taken = t->slot == "offhand" && weapon && (weapon->hand == "2h" || weapon->hand == "pair");
        // Same rule as wear_best: a free slot or strictly more power. Against a worn item of 12,
        // 13 is better and 12 is not.
        r["up"] = !hand_taken && (!now_worn || t->power > now_worn->power);
        r["eq"] = false;
        // Action name and argument list, in the form HeroActions::apply takes, with the uid as the
        // first argument.
        r["on"] = Json{"equipGo", Json{item.uid}};
        r["sell"] = Json{"sellGo", Json{item.uid}};
    } else {
        r["up"] = false;
        r["eq"] = true;
        r["off"] = Json{"unequipGo", Json{worn_slot}};
    }
    if (!t->tech_set.empty()) r["pr"] = technique_block(hero, *t, items);
    return r;
}

Json HeroView::look(const HeroState& hero, const ItemBook& items) {
    Json w{{"bd", hero.bd}, {"body", "rogue"}};
    if (!hero.hr.empty()) w["hr"] = hero.hr;
    Json tiers = Json::object();
    for (const auto& [slot, item] : hero.worn) {
        const ItemTemplate* t = items.item(item.tpl);
        if (!t) continue;
        // Later writes win. Slots come in the map's sorted order, so where items share a look key,
        // the weapon's value goes over that of the armor or the offhand.
        for (const auto& [key, value] : t->look.items()) w[key] = value;
        if (slot == "weapon") {
            tiers["rh"] = t->tier;
            if (t->hand == "pair") tiers["lh"] = t->tier;
        } else if (slot == "offhand") {
            tiers["lh"] = t->tier;
        } else if (slot == "armor") {
            tiers["body"] = t->tier;
            tiers["legs"] = t->tier;
        } else if (slot == "helmet") {
            tiers["hat"] = t->tier;
        } else if (slot == "cloak") {
            tiers["cape"] = t->tier;
        }
    }
    if (!tiers.empty()) w["t"] = tiers;
    // Has to come last, so that these fields win over everything set above, the whole "t" record
    // included.
    for (const auto& [key, value] : hero.look_set.items()) w[key] = value;
    return w;
}

Json HeroView::buttons(const HeroState& hero, const ItemBook& items, const std::map<std::string, int64_t>& ready_at,
                       int64_t now, int energy) {
    // Gives the time from which a slot may be used again; a slot without an entry gives 0, so it
    // counts as ready.
    const auto ready = [&](const std::string& slot) {
        const auto it = ready_at.find(slot);
        return it == ready_at.end() ? int64_t{0} : it->second;
    };
    Json out = Json::array();
    const Technique* crown = items.technique("udar");
    // Lack of energy changes the crown's tip, not its "ok", which depends on the cooldown alone.
    out.push_back({{"s", "crown"}, {"k", crown->key}, {"op", "hit"}, {"arg", nullptr}, {"l", crown->name},
                   {"img", crown->img}, {"ok", ready("crown") <= now ? 1 : 0}, {"cd", Json{ready("crown"), 900}},
                   {"crown", 1}, {"c", kCrownEnergy},
                   {"tip", energy >= kCrownEnergy ? crown->text : "Удар. " + crown->text}});
    for (const char* place : {"p1", "p2", "p3", "p4"}) {
        const auto chosen = hero.tech.find(place);
        const Technique* t = chosen == hero.tech.end() ? nullptr : items.technique(chosen->second);
        if (!t) continue;
        const bool on_cd = ready(place) > now;
        // "cd" holds the time the place is ready and the length of its cooldown, raised to at
        // least 1 so that the length is not 0.
        Json b{{"s", place}, {"k", t->key}, {"op", "pr"}, {"arg", t->key}, {"l", t->name},
               {"img", t->img}, {"ok", on_cd ? 0 : 1}, {"why", on_cd ? "Ещё не готово" : ""},
               {"cd", Json{ready(place), std::max(1, t->cd_ms)}}, {"tip", t->text}};
        if (t->cast_ms > 0) {
            b["ct"] = t->cast_ms;
            b["mv"] = t->cast_mv;
        }
        if (t->aimed) {
            b["am"] = 1;
            b["sh"] = t->aim_shape;
        }
        if (t->projectile) b["pj"] = 1;
        out.push_back(std::move(b));
    }
    const bool dash_cd = ready("dash") > now;
    out.push_back({{"s", "dash"}, {"k", "dash"}, {"op", "dash"}, {"arg", nullptr}, {"l", "Рывок"},
                   {"img", "a/i/t_dash.png"}, {"ok", dash_cd ? 0 : 1}, {"cd", Json{ready("dash"), kDashMs}},
                   {"len", 4}, {"tip", "Рывок в сторону: уводит из-под тяжёлого удара"}});
    for (const char* place : {"pot", "food"}) {
        const auto on_belt = hero.belt.find(place);
        const StackTemplate* s = on_belt == hero.belt.end() ? nullptr : items.stack(on_belt->second);
        if (!s) continue;
        const int64_t count = count_of(hero, s->key);
        const bool on_cd = ready(place) > now;
        // A stack on the belt keeps its button at count 0, with "ok" 0. Being used up is named
        // before the cooldown, since waiting would not help.
        out.push_back({{"s", place}, {"k", s->key}, {"op", "pot"}, {"arg", s->key}, {"l", s->name},
                       {"img", s->img}, {"ok", count > 0 && !on_cd ? 1 : 0},
                       {"why", count > 0 ? (on_cd ? "Ещё не готово" : "") : "Закончилось"},
                       {"cd", Json{ready(place), kPotionMs}}, {"n", count}, {"tip", s->fx}});
    }
    return out;
}

Json HeroView::goal_record(const HeroState& hero, const Catalogue& catalogue) {
    // A tutorial step with a goal of its own leads the hero there instead.
    const Json& steps = catalogue.tutorial();
    if (hero.ftue > 0 && hero.ftue <= static_cast<int>(steps.size())) {
        const Json& step = steps[static_cast<size_t>(hero.ftue - 1)];
        if (step.contains("goal") && step["goal"].is_object()) return step["goal"];
    }
    const Json& goals = catalogue.goals();
    if (hero.goal < 0 || hero.goal >= static_cast<int>(goals.size())) return nullptr;
    const Json& g = goals[static_cast<size_t>(hero.goal)];
    // The same lower bound as in HeroActions::progress, so the figure shown is the one that pays
    // out: a goal without a need reads (0/1) at first.
    const int64_t need = std::max<int64_t>(1, jnum(g, "need", 1));
    Json r{{"k", jstr(g, "k", "")}, {"s", jstr(g, "s", "")},
           {"txt", fmt::format("{} ({}/{})", jstr(g, "txt", ""), hero.goal_count, need)}};
    if (jflag(g, "any")) r["any"] = 1;
    if (g.contains("d")) r["d"] = jstr(g, "d", "");
    return r;
}

Json HeroView::tutorial_record(const HeroState& hero, const Catalogue& catalogue) {
    const Json& steps = catalogue.tutorial();
    if (hero.ftue <= 0 || hero.ftue > static_cast<int>(steps.size())) return nullptr;
    // A copy, because the catalogue's step is shared by all heroes and fields are removed and
    // added below. The event name in "done" is kept from the client, and "goal" goes out through
    // goal_record.
    Json r = steps[static_cast<size_t>(hero.ftue - 1)];
    r.erase("done");
    r.erase("goal");
    r["s"] = hero.ftue;
    r["n"] = hero.ftue;
    r["of"] = steps.size();
    return r;
}

Json HeroView::build(const HeroState& hero, const Catalogue& catalogue, int64_t now) {
    const ItemBook& items = catalogue.items();
    const int level = hero.level();
    const int power = hero.power(items);
    const int64_t hp_max = hero.hp_max(items);
    const int64_t hp = hero.hp_now(items, now);

    Json bag = Json::array();
    for (const ItemInstance& item : hero.bag) {
        Json r = item_record(hero, item, items, "");
        // An item left out here still counts in bagUsed, which is taken from hero.bag.
        if (!r.is_null()) bag.push_back(std::move(r));
    }
    Json worn = Json::object();
    const ItemTemplate* weapon = hero.worn_template("weapon", items);
    for (const std::string& slot : items.slot_keys()) {
        const auto it = hero.worn.find(slot);
        if (it != hero.worn.end()) {
            worn[slot] = item_record(hero, it->second, items, slot);
        } else if (slot == "offhand" && weapon && (weapon->hand == "2h" || weapon->hand == "pair")) {
            // An offhand taken up by a two-handed weapon or a pair gets a marker instead of null,
            // which tells it apart from a free slot.
            worn[slot] = Json{{"dup", weapon->hand}};
        } else {
            worn[slot] = nullptr;
        }
    }
    Json stacks = Json::object();
    for (const Json& cat : items.stack_cats()) {
        // Empty lists are made first, so categories the hero has nothing in are still present.
        if (cat.is_array() && !cat.empty() && cat[0].is_string()) stacks[cat[0].get<std::string>()] = Json::array();
    }
    for (const auto& [key, count] : hero.stacks) {
        const StackTemplate* s = items.stack(key);
        if (s && count > 0) stacks[s->cat].push_back(stack_record(*s, count));
    }
    Json belt{{"pot", nullptr}, {"food", nullptr}, {"opt", {{"pot", Json::array()}, {"food", Json::array()}}}};
    for (const char* place : {"pot", "food"}) {
        const auto on = hero.belt.find(place);
        for (const auto& [key, s] : items.stacks()) {
            const int64_t count = count_of(hero, key);
            // A chosen stack with none left is passed over too, so belt[place] stays null although
            // buttons still shows it.
            if (s.cat != place || count <= 0) continue;
            const bool is_on = on != hero.belt.end() && on->second == key;
            if (is_on) belt[place] = stack_record(s, count);
            belt["opt"][place].push_back({{"id", key}, {"n", s.name}, {"k", count}, {"on", is_on ? 1 : 0}, {"fx", s.fx}});
        }
    }
    Json gz_parts = Json::array();
    // The parts add up to HeroState::power: level times 2, so 6 at level 3, plus the power of each
    // worn item.
    gz_parts.push_back(Json{"Уровень", level * 2, "По 2 Мощи за уровень", 1});
    for (const auto& [slot, item] : hero.worn) {
        if (const ItemTemplate* t = items.item(item.tpl)) {
            gz_parts.push_back(Json{t->name, t->power, slot_label(items, slot), 1});
        }
    }
    const int damage = hero.damage(items);
    const std::string hp_text = fmt::format("{} / {}", hp, hp_max);
    // Whole minutes: 150000 ms shows as 2.
    const std::string online = fmt::format("{} мин", hero.online_ms / 60000);
    // The six short facts; the full list also has the experience, second.
    const Json st6 = Json::array({Json{"Уровень", std::to_string(level)}, Json{"Здоровье", hp_text},
                                  Json{"Урон", std::to_string(damage)}, Json{"Мощь", std::to_string(power)},
                                  Json{"Золото", std::to_string(hero.gold)}, Json{"В игре", online}});
    // A copy, so the insert leaves st6 at six facts. Json::array is spelled out above because
    // plain braces around pairs that start with a string would make an object.
    Json stats = st6;
    stats.insert(stats.begin() + 1, Json{"Опыт", std::to_string(hero.exp)});
    Json prd = Json::object();
    for (const auto& [key, t] : items.techniques()) {
        // Cooldown in whole seconds: 2500 ms shows as 2, and no cooldown leaves the text empty.
        prd[key] = Json{t.name, t.text, t.cd_ms > 0 ? fmt::format("{} с", t.cd_ms / 1000) : "", t.img};
    }
    // buttons gets no ready times and 0 energy here, so the ring in this record shows no cooldown
    // running; actual times have to come from a separate call to buttons.
    return Json{
        {"id", hero.id},
        {"name", hero.name},
        {"title", title_of(level)},
        {"kit", fmt::format("{} · уровень {}", race_name(hero.bd), level)},
        {"gz", power},
        {"pow", hero.rating(items)},
        {"hp", hp},
        {"hpMax", hp_max},
        {"gold", hero.gold},
        {"bag", bag},
        {"bagUsed", hero.bag.size()},
        {"bagCap", HeroState::kBagCap},
        {"stackCats", items.stack_cats()},
        {"stacks", stacks},
        {"worn", worn},
        {"slots", items.slots()},
        {"slotImg", items.slot_images()},
        {"belt", belt},
        {"stats", stats},
        {"st6", st6},
        {"gzParts", gz_parts},
        {"svod", {{"bag", Json{"items", "sumka"}}, {"hero", Json{"hero", "geroi"}}}},
        {"goal", goal_record(hero, catalogue)},
        {"ftue", tutorial_record(hero, catalogue)},
        {"ring", {{"b", buttons(hero, items, {}, now, 0)}, {"gz", power}, {"hr", 2.2}, {"pull", 10}}},
        {"prd", prd},
        {"cave", hero.cave},
    };
}

}  // namespace olg::standin
