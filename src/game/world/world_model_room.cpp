// WorldModel's room: the other heroes, monsters, chat bubbles, culling, the party and the pickups.
// The rest of the class is in world_model.cpp.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "game/view_read.h"
#include "game/world/world_model.h"
#include "game/world/world_out.h"
#include "ui/t.h"

namespace olg::game {
namespace {

using nlohmann::json;
using ui::T;

constexpr const char* kHero = "Герой";
constexpr const char* kOffline = "Нет связи с миром";
constexpr const char* kBushGone = "Куст уже собран — отрастёт";
constexpr const char* kNotYours = "Это не ваше — разыгрывают те, кто бил монстра";

struct CodeText {
    const char* code;
    const char* text;
};
constexpr CodeText kPartyWhy[] = {
    {"kick", "Вас исключили из группы"},
    {"left", "Вы вышли из группы"},
    {"end", "Группа распалась"},
    {"off", "Вы долго были без связи — группа ушла без вас"},
};

// A short number or id as the text it is compared by: "7" for 7, 7.0 and "7".
std::string key_of(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer() || v.is_number_unsigned()) return v.dump();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // Below 9e15 a double still holds every whole number exactly, so the conversion cannot
        // alter an id. 2.5 is not whole and gives "".
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15) return fmt::format("{}", int64_t(d));
    }
    return "";
}

std::optional<float> finite(const json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return std::nullopt;
    return float(d);
}

glm::vec2 where(const json& p) { return {num(p, "x", 0.0f), num(p, "y", 0.0f)}; }

// Moves a record's point and yaw; false when they are not finite numbers.
bool move_record(json& p, const json& x, const json& y, const json& r) {
    const std::optional<float> fx = finite(x), fy = finite(y);
    // Both numbers are checked before either is written, so a record does not get a new x with an
    // old y. A bad yaw is no failure: the old one stays.
    if (!fx || !fy) return false;
    p["x"] = *fx;
    p["y"] = *fy;
    if (const std::optional<float> fr = finite(r)) p["r"] = *fr;
    return true;
}

std::vector<std::string> member_ids(const json& party) {
    std::vector<std::string> ids;
    for (const auto& m : arr(party, "m")) ids.push_back(id_text(m, "id"));
    return ids;
}

}  // namespace

bool WorldModel::scene_bound(const std::string& t) {
    static const std::set<std::string> kinds = {"in", "pos", "ps", "mon", "plant", "loot", "touch", "duel", "fix", "upd"};
    return kinds.count(t) > 0;
}

void WorldModel::bad(const std::string& t, const std::string& why) {
    log(fmt::format("G0 bad \"{}\" message: {}", escape_log(t), why), true);
}

// ---- the room's full state ----

void WorldModel::on_room(const json& m) {
    // A list for another scene is ignored, and joining_ stays set, so the next matching "room"
    // still counts as the answer to the join.
    if (str(m, "scene") != scene_id) return;
    // The "room" that answers a "join" is the whole list: who left while the link was down is gone.
    const bool full = joining_;
    joining_ = false;
    const std::string me_id = id_text(m, "me");
    const json& who = arr(m, "who");
    std::set<std::string> listed;
    for (const auto& p : who) {
        const std::string id = id_text(p, "id");
        if (id.empty()) {
            bad("room", "a hero record without id");
            continue;
        }
        if (id == me_id) {
            on_me(p);
        } else {
            on_other(p);
            listed.insert(id);
        }
    }
    // Only the answer to a join removes heroes here; any other "room" just adds and updates.
    // Numbers of removed heroes stay in sn, and on_ps() skips them because it looks the id up in
    // others too.
    if (full) std::erase_if(others, [&](const auto& o) { return !listed.count(o.first); });
    // true marks the list as a state seen on arrival: a monster already dead is hidden at once
    // instead of playing its death.
    for (const auto& v : arr(m, "mon")) on_mon(v, true);
    on_duels(arr(m, "duels"));
    plants.set_up(arr(m, "plant"), true);
    loot.clear();
    for (const auto& b : arr(m, "loot")) bag_got(b);
    log(fmt::format("G0 room {} {} {}", escape_log(scene_id), who.size(), arr(m, "mon").size()));
}

// ---- other heroes ----

void WorldModel::on_other(const json& p) {
    const std::string id = id_text(p, "id");
    if (p.contains("n")) {
        // sn leads from the short number to the full id, which is how on_ps() finds the hero.
        // Passing it through key_of() makes 7, 7.0 and "7" one key.
        if (const std::string n = key_of(p["n"]); !n.empty()) sn[n] = id;
    }
    auto [it, fresh] = others.try_emplace(id);
    Other& o = it->second;
    if (fresh) {
        o.gen = ++made_;
        o.p = p;
        // o.p already holds p, so this call mainly checks the point. With a bad one the hero is
        // put at 0, 0, so that later reads and copies find numbers.
        if (!move_record(o.p, p.contains("x") ? p["x"] : json(), p.contains("y") ? p["y"] : json(),
                         p.contains("r") ? p["r"] : json())) {
            o.p["x"] = 0.0f;
            o.p["y"] = 0.0f;
        }
    } else {
        // Positions come from "pos" and "ps" only.
        const json x = o.p["x"], y = o.p["y"], r = o.p.contains("r") ? o.p["r"] : json(0.0);
        // This replaces the whole record, so x, y and r had to be copied out first and are put
        // back below. A record that arrives late therefore cannot throw the hero back to an old
        // point.
        o.p = p;
        o.p["x"] = x;
        o.p["y"] = y;
        o.p["r"] = r;
    }
    ++o.rev;
}

void WorldModel::on_pos(const json& m) {
    const auto it = others.find(id_text(m, "id"));
    if (it == others.end()) return;
    if (!move_record(it->second.p, m.contains("x") ? m["x"] : json(), m.contains("y") ? m["y"] : json(),
                     m.contains("r") ? m["r"] : json()))
        bad("pos", "no finite x, y");
}

void WorldModel::on_ps(const json& m) {
    for (const auto& e : arr(m, "p")) {
        if (!e.is_array() || e.size() < 4) {
            bad("ps", "an entry shorter than four");
            continue;
        }
        const auto n = sn.find(key_of(e[0]));
        // Two lookups, each of which may fail: a short number not met yet, or a hero who has since
        // been dropped. Both are skipped without a log line.
        if (n == sn.end()) continue;
        const auto it = others.find(n->second);
        if (it == others.end()) continue;
        if (!move_record(it->second.p, e[1], e[2], e[3])) bad("ps", "no finite x, y");
    }
}

WorldModel::Tag WorldModel::tag_of(const json& p) const {
    Tag t{str(p, "name", kHero), T::NAME_OTH, str(p, "nk")};
    const std::string id = id_text(p, "id");
    if (rist_dead.count(id)) t.text += " ☠";
    // The first match below decides the colour: a mate, then a hero who may be fought here, then
    // nc from 1 to 3, else the plain colour. A mate with nc 2 thus shows as a mate. The clamp
    // keeps the index into NAME_RIST from going beyond 3.
    const int nc = std::clamp(num(p, "nc", 0), 0, 3);
    if (mate(id)) {
        t.colour = T::NAME_PARTY;
    } else if (sc.contains("land") && pvp_ok(num(p, "pk", 0))) {
        t.colour = T::NAME_FOE;
    } else if (nc > 0) {
        t.colour = T::NAME_RIST[size_t(nc)];
    }
    return t;
}

int WorldModel::pvp_zone() const {
    if (!sc.contains("land")) return 0;
    return std::clamp(num(obj(sc, "land"), "pvp", 0), 0, 2);
}

bool WorldModel::pvp_ok(const int their_pk) const {
    const int zone = pvp_zone();
    // Zone 2 lets anyone fight; zone 1 needs pk 1 on both sides, so 1 against 0 is refused; zone 0
    // refuses all.
    return zone == 2 || (zone == 1 && pk == 1 && their_pk == 1);
}

void WorldModel::retag() {
    // Name colours also depend on the party, which is not part of a hero's record, so a change
    // there has to raise every rev by hand.
    for (auto& [id, o] : others) ++o.rev;
}

// Decides who is shown: mates first, then heroes busy with a monster nearby, then the rest, each
// group by distance. Mates are shown past the limit but count towards it: at a limit of 10, 3
// mates leave room for 7 others and 12 mates leave none.
void WorldModel::cull() {
    const int limit = out_.hero_limit() > 0 ? out_.hero_limit() : HEROES_DEFAULT;
    std::set<std::string> busy_with;
    for (const auto& [i, m] : mons) {
        if ((m.s == 2 || m.s == 4) && glm::distance(glm::vec2(m.at.x, m.at.y), pos) <= T::TGT_LOSE) busy_with.insert(m.w);
    }
    struct Rank {
        int prio;
        float d;
        Other* o;
    };
    std::vector<Rank> ranks;
    for (auto& [id, o] : others) {
        const int prio = mate(id) ? 0 : busy_with.count(id) ? 1 : 2;
        ranks.push_back({prio, glm::distance(where(o.p), pos), &o});
    }
    std::stable_sort(ranks.begin(), ranks.end(),
                     [](const Rank& a, const Rank& b) { return a.prio != b.prio ? a.prio < b.prio : a.d < b.d; });
    int count = 0;
    for (const Rank& r : ranks) {
        const bool show = r.prio == 0 || count < limit;
        if (show) ++count;
        r.o->shown = show;
    }
    if (options_.reports && int(others.size()) > limit) log(fmt::format("3D30v4b cull {}/{}", count, others.size()));
}

// ---- monsters ----

WorldModel::Monster WorldModel::mon_look(const json& e) const {
    Monster m;
    m.entry = e.is_object() ? e : json::object();
    const std::string k = str(e, "k");
    // The look is chosen in order: a dummy, then the model named by k if data lists it, then one
    // of four stock kits by g. Only the second takes its height from the entry.
    if (num(e, "dm", 0) == 1) {
        m.key = DUMMY_KEY;
    } else if (!k.empty() && obj(data, "files").contains(k)) {
        m.key = k;
        m.height = num(e, "h", DUMMY_H);
    } else {
        const int g = num(e, "g", 0);
        // The double remainder brings a negative g into 0 to 3: for -1 the first remainder is -1,
        // plus 4 is 3, and 3 stays. A g of 6 ends at 2.
        m.key = MON_KIT[size_t(((g % 4) + 4) % 4)];
    }
    m.tag = {str(e, "n"), num(e, "b", 0) == 1 ? T::NAME_BOSS : T::NAME_MON, ""};
    return m;
}

// Takes one state as a list: index, x, y, a third number kept in at.z, the state, then, if
// present, a hero's id and the health in percent. first is true for the list read on arrival.
void WorldModel::on_mon(const json& v, const bool first) {
    if (!v.is_array() || v.size() < 5) return bad("mon", "a state shorter than five");
    const json& i0 = v[0];
    // 3 and 3.0 pass, 3.5 and -1 do not: the index becomes the key in mons and the place in the
    // scene's "mon" list.
    const bool whole = i0.is_number_integer() || i0.is_number_unsigned() ||
                       (i0.is_number_float() && std::isfinite(i0.get<double>()) && i0.get<double>() == std::floor(i0.get<double>()));
    if (!whole || as_num(i0, -1.0) < 0.0) return bad("mon", "an index that is not a whole number from 0");
    const int i = as_num(i0, 0);
    const json& entries = arr(sc, "mon");
    auto it = mons.find(i);
    const bool made = it == mons.end();
    if (made) {
        // An index past the end of the scene's list still makes a monster, with an empty entry and
        // so the stock kit of g 0.
        Monster m = mon_look(size_t(i) < entries.size() ? entries[size_t(i)] : json::object());
        m.gen = ++made_;
        it = mons.emplace(i, std::move(m)).first;
    }
    Monster& m = it->second;
    const bool sight = made || first;
    m.s = as_num(v[4], 0);
    m.w = v.size() > 5 ? key_of(v[5]) : "";
    m.threat = (m.s == 2 || m.s == 4) && m.w == char_id && m.key != DUMMY_KEY;
    m.at = {as_num(v[1], m.at.x), as_num(v[2], m.at.y), as_num(v[3], m.at.z)};
    // The fight on the map draws its own foes; it comes with the fights.
    const bool mine = false;
    m.dead = m.s == 5 || (m.s == 4 && !mine);
    if (m.s == 5 && target.k == Target::Kind::mon && target.i == i) target_clear("dead");
    if (m.s == 5) {
        if (sight) {
            m.shown = false;
            m.hide_in = -1.0;
        } else if (m.shown && m.clip != "death") {
            // Reached once per death: a repeated state 5 finds the clip already set and cannot
            // restart the countdown that room_step() runs.
            m.clip = "death";
            m.hide_in = DEATH_HIDE_S;
        }
    } else {
        m.shown = true;
        m.hide_in = -1.0;
        m.clip = m.s == 4 && !mine ? "attack" : "";
    }
    // Percent to a share: 35 gives 0.35 and 140 is held at 1. Outside state 4, or without a
    // seventh value, the share is full.
    m.hpf = m.s == 4 && v.size() >= 7 ? std::clamp(as_num(v[6], 100.0f) / 100.0f, 0.0f, 1.0f) : 1.0f;
    if (!mine) m.bar = m.s != 5;
}

// ---- chat ----

void WorldModel::bubble(Bubble& b, const std::string& text) {
    log("G4 say " + escape_log(text));
    b.text = text;
    ++b.n;
    b.left = BUBBLE_S;
}

void WorldModel::on_say(const json& m) {
    const std::string id = id_text(m, "id");
    const std::string text = str(m, "text");
    const bool own = id == char_id;
    std::string name = kHero;
    if (own) {
        bubble(my_bubble_, text);
        name = out_.hero_name();
    } else if (const auto it = others.find(id); it != others.end()) {
        bubble(it->second.bubble, text);
        name = str(it->second.p, "name", kHero);
    }
    out_.chat_add(name, text, own);
}

// ---- the party ----

void WorldModel::on_party(const json& m) {
    const std::string t = str(m, "t");
    if (t == "pinv") {
        if (!m.contains("from")) return bad(t, "no \"from\"");
        log("G4 pinv " + escape_log(str(m, "name")));
        out_.party_invite(m);
        return;
    }
    if (t == "pinvd" || t == "pno") {
        const std::string text = t == "pinvd" ? "Позвали {} в группу — ждём ответа" : "{} не пошёл в группу";
        // The pattern is picked at run time, hence fmt::runtime. The name goes in as an argument,
        // so braces in it are printed and not parsed.
        toast(fmt::format(fmt::runtime(text), str(m, "name")), false, T::TOAST_SEC);
        return;
    }
    if (m.contains("m") && !m["m"].is_array()) return bad(t, "\"m\" is not a list");
    const std::string why = str(m, "why");
    for (const auto& w : kPartyWhy) {
        if (why == w.code) toast(w.text, false, T::TOAST_SEC);
    }
    // Taken before party is replaced, since newcomers are found by comparing the two lists. A
    // message without "m" then leaves the party empty: the hero is in no group.
    const std::vector<std::string> before = member_ids(party);
    party = m.contains("m") ? m : json::object();
    std::vector<std::string> names;
    for (const auto& mem : arr(party, "m")) {
        const std::string id = id_text(mem, "id");
        if (id == char_id) continue;
        names.push_back(str(mem, "name"));
        // Single joins are announced only to a hero who was already in a group; one who has just
        // entered gets the full list below instead.
        if (!before.empty() && std::find(before.begin(), before.end(), id) == before.end())
            toast(fmt::format("{} теперь в группе", str(mem, "name")), false, T::TOAST_SEC);
    }
    if (before.empty() && !party.empty()) toast("Вы в группе: " + fmt::format("{}", fmt::join(names, ", ")), false, T::TOAST_SEC);
    retag();
    log(fmt::format("G4 party {}", arr(party, "m").size()));
}

bool WorldModel::mate(const std::string& id) const {
    if (id == char_id) return false;
    if (my_team >= 0) {
        const auto it = rist_team.find(id);
        if (it != rist_team.end() && it->second == my_team) return true;
    }
    for (const auto& m : arr(party, "m")) {
        if (id_text(m, "id") == id) return true;
    }
    return false;
}

bool WorldModel::is_lead() const { return !party.empty() && id_text(party, "lead") == char_id; }

void WorldModel::party_send(const std::string& t, const std::string& id) {
    if (!out_.send({{"t", t}, {"id", id}})) toast(kOffline, true, T::TOAST_SEC);
}

// ---- loot ----

void WorldModel::bag_got(const json& b) {
    if (!b.is_object()) return;
    loot.set_bag(b);
    out_.roll_bag(b);
    bag_reports_.push_back({Loot::id_of(b), -1.0});
}

void WorldModel::on_lwin(const json& m) {
    const std::string who = id_text(m, "id") == char_id ? "Вы" : str(m, "name");
    const std::string nm = str(m, "nm");
    if (who.empty()) {
        toast(fmt::format("«{}» — никто не захотел: заберёт любой из бивших", nm), false, T::TOAST_SEC);
    } else {
        std::string text = fmt::format("{} {} «{}» ({}, {}) {}", who, who == "Вы" ? "забираете" : "забирает", nm,
                                       num(m, "wv", 0) == 2 ? "нужно" : "не откажусь", num(m, "r", 0), str(m, "joke"));
        while (!text.empty() && text.back() == ' ') text.pop_back();
        toast(text, false, T::TOAST_SEC);
    }
    log(fmt::format("3D30v4b win {} {}", escape_log(id_text(m, "id")), escape_log(nm)));
}

glm::vec2 WorldModel::bag_screen(const int64_t id) const {
    const std::optional<glm::vec2> at = loot.at(id);
    if (!at) return {-1.0f, -1.0f};
    return out_.project({at->x, BAG_UP, at->y}).value_or(glm::vec2(-1.0f));
}

// ---- the frame's room step ----

void WorldModel::room_step(const double dt) {
    plants.step(dt);
    const auto fade = [dt](Bubble& b) {
        if (b.left <= 0.0) return;
        b.left -= dt;
        if (b.left <= 0.0) b.text.clear();
    };
    fade(my_bubble_);
    for (auto& [id, o] : others) fade(o.bubble);
    for (auto& [i, m] : mons) {
        if (m.hide_in < 0.0) continue;
        m.hide_in -= dt;
        if (m.hide_in <= 0.0) {
            m.hide_in = -1.0;
            if (m.s == 5) m.shown = false;
        }
    }
    // A bag's report waits for the end of the frame it came in, then 0.4 s.
    for (auto it = bag_reports_.begin(); it != bag_reports_.end();) {
        // On the first visit the report is only armed, or dropped if the bag has already gone.
        // Later visits count down, and at the end it is written only when loot.mine() finds
        // something for this hero.
        if (it->wait < 0.0) {
            if (!loot.has(it->id)) {
                log(fmt::format("3D30v4b bag gone {}", it->id));
                it = bag_reports_.erase(it);
                continue;
            }
            it->wait = BAG_REPORT_S;
        } else if ((it->wait -= dt) <= 1e-9) {
            if (loot.mine(it->id) >= 0) {
                const glm::vec2 s = bag_screen(it->id);
                log(fmt::format("3D30v4b bag {} {} {}", it->id, int(std::lround(s.x)), int(std::lround(s.y))));
            }
            it = bag_reports_.erase(it);
            continue;
        }
        ++it;
    }
}

// ---- pickups ----

int WorldModel::plant_near(const float r) const {
    if (!sc.contains("land")) return -1;
    int best = -1;
    float best_d = 0.0f;
    for (size_t i = 0; i < plants.size(); ++i) {
        if (!plants.up(int(i))) continue;
        const float d = glm::distance(plants.at(int(i)), pos);
        if (d <= r && (best < 0 || d < best_d)) {
            best = int(i);
            best_d = d;
        }
    }
    return best;
}

void WorldModel::plant_go(const int i) {
    if (busy || out_.fighting()) return;
    plant_go_(i);
}

void WorldModel::plant_go_(const int i) {
    foe_.clear();
    if (!plants.up(i)) {
        toast(kBushGone, true, T::TOAST_SEC);
        return;
    }
    const glm::vec2 at = plants.at(i);
    if (glm::distance(at, pos) <= PLANT_REACH) {
        path.clear();
        take_start(false, i, at);
        return;
    }
    path = path_to(at);
    // The walk is finished by reach(), which watches pick_; without a path there is nothing to
    // wait for and pick_ stays off.
    pick_ = path.empty() ? -1 : i;
}

bool WorldModel::tap_pickup(const glm::vec2 sp) {
    if (out_.fighting()) return false;
    const Project project = [this](const glm::vec3 p) { return out_.project(p); };
    // Bags come before bushes where both lie under the tap. A bag that bag_go() refuses with a
    // toast still uses up the tap, so no bush behind it is taken.
    if (const int64_t id = loot.pick(sp, project); id >= 0) {
        bag_go(id);
        return true;
    }
    if (const int i = plants.pick(sp, project); i >= 0) {
        plant_go_(i);
        return true;
    }
    return false;
}

void WorldModel::bag_go(const int64_t id) {
    // This test must stay above the *loot.at(id) below, which needs a bag that is there.
    if (loot.mine(id) < 0) {
        toast(kNotYours, true, T::TOAST_SEC);
        return;
    }
    pick_ = -1;
    foe_.clear();
    const glm::vec2 at = *loot.at(id);
    if (glm::distance(at, pos) <= BAG_REACH) {
        path.clear();
        take_start(true, id, at);
        return;
    }
    path = path_to(at);
    bag_ = path.empty() ? -1 : id;
}

// After each walking step: a bush or bag walked to is picked up once in reach.
void WorldModel::reach() {
    if (pick_ >= 0) {
        const glm::vec2 at = plants.at(pick_);
        if (!plants.up(pick_)) {
            pick_ = -1;
        } else if (glm::distance(at, pos) <= PLANT_REACH) {
            const int i = pick_;
            pick_ = -1;
            path.clear();
            take_start(false, i, at);
            return;
        } else if (path.empty()) {
            // An empty path is tested last, so a walk that ends within reach still counts as an
            // arrival; only one that ended short is given up.
            pick_ = -1;
        }
    }
    if (bag_ >= 0) {
        if (loot.mine(bag_) < 0) {
            bag_ = -1;
        } else if (glm::distance(*loot.at(bag_), pos) <= BAG_REACH) {
            const int64_t id = bag_;
            bag_ = -1;
            path.clear();
            take_start(true, id, *loot.at(id));
        } else if (path.empty()) {
            bag_ = -1;
        }
    }
}

void WorldModel::take_start(const bool bag, const int64_t id, const glm::vec2 at) {
    // take_end() clears busy again, so every way out of a take has to pass through it.
    busy = true;
    const glm::vec2 d = at - pos;
    if (glm::length(d) > 1e-6f) rot = std::atan2(d.x, d.y);
    hero_yaw = rot;
    send_pos_now();
    out_.hero_one("PickUp", PICK_CLIP_S, "cheer");
    // The serial ties a later answer to this take; n counts the requests answered and j is the
    // index last asked for, -1 for none.
    take_ = Take{bag, id, scene_id, PICK_WAIT, 0, -1, ++takes_};
}

void WorldModel::take_step(const double dt) {
    if (!take_ || take_->wait < 0.0) return;
    take_->wait -= dt;
    if (take_->wait > 1e-9) return;
    // A teleport during the wait must not gather or take in the new scene.
    if (take_->scene != scene_id) return take_end();
    if (!take_->bag) {
        log(fmt::format("G4 plant {}", take_->id));
        return take_request();
    }
    // A bag is emptied one thing at a time. If loot.mine() gives 2, then 0, then 0 again, two
    // requests go out and the third look ends the take, because the second request changed
    // nothing.
    const int j = loot.mine(take_->id);
    if (take_->n > 0 && j == take_->j) return take_end();  // still there: refused, or no update yet
    take_->j = j;
    if (j < 0 || take_->n >= TAKE_MAX) return take_end();
    log(fmt::format("3D30v4b take {} {}", take_->id, j));
    take_request();
}

void WorldModel::take_request() {
    // Set before the call: should the answer come at once, the TAKE_PAUSE it sets must not be
    // overwritten.
    take_->wait = -1.0;
    const json a = take_->bag ? json::array({"lootTakeGo", {take_->id, take_->j}})
                              : json::array({"plantGatherGo", {take_->scene, take_->id}});
    out_.act(a, [this, serial = take_->serial](bool) {
        // The answer may come after the take has ended or another has begun; it then does nothing.
        if (!take_ || take_->serial != serial) return;
        // A bush needs one request and ends whatever the answer. A bag pauses instead, so that an
        // update of its contents can arrive before the next look.
        if (!take_->bag) return take_end();
        ++take_->n;
        take_->wait = TAKE_PAUSE;
    });
}

void WorldModel::take_end() {
    take_.reset();
    busy = false;
}

}  // namespace olg::game
