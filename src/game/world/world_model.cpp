/*
 * Advances the hero and his room frame by frame and answers the server's messages, with WorldOut
 * as the way to the views and the link. enter_scene wipes the old scene's state, sends "join" and
 * returns an entry number; entered takes that number back when the level stands and ignores an
 * outdated one. In between, on_msg drops messages bound to the old scene. step runs the timers,
 * moves the hero by direction, path or dash, then checks pursuits, exits and doors, and an exit
 * may lead back into enter_scene. life derives the mount, whose factor step uses for the speed,
 * and the pets.
 */
#include "game/world/world_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "game/view_read.h"
#include "game/world/camera_rig.h"
#include "game/world/dress.h"
#include "game/world/world_out.h"
#include "ui/t.h"

namespace olg::game {
namespace {

using ui::T;

constexpr const char* kFightFirst = "Сначала закончите бой";
constexpr const char* kExitWait = "В бою — уйти можно через {} с без ударов";
constexpr double kByeSec = 8.0;
constexpr size_t kFpsGpuChars = 60;

struct CodeText {
    const char* code;
    const char* text;
};
// Refusals answered with our own text. A code that on_err does not handle itself and that neither
// table lists shows nothing.
constexpr CodeText kErr[] = {
    {"raid_guild", "Рейд — для героев гильдии"},
    {"raid_boss", "Страж гильдии ещё восстанавливается"},
    {"raid_city", "В рейд входят из города"},
    {"raid_none", "В рейд не пройти"},
    {"muted", "Вам пока нельзя говорить"},
    {"slow", "Не так часто — подождите секунду"},
    {"empty", "Пустое сообщение"},
    {"full", "В этой пещере уже нет места"},
    {"p_slow", "Не так часто — подождите пару секунд"},
    {"p_gone", "Герой уже ушёл"},
    {"p_in", "Он уже в вашей группе"},
    {"p_full", "В группе уже 5 героев"},
    {"p_other", "Этот герой уже в другой группе"},
    {"p_late", "Зов устарел — пусть позовут снова"},
    {"rq_scene", "В очередь Ристалища встают в городе"},
    {"rq_busy", "Вы уже ведёте бой Ристалища"},
    {"rist_busy", "С площадки до конца боя не уйти"},
};
// Refusals that toast the server's "why", or a text of ours without one.
constexpr CodeText kErrWhy[] = {
    {"chal_no", "Вызов не удался"},
    {"watch_no", "Смотреть бой нельзя"},
    {"rq_no", "В очередь нельзя"},
};
struct Farewell {
    const char* why;
    const char* text;
};
constexpr Farewell kFarewells[] = {
    {"dup", "Герой открыт в другом окне"},
    {"auth", "Сеанс закончился — войдите заново"},
    {"maint", "Техработы — зайдите чуть позже"},
};

int64_t now_ms() { return clock().ticks_ms(); }

// The rounding is done in double, so 32.1f, which widens to 32.0999985, goes out as 32.1.
double hundredths(const float v) { return std::round(double(v) * 100.0) / 100.0; }

// A float as the shortest decimal that reads back as it, so 32.1f goes out as 32.1.
double as_sent(const float v) {
    // JSON has no form for NaN or infinity.
    if (!std::isfinite(v)) return 0.0;
    const std::string text = fmt::format("{}", v);
    // The plain widening stays in d if from_chars fails, as it then leaves its output alone.
    double d = double(v);
    std::from_chars(text.data(), text.data() + text.size(), d);  // locale-free, unlike stod
    return d;
}

glm::vec2 point_of(const nlohmann::json& j) { return {num(j, "x", 0.0f), num(j, "y", 0.0f)}; }

// Yaw runs from +y towards +x, matching the atan2(x, y) used for rot. A door at (3, 4) with r 0
// and a dist of 2 gives (3, 6).
glm::vec2 front_of(const nlohmann::json& door, const float dist) {
    const float r = num(door, "r", 0.0f);
    return point_of(door) + dist * glm::vec2(std::sin(r), std::cos(r));
}

// A coordinate of a server record that fits the map's floats; nothing for NaN, infinities or
// values no float holds.
std::optional<float> finite_coord(const nlohmann::json& m, const char* key) {
    // With NaN as the fallback, a missing key fails the same test as a bad value.
    const double v = num(m, key, std::numeric_limits<double>::quiet_NaN());
    // The range is checked before the cast, because converting a double that no float can hold is
    // undefined.
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max())) return std::nullopt;
    return float(v);
}

// The first n characters of UTF-8 text (never cutting inside a character).
std::string first_chars(const std::string& s, size_t n) {
    // Each round takes one lead byte and the continuation bytes (10xxxxxx) behind it: with n 2, a
    // one-byte letter and a two-byte letter give 3 bytes.
    size_t i = 0;
    while (i < s.size() && n > 0) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        --n;
    }
    return s.substr(0, i);
}

// Turns the short way round. From 3.0 to -3.0 the raw difference is -6.0, which becomes about
// +0.28, so f 0.5 gives 3.14 and not 0. The result is not wrapped back into one turn.
float ease_angle(const float from, const float to, const float f) {
    constexpr float kPi = 3.14159265358979f;
    float d = std::fmod(to - from, 2.0f * kPi);
    if (d > kPi) d -= 2.0f * kPi;
    if (d < -kPi) d += 2.0f * kPi;
    return from + d * f;
}

}  // namespace

// A catalogue that is not an object becomes {}, and the reads below then give their fallbacks,
// speed 5 and exit radius 1.6.
WorldModel::WorldModel(WorldOut& out, nlohmann::json catalogue, std::string id, Options options)
    : data(catalogue.is_object() ? std::move(catalogue) : nlohmann::json::object()),
      char_id(std::move(id)),
      out_(out),
      options_(std::move(options)),
      book_(&data),
      spot_(options_.save_path),
      calm_(options_.calm) {
    speed = num(data, "speed", 5.0f);
    exit_r = num(data, "exitR", 1.6f);
}

void WorldModel::toast(const std::string& text, const bool err, const double sec) { out_.toast(text, err, sec); }

void WorldModel::log(const std::string& line, const bool err) { out_.log(line, err); }

// ---- scenes ----

StartKeys::Point WorldModel::start_point(const LaunchString& ls) { return StartKeys::choose(book_, saved(), ls); }

std::optional<SavedSpot::Spot> WorldModel::saved() const { return spot_.read(book_); }

void WorldModel::save() {
    if (!scene_id.empty()) spot_.write(scene_id, pos);
}

// Returns the new entry's number, or 0 for an unknown scene, in which case the current scene is
// left untouched. sc is overwritten on the way, so a caller must not go on using references into
// it.
uint64_t WorldModel::enter_scene(const std::string& id, const glm::vec2 at, const float r) {
    const nlohmann::json& found = book_.scene_of(id);
    if (found.empty()) return 0;
    target_clear("scene");
    atk_.reset();
    near_ = nlohmann::json::array();
    go_waits_.clear();
    dash_.reset();
    foe_.clear();
    then_ = nlohmann::json::array();
    // busy halts step and refuses walking, so a dropped duel wait has to release it, or the hero
    // would stand frozen in the new scene.
    if (duel_wait_) {
        duel_wait_.reset();
        busy = false;
    }
    if (!SceneBook::is_rist(id)) arena_leave();
    scene_id = id;
    sc = found;
    cave_d = str(sc, "cave");
    parked.reset();
    // Set directly and not through ride_set, since the "join" below already carries the riding as
    // "rd".
    if (!cave_d.empty()) riding = false;
    mount_id.clear();
    pos = at;
    rot = r;
    hero_yaw = r;
    hv = 0.0f;
    path.clear();
    others.clear();
    mons.clear();
    pick_ = -1;
    bag_ = -1;
    bag_reports_.clear();
    plants.build(arr(sc, "plant"));
    loot.clear();
    grid_.build(arr(sc, "mask"));
    tour_.reset();
    // cave_idle reads cave_d and scene_id, so both must be the new scene's by now. set_away later
    // compares against this value and sends only changes.
    away_sent_ = (cave_idle() || calm_) ? 1 : 0;
    // Kept as a member because it is sent more than once: step repeats it when the wait of an
    // "exit_wait" refusal is over.
    join_ = {{"t", "join"},  {"charId", char_id},
             {"scene", id},  {"x", as_sent(at.x)},
             {"y", as_sent(at.y)}, {"r", as_sent(r)},
             {"pk", pk},     {"away", options_.calm ? away_sent_ : 0},
             {"rd", riding ? 1 : 0}};
    out_.send(join_);
    joining_ = true;
    const uint64_t n = ++entry_;
    out_.scene_entered(n);
    away_ = 0;
    return n;
}

// Only the newest entry counts; 0 is what enter_scene returns for a refused one. The spot is saved
// here, once the level stands, and not on the request.
void WorldModel::entered(const uint64_t n) {
    if (n != entry_ || n == 0) return;
    log("G0 level " + escape_log(scene_id));
    save();
    if (tp_wait_ && tp_wait_->n == n) {
        // The message is moved out and the wait cleared before tp_done runs, so anything that call
        // starts finds no old wait.
        const nlohmann::json m = std::move(tp_wait_->m);
        tp_wait_.reset();
        tp_done(m);
    }
    if (options_.demo) start_tour();
}

// ---- room messages ----

void WorldModel::on_msg(const nlohmann::json& m) {
    // One scene-bound message still passes while joining: the "upd" of the player's own hero,
    // which replaces me and does not depend on the room.
    const std::string t = str(m, "t");
    // Until the "room" that answers the last "join", these can only be the old scene's.
    if (joining_ && scene_bound(t) && !(t == "upd" && id_text(obj(m, "p"), "id") == char_id)) return;
    if (t == "room") {
        on_room(m);
        seal();
    } else if (t == "in") {
        const nlohmann::json& p = obj(m, "p");
        if (id_text(p, "id").empty()) return bad(t, "no id");
        on_other(p);
        log("G0 in " + escape_log(str(p, "name")));
    } else if (t == "out") {
        others.erase(id_text(m, "id"));
    } else if (t == "pos") {
        on_pos(m);
    } else if (t == "ps") {
        on_ps(m);
    } else if (t == "upd") {
        const nlohmann::json& p = obj(m, "p");
        const std::string id = id_text(p, "id");
        if (id.empty()) return bad(t, "no id");
        if (id == char_id) {
            on_me(p);
        } else {
            on_other(p);
        }
    } else if (t == "mon") {
        for (const auto& v : arr(m, "m")) on_mon(v, false);
        seal();
    } else if (t == "tp") {
        on_tp(m);
    } else if (t == "pcave") {
        on_pcave(m);
    } else if (t == "raidend") {
        on_raidend(m);
    } else if (t == "plant") {
        plants.set_up(arr(m, "p"), false);
    } else if (t == "loot") {
        bag_got(obj(m, "b"));
    } else if (t == "lwin") {
        on_lwin(m);
    } else if (t == "party" || t == "pinv" || t == "pinvd" || t == "pno") {
        on_party(m);
    } else if (t == "say") {
        on_say(m);
    } else if (t == "fix") {
        on_fix(m);
    } else if (t == "touch") {
        // contains comes first because reading a missing key of a const json is undefined. Without
        // the check, the fallback -1 would reach mon_touch as an index.
        if (!m.contains("i") || !m["i"].is_number()) return bad(t, "no monster index");
        mon_touch(num(m, "i", -1));
    } else if (t == "duel") {
        on_duel(m);
    } else if (t == "duelr") {
        on_duelr(m);
    } else if (t == "cb") {
        // Restarts the wait at the exits: with "exit" 5000 they stay shut until 5 s after this
        // message. ride_set also measures its combat time from hit_at.
        hit_at = now_ms();
        exit_ms = num(m, "exit", 5000);
        if (riding) ride_set(false, true);
    } else if (t == "cm") {
        toast("Глашатай: " + str(m, "text"), false, T::TOAST_SEC);
    } else if (t == "err") {
        on_err(m);
    } else if (t == "bye") {
        on_bye(m);
    } else {
        on_arena(t, m);
    }
}

void WorldModel::on_me(const nlohmann::json& p) {
    me = p;
    out_.me_changed();
}

// The server's position wins over the local one. The path goes too, as it was planned from the old
// place.
void WorldModel::on_fix(const nlohmann::json& m) {
    const std::optional<float> x = finite_coord(m, "x");
    const std::optional<float> y = finite_coord(m, "y");
    if (!x || !y) {
        log("G0 fix ignored: no finite x, y", true);
        return;
    }
    log(fmt::format("G0 fix {:.1f} {:.1f}", *x, *y));
    pos = {*x, *y};
    path.clear();
    // A running dash would write its own blend over the corrected position in the next frame. The
    // flag is accepted as true or as 1.
    if (m.contains("dash") && (m["dash"] == true || m["dash"] == 1)) dash_.reset();
}

void WorldModel::on_err(const nlohmann::json& m) {
    const std::string e = str(m, "e");
    if (e == "in_fight" && riding) ride_set(false, true);
    // The upper bound of one day also keeps the ms + 999 below from overflowing. That sum rounds
    // up to whole seconds: 1200 ms reads as 2 s.
    const int ms = std::clamp(num(m, "ms", 1000), 0, 24 * 3600 * 1000);
    if (e == "dash_cd") {
        dash_back();
        out_.say(fmt::format("Рывок: ещё {} с", (ms + 999) / 1000));
        return;
    }
    if (e == "dash_fight") {
        dash_back();
        return;
    }
    if (e == "exit_wait") {
        toast(fmt::format(kExitWait, (ms + 999) / 1000), true, T::TOAST_SEC);
        // Arms the timer in step that sends the kept "join" again; a negative value means no timer
        // is running.
        rejoin_t_ = ms / 1000.0 + REJOIN_PAD;
        return;
    }
    if (e == "char") {
        toast("Сервер не узнал героя — войдите заново", false, T::TOAST_SEC);
        return;
    }
    for (const auto& w : kErrWhy) {
        if (e == w.code) {
            const std::string why = str(m, "why");
            toast(why.empty() ? w.text : why, true, T::TOAST_SEC);
            return;
        }
    }
    for (const auto& c : kErr) {
        if (e == c.code) {
            toast(c.text, true, T::TOAST_SEC);
            return;
        }
    }
}

void WorldModel::on_bye(const nlohmann::json& m) {
    const std::string why = str(m, "why");
    if (why == "reset") {
        out_.close_link();
        out_.after_reset();
        return;
    }
    // A reason that is not in the table closes nothing and shows nothing.
    for (const auto& f : kFarewells) {
        if (why != f.why) continue;
        out_.close_link();
        out_.set_net(false);
        toast(f.text, true, kByeSec);
    }
}

void WorldModel::link_state(const bool up) {
    // The link replays the entry's "join" on reconnecting; the next "pos" must tell the server
    // where the hero really is, moved or not.
    if (up) sent_.reset();
    link_up_ = up;
    // No join_ means that no scene was entered yet, so there is no "room" to wait for.
    if (up && !join_.empty()) joining_ = true;
    // The replayed "join" carries the riding of its own time.
    if (up && riding) out_.send({{"t", "ride"}, {"on", 1}});
    out_.set_net(up);
}

// ---- the frame ----

WorldModel::Frame WorldModel::step(const double raw_dt, const glm::vec2 dir) {
    // Timers run on the real frame time, movement on the capped one: after a 2 s stall the rejoin
    // wait is 2 s shorter, but the hero moves for DT_MAX at most. A negative time counts as 0.
    const double wall = std::max(0.0, raw_dt);
    if (rejoin_t_ >= 0.0) {
        rejoin_t_ -= wall;
        if (rejoin_t_ < 0.0) {
            out_.send(join_);
            joining_ = true;
        }
    }
    input_dir_ = dir;
    tour_step(wall);
    run_acts();
    go_step(wall);
    duel_step(wall);
    calm_step();
    if (scene_id.empty()) return Frame::none;
    const double dt = std::min(wall, DT_MAX);
    room_step(dt);
    arena_frame();
    take_step(dt);
    // In a venue, after a lost fight or while busy the hero is halted. Position messages and the
    // save timer, which come later, pause with him; the room and the timers above keep running.
    if (!in_door.empty() || fight_end || busy) {
        running = false;
        return Frame::halt;
    }
    // While a dash runs, pursuits, exits and doors are skipped, so passing over an exit does not
    // trigger it.
    if (dash_) {
        dash_frame(dt);
        return Frame::walk;
    }
    near_arrived_ = false;
    move(dt, dir);
    reach();
    if (!foe_.empty()) foe_reach(dt);
    if (atk_) atk_reach(dt);
    if (!near_.empty()) near_reach(dt);
    // This may enter another scene; the calls after it then already work on the new sc and pos.
    exits();
    doors();
    target_frame();
    save_t_ += dt;
    if (save_t_ > SAVE_S) {
        save_t_ = 0.0;
        save();
    }
    return Frame::walk;
}

void WorldModel::move(const double dt, glm::vec2 dir) {
    // For a while after stand() both input and path are ignored, so a direction still held does
    // not walk the hero off again.
    if (now_ms() < stand_ms) {
        dir = {0.0f, 0.0f};
        path.clear();
    }
    const float len = speed * float(dt) * step_factor();
    const glm::vec2 start = pos;
    bool moved = false;
    const float d_len = glm::length(dir);
    if (d_len > 1e-6f) {
        path.clear();
        // Speed grows with the stick's tilt until JOY_FULL times the tilt reaches 1, and stays
        // full from there.
        moved = step_by(dir / d_len * len * std::min(1.0f, JOY_FULL * d_len));
    } else if (!path.empty()) {
        const glm::vec2 next = path.front();
        const glm::vec2 d = next - pos;
        const float dist = glm::length(d);
        // The point is within this frame's reach, so the hero lands on it exactly instead of
        // overshooting; the rest of the step is dropped. A point that cannot be walked is skipped
        // and the next one tried.
        if (dist <= len) {
            if (walk(next.x, next.y)) pos = next;
            path.erase(path.begin());
            // The direction of a nearly zero step is noise and would spin the hero.
            if (dist > 0.01f) rot = std::atan2(d.x, d.y);
            moved = true;
        } else if (step_by(d / dist * len)) {
            moved = true;
        } else {
            // Blocked on all sides: the path is given up, otherwise the hero would push at the
            // wall in each frame.
            path.clear();
        }
    }
    // 1 - exp(-k·dt) makes the easing the same at any frame rate: two frames of 10 ms close as
    // much of the gap as one of 20 ms.
    hero_yaw = ease_angle(hero_yaw, rot, 1.0f - float(std::exp(-double(YAW_EASE) * dt)));
    running = moved;
    // Speed comes from the distance really covered, so sliding along a wall reads slower than
    // walking free. The floor on dt prevents a division by zero.
    const float measured = moved ? glm::length(pos - start) / float(std::max(dt, 0.001)) : 0.0f;
    hv += (measured - hv) * (1.0f - float(std::exp(-double(HV_EASE) * dt)));
    send_pos(dt);
}

// The dash owns the hero: only the blend and the yaw's easing move it.
void WorldModel::dash_frame(const double dt) {
    const int64_t ms = now_ms() - dash_->t;
    // The place follows the clock and not the sum of frames, so a slow frame still lands at the
    // right point: at half of DASH_MS the hero is midway between a and b.
    const float k = std::clamp(float(ms) / float(T::DASH_MS), 0.0f, 1.0f);
    pos = dash_->a + (dash_->b - dash_->a) * k;
    hero_yaw = ease_angle(hero_yaw, rot, 1.0f - float(std::exp(-20.0 * dt)));
    running = false;
    // The end is set by DASH_WAIT; time past DASH_MS is spent standing at b, as k is clamped to 1.
    if (ms > T::DASH_WAIT) dash_.reset();
}

// Tries the full step, then its x part, then its y part, so the hero slides along walls. With v
// (0.1, 0.1) and a wall towards +x, he moves (0, 0.1). He turns to the wanted direction even when
// nothing is free.
bool WorldModel::step_by(const glm::vec2 v) {
    const glm::vec2 n = pos + v;
    rot = std::atan2(v.x, v.y);
    if (free(n)) {
        pos = n;
        return true;
    }
    // Without the threshold, a straight push at a wall would count as moved: the zero part leads
    // to the spot he stands on, which is free.
    if (std::fabs(v.x) > 0.001f && free({n.x, pos.y})) {
        pos.x = n.x;
        return true;
    }
    if (std::fabs(v.y) > 0.001f && free({pos.x, n.y})) {
        pos.y = n.y;
        return true;
    }
    return false;
}

// On a mount its factor replaces the walking one, so haste and the carried flag do not change a
// rider's speed.
float WorldModel::step_factor() const { return mount_id.empty() ? walk_k() : ride_k(); }

float WorldModel::walk_k() const {
    // Only the record's own factor is clamped; haste and the flag multiply it afterwards and may
    // take it out of the range.
    float k = std::clamp(num(obj(me, "w"), "wk", 1.0f), WK_MIN, WK_MAX);
    if (hasted()) k *= T::RUNE_HASTE_K;
    if (carrying) k *= T::FLAG_SLOW;
    return k;
}

// ---- mounts and pets ----

namespace {

// A factor from the catalogue; 1 when it is not a finite number.
float ride_factor(const nlohmann::json& data, const std::string& id) {
    const double k = num(obj(obj(data, "dress"), "ride"), id, 1.0);
    return std::isfinite(k) ? float(k) : 1.0f;
}

}  // namespace

void WorldModel::unknown(const char* what, const std::string& id) const {
    // Static, so each missing id is logged once per run of the program. life asks for the same ids
    // again and again and would flood the log.
    static std::set<std::string> told;
    if (told.insert(std::string(what) + ":" + id).second) out_.log(fmt::format("MNT no {} {}", what, escape_log(id)), false);
}

// The mount to show under a hero, "" for none. The player's own depends on local state, another
// hero's on the "rd" of his record.
std::string WorldModel::ride_id_of(const nlohmann::json& look, const bool mine, const nlohmann::json& record) const {
    const std::string id = str(look, "mnt");
    if (id.empty() || !cave_d.empty()) return "";
    const nlohmann::json& dress = obj(data, "dress");
    if (!obj(dress, "mnt").contains(id) && !obj(dress, "ride").contains(id)) {
        unknown("mount", id);
        return "";
    }
    // A mount known only to the "mnt" table has the fallback factor 1, so it is not ridden either.
    if (ride_factor(data, id) <= 1.0f) return "";
    if (mine) return riding && !out_.fighting() && !fight_end ? id : "";
    return num(record, "rd", 0) == 1 ? id : "";
}

// The mount the hero could ride here, whether or not he rides now. ride_set needs it both before
// riding is set and after it is cleared.
std::string WorldModel::ride_id() const {
    const std::string id = str(obj(me, "w"), "mnt");
    if (id.empty() || !cave_d.empty() || scene_id.empty()) return "";
    return ride_factor(data, id) > 1.0f ? id : "";
}

float WorldModel::ride_k() const { return mount_id.empty() ? 1.0f : ride_factor(data, mount_id); }

// Returns "" when done or when nothing changes, else the reason to show. Only mounting can be
// refused; getting off works in any state. quiet affects just the log line.
std::string WorldModel::ride_set(const bool on, const bool quiet) {
    if (on == riding) return "";
    if (on) {
        if (ride_id().empty()) return cave_d.empty() ? "Ездового нет — надеть в Котомке" : "В пещере — пешком";
        if (out_.fighting() || now_ms() - hit_at < T::COMBAT_MS) return "В бою — пешком";
        if (!in_door.empty() || fight_end || busy) return "Сейчас нельзя";
        riding = true;
        parked.reset();
    } else {
        riding = false;
        park(ride_id());
    }
    out_.send({{"t", "ride"}, {"on", riding ? 1 : 0}});
    log(fmt::format("MNT ride {}{}", riding ? 1 : 0, quiet ? " quiet" : ""));
    return "";
}

void WorldModel::park(const std::string& id) {
    parked.reset();
    if (id.empty() || scene_id.empty()) return;
    constexpr float QUARTER = 1.5707964f;
    // The mount is left a quarter turn to the hero's side: with rot 0 the offset is (PARK_OFF, 0).
    parked = Parked{id, pos + PARK_OFF * glm::vec2(std::sin(rot + QUARTER), std::cos(rot + QUARTER)), rot};
}

std::string WorldModel::pet_key(const nlohmann::json& look) const {
    const std::string id = str(look, "pet");
    if (id.empty()) return "";
    if (!obj(obj(data, "dress"), "pet").contains(id)) {
        unknown("pet", id);
        return "";
    }
    // A pet "fox" with the flag set gives "fox:ev", so the two forms have different keys.
    return Dress::flag(look, "pe") ? id + ":ev" : id;
}

void WorldModel::life(const double dt) {
    if (scene_id.empty()) return;
    cull_t_ += std::max(0.0, dt);
    if (cull_t_ >= CULL_S) {
        cull_t_ = 0.0;
        cull();
    }
    // Comes before mount_id is derived, so that mount and speed agree with the riding just ended.
    if (riding && (out_.fighting() || fight_end || !cave_d.empty())) ride_set(false, true);
    mount_id = ride_id_of(obj(me, "w"), true);
    if (parked && glm::distance(parked->at, pos) > T::MNT_GONE) parked.reset();
    // Both maps are rebuilt from the records on each call, so a hero who left or changed his look
    // leaves no stale entry.
    pets.clear();
    rides.clear();
    if (const std::string k = pet_key(obj(me, "w")); !k.empty()) pets[char_id] = k;
    for (const auto& [id, o] : others) {
        const nlohmann::json& rec = o.p;
        if (const std::string m = ride_id_of(obj(rec, "w"), false, rec); !m.empty()) rides[id] = m;
        if (const std::string k = pet_key(obj(rec, "w")); !k.empty()) pets[id] = k;
    }
}

void WorldModel::send_pos(const double dt) {
    pos_t_ += dt;
    // pos_t_ keeps growing while the hero stands still, so his first move after a rest goes out at
    // once.
    if (pos_t_ < POS_S) return;
    // rot is part of the distance, so turning on the spot is sent as well.
    const glm::vec3 now{pos.x, pos.y, rot};
    if (sent_ && glm::distance(now, *sent_) <= POS_EPS) return;
    send_pos_now();
}

void WorldModel::send_pos_now() {
    // Reset whether or not the send succeeds: a dropped message is tried again after POS_S, not in
    // each frame.
    pos_t_ = 0.0;
    const nlohmann::json m = {{"t", "pos"}, {"x", hundredths(pos.x)}, {"y", hundredths(pos.y)}, {"r", hundredths(rot)}};
    // Only a frame that went out counts: one dropped while the link is down is sent again later.
    if (out_.send(m)) sent_ = glm::vec3(pos.x, pos.y, rot);
}

void WorldModel::frame_rate(const double dt, const double fps, const int q, const int m, const std::string& g) {
    // NaN and infinity become 0, which the next line leaves out of the lowest rate.
    const double f = std::isfinite(fps) ? std::clamp(fps, 0.0, 1e6) : 0.0;
    if (f > 0.0 && f < fps_lo_) fps_lo_ = f;
    fps_t_ += std::max(0.0, dt);
    if (fps_t_ < FPS_S) return;
    fps_t_ = 0.0;
    out_.send({{"t", "fps"}, {"f", std::lround(f)}, {"lo", std::lround(fps_lo_)}, {"q", q}, {"m", m},
               {"g", first_chars(g, kFpsGpuChars)}});
    fps_lo_ = 999.0;
}

// ---- walking ----

void WorldModel::walk_to(const glm::vec2 p) {
    if (!in_door.empty() || busy || fight_end) return;
    pick_ = -1;
    foe_.clear();
    path = path_to(p);
}

void WorldModel::stand() {
    path.clear();
    out_.zero_joy();
    stand_ms = now_ms() + T::STAND_MS;
    out_.hide_mark();
}

bool WorldModel::taps_off() const { return fight_end || !in_door.empty() || busy; }

// False means that the tap was refused or that no path leads there.
bool WorldModel::tap_ground(const glm::vec2 p) {
    if (taps_off()) return false;
    pick_ = -1;
    atk_.reset();
    foe_.clear();
    path = path_to(p);
    return !path.empty();
}

void WorldModel::zoom_by(const float factor) { zoom = CameraRig::clamp_zoom(zoom * factor); }

// ---- exits and doors ----

void WorldModel::exits() {
    const int64_t now = now_ms();
    for (const auto& ex : arr(sc, "exits")) {
        const std::string id = id_text(ex, "id");
        const bool inside = glm::distance(pos, point_of(ex)) < exit_r;
        if (!inside) {
            if (id == exit_lock) exit_lock.clear();
            continue;
        }
        if (id == exit_lock) continue;
        const bool fight = out_.fighting();
        // The time left since the last blow: with exit_ms 5000 and a hit 3200 ms ago it is 1800,
        // shown as 2 s. The lock is not taken while waiting, so the exit opens by itself to a hero
        // who stays on it.
        const int64_t wait = int64_t(exit_ms) - (now - hit_at);
        if (!fight && wait > 0) {
            if (now - exit_say_ > EXIT_SAY_MS) {
                toast(fmt::format(kExitWait, (wait + 999) / 1000), true, T::TOAST_SEC);
                exit_say_ = now;
            }
            continue;
        }
        // Locked before the checks below, so a refusal is toasted once per visit and not in each
        // frame.
        exit_lock = id;
        if (fight) {
            toast(kFightFirst, true, T::TOAST_SEC);
            continue;
        }
        if (ex.contains("door")) {
            cave_out(ex);
            return;
        }
        const std::string to = str(ex, "to");
        const nlohmann::json& target = book_.scene_of(to);
        if (target.empty()) continue;
        const nlohmann::json& land = obj(target, "land");
        if (target.contains("land") && num(me, "gz", 0.0) < num(land, "gz", 0.0)) {
            toast(fmt::format("Земля откроется при Мощи {}", num(land, "gz", 0)), false, T::TOAST_SEC);
            continue;
        }
        const std::string at = id_text(ex, "at");
        const nlohmann::json* arrival = nullptr;
        for (const auto& e : arr(target, "exits")) {
            if (id_text(e, "id") == at) arrival = &e;
        }
        glm::vec2 in_pt{0.0f};
        float yaw = 0.0f;
        const nlohmann::json* in = arrival ? &arr(*arrival, "in") : nullptr;
        if (in && in->size() >= 2) {
            in_pt = {as_num((*in)[0], 0.0f), as_num((*in)[1], 0.0f)};
            // The hero looks away from the exit he came through: with the exit at (0, 0) and "in"
            // at (0, 2) the yaw is 0, towards +y.
            const glm::vec2 d = in_pt - point_of(*arrival);
            yaw = std::atan2(d.x, d.y);
        } else {
            const nlohmann::json& spawn = arr(target, "spawn");
            if (spawn.size() >= 2) in_pt = {as_num(spawn[0], 0.0f), as_num(spawn[1], 0.0f)};
        }
        // Locks the exit on the other side, in case "in" lies within its radius; otherwise the
        // hero would be sent straight back.
        exit_lock = arrival ? at : "";
        // Replaces sc, which ex and the loop refer to, so the return must follow directly.
        enter_scene(to, in_pt, yaw);
        return;
    }
}

void WorldModel::doors() {
    if (!in_door.empty()) return;
    for (const auto& d : arr(sc, "doors")) {
        const std::string id = id_text(d, "id");
        const bool inside = glm::distance(pos, point_of(d)) < DOOR_R;
        if (!inside) {
            if (id == door_lock) door_lock.clear();
            continue;
        }
        if (id == door_lock) continue;
        // Taken even when a fight refuses the door, so the toast comes once per visit.
        door_lock = id;
        if (out_.fighting()) {
            toast(kFightFirst, true, T::TOAST_SEC);
        } else {
            door_in(d);
        }
        return;
    }
}

// The nearest door within r, the first one on a tie, {} when there is none.
nlohmann::json WorldModel::door_near(const float r) const {
    const nlohmann::json* best = nullptr;
    float best_d = 0.0f;
    for (const auto& d : arr(sc, "doors")) {
        const float dist = glm::distance(pos, point_of(d));
        if (dist <= r && (!best || dist < best_d)) {
            best = &d;
            best_d = dist;
        }
    }
    return best ? *best : nlohmann::json::object();
}

void WorldModel::door_go(const nlohmann::json& d) {
    if (!in_door.empty() || out_.fighting() || busy || !d.is_object()) return;
    const glm::vec2 door = point_of(d);
    if (glm::distance(pos, door) > DOOR_GO) {
        // The lock is released so that doors() opens the door when the hero gets there, even if he
        // was refused at it before.
        door_lock.clear();
        path = path_to(door);
        return;
    }
    // Locked because the door is handled right here; doors() would otherwise act on it a second
    // time.
    door_lock = id_text(d, "id");
    path.clear();
    door_in(d);
}

void WorldModel::door_in(const nlohmann::json& d) {
    const std::string id = id_text(d, "id");
    const std::string name = str(d, "n", id);
    // A door without a venue only toasts. in_door stays empty, so the hero is not halted.
    if (std::find(VENUES.begin(), VENUES.end(), id) == VENUES.end()) {
        toast(fmt::format("{} придёт в приложение следующими шагами — пока на сайте", name), false, T::TOAST_SEC);
        return;
    }
    // Set before the request goes out, so step halts the hero while the answer is awaited.
    in_door = id;
    path.clear();
    out_.zero_joy();
    log("G2 door " + escape_log(id));
    // The window opens whatever the answer, unless the hero left the door meanwhile.
    queue_act({"venueDoorGo", {id}}, [this, id, name](bool) {
        if (in_door == id) out_.open_venue(id, name);
    });
}

void WorldModel::venue_out(const std::string& id) {
    // A call for a venue the hero is no longer in is ignored.
    if (in_door.empty() || in_door != id) return;
    // Cleared first: an entry answer still on its way then finds another in_door and opens no
    // window.
    in_door.clear();
    queue_act({"venueDoorGo", {"hub"}}, {});
    for (const auto& d : arr(sc, "doors")) {
        if (id_text(d, "id") != id) continue;
        const glm::vec2 door = point_of(d);
        const glm::vec2 front = front_of(d, DOOR_OUT);
        pos = free(front) ? front : door;
        rot = num(d, "r", 0.0f);
        // If he still stands within DOOR_R, the lock keeps doors() from taking him back in at
        // once.
        door_lock = glm::distance(pos, door) < DOOR_R ? id : "";
    }
    log("G2 out " + escape_log(id));
}

void WorldModel::queue_act(nlohmann::json a, std::function<void(bool)> done) {
    acts_.push_back({std::move(a), std::move(done)});
    run_acts();
}

// The hero session refuses an action while another runs, so the world's own actions (entering and
// leaving a venue) wait for their turn instead of being lost.
void WorldModel::run_acts() {
    // One action at a time, whether ours or the hero session's. step calls this in each frame, so
    // the queue moves on once the session is free.
    if (acts_.empty() || act_out_ || out_.acting()) return;
    Act next = std::move(acts_.front());
    acts_.erase(acts_.begin());
    // Set before the call, in case the answer arrives inside it.
    act_out_ = true;
    out_.act(next.a, [this, done = std::move(next.done)](const bool ok) {
        // Cleared before done, so that an action queued by done can start.
        act_out_ = false;
        if (done) done(ok);
        run_acts();
    });
}

// ---- the door tour ----

void WorldModel::start_tour() {
    Tour t;
    const nlohmann::json& spawn = arr(sc, "spawn");
    const glm::vec2 home = spawn.size() >= 2 ? glm::vec2(as_num(spawn[0], 0.0f), as_num(spawn[1], 0.0f)) : pos;
    const auto add = [&](const nlohmann::json& e) {
        const glm::vec2 p = point_of(e);
        const glm::vec2 d = home - p;
        const float len = glm::length(d);
        // Each stop lies TOUR_BACK short of the door on the spawn's side: with the spawn at (0,
        // 0), a door at (0, 10) and a TOUR_BACK of 3 it would be (0, 7). A door right at the spawn
        // has no direction and is used as it is.
        t.points.push_back(len > 1e-6f ? p + d / len * TOUR_BACK : p);
    };
    for (const auto& d : arr(sc, "doors")) add(d);
    for (const auto& e : arr(sc, "exits")) add(e);
    tour_ = std::move(t);
}

void WorldModel::tour_step(const double dt) {
    if (!tour_) return;
    if (tour_->walking) {
        // An empty path counts as arrival, also when move gave it up or none was found, so an
        // unreachable stop does not hold up the tour.
        if (!path.empty()) return;
        tour_->walking = false;
        tour_->wait = 0.0;
        ++tour_->next;
    }
    if (tour_->next >= tour_->points.size()) {
        tour_.reset();
        return;
    }
    tour_->wait += dt;
    if (tour_->wait < TOUR_WAIT) return;
    path = path_to(tour_->points[tour_->next]);
    zoom = TOUR_ZOOM;
    tour_->walking = true;
}

// ---- away ----

bool WorldModel::cave_idle() const { return !cave_d.empty() && out_.hero_cave() != scene_id; }

void WorldModel::set_away(const int a, const bool nc) {
    away_ = a;
    const bool fight = out_.fighting();
    // A fight ends the calm state for good, not just while it lasts.
    if (fight) calm_ = false;
    // Outside a fight, an idle cave or the calm state forces 1 whatever the caller passes; in a
    // fight a goes through unchanged.
    const int v = !fight && (cave_idle() || calm_) ? 1 : a;
    // Nothing goes out without the calm option or when the server already has this value.
    if (!options_.calm || v == away_sent_) return;
    away_sent_ = v;
    nlohmann::json m = {{"t", "away"}, {"on", v}};
    if (nc) m["nc"] = 1;
    out_.send(m);
}

}  // namespace olg::game
