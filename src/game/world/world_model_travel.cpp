// WorldModel's travel by the server and into instances: teleports, cave runs and their exits,
// guild raids, the cave's seal line and a mate's cave call. The rest of the class is in
// world_model.cpp.
//
// Every step that waits (an action, a question, a scene entry) keeps the entry it began under and
// stops when a newer one began meanwhile, so a late answer never pulls the hero out of where a
// later teleport or exit put it.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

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

constexpr const char* kFightFirst = "Сначала закончите бой";
constexpr float kTownDoorX = 32.0f, kTownDoorY = 36.0f;  // a town door without a point

// A missing, non-finite or huge value becomes 0, so 2e6 or NaN in a message cannot reach the
// hero's position; 12.5 passes unchanged.
float coord(const json& m, const char* key) {
    const double v = num(m, key, 0.0);
    return std::isfinite(v) && std::fabs(v) < 1e6 ? float(v) : 0.0f;
}

// An empty list passes, so a mask may have no entries.
bool texts(const json& list) {
    for (const auto& row : list) {
        if (!row.is_string()) return false;
    }
    return true;
}

// A fighter record's name; "герой" without one.
std::string name_of(const json& m, const char* key) { return str(obj(m, key), "name", "герой"); }

}  // namespace

// ---- teleports ----

void WorldModel::on_tp(const json& m) {
    // The checks and the scene lookup come before the hero is touched: a message with bad teams, a
    // bad mask or an unknown scene returns while path, locks and door are still as they were.
    const std::string s = str(m, "s");
    const std::string why = str(m, "why");
    if (!teams_ok("tp", m)) return;
    if (why != "watch") out_.watch_clear();
    if (m.contains("mask")) {
        const json& mask = m["mask"];
        if (!mask.is_array() || !texts(mask)) return bad("tp", "\"mask\" is not a list of texts");
        // An arena has its own id but shares the "rist" layout, so a copy with this message's mask
        // is put in the book under s. This has to precede the scene_of check below, which looks s
        // up.
        const json& rist = book_.catalogue_scene("rist");
        if (!rist.empty() && SceneBook::is_rist(s)) {
            json inst = rist;
            inst["mask"] = mask;
            book_.put(s, std::move(inst));
        }
    }
    if (why == "raid" && m.contains("boss") && m["boss"].is_object()) book_.set_raid_boss(s, m["boss"]);
    if (book_.scene_of(s).empty()) {
        log("TP no scene " + escape_log(s), true);
        return;
    }
    path.clear();
    out_.zero_joy();
    exit_lock.clear();
    door_lock.clear();
    // Kept before in_door is emptied, because leaving a venue by teleport must also be told to the
    // server, as the "hub" move below does.
    const std::string was = in_door;
    in_door.clear();
    out_.close_win();
    if (!was.empty()) queue_act({"venueDoorGo", {"hub"}}, {});
    log("TP " + escape_log(s));
    const uint64_t n = enter_scene(s, {coord(m, "x"), coord(m, "y")}, coord(m, "r"));
    // Taken once the arena is the scene (flags outside one change nothing).
    if (m.contains("ta")) rist_teams(m);
    // The message waits under its entry number, since tp_done needs its reason and names again
    // once the scene is built.
    tp_wait_ = TpWait{n, m};
}

// The teleport's entry is built: what its reason shows.
void WorldModel::tp_done(const json& m) {
    const std::string why = str(m, "why");
    const std::string msg = str(m, "msg");
    if (why == "rist") {
        toast(fmt::format("Ристалище, площадка «{}»: соперник — {}. Бой через несколько секунд", str(m, "arena"),
                          name_of(m, "vs")),
              false, TP_RIST_SEC);
    } else if (why == "watch") {
        toast(fmt::format("Зрители Ристалища, площадка «{}»: {} против {}", str(m, "arena"), name_of(m, "a"),
                          name_of(m, "b")),
              false, TP_RIST_SEC);
        // on_tp leaves the spectator row alone for "watch", so it is filled here; a teleport for
        // another reason clears it.
        out_.watch_set(obj(m, "a"), obj(m, "b"));
    } else if (why == "rist_back") {
        toast(msg.empty() ? "Вы вернулись к Ристалищу" : msg, false, TP_SEC);
        out_.refresh_wins();
    } else if (why == "raid") {
        const json& boss = obj(m, "boss");
        toast(fmt::format("Рейд гильдии: {} — {}% здоровья", str(boss, "n", "страж"), num(boss, "h", 100)), false,
              TP_RAID_SEC);
        log("G5 raid in " + escape_log(scene_id));
    } else if (why == "raid_end") {
        toast(msg.empty() ? "Рейд окончен" : msg, false, TP_SEC);
        out_.refresh_wins();
    } else {
        // Any reason not named above, an empty one included, is shown as a move by the
        // administration.
        toast(fmt::format("Администрация перенесла вас: {}", str(sc, "name", scene_id)), false, TP_SEC);
    }
}

// ---- caves ----

void WorldModel::cave_in(const std::string& d, const std::string& key, const int trial) {
    // With a run already active no new one is started and key and trial go unused; cave_go then
    // enters only if that run is of kind d. Otherwise the start action goes first, with "new"
    // standing in for an empty key, and the hero moves only when it succeeded.
    if (out_.fighting()) return toast(kFightFirst, true, T::TOAST_SEC);
    if (!out_.hero_cave().empty()) return cave_go(d);
    const uint64_t begun = entry_;
    queue_act({"dngStartGo", {d, trial, key.empty() ? std::string("new") : key}}, [this, d, begun](const bool ok) {
        if (ok && entry_ == begun) cave_go(d);
    });
}

// Into the run the hero view names, when it is a cave of kind d.
void WorldModel::cave_go(const std::string& d) {
    const std::string id = out_.hero_cave();
    // A starts-with test. The underscore ends the kind, so d = "ice" accepts "cave:ice_ab12cd" but
    // not "cave:icefall_ab12cd"; an empty id, meaning no run, fails as well.
    if (id.rfind("cave:" + d + "_", 0) != 0) return;
    const json& spawn = arr(scene_of(id), "spawn");
    if (spawn.size() < 2) {
        log("G4 cave in: no scene " + escape_log(id), true);
        return;
    }
    const std::string was = in_door;
    in_door.clear();
    out_.close_win();
    if (!was.empty()) queue_act({"venueDoorGo", {"hub"}}, {});
    log("G4 cave in " + escape_log(id));
    // The spawn is [x, y] with an optional turn as its third value; two numbers give a turn of 0.
    const float r = spawn.size() >= 3 ? as_num(spawn[2], 0.0f) : 0.0f;
    enter_scene(id, {as_num(spawn[0], 0.0f), as_num(spawn[1], 0.0f)}, r);
}

// Outside a cave, or when cave_idle() holds, the hero leaves at once. Otherwise two waits follow,
// the question and then the exit action, and each checks the entry again when its answer comes.
void WorldModel::cave_out(const json& ex) {
    path.clear();
    out_.zero_joy();
    if (cave_d.empty() || cave_idle()) return cave_leave(ex);
    const uint64_t begun = entry_;
    out_.ask("Покинуть пещеру?", "Поход закончится: сумка забега — с вами, подземелье уйдёт на перерыв.", "Выйти",
             [this, ex, begun](const bool yes) {
                 if (!yes || entry_ != begun) return;
                 queue_act({"dngActGo", {"exit"}}, [this, ex, begun](const bool ok) {
                     // Success alone is not enough: cave_idle() must also hold by now, or the hero
                     // stays inside.
                     if (ok && entry_ == begun && cave_idle()) cave_leave(ex);
                 });
             });
}

// Out of a cave or raid to the town, in front of the door its exit names.
void WorldModel::cave_leave(const json& ex) {
    const std::string door_id = str(ex, "door");
    json door = json::object();
    // No match leaves an empty object, so the fallback point and turn 0 apply; with duplicate ids
    // the last door wins.
    for (const auto& d : arr(book_.catalogue_scene(SceneBook::TOWN), "doors")) {
        if (id_text(d, "id") == door_id) door = d;
    }
    const float r = num(door, "r", 0.0f);
    // Steps DOOR_OUT away from the door along its facing: r = 0 moves along +y, r = π/2 along +x.
    // With the fallback door the hero lands at (32, 36 + DOOR_OUT).
    const glm::vec2 at = glm::vec2(num(door, "x", kTownDoorX), num(door, "y", kTownDoorY)) +
                         DOOR_OUT * glm::vec2(std::sin(r), std::cos(r));
    exit_lock.clear();
    door_lock = door_id;
    log("G4 cave out");
    enter_scene(SceneBook::TOWN, at, r);
}

void WorldModel::on_pcave(const json& m) {
    const std::string s = str(m, "s");
    if (!SceneBook::is_cave(s) || s == scene_id) return;
    const std::string kind = SceneBook::cave_kind(s);
    const std::string name = str(obj(obj(data, "caves"), kind), "name");
    const std::string by = str(m, "by");
    const std::string run = out_.hero_cave();
    // A hero in a different run or in a fight only gets the news, with no question.
    if ((!run.empty() && run != s) || out_.fighting()) {
        return toast(fmt::format("{} вошёл в пещеру «{}»", by, name), false, T::TOAST_SEC);
    }
    // The run's key is the last six characters of the scene id: "cave:ice_ab12cd" gives "ab12cd".
    const std::string key = s.substr(s.size() - 6);
    out_.ask(fmt::format("{} в пещере", by.empty() ? "Напарник" : by),
             fmt::format("Напарник вошёл в пещеру «{}». Войти к нему? Стражи там общие, со стражем подземелья "
                         "каждый бьётся сам.",
                         name),
             "В пещеру", [this, kind, key](const bool yes) {
                 // cave_in checks fights and the active run again, as either may have changed
                 // while the question was open.
                 if (yes) cave_in(kind, key, 0);
             });
}

// Entries with "b" equal to 1 are left out. The index in "mon" is also the key into mons, and a
// monster with no record there counts as not dead. Four entries, one with b = 1 and two in state
// 5, give n = 3 and dead = 2.
WorldModel::Guards WorldModel::guards() const {
    Guards g;
    const json& list = arr(sc, "mon");
    for (size_t i = 0; i < list.size(); ++i) {
        if (num(list[i], "b", 0) == 1) continue;
        ++g.n;
        const auto it = mons.find(int(i));
        if (it != mons.end() && it->second.s == 5) ++g.dead;
    }
    return g;
}

void WorldModel::seal() {
    if (cave_d.empty()) return;
    const Guards g = guards();
    // Those numbers read "стражи 2/3"; at 3 of 3, or with no guards at all, the seal is shown as
    // lifted.
    const std::string line = str(sc, "name") + " · " +
                             (g.dead >= g.n ? std::string("печать снята") : fmt::format("стражи {}/{}", g.dead, g.n));
    // Repeated calls send nothing until the text changes. The entry number is compared too, so a
    // new entry sends its line even when the text is the same.
    if (seal_n_ == entry_ && line == seal_) return;
    seal_ = line;
    seal_n_ = entry_;
    out_.set_scene(line, nullptr);
}

// ---- raids ----

void WorldModel::raid_in() {
    // Only the request goes out here; the hero is moved by on_tp when a teleport message arrives.
    if (out_.fighting()) return toast(kFightFirst, true, T::TOAST_SEC);
    out_.send({{"t", "raid"}});
}

void WorldModel::on_raidend(const json& m) {
    const std::string by = str(m, "by");
    const double ms = num(m, "ms", 10000.0);
    // Rounded up to whole seconds: 2500 ms shows 3, a missing value 10. Zero, negative or
    // non-finite gives 0, and the cap at 1e9 keeps the result within int.
    const int sec = std::isfinite(ms) && ms > 0 ? int(std::ceil(std::min(ms, 1e9) / 1000.0)) : 0;
    toast(fmt::format("Страж гильдии повержен{}! В город — через {} с", by.empty() ? "" : " — удар за " + by, sec),
          false, RAID_END_SEC);
    log("G5 raid end");
}

}  // namespace olg::game
