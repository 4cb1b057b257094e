/*
 * Runs one fight as a chain of timed events. No timer drives it: advance() asks next_event() for
 * the earliest due moment, lets run_event() carry it out at that moment, and repeats until it has
 * caught up with the caller's clock. apply() catches up first and then carries out the player's
 * action; blows from both the player and auto-fight end in strike(). finish() sets the result,
 * after which no event is due. view() describes the state without changing it, and mirror_view()
 * turns the same state round for the defender of a duel.
 */
#include "tools/standin/fight.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <regex>

#include <fmt/format.h>

#include "tools/standin/hero_view.h"

namespace olg::standin {
namespace {

constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
constexpr int64_t kFirstSwingMs = 800;
constexpr int64_t kDodgeWindowMs = 1200;
constexpr size_t kLogShown = 40;
constexpr int64_t kMaxChaseStepMs = 1000;  // a longer gap between position updates is not run through
constexpr const char* kHeavyShapes[] = {"ring", "line", "arc"};
constexpr const char* kHeavySign = "Тяжёлый удар!";

// The unit direction from (x0, y0) to (x1, y1); the fallback when the points (nearly) meet.
void direction(double x0, double y0, double x1, double y1, double fx, double fy, double& dx, double& dy) {
    const double d = std::hypot(x1 - x0, y1 - y0);
    if (d < 0.01) {
        dx = fx;
        dy = fy;
        return;
    }
    dx = (x1 - x0) / d;
    dy = (y1 - y0) / d;
}

// An aim point [x, y] of two finite numbers.
bool aim_point(const Json& aim, double& x, double& y) {
    if (!aim.is_array() || aim.size() != 2 || !aim[0].is_number() || !aim[1].is_number()) return false;
    x = aim[0].get<double>();
    y = aim[1].get<double>();
    return std::isfinite(x) && std::isfinite(y);
}

double round2(double v) { return std::round(v * 100) / 100; }

// "@<index>", the index negative for foes off the map.
bool foe_arg(const Json& arg, int& index) {
    if (!arg.is_string()) return false;
    const std::string& text = arg.get_ref<const std::string&>();
    // Compiled once. At most six digits pass, so atoi() below cannot overflow; "@-12" gives -12.
    static const std::regex kForm("@-?[0-9]{1,6}");
    if (!std::regex_match(text, kForm)) return false;
    index = std::atoi(text.c_str() + 1);
    return true;
}

// The sizes of the strike and heavy-hit shapes ("shp"); kAreaR is also what an aimed area hits.
constexpr double kAreaR = 3.0;
const Json& shape_sizes() {
    static const Json sizes{{"area", {{"r", kAreaR}}},  {"arc", {{"r", 3.2}}},   {"ring", {{"r", 3.0}}},
                            {"line", {{"len", 4.0}}},   {"projw", 0.8},          {"hline", {{"len", 1.6}, {"w", 0.9}}},
                            {"harc", {{"r", 1.25}}}};
    return sizes;
}

Fight::OpResult refused(int status, std::string error) {
    Fight::OpResult r;
    r.status = status;
    r.error = std::move(error);
    return r;
}

}  // namespace

// Health, maximum, damage and techniques are copied at the start, so a later change of the hero's
// gear does not alter them in a running fight.
Fight::Fight(const FightSetup& setup, const HeroState& hero, const ItemBook& items)
    : kind_(setup.kind),
      scene_(setup.scene),
      t0_(setup.now),
      auto_on_(setup.auto_on),
      hp_(hero.hp_now(items, setup.now)),
      hp_max_(hero.hp_max(items)),
      damage_(hero.damage(items)),
      hero_x_(hero.x),
      hero_y_(hero.y),
      hero_r_(hero.r),
      chased_at_(setup.now),
      touched_at_(setup.now) {
    // Unknown technique ids are dropped here; auto_act() relies on that and uses the looked-up
    // technique without a null check.
    for (const auto& [slot, id] : hero.tech) {
        if (items.technique(id)) tech_[slot] = id;
    }
    // A hero who starts a fight half dead still gets a fighting chance.
    hp_ = std::max<int64_t>(hp_, hp_max_ / 4);
}

void Fight::add_foe(FightFoe foe, int64_t now) {
    if (foe.own_kind) foe.kind = foe.own_kind.get();
    foe.hp_max = foe.kind ? foe.kind->hp : foe.hp_max;
    foe.hp = foe.start_hp > 0 ? std::min(foe.start_hp, foe.hp_max) : foe.hp_max;
    foe.fr = foe.kind && foe.kind->boss ? 1.5 : 1.0;
    if (foe.kind && foe.kind->swing_ms > 0) {
        // Foes start in turn, 400 ms apart: with now at t0, their windups begin 800, 1200 and 1600
        // ms into the fight.
        schedule_swing(foe, std::max(now, t0_) + kFirstSwingMs + static_cast<int64_t>(foes_.size()) * 400);
    }
    foes_.push_back(foe);
}

bool Fight::has_foe(int index) const {
    return std::any_of(foes_.begin(), foes_.end(), [index](const FightFoe& f) { return f.index == index; });
}

int64_t Fight::ready(const std::string& slot) const {
    const auto it = ready_at_.find(slot);
    return it == ready_at_.end() ? 0 : it->second;
}

// The order of foes_ is the choice of target: the first living foe is it. Reordering foes_ makes
// an earlier pointer stand for another foe.
FightFoe* Fight::target() {
    for (FightFoe& f : foes_) {
        if (f.hp > 0) return &f;
    }
    return nullptr;
}

void Fight::hero_at(double x, double y, double r, int64_t now) {
    hero_x_ = x;
    hero_y_ = y;
    hero_r_ = r;
    // A gap of 3500 ms moves the foes for one second only, and a clock that went back does not
    // move them.
    const double dt = static_cast<double>(std::clamp<int64_t>(now - chased_at_, 0, kMaxChaseStepMs)) / 1000.0;
    if (running() && dt > 0) chase_foes(foes_, x, y, dt, now, kChase);
    chased_at_ = std::max(chased_at_, now);
    // Moving farther than the cast allows from where it began breaks it; the cooldown set by
    // start_cast() stays.
    if (cast_ && std::hypot(x - cast_->x, y - cast_->y) > cast_->mv) {
        log(now, "sys", "Сорвано — вы сдвинулись");
        cast_.reset();
    }
}

void Fight::mirror(int64_t t, const char* cls, std::string text) {
    if (!mirrored_) return;
    mirror_log_.push_back(Json{++mirror_seq_, (t - t0_) / 1000, cls, std::move(text)});
    if (mirror_log_.size() > kLogShown) mirror_log_.erase(mirror_log_.begin());
}

void Fight::log(int64_t t, const char* cls, std::string text) {
    log_.push_back(Json{++log_seq_, (t - t0_) / 1000, cls, std::move(text)});
    if (log_.size() > kLogShown) log_.erase(log_.begin());
}

// Plans the next blow as a windup that starts at the given time and lands at swing_at. swings
// counts the blows already made, so with 2 behind it the third is heavy, then the sixth. The
// direction is fixed here, from where the hero stands now, and later steps do not turn it.
void Fight::schedule_swing(FightFoe& foe, int64_t from) {
    foe.swing_from = from;
    foe.swing_at = from + kWindupMs;
    foe.heavy = (foe.swings + 1) % 3 == 0;
    foe.dodged = false;
    // The shape changes with each heavy blow: foe 0 goes ring, line, arc at swings 2, 5 and 8,
    // while foe 1 begins with line. Foes off the map count as 0.
    foe.heavy_shape = kHeavyShapes[static_cast<size_t>(foe.swings / 3 + std::max(foe.index, 0)) % 3];
    direction(foe.x, foe.y, hero_x_, hero_y_, 0, 1, foe.hdx, foe.hdy);
    if (foe.heavy && foe.kind) log(from, "warn", foe.kind->name + " замахивается для тяжёлого удара!");
}

// The next moment auto-fight can act: when its earliest slot is ready, the plain blow's slot being
// "crown". While a cast runs it waits. Unused slots are ready at 0, so t0_ is the lower bound.
int64_t Fight::auto_time() const {
    if (!auto_on_ || cast_) return kNever;
    int64_t t = ready("crown");
    for (const auto& [slot, id] : tech_) t = std::min(t, ready(slot));
    return std::max(t, t0_);
}

// Every moment offered here needs a matching branch in run_event(), except the time limit, which
// is its fallback.
int64_t Fight::next_event() const {
    if (!result_.empty()) return kNever;
    int64_t t = t0_ + kMaxFightMs;
    for (const FightFoe& f : foes_) {
        if (f.hp > 0 && f.kind && f.kind->swing_ms > 0) t = std::min(t, f.swing_at);
    }
    if (cast_) t = std::min(t, cast_->at);
    if (auto_on_) t = std::min(t, touched_at_ + kAutoIdleMs);
    return std::min(t, auto_time());
}

bool Fight::advance(int64_t now, HeroState& hero, const ItemBook& items) {
    bool changed = false;
    // An event that leaves its due time unchanged comes up again at once; the guard bounds the
    // loop at 10000 events per call.
    for (int guard = 0; guard < 10000 && result_.empty(); ++guard) {
        const int64_t t = next_event();
        if (t > now) break;
        // Runs at t, not at now, so a late call still gives events their own times.
        run_event(t, hero, items);
        changed = true;
    }
    return changed;
}

// Carries out one event. When several fall on the same moment, foes' blows go first, then the
// cast, the idle check and auto-fight; the rest come up in the next round of advance().
void Fight::run_event(int64_t t, HeroState& hero, const ItemBook& items) {
    for (FightFoe& f : foes_) {
        if (f.hp > 0 && f.kind && f.kind->swing_ms > 0 && f.swing_at == t) {
            foe_hit(f, t);
            return;
        }
    }
    if (cast_ && cast_->at == t) {
        land_cast(t, items);
        return;
    }
    if (auto_on_ && touched_at_ + kAutoIdleMs <= t) {
        auto_on_ = false;
        ai_off_ = true;
        log(t, "sys", "Автобой выключен — 2 мин без касаний");
        return;
    }
    if (auto_on_ && auto_time() == t) {
        auto_act(t, hero, items);
        return;
    }
    log(t, "sys", "Бой затянулся — вы отходите");
    finish("retreat", t);
}

void Fight::foe_hit(FightFoe& foe, int64_t t) {
    const MonsterKind& kind = *foe.kind;
    // The client reads the number right after ": " and names the foe by the line's beginning.
    if (foe.dodged) {
        log(t, "good", fmt::format("{}: тяжёлый удар мимо — вы уклонились", kind.name));
        mirror(t, "miss", fmt::format("Тяжёлый удар — {}: мимо", rival_));
    } else {
        // A heavy blow does double: 12 becomes 24. taken_ counts the whole blow even when hp_ had
        // less left.
        const int64_t dmg = foe.heavy ? kind.dmg * 2 : kind.dmg;
        hp_ = std::max<int64_t>(0, hp_ - dmg);
        taken_ += dmg;
        log(t, "bad", fmt::format("{}{}: {}", kind.name, foe.heavy ? " бьёт тяжело" : " бьёт вас", dmg));
        mirror(t, foe.heavy ? "crit" : "me", fmt::format("{} — {}: {}", foe.heavy ? "Тяжёлый удар" : "Удар", rival_, dmg));
    }
    ++foe.swings;
    if (hp_ <= 0) {
        log(t, "sys", "Вы пали");
        mirror(t, "sys", fmt::format("{} повержен", rival_));
        finish("lose", t);
        return;
    }
    // The windup is part of the swing time; a kind faster than its windup still pauses 100 ms.
    schedule_swing(foe, t + std::max<int64_t>(kind.swing_ms - kWindupMs, 100));
}

void Fight::auto_act(int64_t t, HeroState& hero, const ItemBook& items) {
    if (!target()) {
        finish("win", t);
        return;
    }
    // Integer form of "below 35 percent": 34 of 100 drinks, 35 does not. A refused drink falls
    // through to an attack.
    if (hp_ * 100 < hp_max_ * 35 && ready("pot") <= t) {
        const auto on_belt = hero.belt.find("pot");
        if (on_belt != hero.belt.end() && drink(on_belt->second, hero, items, t).error.empty()) return;
    }
    for (const auto& [slot, id] : tech_) {
        if (ready(slot) > t) continue;
        const Technique* technique = items.technique(id);
        if (technique->cast_ms > 0) {
            start_cast(slot, *technique, t, Json());
        } else {
            strike(slot, technique, false, items, t);
        }
        return;
    }
    strike("crown", nullptr, energy_ >= HeroView::kCrownEnergy, items, t);
}

// One blow of any sort: technique null is a plain blow, or with crown set the charged one. Callers
// check the cooldown; this sets the next one, and ends the fight when the last living foe falls.
Fight::OpResult Fight::strike(const std::string& slot, const Technique* technique, bool crown, const ItemBook& items,
                              int64_t t, const Json& aim) {
    FightFoe* foe = target();
    if (!foe) return refused(409, "no_target");
    const Technique* shape = technique ? technique : items.technique("udar");
    if (shape) flash(*shape, t, foe, aim);
    double mul = technique ? technique->mul : 1.0;
    const char* cls = "me";
    std::string what = technique ? technique->name : "Удар";
    if (crown) {
        mul = items.technique("udar")->mul;
        what = items.technique("udar")->name;
        // A crown blow empties the energy, gains none and is left out of the count for criticals.
        energy_ = 0;
        ++crowns_;
        cls = "crit";
    } else {
        ++strikes_;
        // Every fourth blow other than a crown is critical: damage 20 with mul 1.0 becomes 30.
        if (strikes_ % 4 == 0) {
            mul *= 1.5;
            cls = "crit";
            what = "Крит! " + what;
        }
        const int gain = std::min(HeroView::kCrownEnergy - energy_, kEnergyPerHit);
        energy_ += gain;
        energy_gained_ += gain;
    }
    if (technique) ++techniques_;
    std::vector<FightFoe*> hit;
    if (technique && technique->all) {
        for (FightFoe& f : foes_) {
            if (f.hp > 0) hit.push_back(&f);
        }
    } else if (technique && technique->aimed) {
        // Every foe on the map within the area around the aim point; foes off the map are always in it.
        const double ax = jreal(sf_, "x", foe->x);
        const double ay = jreal(sf_, "y", foe->y);
        for (FightFoe& f : foes_) {
            if (f.hp > 0 && (f.index < 0 || std::hypot(f.x - ax, f.y - ay) <= kAreaR)) hit.push_back(&f);
        }
    } else {
        hit.push_back(foe);
    }
    for (FightFoe* f : hit) {
        // The fraction is cut off, with 1 as the least: 15 times 1.5 gives 22.
        const int64_t dmg = std::max<int64_t>(1, static_cast<int64_t>(damage_ * mul));
        f->hp = std::max<int64_t>(0, f->hp - dmg);
        dealt_ += dmg;
        log(t, cls, fmt::format("{} — {}: {}", what, f->kind ? f->kind->name : "враг", dmg));
        mirror(t, "bad", fmt::format("{} бьёт вас: {}", rival_, dmg));
        // A stun moves the coming blow back as a whole: with 1500 ms, one due at 5000 lands at
        // 6500 and its windup keeps its length. A blow due at this very moment is not delayed.
        if (technique && technique->stun_ms > 0 && f->hp > 0 && f->swing_at > t) {
            f->stunned_until = t + technique->stun_ms;
            f->swing_from += technique->stun_ms;
            f->swing_at += technique->stun_ms;
        }
        if (f->hp == 0) {
            kills_.push_back({f->index, f->kind});
            log(t, "sys", fmt::format("{} повержен", f->kind ? f->kind->name : "Враг"));
            mirror(t, "sys", "Вы пали");
        }
    }
    // A landing cast keeps the cooldown that began with it. The least cooldown of 1 ms takes the
    // slot past t, so auto-fight cannot pick it again at the same moment.
    if (!cast_ || cast_->at != t) ready_at_[slot] = t + (technique ? std::max(technique->cd_ms, 1) : kHitCdMs);
    if (slot != "crown") ready_at_["crown"] = std::max(ready("crown"), t + kHitCdMs / 2);
    // The first foe is the current target: after a kill the next living one takes its place.
    std::stable_partition(foes_.begin(), foes_.end(), [](const FightFoe& f) { return f.hp > 0; });
    if (!target()) {
        log(t, "sys", "Победа!");
        finish("win", t);
    }
    return {};
}

// Takes one piece from the hero's own stacks, not from a copy. Food and other healing items have
// separate cooldowns.
Fight::OpResult Fight::drink(const std::string& key, HeroState& hero, const ItemBook& items, int64_t t) {
    const StackTemplate* s = items.stack(key);
    const auto have = hero.stacks.find(key);
    if (!s || s->heal <= 0 || have == hero.stacks.end() || have->second <= 0) return refused(409, "no_pot");
    const std::string place = s->cat == "food" ? "food" : "pot";
    if (ready(place) > t) return refused(409, "cd");
    --have->second;
    // Capped at what is missing: a heal of 30 at 90 of 100 gives 10.
    const int64_t healed = std::min<int64_t>(s->heal, hp_max_ - hp_);
    hp_ += healed;
    healed_ += healed;
    ready_at_[place] = t + HeroView::kPotionMs;
    log(t, "heal", fmt::format("{}: {}", s->name, healed));
    return {};
}

void Fight::flash(const Technique& technique, int64_t t, const FightFoe* target, const Json& aim) {
    if (technique.shape.empty()) return;
    double dx = 0;
    double dy = 0;
    direction(hero_x_, hero_y_, target->x, target->y, std::sin(hero_r_), std::cos(hero_r_), dx, dy);
    // Rings land on the hero, aimed areas where the player aimed (else on the target).
    double x = technique.shape == "ring" ? hero_x_ : target->x;
    double y = technique.shape == "ring" ? hero_y_ : target->y;
    if (technique.aimed) {
        double ax = 0;
        double ay = 0;
        if (aim_point(aim, ax, ay)) {
            x = ax;
            y = ay;
        }
    }
    sf_ = Json{{"t", t},          {"k", technique.shape}, {"x", round2(x)},   {"y", round2(y)},
               {"hx", round2(hero_x_)}, {"hy", round2(hero_y_)}, {"dx", round2(dx)}, {"dy", round2(dy)},
               {"pj", technique.projectile ? 1 : 0}};
}

// The cooldown runs from the start of the cast: begun at 10000 with cast 1500 and cooldown 6000,
// it lands at 11500 and the slot is ready at 16000. The hero's place is kept for the check in
// hero_at().
void Fight::start_cast(const std::string& slot, const Technique& technique, int64_t t, const Json& aim) {
    cast_ = Cast{slot, technique.key, t, t + technique.cast_ms, hero_x_, hero_y_, technique.cast_mv, aim};
    ready_at_[slot] = t + std::max(technique.cd_ms, 1);
}

void Fight::land_cast(int64_t t, const ItemBook& items) {
    const Technique* technique = items.technique(cast_->technique);
    // cast_ has to stay set during strike(), which reads slot and aim from it and recognises the
    // landing by its time. With no foe left the cast is lost.
    if (technique && target()) strike(cast_->slot, technique, false, items, t, cast_->aim);
    cast_.reset();
}

void Fight::dash(int64_t t) {
    for (FightFoe& f : foes_) {
        // Only heavy blows landing within 1200 ms can be dodged: a dash at 10000 covers one due at
        // 11200, not at 11201. foe_hit() reads the mark, and planning the next blow clears it.
        if (f.hp > 0 && f.heavy && f.swing_at >= t && f.swing_at <= t + kDodgeWindowMs) f.dodged = true;
    }
    ready_at_["dash"] = t + HeroView::kDashMs;
}

// t is the moment of the deciding event, which may lie before the call that ran it.
void Fight::finish(const std::string& result, int64_t t) {
    result_ = result;
    ended_at_ = t;
}

Fight::OpResult Fight::apply(const std::string& op, const Json& arg, HeroState& hero, const ItemBook& items,
                             int64_t now, const Json& aim) {
    // First brings the fight up to now, so the action meets foes, cooldowns and result as they
    // are; the fight may end right here.
    advance(now, hero, items);
    if (!result_.empty()) return op == "tick" ? OpResult{} : refused(409, "over");
    if (op == "tick") return {};
    // A tick has returned already, so polling does not count as a touch and cannot keep auto-fight
    // on.
    touched_at_ = now;
    if (op == "leave") {
        log(now, "sys", "Вы отступили");
        mirror(now, "sys", rival_ + " отступил");
        finish("retreat", now);
        return {};
    }
    if (op == "auto") {
        auto_on_ = jint(arg, 0) != 0;
        if (auto_on_) ai_off_ = false;
        OpResult r;
        r.toasts.push_back(auto_on_ ? "Автобой включён" : "Автобой выключен");
        return r;
    }
    if (op == "tgt") {
        int index = 0;
        const bool known = foe_arg(arg, index);
        const auto it = std::find_if(foes_.begin(), foes_.end(),
                                     [&](const FightFoe& f) { return known && f.index == index && f.hp > 0; });
        if (it == foes_.end()) return refused(404, "no_target");
        std::rotate(foes_.begin(), it, it + 1);
        return {};
    }
    if (op == "hit" || op == "ult") {
        // Both ops make the same blow, and a "hit" at full energy is a crown as well; "ult" merely
        // refuses when the energy is short.
        if (op == "ult" && energy_ < HeroView::kCrownEnergy) return refused(409, "no_energy");
        if (ready("crown") > now) return refused(409, "cd");
        return strike("crown", nullptr, energy_ >= HeroView::kCrownEnergy, items, now);
    }
    if (op == "pr") {
        const std::string id = arg.is_string() ? arg.get<std::string>() : "";
        std::string slot;
        for (const auto& [place, chosen] : tech_) {
            if (chosen == id) slot = place;
        }
        const Technique* technique = items.technique(id);
        if (slot.empty() || !technique) return refused(400, "bad_arg");
        if (ready(slot) > now || cast_) return refused(409, "cd");
        if (!target()) return refused(409, "no_target");
        if (technique->cast_ms > 0) {
            start_cast(slot, *technique, now, technique->aimed ? aim : Json());
            return {};
        }
        return strike(slot, technique, false, items, now, technique->aimed ? aim : Json());
    }
    if (op == "dash") {
        if (ready("dash") > now) return refused(409, "cd");
        dash(now);
        return {};
    }
    if (op == "pot") {
        const std::string key = arg.is_string() ? arg.get<std::string>() : "";
        return drink(key, hero, items, now);
    }
    return refused(400, "unknown_op");
}

Json Fight::view(const HeroState& hero, const ItemBook& items, int64_t now) const {
    Json foes = Json::array();
    for (const FightFoe& f : foes_) {
        const MonsterKind* k = f.kind;
        Json marks = Json::array();
        if (f.stunned_until > now) {
            // Seconds are rounded up, so 1 ms left shows as 1 and 1001 ms as 2.
            marks.push_back(Json{"stun", "Оглушён", (f.stunned_until - now + 999) / 1000, 1});
        }
        Json foe{{"i", f.index},
                 {"n", k ? k->name : "Враг"},
                 {"sub", k ? k->sub : ""},
                 {"mk", marks},
                 {"hp", f.hp},
                 {"hpMax", f.hp_max},
                 {"heavy", f.hp > 0 && f.heavy ? 1 : 0},
                 {"from", f.swing_from},
                 {"at", f.swing_at},
                 {"fr", f.fr},
                 {"tgt", 1},
                 {"hs", f.heavy_shape},
                 {"hd", Json{round2(f.hdx), round2(f.hdy)}}};
        if (f.index >= 0) {
            foe["x"] = round2(f.x);
            foe["y"] = round2(f.y);
            foe["hx"] = f.hx;
            foe["hy"] = f.hy;
        }
        if (f.hp > 0 && f.heavy) foe["sg"] = {{"t", kHeavySign}};
        if (k && k->dummy) foe["off"] = 1;
        foes.push_back(std::move(foe));
    }
    const int64_t due = next_event();
    const std::string label = foes_.empty() || !foes_.front().kind ? "Бой" : "Бой: " + foes_.front().kind->name;
    Json v{{"res", result_},
           {"t0", t0_},
           {"now", now},
           {"due", due == kNever ? 0 : due},
           {"kind", kind_},
           {"scene", scene_},
           {"auto", auto_on_ ? 1 : 0},
           {"ai", ai_off_ ? 1 : 0},
           {"add", kind_ == "field" ? 1 : 0},
           {"me", {{"hp", hp_}, {"hpMax", hp_max_}, {"en", energy_}}},
           {"foes", foes},
           {"btns", HeroView::buttons(hero, items, ready_at_, now, energy_)},
           {"label", label},
           {"sec", ((result_.empty() ? now : ended_at_) - t0_) / 1000},
           {"log", log_},
           {"mv", {{"hr", 2.2}}},
           {"chase", kChase.json()},
           {"shp", shape_sizes()}};
    if (!sf_.is_null()) v["sf"] = sf_;
    // finish() leaves cast_ set, so the result is checked to keep a cast from showing after the
    // end.
    if (cast_ && result_.empty()) {
        const Technique* technique = items.technique(cast_->technique);
        v["cast"] = {{"n", technique ? technique->name : cast_->technique},
                     {"from", cast_->from},
                     {"at", cast_->at},
                     {"mv", cast_->mv}};
    }
    if (kind_ == "train") {
        // At least one second, so the division below cannot be by zero: 450 damage in 9.8 s counts
        // as 9 s and gives 50.
        const int64_t secs = std::max<int64_t>(1, ((result_.empty() ? now : ended_at_) - t0_) / 1000);
        v["dm"] = {{"dps", dealt_ / secs}, {"en", energy_gained_}, {"crn", crowns_}, {"pr", techniques_},
                   {"lnk", 0}, {"ft", 0}, {"win", 10}, {"sn", crowns_},
                   {"say", crowns_ > 0 ? "Ох, крепко!" : "Бей, не жалей!"}};
    }
    if (!outcome_.is_null()) v["out"] = outcome_;
    return v;
}

}  // namespace olg::standin

namespace olg::standin {

// Call it before time runs: mirror() drops lines until then.
void Fight::mirror_for(const std::string& attacker_name, int attacker_power) {
    mirrored_ = true;
    rival_ = attacker_name;
    rival_power_ = attacker_power;
}

// The defender fights as the first foe, so its health comes from there, and the attacker's own hp_
// becomes the foe's. Result and outcome are passed in, as result_ holds the attacker's.
Json Fight::mirror_view(const HeroState& defender, const ItemBook& items, int64_t now, const std::string& res,
                        const Json& outcome) const {
    // The attacker's view with the sides turned round.
    Json v = view(defender, items, now);
    // These parts belong to the attacker's side; "out" comes back below when the defender has an
    // outcome.
    for (const char* key : {"sf", "cast", "dm", "out"}) v.erase(key);
    const FightFoe* me = foes_.empty() ? nullptr : &foes_.front();
    for (Json& b : v["btns"]) {
        b["ok"] = 0;
        b["why"] = "Отвечает автобой";
    }
    v["foes"] = Json::array({Json{{"i", -1}, {"n", rival_}, {"sub", fmt::format("Мощь {}", rival_power_)},
                                  {"mk", Json::array()}, {"hp", hp_}, {"hpMax", hp_max_}, {"heavy", 0}, {"from", 0},
                                  {"at", 0}, {"fr", 1.0}, {"tgt", 1}, {"hs", "ring"}, {"hd", Json{0, 1}}}});
    v["res"] = res;
    v["auto"] = 1;
    v["ai"] = 0;
    v["add"] = 0;
    v["me"] = {{"hp", me ? me->hp : 0}, {"hpMax", me ? me->hp_max : 1}, {"en", 0}};
    v["label"] = "Бой: " + rival_;
    v["log"] = mirror_log_;
    if (!outcome.is_null()) v["out"] = outcome;
    return v;
}

}  // namespace olg::standin
