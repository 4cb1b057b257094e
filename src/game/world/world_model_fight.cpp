// The world's model, fights: picking and keeping the target, walking into reach and handing the
// engagement to the fight session, the approach inside a fight, the dash and the free strikes.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "game/world/world_model.h"
#include "game/world/world_out.h"
#include "ui/t.h"

namespace olg::game {
namespace {

using nlohmann::json;
using ui::T;

constexpr float HALF_PI = 1.5707964f;
constexpr float HERO_H = 1.9f;     // the height of a hero's actor
constexpr float RING_Y = 0.055f;
constexpr double LINK_WAIT = 0.15; // a request waits this long while the link is down

// The window distance from sp to an actor's mid point when sp is inside its pick radius: the
// projected half height, at least PICK_PX. A mid point off the view is never picked: beside the
// camera its projected half height grows without bound and would take taps anywhere.
std::optional<float> pick_d(const WorldOut& out, glm::vec2 g, float h, glm::vec2 sp) {
    const std::optional<glm::vec2> c = out.project({g.x, h * 0.5f, g.y});
    if (!c) return std::nullopt;
    if (const std::optional<glm::vec2> view = out.view_size();
        view && (c->x < 0.0f || c->y < 0.0f || c->x >= view->x || c->y >= view->y))
        return std::nullopt;
    const std::optional<glm::vec2> top = out.project({g.x, h, g.y});
    const float limit = std::max(WorldModel::PICK_PX, top ? glm::distance(*c, *top) : 0.0f);
    const float d = glm::distance(*c, sp);
    if (d < limit) return d;
    return std::nullopt;
}

// The yaw of a ground vector, measured from the second axis towards the first: (0, 1) gives 0 and
// (1, 0) gives HALF_PI. The {sin, cos} of a yaw turns it back into a direction, as target_next()
// and dash_end() do, so both sides must keep this argument order.
float angle_to(glm::vec2 v) { return std::atan2(v.x, v.y); }

// The first element as text: ["hit", 2] gives "hit" and [5] gives "5". Anything but a non-empty
// array gives "", which go_step() reads as no follow-up.
std::string op_text(const json& then) {
    if (!then.is_array() || then.empty()) return "";
    return then[0].is_string() ? then[0].get<std::string>() : then[0].dump();
}

}  // namespace

// ---- targeting ----

int WorldModel::mon_at(const glm::vec2 sp) const {
    const int cur = target.k == Target::Kind::mon ? target.i : -1;
    int best = -1;
    float best_d = 1e9f;
    for (const auto& [i, m] : mons) {
        const glm::vec2 g{m.at.x, m.at.y};
        if (!m.shown || m.s == 5 || glm::distance(g, pos) > T::TGT_LOSE) continue;
        const std::optional<float> d = pick_d(out_, g, m.height, sp);
        if (!d) continue;
        // The current target wins wherever its pick area covers the tap, even when another
        // monster's mid point is nearer, so a second tap in a crowd stays on the same monster.
        if (i == cur) return i;
        if (*d < best_d) {
            best = i;
            best_d = *d;
        }
    }
    return best;
}

std::string WorldModel::other_at(const glm::vec2 sp) const {
    std::string best;
    float best_d = 1e9f;
    for (const auto& [id, o] : others) {
        if (!o.shown) continue;
        const glm::vec2 g{num(o.p, "x", 0.0f), num(o.p, "y", 0.0f)};
        const std::optional<float> d = pick_d(out_, g, HERO_H, sp);
        if (d && *d < best_d) {
            best = id;
            best_d = *d;
        }
    }
    return best;
}

void WorldModel::target_set(const Target& t) {
    if (t.k == Target::Kind::none) return target_clear();
    target = t;
    ++target_n;
    log(t.k == Target::Kind::mon ? fmt::format("G3 target mon {}", t.i) : "G3 target hero " + escape_log(t.id));
}

void WorldModel::target_clear(const std::string& why) {
    if (target.k == Target::Kind::none) return;
    target = {};
    ++target_n;
    log(why.empty() ? "G3 target off" : "G3 target off " + why);
}

bool WorldModel::mon_live(const int i) const {
    const auto it = mons.find(i);
    return it != mons.end() && it->second.shown && it->second.s != 5;
}

void WorldModel::target_next() {
    const glm::vec2 fw{std::sin(rot), std::cos(rot)};
    struct Cand {
        int i;
        float score;
    };
    std::vector<Cand> c;
    for (const auto& [i, m] : mons) {
        const glm::vec2 o = glm::vec2(m.at.x, m.at.y) - pos;
        if (!mon_live(i) || glm::length(o) >= T::TGT_LOSE) continue;
        // Monsters behind the hero count at twice their distance: one 4 ahead scores 4 and one 3
        // behind scores 6, so the one ahead comes first.
        c.push_back({i, glm::dot(o, fw) >= 0.0f ? glm::length(o) : 2.0f * glm::length(o)});
    }
    if (c.empty()) {
        out_.say("Рядом никого");
        return;
    }
    std::stable_sort(c.begin(), c.end(), [](const Cand& a, const Cand& b) { return a.score < b.score; });
    size_t k = 0;
    if (target.k == Target::Kind::mon) {
        for (size_t j = 0; j < c.size(); ++j) {
            // Steps to the one after the current target and wraps round: at place 2 of three, (2 +
            // 1) % 3 gives 0. A current target that is not in the list leaves k at 0, the best
            // score.
            if (c[j].i == target.i) k = (j + 1) % c.size();
        }
    }
    target_set({Target::Kind::mon, c[k].i, ""});
}

bool WorldModel::target_near(const float r) {
    int best = -1;
    float best_d = r;
    for (const auto& [i, m] : mons) {
        const float d = glm::distance(glm::vec2(m.at.x, m.at.y), pos);
        if (mon_live(i) && d <= best_d) {
            best = i;
            best_d = d;
        }
    }
    if (best < 0) return false;
    target_set({Target::Kind::mon, best, ""});
    return true;
}

// An empty object means no target, or one no longer in the room. Against a monster attack_go()
// goes ahead only when "ok" is 1 and otherwise returns "hint" as its refusal, so an "ok" of 0
// needs a hint that reads as a reason.
json WorldModel::target_info() const {
    if (target.k == Target::Kind::hero) {
        const auto it = others.find(target.id);
        if (it == others.end()) return json::object();
        const json& p = it->second.p;
        const std::string w = hero_can(target.id);
        return {{"n", str(p, "name", "Герой")},
                {"sub", fmt::format("Мощь {}", num(p, "gz", 0))},
                {"ok", w.empty() ? 1 : 0},
                {"hint", w.empty() ? "Нажмите ещё раз — напасть" : w + ". Ещё нажатие — меню героя"}};
    }
    if (target.k != Target::Kind::mon) return json::object();
    const auto it = mons.find(target.i);
    if (it == mons.end()) return json::object();
    const Monster& m = it->second;
    const json& e = m.entry;
    if (num(e, "dm", 0) == 1) {
        return {{"n", str(e, "n", "Чучело")}, {"sub", "Тренировка · не бьёт"}, {"ok", 1},
                {"hint", "Бейте сколько хотите — счёт на табличке"}};
    }
    const bool boss = num(e, "b", 0) == 1;
    json info = {{"n", str(e, "n", "Монстр")},
                 {"sub", fmt::format("{}Мощь ≈ {}", boss ? "Страж · " : "", out_.hero_gz())}};
    if (boss && guards_left()) {
        info["ok"] = 0;
        info["hint"] = "Страж ждёт: сначала — стражи залов";
        return info;
    }
    if (cave_idle()) {
        info["ok"] = 0;
        info["hint"] = "Поход в этой пещере окончен";
        return info;
    }
    info["ok"] = 1;
    info["hint"] = m.s == 4 && !m.w.empty() && m.w != char_id ? "Бьётся с другим героем — бьёте вместе" : "Бежим бить";
    return info;
}

void WorldModel::target_more() {
    if (!out_.fighting() && target.k == Target::Kind::hero) return out_.hero_menu(target.id);
    out_.open_section("svod", {{"tab", "world"}, {"pg", "beasts"}});
}

bool WorldModel::fight_here() const {
    if (obj(sc, "land").is_object() && sc.contains("land")) return true;
    if (!cave_d.empty() && !cave_idle()) return true;
    return scene_id.rfind("raid:", 0) == 0;
}

bool WorldModel::has_dummy() const {
    for (const auto& e : arr(sc, "mon")) {
        if (num(e, "dm", 0) == 1) return true;
    }
    return false;
}

float WorldModel::reach_of() const {
    const double hr = out_.hero_reach();
    // Stops the walk 0.4 short of the full reach but not nearer than 1: a reach of 2.2 gives 1.8,
    // one of 1.2 gives 0.8 and is raised to 1. A reach that is not finite counts as 2.2.
    return std::max(1.0f, float(std::isfinite(hr) ? hr : 2.2) - 0.4f);
}

void WorldModel::target_frame() {
    if (target.k == Target::Kind::none) {
        ring_at.reset();
        return;
    }
    const bool fight = out_.fighting();
    std::optional<glm::vec2> a;
    bool shown = false;
    // During a fight only a monster the session does not hold is looked up here; for other targets
    // a stays empty and the ring goes off.
    if (!fight || (target.k == Target::Kind::mon && !out_.has_mon(target.i))) {
        if (target.k == Target::Kind::mon) {
            if (const auto it = mons.find(target.i); it != mons.end()) {
                a = glm::vec2(it->second.at.x, it->second.at.y);
                shown = it->second.shown;
            }
        } else if (const auto it = others.find(target.id); it != others.end()) {
            a = glm::vec2(num(it->second.p, "x", 0.0f), num(it->second.p, "y", 0.0f));
            shown = it->second.shown;
        }
    }
    // Only outside a fight does an empty a mean that the target has left, so it is dropped only
    // there. The log gives -1.0 as the distance when there is no position.
    if (!fight && (!a || glm::distance(*a, pos) > T::TGT_LOSE)) {
        target_clear(fmt::format("far {} {:.1f}", a ? "true" : "false", a ? glm::distance(*a, pos) : -1.0f));
        ring_at.reset();
        return;
    }
    if (a && shown) {
        ring_at = glm::vec3(a->x, RING_Y, a->y);
    } else {
        ring_at.reset();
    }
}

// ---- engagement ----

std::string WorldModel::attack_go(const json& then) {
    // Returns the text of a refusal, or "" when the walk or the engagement was begun, when a hero
    // was handed to attack(), or when ft_refuses() stopped it.
    if (fight_end || !in_door.empty() || busy) return "Сейчас не до боя";
    if (target.k == Target::Kind::none) return "Выберите цель — нажмите на монстра";
    if (target.k == Target::Kind::hero) {
        if (std::string w = hero_can(target.id); !w.empty()) return w;
        then_ = then.is_array() ? then : json::array();
        attack(target.id);
        return "";
    }
    const json info = target_info();
    if (info.empty()) {
        target_clear("gone");
        return "Цель ушла";
    }
    if (num(info, "ok", 0) != 1) return str(info, "hint");
    if (!fight_here() && !has_dummy()) return "Здесь не с кем драться";
    if (ft_refuses()) return "";
    atk_ = Atk{target.i, then, 0.0};
    // The bush walk has to be forgotten here: left set, pick_ would let reach() start gathering if
    // the way to the monster passed close to the bush.
    pick_ = -1;
    foe_.clear();
    // A zero step makes the first check now: in reach it starts the engagement at once, otherwise
    // the timer, still 0, makes it plan the path.
    atk_reach(0.0);
    return "";
}

void WorldModel::attack_mon(const int i, const json& then) {
    if (fight_end || !in_door.empty()) return;
    atk_ = Atk{i, then, 0.0};
    near_ = json::array();
    atk_reach(0.0);
}

// One step of the walk to the monster; atk_ must be set. The walk ends when the monster is dead,
// hidden or already in the session, is beyond ATK_GIVE_UP, comes into reach, or when path_to()
// finds no way.
void WorldModel::atk_reach(const double dt) {
    const int i = atk_->i;
    if (!mon_live(i) || out_.has_mon(i)) {
        atk_.reset();
        return;
    }
    const Monster& m = mons.at(i);
    const glm::vec2 at{m.at.x, m.at.y};
    const float d = glm::distance(at, pos);
    if (d > T::ATK_GIVE_UP) {
        atk_.reset();
        out_.say("Цель далеко");
        return;
    }
    if (d <= reach_of()) {
        const json then = atk_->then;
        atk_.reset();
        stand();
        atk_start(i, then);
        return;
    }
    atk_->t -= dt;
    if (atk_->t <= 0.0) {
        atk_->t = REPLAN_S;
        path = path_to(at);
        if (path.empty()) atk_.reset();
    }
}

void WorldModel::atk_start(const int i, const json& then) {
    const auto it = mons.find(i);
    if (it == mons.end()) return;
    out_.zero_joy();
    rot = angle_to(glm::vec2(it->second.at.x, it->second.at.y) - pos);
    hero_yaw = rot;
    send_pos_now();
    out_.swing_first();
    log(fmt::format("G3 attack {} {}", i, clock().ticks_ms()));
    // With the link up the wait is 0 and go_step() hands the engagement over now. With the link
    // down it waits LINK_WAIT and is then handed over whether or not the link is back.
    go_waits_.push_back({i, then, link_up_ ? 0.0 : LINK_WAIT});
    if (link_up_) go_step(0.0);
}

// Hands the engagements whose wait ran out to the fight session.
void WorldModel::go_step(const double dt) {
    // Due entries leave go_waits_ before any call goes out, so a call that queues another
    // engagement cannot upset the loop over the list.
    std::vector<GoWait> due;
    for (auto it = go_waits_.begin(); it != go_waits_.end();) {
        it->wait -= dt;
        if (it->wait <= 1e-9) {
            due.push_back(std::move(*it));
            it = go_waits_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& g : due) {
        // A refused engagement keeps the target. An accepted one clears it and then sends the
        // follow-up: ["hit", 2] becomes the op "hit" with 2, and ["hit"] alone goes with null.
        out_.go_mon(g.i, [this, then = std::move(g.then)](const bool on) {
            if (!on) return;
            target_clear();
            if (const std::string op = op_text(then); !op.empty()) {
                out_.fight_op(op, then.size() > 1 ? then[1] : json(nullptr), [](bool) {});
            }
        });
    }
}

void WorldModel::approach(const json& then) {
    // The press an arrival makes finds the foe in reach; it must not begin the walk again.
    if (near_arrived_) return;
    atk_.reset();
    near_ = then.is_array() ? then : json::array();
    near_reach(0.0);
}

void WorldModel::near_reach(const double dt) {
    const std::optional<glm::vec2> tp = out_.foe_pos();
    if (!tp || !out_.fighting()) {
        near_ = json::array();
        return;
    }
    const std::optional<float> hr = out_.fight_hr();
    const float r = hr && std::isfinite(*hr) && *hr > 0.0f ? *hr : reach_of();
    if (glm::distance(*tp, pos) <= r) {
        const json then = near_;
        // Both near_ and near_arrived_ are settled before press_op(), because the press may lead
        // back into approach().
        near_ = json::array();
        stand();
        if (glm::distance(*tp, pos) > 1e-4f) rot = angle_to(*tp - pos);
        send_pos_now();
        near_arrived_ = true;
        out_.press_op(then);
        return;
    }
    near_t_ -= dt;
    if (near_t_ <= 0.0) {
        near_t_ = REPLAN_S;
        path = path_to(*tp);
        if (path.empty()) near_ = json::array();
    }
}

// ---- dash and free strikes ----

float WorldModel::dash_dir(const float len) {
    // Three sources in order: the held direction, a sidestep round the foe, the way the hero
    // faces. With a foe but no home point the call flips dash_side, so it is to be made once per
    // dash.
    if (glm::length(input_dir_) > 1e-6f) return angle_to(input_dir_);
    const std::optional<glm::vec2> tp = out_.fighting() ? out_.foe_pos() : std::nullopt;
    if (tp && glm::distance(*tp, pos) > 0.05f) {
        // b points from the foe to the hero, and a quarter turn either way gives the two
        // sidesteps. With the foe at (0, 1) from the hero, b is pi: b + HALF_PI dashes towards
        // (-1, 0) and b - HALF_PI towards (1, 0).
        const float b = angle_to(pos - *tp);
        if (const std::optional<glm::vec2> home = out_.foe_home()) {
            // Both dashes are tried out, blocked ground included, and the end nearer to the foe's
            // home wins; a tie goes to b + HALF_PI.
            const float left = glm::distance(dash_end(b + HALF_PI, len), *home);
            const float right = glm::distance(dash_end(b - HALF_PI, len), *home);
            return left <= right ? b + HALF_PI : b - HALF_PI;
        }
        dash_side = -dash_side;
        return dash_side < 0.0f ? b + HALF_PI : b - HALF_PI;
    }
    return rot;
}

// Probes the line in steps of DASH_STEP and returns the last point before the first blocked one,
// or pos when the first step is already blocked. The 0.001 keeps rounding from losing the last
// step.
glm::vec2 WorldModel::dash_end(const float a, const float len) const {
    const glm::vec2 d{std::sin(a), std::cos(a)};
    glm::vec2 last = pos;
    for (int k = 1; float(k) * T::DASH_STEP <= len + 0.001f; ++k) {
        const glm::vec2 p = pos + d * (float(k) * T::DASH_STEP);
        if (!walk(p.x, p.y)) break;
        last = p;
    }
    return last;
}

void WorldModel::dash_go(const float a, float len, const bool free) {
    if (!in_door.empty() || carrying || scene_id.empty()) return;
    if (!std::isfinite(a)) return;
    // When the fight allows no movement the dash still plays, but on the spot: with len 0 both its
    // ends are pos.
    if (!free && !out_.fight_mv()) len = 0.0f;
    len = std::isfinite(len) ? std::max(0.0f, len) : 0.0f;
    const glm::vec2 to = dash_end(a, len);
    path.clear();
    atk_.reset();
    near_ = json::array();
    rot = a;
    dash_ = Dash{pos, to, clock().ticks_ms()};
    out_.hero_one("Dodge_Forward", T::DASH_MS / 1000.0 + 0.2, "block");
    log(fmt::format("3D30e2 dash {:.2f} {:.1f} {:.1f} {:.1f}", a, len, to.x, to.y));
}

void WorldModel::dash_back() {
    if (!dash_) return;
    pos = dash_->a;
    dash_.reset();
}

void WorldModel::dash_free(const float len) {
    if (carrying) {
        toast("Со знаменем Рывка нет", true, T::TOAST_SEC);
        return;
    }
    // Rounded to three places before both uses, so the hero dashes along the angle that is sent:
    // 1.23456 becomes 1.235.
    const double a = std::round(double(dash_dir(len)) * 1000.0) / 1000.0;
    dash_go(float(a), len, true);
    out_.send({{"t", "dash"}, {"a", a}});
}

std::string WorldModel::free_can() {
    if (!in_door.empty() || busy || fight_end || scene_id.empty()) return "Сейчас нельзя";
    // Not a pure test: a riding hero who may act is also taken off the mount here.
    if (riding) ride_set(false, true);
    return "";
}

void WorldModel::swing_free(const bool big) {
    atk_.reset();
    stand();
    out_.swing_free(big);
}

}  // namespace olg::game
