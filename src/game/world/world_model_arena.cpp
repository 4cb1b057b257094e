// The world's model, the arena: the queue's states, a match's countdown, rounds and results, both
// teams and the knocked-out set, the flags and their carrier, the power rune and its haste, thrown
// tomatoes and challenges. Figures are the views' work: they read the records kept here by hero id
// every frame, so a carrier or target that leaves leaves nothing dangling.
#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "game/view_read.h"
#include "game/world/scene_book.h"
#include "game/world/world_model.h"
#include "game/world/world_out.h"
#include "ui/t.h"

namespace olg::game {
namespace {

using nlohmann::json;
using ui::T;

// Toast durations in seconds, passed to toast() as its last argument.
constexpr double RQ_SEC = 3.0, RQ_OFF_SEC = 3.5;
constexpr double COUNT_SEC = 3.0, WAIT_SEC = 3.5;
constexpr double ROUND_SEC = 5.0, RES_SEC = 5.0;
constexpr double DOWN_ME_SEC = 4.0, DOWN_SEC = 2.5;
constexpr double FLAG_SEC = 2.5, FLAG_RET_SEC = 2.0, FLAG_CAP_SEC = 3.0;
constexpr double RUNE_SEC = 2.5, TOMATO_SEC = 2.5;
constexpr double CHAL_SEC = 3.0, CHAL_NO_SEC = 3.5;
// A carried flag is drawn at 0.6 of its size and 0.3 to the negative x side of its carrier;
// flag_spot() applies both.
constexpr float FLAG_CARRY_K = 0.6f, FLAG_CARRY_DX = -0.3f;
// Tomato flight: start height, height at the target, extra height at mid-flight, and the sideways
// distance used when the thrower has no known place.
constexpr float TOMATO_UP = 1.2f, TOMATO_HIT_UP = 1.3f, TOMATO_ARC = 1.2f, TOMATO_SIDE = 2.0f;

// haste_until, a rune's born and a tomato's at all come from this clock, so they can be compared
// with each other and with a later reading.
int64_t now_ms() { return clock().ticks_ms(); }

// Rounds up so that a started second still counts: 2100 ms gives 3, 3000 ms gives 3 and 0 gives 0.
int secs_up(const int ms) { return int(std::ceil(double(ms) / 1000.0)); }

// The score pair, [0, 0] unless "sc" holds two numbers.
std::array<int, 2> score_of(const json& m) {
    const json& sc = arr(m, "sc");
    // Both entries must be numbers before get<int>() is called, since it throws on other types.
    // Entries past the second are ignored.
    if (sc.size() < 2 || !sc[0].is_number() || !sc[1].is_number()) return {0, 0};
    return {sc[0].get<int>(), sc[1].get<int>()};
}

// " · рейтинг +0 → 1200": a change of 0 or more carries a plus, a negative one its own minus.
std::string rating_txt(const json& r) {
    const int d = num(r, "d", 0);
    return fmt::format(" · рейтинг {}{} → {}", d >= 0 ? "+" : "", d, num(r, "rating", 0));
}

// An absent key passes, but a key that holds null or an object fails. The contains() test has to
// come first: operator[] on a const json must not be asked for a missing key.
bool list_or_absent(const json& m, const char* key) { return !m.contains(key) || m[key].is_array(); }

}  // namespace

// Returns true for each type in the table, even when the record is then refused as malformed, and
// false for a type that belongs elsewhere.
bool WorldModel::on_arena(const std::string& t, const json& m) {
    using Handler = void (*)(WorldModel&, const json&);
    // Built once, on the first call. The lambdas capture nothing, so they convert to plain
    // function pointers and take the model as an argument.
    static const std::map<std::string, Handler> handlers = {
        {"rq", [](WorldModel& w, const json& v) { w.on_rq(v); }},
        {"rmatch", [](WorldModel& w, const json& v) { w.on_rmatch(v); }},
        {"round", [](WorldModel& w, const json& v) { w.on_round(v); }},
        {"rres", [](WorldModel& w, const json& v) { w.on_rres(v); }},
        {"rdown",
         [](WorldModel& w, const json& v) {
             const std::string id = id_text(v, "id");
             // Without this check an empty id would enter rist_dead and raise a toast about
             // nobody.
             if (id.empty()) return w.bad("rdown", "no id");
             w.rist_down(id);
         }},
        {"flag", [](WorldModel& w, const json& v) { w.on_flag(v); }},
        {"rune", [](WorldModel& w, const json& v) { w.on_rune(v); }},
        {"tom", [](WorldModel& w, const json& v) { w.on_tomato(v); }},
        {"chal", [](WorldModel& w, const json& v) { w.on_chal(v); }},
    };
    const auto it = handlers.find(t);
    if (it == handlers.end()) return false;
    // The lists are checked here once for all handlers, which can then loop over "ta", "tb" and
    // "fl" without testing their type. A refused record changes no arena state.
    if (teams_ok(t, m)) it->second(*this, m);
    return true;
}

bool WorldModel::teams_ok(const std::string& t, const json& m) {
    for (const char* key : {"ta", "tb", "fl"}) {
        if (!list_or_absent(m, key)) {
            bad(t, fmt::format("\"{}\" is not a list", key));
            return false;
        }
    }
    return true;
}

// Falls back to def both for a hero with no record in others and for one whose record has no name.
// The player's own id gets no special treatment, so callers that want "you" test for it first.
std::string WorldModel::hero_name(const std::string& id, const std::string& def) const {
    const auto it = others.find(id);
    if (it == others.end()) return def;
    const std::string n = str(it->second.p, "name");
    return n.empty() ? def : n;
}

// ---- the queue and the match ----

void WorldModel::on_rq(const json& m) {
    const std::string st = str(m, "st");
    const int k = num(m, "k", 1);
    // A "k" of 2 is the two-a-side queue; a record without "k" counts as 1, the single one.
    if (st == "q" && k == 2) {
        toast(fmt::format("Вы в очереди на «Стенку 2×2»{}: ищем команду (в очереди {})",
                          num(m, "duo", 0) == 1 ? " вдвоём" : "", num(m, "n", 1)),
              false, RQ_SEC);
    } else if (st == "q") {
        toast(fmt::format("Вы в очереди на «Ровню»: ищем пару (в очереди {})", num(m, "n", 1)), false, RQ_SEC);
    } else if (st == "off") {
        const std::string msg = str(m, "msg");
        toast(msg.empty() ? "Вы вышли из очереди" : msg, false, RQ_OFF_SEC);
    } else if (st == "match") {
        const std::string vs = str(obj(m, "vs"), "name", "герой");
        toast(k == 2 ? "Команды найдены: на той стороне — " + vs : "Пара найдена: " + vs, false, RQ_SEC);
    }
    // Runs after each queue record, including one with an unknown "st" that raised no toast.
    out_.refresh_wins();
}

// Rebuilds the team map from the record, so a hero missing from both lists loses the old team. An
// id found in both lists ends up in team 1, because "tb" is read second.
void WorldModel::rist_teams(const json& m) {
    rist_team.clear();
    for (const json& h : arr(m, "ta")) rist_team[id_text(h, "id")] = 0;
    for (const json& h : arr(m, "tb")) rist_team[id_text(h, "id")] = 1;
    // Entries without an id collect under the empty key; dropping it keeps a lookup by an empty id
    // from finding a team.
    rist_team.erase("");
    const auto mine = rist_team.find(char_id);
    // -1 means the player is in neither team. Code that uses my_team as an index or compares it
    // with "wt" has to handle this value.
    my_team = mine == rist_team.end() ? -1 : mine->second;
    // A record without flags leaves the known ones as they are instead of wiping them.
    if (!arr(m, "fl").empty()) flags_set(arr(m, "fl"));
    retag();
}

void WorldModel::on_rmatch(const json& m) {
    const json& a = obj(m, "a");
    const json& b = obj(m, "b");
    std::string who;
    // The opponent is the side whose id is not the player's. Side b is tried first, so if neither
    // side is the player, b's name is shown.
    if (id_text(b, "id") != char_id) {
        who = str(b, "name");
    } else if (id_text(a, "id") != char_id) {
        who = str(a, "name");
    }
    const bool count = str(m, "st") == "count";
    if (m.contains("ta")) {
        if (count) {
            // The knocked-out set is emptied only for a countdown, when a new round is about to
            // start; a waiting record keeps it.
            rist_dead.clear();
            retag();
        }
        // Must run before the names are gathered, since it sets my_team, which decides whose list
        // is the opposing one.
        rist_teams(m);
        std::vector<std::string> names;
        // Team 1 faces "ta"; team 0 faces "tb", and so does a player who is in neither team.
        for (const json& h : arr(m, my_team == 1 ? "ta" : "tb")) names.push_back(str(h, "name", "герой"));
        who = "командой " + fmt::format("{}", fmt::join(names, " и "));
    }
    if (count) {
        // The round is named from the second on. With "rd" 2 and "ms" 2400 the text starts with
        // round 2 and counts 3 seconds.
        const int rd = num(m, "rd", 1);
        const std::string pre = rd > 1 ? fmt::format("Раунд {}. ", rd) : "";
        toast(fmt::format("{}Бой с {} — через {} с!", pre, who, secs_up(num(m, "ms", 3000))), false, COUNT_SEC);
    } else {
        toast(fmt::format("Ждём соперника: {}", who), false, WAIT_SEC);
    }
}

void WorldModel::on_round(const json& m) {
    // The pair is ordered by side, a or team 0 first, while the toast puts the player's score
    // first. mine is the player's index and 1 - mine the other: [2, 1] seen from team 1 reads 1:2.
    const auto sc = score_of(m);
    const int secs = secs_up(num(m, "ms", 5000));
    int mine = 0;
    if (m.contains("ta")) {
        rist_teams(m);
        // A player in neither team reads the score from team 0's side, which keeps the index
        // within 0 and 1.
        mine = my_team == 1 ? 1 : 0;
        // my_team >= 0 is needed because a missing "wt" reads as -1, which would otherwise match a
        // player without a team and announce a win.
        toast(fmt::format("Раунд взят: {} ({}) · счёт {}:{} · {} с — можно сменить один приём или черту",
                          my_team >= 0 && num(m, "wt", -1) == my_team ? "ваша команда" : "соперников",
                          str(m, "why") == "flag" ? "знамя донесено" : "соперники выбиты", sc[size_t(mine)],
                          sc[size_t(1 - mine)], secs),
              false, ROUND_SEC);
    } else {
        mine = id_text(obj(m, "a"), "id") == char_id ? 0 : 1;
        toast(fmt::format("Раунд взят: {} · счёт {}:{} · {} с — можно сменить один приём или черту",
                          id_text(m, "win") == char_id ? "ваш" : "соперника", sc[size_t(mine)], sc[size_t(1 - mine)],
                          secs),
              false, ROUND_SEC);
    }
    // Both kinds of round open the book, as the toast offers to change one technique or trait
    // before the next round.
    out_.open_section("book", json::object());
    log(fmt::format("G4 round {} {} {}", num(m, "n", 0), sc[size_t(mine)], sc[size_t(1 - mine)]));
}

std::string WorldModel::sc_txt(const json& m) const {
    const json& sc = arr(m, "sc");
    // score_of() turns a missing pair into 0:0. The test is repeated here so that a result without
    // a score shows nothing instead of a false 0:0.
    if (sc.size() < 2 || !sc[0].is_number() || !sc[1].is_number()) return "";
    const auto s = score_of(m);
    const bool a_me = id_text(obj(m, "a"), "id") == char_id;
    // The leading space lets callers append the text directly after the result. With [3, 1] and
    // the player on side b it gives " 1:3".
    return fmt::format(" {}:{}", a_me ? s[0] : s[1], a_me ? s[1] : s[0]);
}

// The cases are tried in order: a team result, a draw, an "as is" challenge, then a rated single
// fight. Each one ends in a single toast, so the early returns keep a later case from adding its
// own.
void WorldModel::on_rres(const json& m) {
    const std::string win = id_text(m, "win");
    // A record that names no winner counts as a draw even without the "draw" mark.
    const bool draw = win.empty() || num(m, "draw", 0) == 1;
    const bool same = num(m, "same", 0) == 1;
    if (num(m, "team", 0) == 1 && m.contains("ta")) {
        rist_teams(m);
        if (draw) {
            toast("Стенка 2×2: ничья — бой слишком затянулся, рейтинг не меняется", false, RES_SEC);
        } else {
            const auto sc = score_of(m);
            const size_t mine = my_team == 1 ? 1 : 0;
            std::string text = fmt::format("Стенка 2×2: {} {}:{}",
                                           my_team >= 0 && num(m, "wt", -1) == my_team ? "победа!" : "поражение",
                                           sc[mine], sc[1 - mine]);
            // "hs" holds the rating changes keyed by hero id. If the player has no entry there,
            // the text ends after the score.
            const json& hs = obj(m, "hs");
            // This mark goes before the rating: even if "hs" has an entry for the player, the note
            // is shown instead of numbers.
            if (same) {
                text += " (один адрес — рейтинг не меняется)";
            } else if (hs.contains(char_id) && hs[char_id].is_object()) {
                text += rating_txt(hs[char_id]);
            }
            toast(text, false, RES_SEC);
        }
        // Every team result ends the flags, a draw too: a carrier would walk slowly in town.
        flags_clear();
        return;
    }
    if (draw) {
        toast("Ристалище: ничья — бой слишком затянулся, рейтинг не меняется", false, RES_SEC);
        return;
    }
    const std::string result = win == char_id ? "победа!" : "поражение";
    // A challenge is fought without rating, so its text shows the bet where the others show the
    // rating change.
    if (num(m, "asis", 0) == 1) {
        const int bet = num(m, "bet", 0);
        toast(fmt::format("Вызов: {}{}{}", result, sc_txt(m),
                          bet > 0 ? fmt::format(" · ставка {} золота", bet) : std::string(" · без ставки")),
              false, RES_SEC);
        return;
    }
    // Each side's record carries its own "d" and "rating". When a is not the player, b is read.
    const json& side = obj(m, id_text(obj(m, "a"), "id") == char_id ? "a" : "b");
    toast(fmt::format("Ристалище: {}{}{}", result, sc_txt(m),
                      same ? std::string(" (один адрес — рейтинг не меняется)") : rating_txt(side)),
          false, RES_SEC);
}

void WorldModel::rist_down(const std::string& id) {
    rist_dead.insert(id);
    const auto it = others.find(id);
    // rev is raised after the hero's state changes, here and in duel_mark(), so that a reader
    // comparing revisions can notice it. The player's own hero may have no entry in others.
    if (it != others.end()) ++it->second.rev;
    if (id == char_id) {
        toast("Вы выбыли из раунда — смотрите бой, напарник ещё дерётся", false, DOWN_ME_SEC);
    } else {
        toast(fmt::format("{} выбыл из раунда", hero_name(id, "Боец")), false, DOWN_SEC);
    }
}

// Drops the arena's teams, knocked-out heroes, flags, rune and flying tomatoes together, so that
// none of them is carried to the next place.
void WorldModel::arena_leave() {
    rist_team.clear();
    rist_dead.clear();
    my_team = -1;
    flags_clear();
    rune.reset();
    tomatoes.clear();
}

// ---- flags ----

void WorldModel::on_flag(const json& m) {
    // teams_ok() does not cover "f", so its type is checked here.
    if (!list_or_absent(m, "f")) return bad("flag", "\"f\" is not a list");
    // A late one after the way back would leave flags, and a slow carrier, in town.
    if (!SceneBook::is_rist(scene_id)) return;
    // The flags are updated before the toast. A record without "f" still raises its toast, since
    // flags_set() ignores a list shorter than two and keeps the old flags.
    flags_set(arr(m, "f"));
    flag_event(m);
}

void WorldModel::flags_set(const json& f) {
    // Flags and a slow carrier belong to arenas only, however late or misplaced the record.
    if (!SceneBook::is_rist(scene_id) || !f.is_array() || f.size() < 2) return;
    flag_data = f;
    // Worked out anew from each full list: the player carries a flag only if some record has state
    // "c" and the player's id, so a drop needs no separate handling.
    carrying = false;
    for (const json& r : flag_data) {
        if (str(r, "st", "h") == "c" && id_text(r, "by") == char_id) carrying = true;
    }
}

void WorldModel::flags_clear() {
    flag_data = json::array();
    // Cleared together with the list, because carrying is derived from it and would otherwise stay
    // set with no flag left.
    carrying = false;
}

// The player's place comes from pos and anyone else's from their record. An unknown hero gives
// NaN, which callers must test with isnan, as a comparison with NaN is false.
glm::vec2 WorldModel::spot_of(const std::string& id) const {
    if (id == char_id) return pos;
    const auto it = others.find(id);
    if (it == others.end()) return glm::vec2(NAN);
    return {num(it->second.p, "x", 0.0f), num(it->second.p, "y", 0.0f)};
}

// Gives a flag's place and scale. A carried flag takes its carrier's current place on each call,
// so it follows without any new record: a carrier at (5, 2) puts it at (4.7, 2) with scale 0.6.
WorldModel::FlagSpot WorldModel::flag_spot(const size_t i) const {
    if (i >= flag_count()) return {};
    const json& r = flag_data[i];
    const glm::vec2 at{num(r, "x", 0.0f), num(r, "y", 0.0f)};
    if (str(r, "st", "h") != "c") return {at, 1.0f};
    const glm::vec2 by = spot_of(id_text(r, "by"));
    // The carrier is not known here, so the flag stays at the place in its own record but keeps
    // the carried size.
    if (std::isnan(by.x)) return {at, FLAG_CARRY_K};
    return {by + glm::vec2(FLAG_CARRY_DX, 0.0f), FLAG_CARRY_K};
}

void WorldModel::flag_event(const json& m) {
    const std::string by = id_text(m, "by");
    const std::string who = by == char_id ? "вы" : hero_name(by, "боец");
    const std::string ev = str(m, "ev");
    if (ev == "take") {
        toast(fmt::format("Знамя подобрано: {}", who), false, FLAG_SEC);
    } else if (ev == "drop") {
        toast("Знамя упало!", false, FLAG_SEC);
    } else if (ev == "ret") {
        toast("Знамя вернулось домой", false, FLAG_RET_SEC);
    } else if (ev == "cap") {
        toast("Знамя донесено!", false, FLAG_CAP_SEC);
    }
}

// ---- runes ----

void WorldModel::on_rune(const json& m) {
    if (!SceneBook::is_rist(scene_id)) return;
    const std::string k = str(m, "k");
    if (num(m, "off", 0) == 1) {
        // An "off" for another rune leaves the current one in place. The default -2 differs from
        // the 0 given to a rune that came without an id, so an "off" without one does not match
        // it.
        if (rune && rune->id == num(m, "id", -2)) rune.reset();
        const std::string by = id_text(m, "by");
        // No taker means the rune just went away, and that raises no toast.
        if (!by.empty()) {
            toast(fmt::format("{}: {}", T::rune_name(k), by == char_id ? "ваша!" : "у соперника"), false, RUNE_SEC);
            const int haste = num(m, "haste", 0);
            // "haste" is a length in milliseconds counted from now on the local clock: 4000
            // received at 10000 lasts until 14000.
            if (by == char_id && haste > 0) haste_until = now_ms() + haste;
        }
        log(fmt::format("RUNE off {} {}", escape_log(by), escape_log(k)));
        return;
    }
    // Replaces any rune still on the field. The last value is a serial number that grows with each
    // rune, so two runes sharing an id can still be told apart.
    rune = Rune{num(m, "id", 0), k, {num(m, "x", 0.0f), num(m, "y", 0.0f)}, now_ms(), ++runes_};
    toast(fmt::format("На поле — {}! Бегите к середине", T::rune_name(k, true)), false, RUNE_SEC);
    log(fmt::format("RUNE on {}", escape_log(k)));
}

bool WorldModel::hasted() const { return now_ms() < haste_until; }

void WorldModel::arena_frame() {
    const int64_t now = now_ms();
    // The rune also ends by its age, so it does not stay on the field if no "off" record comes.
    if (rune && now - rune->born >= int64_t(RUNE_S * 1000.0)) rune.reset();
    // tomato_at() gives nothing once the flight is over or the target has left, and both cases
    // remove the tomato.
    std::erase_if(tomatoes, [&](const Tomato& t) { return !tomato_at(t); });
}

// ---- tomatoes ----

void WorldModel::on_tomato(const json& m) {
    const std::string to = id_text(m, "to");
    // The toast comes before the place checks, so the player hears of the throw even if no flight
    // can be shown.
    if (to == char_id) toast(fmt::format("{} бросил в вас помидор — Задор +2", str(m, "name", "Зритель")), false, TOMATO_SEC);
    const glm::vec2 dest = spot_of(to);
    if (to.empty() || std::isnan(dest.x)) return;
    const glm::vec2 src = spot_of(id_text(m, "from"));
    // A thrower with no known place gets a start 2 units to the side of the target: for a target
    // at (4, 6) the tomato starts from (6, 6).
    const glm::vec2 from = std::isnan(src.x) ? dest + glm::vec2(TOMATO_SIDE, 0.0f) : src;
    // The map's y becomes z here, as y is height in the 3D point. The target is stored by id, not
    // by place, so that the flight can follow it.
    tomatoes.push_back({glm::vec3(from.x, TOMATO_UP, from.y), to, now_ms(), ++tomatoes_});
}

std::optional<glm::vec3> WorldModel::tomato_at(const Tomato& t) const {
    // The share of the flight already done, from 0 at the throw to 1 at the hit.
    const double p = double(now_ms() - t.at) / (TOMATO_S * 1000.0);
    const glm::vec2 dest = spot_of(t.to);
    if (p >= 1.0 || std::isnan(dest.x)) return std::nullopt;
    const float f = float(std::max(0.0, p));
    // The target's place is read anew on each call, so the tomato still lands on a hero who walks.
    // The sine adds height that is 0 at both ends: halfway, 1.25 from the mix plus 1.2 gives 2.45.
    glm::vec3 at = glm::mix(t.from, glm::vec3(dest.x, TOMATO_HIT_UP, dest.y), f);
    at.y += std::sin(f * glm::pi<float>()) * TOMATO_ARC;
    return at;
}

// ---- challenges ----

void WorldModel::on_chal(const json& m) {
    // "from" marks an incoming challenge that needs an answer; without it the record reports on a
    // challenge the player sent.
    if (m.contains("from")) {
        const json& from = m["from"];
        if (!from.is_object() || id_text(from, "id").empty()) return bad("chal", "\"from\" without an id");
        // Copied as raw JSON, so the answer returns the id in the type it came in, number or
        // string. The lambda holds its own copy because the answer may come after m is gone.
        const json id = from["id"];
        const int bet = num(m, "bet", 0);
        const std::string text = fmt::format(
            "{} (Мощь {}) вызывает вас на бой «как есть» — с настоящими вещами, без рейтинга. {}",
            str(from, "name", "Герой"), num(from, "gz", 0),
            bet > 0 ? fmt::format("Ставка: {} золота.", bet) : std::string("Без ставки."));
        out_.ask("Вызов на бой", text, "Принять",
                 [this, id](const bool yes) { out_.send({{"t", "chalr"}, {"id", id}, {"yes", yes ? 1 : 0}}); });
        return;
    }
    // An unknown state raises no toast.
    const std::string st = str(m, "st");
    const std::string to = str(obj(m, "to"), "name", "герой");
    if (st == "sent") {
        toast(fmt::format("Вызов отправлен: {}", to), false, CHAL_SEC);
    } else if (st == "no") {
        toast(fmt::format("{} отказался от боя", to), false, CHAL_NO_SEC);
    } else if (st == "late") {
        toast(fmt::format("{} не ответил на вызов", to), false, CHAL_NO_SEC);
    }
}

}  // namespace olg::game
