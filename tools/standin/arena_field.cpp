/*
 * Turns the places of heroes into flag takes, returns and captures and rune pickups for a
 * two-a-side match. On a match's tick the places of those not knocked out are read through where_
 * and given to moved(); then the inner tick() ends or brings on a rune and repeats the touch test
 * for heroes standing still. Changes are announced through tell_. A capture comes back as a team
 * number, which the match's tick hands to won_. Touches count only between round() and the next
 * capture, pause() or end(). The last part connects such a field to the game's matches and its
 * test switch.
 */
#include "tools/standin/arena_field.h"

#include <cmath>
#include <utility>

#include "tools/standin/game.h"

namespace olg::standin {
namespace {

// The first rune is a speed rune, so a test sees its haste; then they take turns.
constexpr const char* kRuneKinds[] = {"speed", "shield", "zeal"};

}  // namespace

// where_ and won_ stay empty here, so a field built this way is driven by hand through moved() and
// tick(now), whose results the caller must read.
ArenaField::ArenaField(std::vector<std::string> team_a, std::vector<std::string> team_b, const int64_t now, Tell tell)
    : next_rune_(now + kFirstRuneMs), tell_(std::move(tell)) {
    // A hero listed on both sides plays for team 1, as the client reads the teams.
    for (const std::string& id : team_a) fighters_[id].team = 0;
    for (const std::string& id : team_b) fighters_[id].team = 1;
    for (int t = 0; t < 2; ++t) flags_[t].at = kHome[t];
}

ArenaField::ArenaField(const ArenaMatch& match, const int64_t now, Tell tell, Where where, Won won)
    : ArenaField(match.team[0], match.team[1], now, std::move(tell)) {
    where_ = std::move(where);
    won_ = std::move(won);
}

// "by" names the carrier while the state is 'c' and is empty in the other two states.
Json ArenaField::record(const Flag& f) {
    return Json{{"st", std::string(1, f.st)}, {"x", f.at.x}, {"y", f.at.y}, {"by", f.by}};
}

Json ArenaField::flags() const { return Json::array({record(flags_[0]), record(flags_[1])}); }

bool ArenaField::near(const Spot& a, const Spot& b, const double reach) {
    return std::hypot(a.x - b.x, a.y - b.y) <= reach;
}

int ArenaField::team_of(const std::string& id) const {
    const auto it = fighters_.find(id);
    return it == fighters_.end() ? -1 : it->second.team;
}

bool ArenaField::carrying(const std::string& id) const {
    for (const Flag& f : flags_) {
        if (f.st == 'c' && f.by == id) return true;
    }
    return false;
}

// Both flags are sent whole, not just the changed one, so a listener needs no earlier message to
// draw them.
void ArenaField::event(const std::string& by, const char* ev) {
    tell_(Json{{"t", "flag"}, {"f", flags()}, {"by", by}, {"ev", ev}});
}

// The rune and its timer are left alone and carry over from one round to the next.
void ArenaField::round() {
    for (int t = 0; t < 2; ++t) flags_[t] = Flag{'h', kHome[t], ""};
    for (auto& [id, f] : fighters_) f.out = false;
    running_ = true;
}

void ArenaField::pause() {
    running_ = false;
    // The next countdown's "fl" and spectators arriving in the pause see the flags at home.
    const bool home = flags_[0].st == 'h' && flags_[1].st == 'h';
    for (int t = 0; t < 2; ++t) flags_[t] = Flag{'h', kHome[t], ""};
    if (!home) tell_(Json{{"t", "flag"}, {"f", flags()}});
}

int ArenaField::moved(const std::string& id, const double x, const double y, const int64_t now) {
    const auto it = fighters_.find(id);
    if (it == fighters_.end() || !std::isfinite(x) || !std::isfinite(y)) return -1;
    Fighter& f = it->second;
    // The place is stored even when touches do not count, because drop() lays a flag at the last
    // one stored.
    f.at = {x, y};
    f.placed = true;
    return touch(id, f, now);
}

int ArenaField::touch(const std::string& id, Fighter& f, const int64_t now) {
    // Without the placed test a hero whose position has not come in yet would touch from the
    // default place 0, 0.
    if (!running_ || f.out || !f.placed) return -1;
    if (rune_ && now < rune_->until) touch_rune(id, f, now);
    return touch_flags(id, f);
}

int ArenaField::touch_flags(const std::string& id, Fighter& f) {
    Flag& own = flags_[f.team];
    Flag& theirs = flags_[1 - f.team];
    // Returning comes first because the capture below needs the own flag at home. A carrier whose
    // own flag lies beside its home can return it and capture in one step.
    if (own.st == 'g' && near(f.at, own.at, kFlagReach)) {
        own = Flag{'h', kHome[f.team], ""};
        event(id, "ret");
    }
    if (theirs.st != 'c' && near(f.at, theirs.at, kFlagReach)) {
        theirs = Flag{'c', f.at, id};
        event(id, "take");
    }
    // Also true right after a take, so the flag follows its carrier from that same step. For team
    // 0 a capture needs a place within 1.5 of (25, 32) while its own flag is there; otherwise the
    // carrier keeps the flag and waits.
    if (theirs.st == 'c' && theirs.by == id) {
        theirs.at = f.at;
        if (own.st == 'h' && near(f.at, kHome[f.team], kFlagReach)) {
            theirs = Flag{'h', kHome[1 - f.team], ""};
            running_ = false;
            event(id, "cap");
            return f.team;
        }
    }
    return -1;
}

void ArenaField::touch_rune(const std::string& id, const Fighter& f, const int64_t now) {
    if (near(f.at, kMiddle, kRuneReach)) rune_off(id, now);
}

// An empty by means the time ran out, and no haste is given. rune_ must be set: both callers test
// it, and the message is built before the reset. The next rune counts from here, so one taken at
// 10000 is followed at 30000.
void ArenaField::rune_off(const std::string& by, const int64_t now) {
    Json m{{"t", "rune"}, {"off", 1}, {"id", rune_->id}, {"by", by}, {"k", rune_->k}};
    if (!by.empty() && rune_->k == "speed") m["haste"] = kHasteMs;
    next_rune_ = now + kRuneEveryMs;
    rune_.reset();
    tell_(m);
}

// Needs the fighter still in the map, as the flag falls at its last place; left() therefore erases
// after this call.
void ArenaField::drop(const std::string& id) {
    const auto it = fighters_.find(id);
    if (it == fighters_.end()) return;
    for (Flag& flag : flags_) {
        if (flag.st != 'c' || flag.by != id) continue;
        flag = Flag{'g', it->second.at, ""};
        event(id, "drop");
    }
}

void ArenaField::down(const std::string& id) {
    drop(id);
    const auto it = fighters_.find(id);
    if (it != fighters_.end()) it->second.out = true;
}

void ArenaField::left(const std::string& id) {
    drop(id);
    fighters_.erase(id);
}

int ArenaField::tick(const int64_t now) {
    if (rune_ && now >= rune_->until) rune_off("", now);
    if (!rune_ && running_ && now >= next_rune_) {
        // Braces evaluate from left to right, so the id is raised before the kind is picked: the
        // first rune has id 1 and index 0, the fourth id 4 and index 3 % 3 = 0, speed again.
        rune_ = Rune{++runes_, kRuneKinds[(runes_ - 1) % 3], now + kRuneLifeMs};
        tell_(Json{{"t", "rune"}, {"id", rune_->id}, {"k", rune_->k}, {"x", kMiddle.x}, {"y", kMiddle.y}});
    }
    // A hero already standing where a rune appears, or a flag falls, takes it without a step.
    for (auto& [id, f] : fighters_) {
        // The map runs in id order, so of two heroes within reach the smaller id is served first.
        const int won = touch(id, f, now);
        if (won >= 0) return won;
    }
    return -1;
}

void ArenaField::round_start(const ArenaMatch&, int64_t) { round(); }

void ArenaField::tick(const ArenaMatch& match, const int64_t now) {
    int won = -1;
    for (const auto& [id, f] : fighters_) {
        double x = 0, y = 0;
        if (won < 0 && !match.down.count(id) && where_ && where_(id, x, y)) won = moved(id, x, y, now);
    }
    if (won < 0) won = tick(now);
    // Called last, when the loop and the field's own changes are done, since a won round leads
    // back into round_end() and pause().
    if (won >= 0 && won_) won_(won);
}

void ArenaField::knocked_out(const ArenaMatch&, const std::string& id, int64_t) { down(id); }

void ArenaField::left(const ArenaMatch&, const std::string& id, int64_t) { left(id); }

void ArenaField::round_end(const ArenaMatch&, int64_t) { pause(); }

void ArenaField::end(const ArenaMatch&, int64_t) { running_ = false; }

// ---- the game's side ----

void Game::make_fields() {
    arena_.make_field = [this](const ArenaMatch& m) -> std::unique_ptr<MatchField> {
        if (m.kind != 2) return nullptr;
        // The callbacks outlive this call, so they hold copies of the scene and the match id.
        const std::string scene = m.scene;
        const int match = m.id;
        const int64_t now = clock_.now();
        auto field = std::make_unique<ArenaField>(
            m, now,
            [this, scene](const Json& message) { rooms_.broadcast(scene, message, 0); },
            [this, scene](const std::string& id, double& x, double& y) {
                const RoomMember* at = rooms_.where(id);
                if (!at || at->scene != scene) return false;
                x = at->x;
                y = at->y;
                return true;
            },
            [this, match](int team) { arena_.win_round(match, team, "flag"); });
        // Replaces the first rune time set by the constructor. A field already made keeps its own
        // time when field_control() changes the setting.
        field->rune_at(now + first_rune_ms_);
        return field;
    };
}

bool Game::field_control(const Json& sw, std::string& error) {
    if (!sw.contains("rune_in")) return false;
    const int64_t ms = jnum(sw, "rune_in", -1);
    if (!jat(sw, "rune_in").is_number() || ms < 0 || ms > 600000) {
        error = "\"rune_in\" takes 0 to 600000 ms";
        return true;
    }
    first_rune_ms_ = ms;
    return true;
}

}  // namespace olg::standin
