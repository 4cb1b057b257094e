// The world's model, fights from the map: a monster that reaches the hero, the tutorial's gate, the
// reactions to the fight session's views and results, the hero held down after a lost fight, and
// hero fights: consent, the walk to a foe, the duel's start, being attacked and the outcome.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "engine/ui/text_utf8.h"
#include "game/fight_view.h"
#include "game/view_read.h"
#include "game/world/world_model.h"
#include "game/world/world_out.h"
#include "ui/t.h"

namespace olg::game {
namespace {

using nlohmann::json;
using ui::T;

constexpr double FT_NO_TOAST = 3.5;
constexpr double DUEL_TOAST = 6.0;

double now_s() { return double(clock().ticks_ms()) / 1000.0; }

glm::vec2 where_of(const json& p) { return {num(p, "x", 0.0f), num(p, "y", 0.0f)}; }

// Reads the operation's name from the first element. A value that is not a string is written out
// as JSON, so 5 becomes "5"; an empty result means there is nothing to do.
std::string op_of(const json& then) {
    if (!then.is_array() || then.empty()) return "";
    return then[0].is_string() ? then[0].get<std::string>() : then[0].dump();
}

// The tutorial's step record when a tutorial runs: "s" 0 (or none) means no tutorial.
bool tutorial_runs(const json& ft) { return ft.is_object() && num(ft, "s", 0) != 0; }

}  // namespace

// ---- monster fights ----

void WorldModel::mon_touch(const int i) {
    if (out_.fighting()) {
        // A monster touched during a fight joins it only if the fight still takes more and belongs
        // to this scene. Otherwise the touch is dropped, and in neither case does a second fight
        // start.
        if (fight_v_.can_add() && fight_v_.scene() == scene_id) {
            out_.fight_op("add", fmt::format("@{}", i), [](bool) {});
        }
        return;
    }
    // No new fight while the hero is held down, a start is pending, a door is being entered or a
    // duel is being set up, nor in a place with neither fights nor a dummy.
    if (fight_end || out_.fight_busy() || !in_door.empty() || busy || (!fight_here() && !has_dummy())) return;
    if (ft_refuses()) return;
    // Walking, the joystick, the picked monster and the chased hero are all dropped before the
    // request, so that none of them moves the player on while the answer is awaited.
    path.clear();
    out_.zero_joy();
    pick_ = -1;
    foe_.clear();
    log(fmt::format("G3 touch {}", i));
    // If the fight did not start, away is raised and a timed calm is queued to lower it again.
    out_.go_mon(i, [this](const bool on) {
        if (on) return;
        set_away(1);
        calm_later(false);
    });
}

bool WorldModel::ft_refuses() {
    const json ft = out_.hero_ftue();
    // The tutorial lets the fight through only in the scene it names itself.
    if (!tutorial_runs(ft) || str(ft, "fight") == scene_id) return false;
    ft_no(ft);
    return true;
}

void WorldModel::ft_no(const json& ft) {
    set_away(1);
    calm_later(true);
    const double now = now_s();
    // The throttle covers just the toast and the log. away and its calm are set above it, so they
    // happen on each refused touch.
    if (now - ft_no_at_ < T::FT_NO_SEC) return;
    ft_no_at_ = now;
    const int s = num(ft, "s", 0);
    std::string text;
    // Steps below 7 point to the first chapter, 7 and 8 to the first fight, and from 9 on the text
    // names the current step.
    if (s < 7) {
        text = "Сначала — к главе I обучения: плашка слева";
    } else if (s <= 8) {
        text = "Первый бой обучения — в Тёмном лесу";
    } else {
        text = "Сначала закончите обучение: " + utf8_lower(str(ft, "t"));
    }
    toast(text, false, FT_NO_TOAST);
    log("G5v no fight " + escape_log(scene_id));
}

void WorldModel::calm_later(const bool venue) {
    calms_.push_back({clock().ticks_ms() + int64_t(CALM_SEC * 1000.0), venue});
}

// Works through the calms whose time has come and leaves the others waiting.
void WorldModel::calm_step() {
    const int64_t now = clock().ticks_ms();
    for (auto it = calms_.begin(); it != calms_.end();) {
        if (it->at > now) {
            ++it;
            continue;
        }
        // Copied before erase(), which invalidates the iterator.
        const bool venue = it->venue;
        it = calms_.erase(it);
        // A due calm that may not act is dropped, not put off: during a fight or a defeat,
        // fight_done() and fight_out() set away themselves. One marked venue also does nothing
        // while a door is being entered.
        if (!out_.fighting() && !fight_end && !(venue && !in_door.empty())) set_away(0);
    }
}

void WorldModel::fight_view(const FightView& v) {
    fight_v_ = v;
    // While a fight runs without a result, away follows whether it can still take more monsters: 0
    // if it can, 1 if not.
    if (!v.empty() && v.res().empty()) set_away(v.can_add() ? 0 : 1, true);
}

void WorldModel::fight_done(const FightView& v) {
    // The hero's new values are applied first, for a lost fight as well, before the early return
    // below.
    if (const auto out = v.out(); out && out->hv.is_object()) out_.hero_patch(out->hv);
    const json& me_rec = obj(v.raw(), "me");
    // A missing "hp" reads as 1, so only a stated value of zero or less holds the hero down. The
    // hero then stays so until fight_out(), and after_fight() is left to it.
    if (v.res() == "lose" && num(me_rec, "hp", 1.0) <= 0.0) {
        fight_end = true;
        path.clear();
        set_away(1);
        return;
    }
    log(fmt::format("G3 out t={}", clock().ticks_ms()));
    set_away(0, true);
    out_.after_fight();
    if (out_.hero_ftue().is_object()) out_.hero_refresh(nullptr);
}

void WorldModel::fight_out() {
    fight_end = false;
    log("G3 out");
    out_.hero_idle();
    set_away(0);
    // after_fight() waits for the refresh here, so it works with the hero's new state;
    // fight_done() has the patch already and calls it at once.
    out_.hero_refresh([this] { out_.after_fight(); });
}

bool WorldModel::guards_left() const {
    // Outside a cave there are no guards to count.
    if (cave_d.empty()) return false;
    const Guards g = guards();
    return g.dead < g.n;
}

// ---- hero fights ----

bool WorldModel::in_duel(const std::string& id) const {
    const auto it = others.find(id);
    return it != others.end() && it->second.duel;
}

// Returns the reason why the hero can't be attacked, or an empty string if nothing stands in the
// way. The first reason that applies wins, so a group mate is named as such even where no attacks
// are allowed.
std::string WorldModel::hero_can(const std::string& id) const {
    const auto it = others.find(id);
    if (it == others.end()) return "Герой уже ушёл";
    if (mate(id)) return "Напарник по группе — на него не нападают";
    if (pvp_zone() == 0) return "Здесь на героев не нападают";
    if (!pvp_ok(num(it->second.p, "pk", 0))) {
        // With the player's own switch on, the refusal is put down to the other hero's; otherwise
        // the text states the rule for both.
        return pk == 1 ? "У этого героя выключен «Бой с героями»"
                       : "Тревожная земля: нападать можно, если «Бой с героями» включён у обоих";
    }
    if (it->second.duel) return "Этот герой уже бьётся";
    return "";
}

void WorldModel::attack(const std::string& id) {
    if (const std::string w = hero_can(id); !w.empty()) {
        toast(w, true, T::TOAST_SEC);
        // The operation queued for the duel's start is dropped with the refused attack, or it
        // would fire in a later duel against someone else.
        then_ = json::array();
        return;
    }
    foe_ = id;
    // Zero makes the next foe_reach() plan a path at once instead of waiting out REPLAN_S.
    foe_t_ = 0.0;
    pick_ = -1;
    atk_.reset();
}

void WorldModel::set_pk(const bool on) {
    pk = on ? 1 : 0;
    out_.send({{"t", "pk"}, {"on", pk}});
    retag();
}

// One step of the chase: give up if the foe has left, start the duel when within DUEL_REACH,
// otherwise keep walking. The path is planned again every REPLAN_S seconds because the foe moves
// too.
void WorldModel::foe_reach(const double dt) {
    const auto it = others.find(foe_);
    if (it == others.end()) {
        foe_.clear();
        return;
    }
    const glm::vec2 at = where_of(it->second.p);
    if (glm::distance(at, pos) <= DUEL_REACH) {
        // duel_go() takes its id by reference, so it gets a copy: foe_ itself is cleared before
        // the call.
        const std::string id = foe_;
        foe_.clear();
        path.clear();
        duel_go(id);
        return;
    }
    foe_t_ -= dt;
    if (foe_t_ <= 0.0) {
        foe_t_ = REPLAN_S;
        path = path_to(at);
        // No way to the foe ends the chase.
        if (path.empty()) foe_.clear();
    }
}

void WorldModel::duel_go(const std::string& id) {
    const auto it = others.find(id);
    if (it == others.end() || out_.fighting()) return;
    // Stays set through the wait and the start request; duel_start() clears it on each of its ways
    // out.
    busy = true;
    const glm::vec2 d = where_of(it->second.p) - pos;
    // Turns the player to the foe. The arguments are x then y, so a yaw of 0 looks along +y, and a
    // foe at (1, 0) gives a quarter turn. Almost on the same spot there is no direction, and the
    // old one stays.
    if (glm::length(d) > 1e-4f) rot = std::atan2(d.x, d.y);
    hero_yaw = rot;
    send_pos_now();
    duel_wait_ = DuelWait{id, DUEL_WAIT};
}

void WorldModel::duel_step(const double dt) {
    if (!duel_wait_) return;
    duel_wait_->wait -= dt;
    // The small margin absorbs the rounding left by repeated subtraction, which could otherwise
    // cost one more frame.
    if (duel_wait_->wait > 1e-9) return;
    const std::string id = duel_wait_->id;
    // Reset before the start, so that one wait starts one duel.
    duel_wait_.reset();
    duel_start(id);
}

void WorldModel::duel_start(const std::string& id) {
    log("G4 duel " + escape_log(id));
    // Taken out of the model before anything else, so the queued operation is used at most once,
    // whether or not this duel starts.
    const json then = then_;
    then_ = json::array();
    // A fight that began meanwhile (another hero's attack on the player) takes the place of this one.
    if (out_.fighting()) {
        busy = false;
        return;
    }
    out_.fight_start("duel:" + id, [this, then](const bool on) {
        if (on) {
            target_clear();
            // The queued operation is sent only after the fight has started. A list [5, "x"] sends
            // "5" with "x"; a single element sends null as the argument.
            if (const std::string op = op_of(then); !op.empty()) {
                out_.fight_op(op, then.size() > 1 ? then[1] : json(nullptr), [](bool) {});
            }
        }
        busy = false;
    });
}

void WorldModel::duel_mark(const std::string& a, const std::string& d, const bool on) {
    for (const std::string* id : {&a, &d}) {
        if (*id == char_id) continue;
        // Heroes not on the map are skipped, and rev rises only on a real change, so a repeated
        // record causes no extra work.
        if (const auto it = others.find(*id); it != others.end() && it->second.duel != on) {
            it->second.duel = on;
            ++it->second.rev;
        }
    }
}

// The list is complete: marks are wiped first and then set again, so a duel missing from it counts
// as over.
void WorldModel::on_duels(const json& pairs) {
    for (auto& [id, o] : others) {
        if (o.duel) ++o.rev;
        o.duel = false;
    }
    for (const auto& p : pairs) {
        if (!p.is_array() || p.size() < 2) continue;
        // Wrapped in a small record so that id_text() can read the ids the same way as elsewhere.
        const json rec = {{"a", p[0]}, {"d", p[1]}};
        duel_mark(id_text(rec, "a"), id_text(rec, "d"), true);
    }
}

void WorldModel::on_duel(const json& m) {
    const std::string a = id_text(m, "a"), d = id_text(m, "d");
    const bool on = num(m, "on", 0) == 1;
    duel_mark(a, d, on);
    // The mark above is for any two heroes; the rest concerns the player alone, and only when
    // attacked and at the duel's start.
    if (d != char_id || !on) return;
    pick_ = -1;
    foe_.clear();
    out_.close_win();
    // An arena duel also drops the chase and closes the window, but it is no surprise attack, so
    // the warning about the bag is left out.
    if (num(m, "rist", 0) == 1) return;
    toast(fmt::format("На вас напал {}! Бой идёт — отвечает автобой, на кону сумка похода", str(m, "by", "герой")),
          true, DUEL_TOAST);
}

void WorldModel::on_duelr(const json& m) {
    const std::string by = str(m, "by", "Герой");
    const std::string bag = str(m, "bag");
    const bool win = num(m, "win", 0) == 1, ret = num(m, "ret", 0) == 1;
    std::string text;
    // A retreat is tested before the win mark, so it keeps its own text whichever way "win" is
    // set.
    if (ret) {
        text = by + " отступил — сумка цела";
    } else if (win) {
        text = "Вы отбились от " + by + "!" + (bag.empty() ? "" : " Его сумка — ваша: " + bag);
    } else {
        text = by + " одолел вас" + (bag.empty() ? "" : " — сумка похода потеряна: " + bag);
    }
    toast(text, !win && !ret, DUEL_TOAST);
    out_.hero_refresh(nullptr);
}

// ---- taps ----

bool WorldModel::tap_mon(const glm::vec2 sp) {
    const int i = mon_at(sp);
    if (i < 0) return false;
    // A second tap on the same monster keeps the target as it is; either way the tap stops the
    // walk.
    if (!(target.k == Target::Kind::mon && target.i == i)) target_set({Target::Kind::mon, i, ""});
    path.clear();
    return true;
}

bool WorldModel::tap_hero(const glm::vec2 sp) {
    const std::string id = other_at(sp);
    if (id.empty()) return false;
    // The first tap on a hero selects, the second acts: it attacks if hero_can() has no objection
    // and opens the hero's menu if it has.
    if (target.k == Target::Kind::hero && target.id == id) {
        if (hero_can(id).empty()) {
            // An attack by tap carries no operation, so one left from an earlier choice is
            // cleared.
            then_ = json::array();
            attack(id);
        } else {
            path.clear();
            out_.hero_menu(id);
        }
        return true;
    }
    target_set({Target::Kind::hero, -1, id});
    return true;
}

}  // namespace olg::game
