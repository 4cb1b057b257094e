/*
 * Turns successive fight snapshots into what the player sees. A new view replaces the parsed
 * state, corrects the foes' positions and replays fresh log lines as swings, hits and floating
 * numbers; each frame then fires due timers, moves the foes on between snapshots and redraws the
 * ground marks. The last view, the drawn positions and the timer queue are shared by all of this.
 * Delayed callbacks hold actors weakly, as these can vanish before the timer fires, and nothing
 * delayed happens unless step() keeps being called.
 */
#include "game/world/fight_map.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "ui/t.h"

namespace olg::game {
namespace {

using nlohmann::json;
using ui::T;
using Flat = FightMapShow::Flat;
using Shape = FightMapShow::Shape;

constexpr float FAR_OFF = 1e6f;  // map points beyond this are outside any scene

glm::vec2 sane(glm::vec2 p) {
    // The finite test is needed beside the clamp, because std::clamp lets NaN through. One NaN
    // reaching pos_ would survive all later smoothing and chasing of that foe.
    const auto c = [](float v) { return std::isfinite(v) ? std::clamp(v, -FAR_OFF, FAR_OFF) : 0.0f; };
    return {c(p.x), c(p.y)};
}

float pos_num(const json& j, const char* k, float def) {
    const float v = num(j, k, def);
    // Zero and negative values give def as well, not just missing or non-finite ones, so what is
    // read this way can serve as a size or a divisor.
    return std::isfinite(v) && v > 0.0f ? v : def;
}

// A unit direction, or none when it is too short to point anywhere.
std::optional<glm::vec2> unit(glm::vec2 d) {
    const float l = glm::length(d);
    // The lower limit also keeps the division below away from zero. Callers choose their own
    // fallback direction when none comes back.
    if (!std::isfinite(l) || l < 0.01f) return std::nullopt;
    return d / l;
}

bool contains(std::string_view t, std::string_view what) { return t.find(what) != std::string_view::npos; }

}  // namespace

FightMap::FightMap(FightMapWorld& world, FightMapShow& show) : world_(world), show_(show) {}

double FightMap::now_s() const { return double(clock().ticks_ms()) / 1000.0; }

void FightMap::warn(const std::string& what) {
    // insert() reports false for a text already in the set, so a fault repeated in every snapshot
    // is logged once, until view() clears the set for the next fight.
    if (!warned_.insert(what).second) return;
    world_.log("G3 fight " + what);
}

// ---- the clips of a look ----

std::string FightMap::atk_anim(const json& look) {
    const std::string rh = str(look, "rh");
    if (rh == "2H_Sword" || rh == "2H_Axe") return "2H_Melee_Attack_Chop";
    // rfind with position 0 is a starts-with test: "2H_Crossbow" gives the two-handed shot,
    // "1H_Crossbow" the one-handed one. An empty or unlisted hand item falls through to the
    // one-handed chop at the end.
    if (contains(rh, "Crossbow")) return rh.rfind('2', 0) == 0 ? "2H_Ranged_Shoot" : "1H_Ranged_Shoot";
    if (contains(rh, "Staff") || contains(rh, "Wand")) return "Spellcast_Shoot";
    if (rh == "Throwable") return "Throw";
    return "1H_Melee_Attack_Chop";
}

std::string FightMap::big_anim(const json& look) {
    return contains(str(look, "rh"), "Staff") ? "Spellcast_Shoot" : "2H_Melee_Attack_Spin";
}

// ---- text helpers ----

int FightMap::number_in(const std::string_view t) {
    // Takes the number after the first colon that is followed by a digit, spaces allowed between.
    // In "a: b: 15 c" the first colon is passed over and 15 returned. Without such a colon the
    // result is 0, which play_log reads as no amount.
    for (size_t c = t.find(':'); c != std::string_view::npos; c = t.find(':', c + 1)) {
        size_t k = c + 1;
        while (k < t.size() && t[k] == ' ') ++k;
        if (k >= t.size() || t[k] < '0' || t[k] > '9') continue;
        int64_t n = 0;
        for (; k < t.size() && t[k] >= '0' && t[k] <= '9'; ++k) {
            // Capping at every digit keeps n at INT_MAX or less, so n * 10 + 9 fits in 64 bits
            // however long the run of digits is.
            n = std::min<int64_t>(n * 10 + (t[k] - '0'), std::numeric_limits<int>::max());
        }
        return int(n);
    }
    return 0;
}

std::string FightMap::grouped(const int64_t v) {
    // The magnitude as unsigned, so the lowest value has one too.
    uint64_t m = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    std::string digits = std::to_string(m);
    std::string out;
    // A space goes in where the count of digits left is a multiple of three. For 1234567 that is
    // at k = 1 (six left) and k = 4 (three left), giving "1 234 567"; the k > 0 test stops "123"
    // from starting with a space.
    for (size_t k = 0; k < digits.size(); ++k) {
        if (k > 0 && (digits.size() - k) % 3 == 0) out += ' ';
        out += digits[k];
    }
    return v < 0 ? "-" + out : out;
}

// ---- views ----

void FightMap::read_view(const FightView& v) {
    // Must be stored before the loop below, because here() compares the scene of v_, not of the
    // argument. The copy also serves the frames drawn until the next snapshot.
    v_ = v;
    foes_.clear();
    const json& raw = v.raw();
    for (const json& j : arr(raw, "foes")) {
        if (!j.is_object()) continue;
        Foe f{FightFoe::read(j), obj(j, "sg").is_object() && j.contains("sg")};
        if (f.f.pos) f.f.pos = sane(*f.f.pos);
        if (f.f.home) f.f.home = sane(*f.f.home);
        // fr multiplies the distance at which a foe stops and the size of its heavy attack mark,
        // so it is forced into the range above 0 up to 100, with 1 standing in for a missing or
        // unusable value.
        if (!j.contains("fr") || !std::isfinite(f.f.fr) || f.f.fr <= 0.0) {
            if (v.running()) warn(fmt::format("foe {} no fr", f.f.i));
            f.f.fr = 1.0;
        }
        f.f.fr = std::min(f.f.fr, 100.0);
        if (f.f.i >= 0 && v.running() && here() && !world_.mon_known(f.f.i)) warn(fmt::format("foe {} not in scene", f.f.i));
        foes_.push_back(std::move(f));
    }
    const json& ch = raw.contains("chase") ? raw["chase"] : json();
    if (v.running() && !ch.is_object()) warn("no chase");
    // The member defaults of a fresh Chase are the fallbacks for each missing number, so they need
    // changing in one place only.
    const Chase d;
    chase_ = Chase{num(ch, "root", d.root), pos_num(ch, "stop", float(d.stop)), num(ch, "run", d.run),
                   pos_num(ch, "lsh", float(d.lsh)), num(ch, "slack", d.slack), num(ch, "dodge", d.dodge)};
    // The values read with plain num may still be non-finite. run is floored at zero too, since a
    // negative speed would make frame_live walk foes away from the hero.
    const auto fin = [](double x, double def) { return std::isfinite(x) ? x : def; };
    chase_.root = fin(chase_.root, d.root);
    chase_.run = std::max(0.0, fin(chase_.run, d.run));
    chase_.slack = fin(chase_.slack, d.slack);
    chase_.dodge = fin(chase_.dodge, d.dodge);
    const json& s = v.shapes();
    const Shapes ds;
    shp_ = Shapes{pos_num(obj(s, "area"), "r", ds.area_r),  pos_num(obj(s, "arc"), "r", ds.arc_r),
                  pos_num(obj(s, "ring"), "r", ds.ring_r),  pos_num(obj(s, "line"), "len", ds.line_len),
                  pos_num(s, "projw", ds.projw),            pos_num(obj(s, "hline"), "len", ds.hline_len),
                  pos_num(obj(s, "hline"), "w", ds.hline_w), pos_num(obj(s, "harc"), "r", ds.harc_r)};
    // Without an "mv" object the reach stays unset: rings() then draws no reach ring, far()
    // answers false and flash_of uses its own default.
    mv_.reset();
    if (const json& mv = obj(raw, "mv"); raw.contains("mv") && mv.is_object()) {
        const float hr = num(mv, "hr", 2.2f);
        mv_ = std::isfinite(hr) ? std::clamp(hr, 0.0f, FAR_OFF) : 2.2f;
    }
}

void FightMap::view(const FightView& v) {
    // A different t0 means another fight, so the log cursor, positions and reported warnings start
    // over. An empty view leaves t0_ alone, so the same fight coming back afterwards goes on from
    // its cursor and does not replay old lines.
    if (!v.empty() && (!t0_ || *t0_ != v.t0())) {
        t0_ = v.t0();
        cursor_ = -1;
        pos_.clear();
        warned_.clear();
    }
    read_view(v);
    if (v.empty()) {
        board();
        marks_ = {};
        show_.marks(marks_);
        return;
    }
    for (const Foe& foe : foes_) {
        if (!foe.f.pos || foe.f.i < 0) continue;
        sign(foe);
        const glm::vec2 p = *foe.f.pos;
        const auto it = pos_.find(foe.f.i);
        // A foe seen for the first time, or one further than JUMP from its drawn place, is put
        // there at once. Smaller differences are closed by a share per snapshot, which keeps the
        // movement made by frame_live from jerking at each update.
        if (it == pos_.end() || glm::distance(it->second, p) > JUMP) {
            pos_[foe.f.i] = p;
        } else {
            it->second += (p - it->second) * SMOOTH;
        }
    }
    board();
    play_log();
    flash();
}

void FightMap::sign(const Foe& foe) {
    const int i = foe.f.i;
    if (!foe.has_sg) {
        signs_.erase(i);
        return;
    }
    const auto it = signs_.find(i);
    if (it != signs_.end() && it->second == foe.f.at) return;
    // Recorded before the actor is looked up, so a sign whose foe has no actor now is not shown
    // late. An equal time in later snapshots is ignored; once "sg" goes away the entry is erased
    // and the next sign counts as new.
    signs_[i] = foe.f.at;
    if (Node3D* a = foe_actor(i)) {
        float_over(a, foe.f.sign, T::WARN, 0.5f, int(T::SAY_FS));
        world_.log("FX sign " + escape_log(foe.f.sign));
    }
}

void FightMap::board() {
    const json& dm = v_.dummy();
    // The board hangs on the first foe and needs a dummy record, a running fight and the fight's
    // own scene. When one of these fails it is taken down and board_sn_ goes back to -1.
    Node3D* host = dm.is_object() && !foes_.empty() && v_.running() ? foe_actor(foes_.front().f.i) : nullptr;
    if (!host) {
        if (board_.get()) show_.board(nullptr, "");
        board_.reset();
        board_sn_ = -1;
        return;
    }
    board_ = host;
    const int64_t dps = num(dm, "dps", int64_t{0});
    show_.board(host, fmt::format("Урон в секунду: {}\nЗадор +{} · Коронных {}\nПриёмов {} · Сцепок {}\nЧерт {} · за {} с",
                                  grouped(dps), num(dm, "en", 0), num(dm, "crn", 0), num(dm, "pr", 0),
                                  num(dm, "lnk", 0), num(dm, "ft", 0), num(dm, "win", 0)));
    // The text on the board is renewed with every view, while this log line waits for a changed
    // dps, so an idle dummy does not fill the log.
    if (!board_dps_ || *board_dps_ != dps) {
        board_dps_ = dps;
        world_.log(fmt::format("L30 board dps={} en={} crn={} pr={}", dps, num(dm, "en", 0), num(dm, "crn", 0),
                               num(dm, "pr", 0)));
    }
    const int64_t sn = num(dm, "sn", int64_t{-1});
    if (sn != board_sn_) {
        const std::string say = str(dm, "say");
        // With board_sn_ at -1 the current line is noted and logged but not floated, so a board
        // that has just opened does not pop up something said earlier. It floats from the next
        // change of sn on.
        if (board_sn_ >= 0) float_over(host, say, T::DUMMY_SAY, 0.3f, int(T::NOTE_FS));
        board_sn_ = sn;
        world_.log("FX dummy say " + escape_log(say));
    }
}

// Monster indices belong to the fight's own scene: after a teleport the same index names another
// monster of the new one, which the old fight must not strike, hurt or label.
Node3D* FightMap::foe_actor(const int i) const { return here() ? world_.mon_actor(i) : nullptr; }

Node3D* FightMap::target_actor() const {
    // The first entry of foes_ is treated as the hero's current target here, in target_pos() and
    // in tap(), so the order of the snapshot's list must be kept.
    return foes_.empty() ? nullptr : foe_actor(foes_.front().f.i);
}

Node3D* FightMap::named(const std::string& text) const {
    Node3D* best = nullptr;
    size_t best_n = 0;
    for (const Foe& foe : foes_) {
        const std::string& n = foe.f.name;
        // The longest matching name wins: with foes "Wolf" and "Wolf King", a line starting "Wolf
        // King" goes to the second in whichever order they stand. Among equal names the first foe
        // with an actor is taken.
        if (n.empty() || n.size() <= best_n || text.compare(0, n.size(), n) != 0) continue;
        if (Node3D* a = foe_actor(foe.f.i)) {
            best = a;
            best_n = n.size();
        }
    }
    return best;
}

void FightMap::play_log() {
    const std::vector<FightLogEntry> log = v_.log();
    if (log.empty()) return;
    const int64_t last = log.back().seq;
    // The first log with entries just sets the cursor. What happened before the map began to watch
    // is taken as past; without this, joining a running fight would replay its old blows.
    if (cursor_ == -1) {
        cursor_ = last;
        return;
    }
    std::vector<Event> events;
    Node3D* hero = world_.hero();
    for (const FightLogEntry& e : log) {
        if (e.seq <= cursor_) continue;
        const std::string& c = e.cls;
        const std::string& t = e.text;
        const int n = number_in(t);
        // Poison lines carry a damage number too, but the prefix test keeps them from swinging the
        // hero's weapon. A quoted name in the text marks the blow as big, as does the class
        // "crit".
        if ((c == "me" || c == "crit") && n > 0 && t.rfind("Яд", 0) != 0) {
            events.push_back({Ev::strike, n, c == "crit" || contains(t, "«"), {}});
        } else if (c == "miss") {
            events.push_back({Ev::strike, 0, false, {}});
        } else if (c == "bad" && n > 0) {
            events.push_back({Ev::hurt, n, false, named(t)});
        } else if (c == "good") {
            events.push_back({Ev::defence, 0, contains(t, "отбежал") || contains(t, "уклон"), named(t)});
        } else if (c == "heal" && n > 0) {
            // Heals and stances show at once and take no place among the spaced events. float_over
            // accepts a null hero, but show_.one takes a reference, hence the hero test in the
            // next branch.
            float_over(hero, fmt::format("+{}", n), T::DMG_HEAL, 0.0f, NUM_FS);
        } else if (c == "sys" && contains(t, "стойка") && hero) {
            show_.one(*hero, "block", 0.6, "attack");
        }
    }
    // The cursor moves past the whole log, including events beyond EVENT_N that the loop below
    // leaves out. A burst is therefore cut short and does not spill into the next view.
    cursor_ = last;
    const Weak<Node3D> h(hero);
    const Weak<Node3D> tgt(target_actor());
    for (size_t k = 0; k < events.size() && k < size_t(EVENT_N); ++k) {
        Event e = events[k];
        // The attacker is unknown when the text starts with no foe's name, or when that foe has no
        // actor; the current target then stands in. Strikes need none, as they go to the target
        // anyway.
        if (!e.foe.get() && e.k != Ev::strike) e.foe = tgt;
        if (k == 0) {
            play(e, h, tgt);
        } else {
            later(EVENT_GAP * double(k), [this, e, h, tgt] { play(e, h, tgt); });
        }
    }
}

void FightMap::play(const Event& e, Weak<Node3D> hero, Weak<Node3D> target) {
    Node3D* me = hero.get();
    if (!me) return;
    if (e.k == Ev::strike) {
        // A swing shown by swing_now() or swing_first() within SWING_GAP already stands for this
        // strike, so the clip is not started twice. The hit and its number still follow below.
        if (now_s() - swing_t_ > SWING_GAP) {
            const json look = world_.hero_look();
            show_.one(*me, e.big ? big_anim(look) : atk_anim(look), 0.7, "attack");
        }
        if (!target.get() || e.n <= 0) return;
        // The impact waits for the weapon to come round. Both actors are resolved again at that
        // time: a lost target cancels the impact, a lost hero just the sparks.
        later(HIT_S, [this, e, hero, target] {
            Node3D* a = target.get();
            if (!a) return;
            show_.one(*a, "hit", 0.5, "hit");
            if (Node3D* h = hero.get()) show_.sparks(e.big ? "crit" : "hit", *h, *a);
            float_over(a, std::to_string(e.n), e.big ? T::DMG_CRIT : T::DMG_HIT, 0.0f, NUM_FS);
        });
        return;
    }
    if (Node3D* foe = e.foe.get()) show_.one(*foe, "attack", 0.7, "attack");
    later(HURT_S, [this, e, hero] {
        Node3D* h = hero.get();
        if (!h) return;
        Node3D* foe = e.foe.get();
        if (e.k == Ev::hurt) {
            show_.one(*h, "Hit_A", 0.5, "hit");
            if (foe) show_.sparks("hit", *foe, *h);
            float_over(h, std::to_string(e.n), T::DMG_HURT, 0.0f, NUM_FS);
            return;
        }
        // For a defence, big was set by play_log from the words for running off or dodging. It
        // picks the dodge clip, and sparks are left to a block, where weapons meet.
        show_.one(*h, e.big ? "Dodge_Forward" : "Block", 0.5, "block");
        if (!e.big && foe) show_.sparks("block", *foe, *h);
    });
}

FightMapShow::Flash FightMap::flash_of(const json& sf, const Shapes& shp, const std::optional<float> hr) {
    FightMapShow::Flash f;
    f.k = str(sf, "k");
    const glm::vec2 hp = sane({num(sf, "hx", 0.0f), num(sf, "hy", 0.0f)});
    // A flash without its own aim point falls on the hero's position, which suits a ring drawn
    // around the hero.
    const glm::vec2 aim = sane({num(sf, "x", hp.x), num(sf, "y", hp.y)});
    const glm::vec2 d = unit({num(sf, "dx", 0.0f), num(sf, "dy", 0.0f)}).value_or(glm::vec2(0.0f, 1.0f));
    const float reach = hr.value_or(8.0f);
    f.f.dir = d;
    if (f.k == "arc") {
        f.f = Flat{Shape::sector, hp, d, shp.arc_r, 1.0f, 1.0f};
    } else if (f.k == "ring" || f.k == "area") {
        f.f = Flat{Shape::disc, aim, d, f.k == "ring" ? shp.ring_r : shp.area_r, 1.0f, 1.0f};
    } else if (f.k == "line" || f.k == "one") {
        const bool line = f.k == "line";
        const float len = reach + (line ? shp.line_len : 0.5f);
        // The bar is centred half its length ahead, so it starts at the hero. For "one" with no
        // reach given, len is 8 + 0.5 = 8.5 and the centre lies 4.25 along d.
        f.f = Flat{Shape::bar, hp + d * (len * 0.5f), d, 1.0f, len, shp.projw * (line ? 2.0f : 0.5f)};
    } else {
        // An empty k is the sign for the caller to draw nothing, so an unknown kind is ignored
        // without a log line.
        f.k.clear();  // nothing to show
        return f;
    }
    f.pj = num(sf, "pj", 0) == 1;
    f.ball_a = hp;
    f.ball_b = hp + d * reach;
    return f;
}

void FightMap::flash() {
    const json& sf = v_.flash();
    if (!sf.is_object()) return;
    const int64_t t = num(sf, "t", int64_t{0});
    // Snapshots repeat the same flash, and its time tells a new one apart. sf_seen_ lets the very
    // first through whatever its time is. Both are set before the age and scene test below, so a
    // flash skipped there is not tried again.
    if (sf_seen_ && t == sf_t_) return;
    sf_seen_ = true;
    sf_t_ = t;
    // Its points lie on the fight's own map.
    if (v_.now() - t >= FLASH_MS || !here()) return;
    if (!unit({num(sf, "dx", 0.0f), num(sf, "dy", 0.0f)})) warn("sf no direction");
    FightMapShow::Flash f = flash_of(sf, shp_, mv_);
    if (f.k.empty()) return;
    world_.log(fmt::format("FX shape {} {}", escape_log(f.k), f.pj ? 1 : 0));
    show_.flash(f);
}

void FightMap::done(const FightView& v) {
    // Tested before done_t0_ is set: a result that arrives while the hero is in another scene is
    // not used up, and a later call in the right scene can still show it. After that, each t0 is
    // shown once.
    if (v.scene() != world_.scene_id()) return;
    if (done_t0_ && *done_t0_ == v.t0()) return;
    done_t0_ = v.t0();
    const std::string res = v.res();
    const std::vector<FightFoe> foes = v.foes();
    // Asks the world directly, because the scene was just matched against this view; foe_actor()
    // would test the stored v_ instead.
    Node3D* first = foes.empty() ? nullptr : world_.mon_actor(foes.front().i);
    const Weak<Node3D> hero(world_.hero());
    if (res == "win") {
        const std::optional<FightOutcome> out = v.out();
        if (!out) return;
        struct Reward {
            Weak<Node3D> over;
            int exp, gold;
        };
        // Rewards with no actor of their own float over the first foe, or over the hero when that
        // foe has no actor.
        const Weak<Node3D> place(first ? first : hero.get());
        std::vector<Reward> rewards;
        for (const FightKill& k : out->kills) {
            Node3D* a = k.index >= 0 ? world_.mon_actor(k.index) : nullptr;
            rewards.push_back({a ? Weak<Node3D>(a) : place, k.exp, k.gold});
        }
        // Without a list of kills the totals of the outcome are shown once; with one, the totals
        // are not used, so nothing is counted double.
        if (rewards.empty()) rewards.push_back({place, out->exp, out->gold});
        later(END_S, [this, hero, place, rewards, got = out->got] {
            if (!hero.get()) return;
            for (const Reward& r : rewards) {
                world_.log(fmt::format("FX reward {} {}", r.exp, r.gold));
                if (r.exp > 0) float_over(r.over.get(), fmt::format("+{} опыта", r.exp), T::DMG_HEAL, 0.3f, int(T::NOTE_FS));
                if (r.gold > 0) {
                    later(LOOT_S, [this, r] {
                        float_over(r.over.get(), fmt::format("+{} золота", r.gold), T::GOLD_L, 0.3f, int(T::NOTE_FS));
                    });
                }
            }
            for (size_t k = 0; k < got.size(); ++k) {
                // Counted from the moment the experience appears, gold comes after one LOOT_S, the
                // first item after two and the second after three, so texts over the same place do
                // not cover each other.
                later(LOOT_S + LOOT_S * double(k + 1), [this, place, text = got[k]] {
                    float_over(place.get(), text, T::LOOT_FLOAT, 0.3f, int(T::NOTE_FS));
                });
            }
        });
    } else if (res == "lose" && v.hp() <= 0) {
        // A loss with health left does not reach this branch, so the hero falls only at zero
        // health.
        const Weak<Node3D> foe(first);
        later(END_S, [this, hero, foe] {
            Node3D* h = hero.get();
            if (!h) return;
            show_.one(*h, "death", 999.0, "death");
            if (Node3D* f = foe.get()) show_.one(*f, "cheer", 2.0, "cheer");
        });
    }
}

// ---- floating texts ----

uint64_t FightMap::float_over(Node3D* a, const std::string& text, const Color c, const float up, const int fs) {
    // The result 0 means that nothing was shown. say() relies on it when it decides whether an
    // earlier error is there to drop.
    if (!a || text.empty()) return 0;
    return show_.float_over(*a, {text, c, up, fs});
}

void FightMap::say(const std::string& text, const bool err) {
    Node3D* hero = world_.hero();
    if (text.empty() || !hero) return;
    world_.log("FX say " + escape_log(text));
    if (err) {
        // Errors replace one another and skip the queue, whereas ordinary notes below wait their
        // turn.
        if (err_id_) show_.float_drop(err_id_);
        err_id_ = float_over(hero, text, T::ERR, 0.55f, int(T::SAY_FS));
        return;
    }
    // notes_ counts notes that are waiting or still within their gap. Three sent at once find 0, 1
    // and 2, and so appear after 0, one and two times NOTE_S.
    const double wait = NOTE_S * double(notes_);
    ++notes_;
    const Weak<Node3D> h(hero);
    // A shown note keeps its place in the count for one gap, so the next one waits for it.
    const auto show = [this, h, text] {
        float_over(h.get(), text, T::GOLD_L, 0.9f, int(T::NOTE_FS));
        // Queued even when the hero is gone and no text appeared; otherwise the count would stay
        // up and delay every later note.
        later(NOTE_S, [this] { --notes_; });
    };
    if (wait <= 0.0) {
        show();
    } else {
        later(wait, show);
    }
}

void FightMap::swing_now(const bool big, const bool free) {
    if (!live() && !free) return;
    Node3D* hero = world_.hero();
    if (!hero) return;
    const json look = world_.hero_look();
    show_.one(*hero, big ? big_anim(look) : atk_anim(look), 0.7, "attack");
    swing_t_ = now_s();
}

void FightMap::swing_first() {
    Node3D* hero = world_.hero();
    if (!hero) return;
    show_.one(*hero, atk_anim(world_.hero_look()), 0.7, "attack");
    swing_t_ = now_s();
}

void FightMap::later(const double s, std::function<void()> fn) {
    // Even a delay of 0 waits for step(), so callers can rely on fn not running inside this call.
    // The sequence number settles the order of equal due times. The queue belongs to the map, so a
    // captured this does not outlive it.
    later_.push_back({clock().ticks_ms() + int64_t(std::llround(s * 1000.0)), later_seq_++, std::move(fn)});
}

// ---- questions ----

bool FightMap::here() const { return v_.scene() == world_.scene_id(); }

bool FightMap::live() const { return !v_.empty() && v_.res().empty() && here(); }

bool FightMap::has_mon(const int i) const {
    if (!live()) return false;
    return std::any_of(foes_.begin(), foes_.end(), [i](const Foe& f) { return f.f.i == i; });
}

std::optional<glm::vec2> FightMap::foe_at(const int i) const {
    const auto it = pos_.find(i);
    // This is the drawn position, smoothed and moved by the frames, which can differ from the one
    // in the last snapshot.
    if (it == pos_.end()) return std::nullopt;
    return it->second;
}

std::optional<glm::vec2> FightMap::target_pos() const {
    if (!live() || foes_.empty()) return std::nullopt;
    return foe_at(foes_.front().f.i);
}

std::optional<glm::vec2> FightMap::target_home() const {
    if (!live() || foes_.empty()) return std::nullopt;
    return foes_.front().f.home;
}

bool FightMap::far() const {
    const std::optional<glm::vec2> tp = target_pos();
    const std::optional<glm::vec2> hp = world_.hero_pos();
    // False also covers the unknown cases: no live target, no hero or no reach. The slack widens
    // the limit below; with a reach of 2.2 and a slack of 0.3, a target at 2.4 is not far and one
    // at 2.6 is.
    if (!tp || !hp || !mv_) return false;
    return glm::distance(*hp, *tp) > *mv_ + float(chase_.slack);
}

// ---- aim and taps ----

void FightMap::aim_show(const glm::vec2 pt, const std::string& sh, const bool pj) {
    const glm::vec2 p = sane(pt);
    if (pj || sh == "line") {
        // Without a hero both ends of the bar are the aimed point. The least length of 0.1 and the
        // fixed fallback direction keep the shape drawable then. The result is just stored;
        // rings() draws it with the next live frame.
        const glm::vec2 a = world_.hero_pos().value_or(p);
        const float len = std::max(0.1f, glm::distance(a, p));
        aim_ = Flat{Shape::bar, (a + p) * 0.5f, unit(p - a).value_or(glm::vec2(0.0f, 1.0f)), 1.0f, len, 0.16f};
    } else {
        aim_ = Flat{Shape::disc, p, {0.0f, 1.0f}, shp_.area_r, 1.0f, 1.0f};
    }
}

void FightMap::aim_hide() { aim_.reset(); }

bool FightMap::tap(const glm::vec2 sp) {
    // False leaves the tap to the caller, and true means the fight has used it, even if only to
    // refuse it with a toast.
    if (!live()) return false;
    const int i = world_.mon_at(sp);
    if (i < 0) return false;
    if (!foes_.empty() && foes_.front().f.i == i) {
        world_.target_clear("fight");
        return true;
    }
    if (has_mon(i)) {
        world_.target_clear("fight");
        // Picks another foe of this fight by index: monster 3 is sent as "@3". foes_ is not
        // reordered here; the new target shows once a snapshot lists it first.
        world_.fight_op("tgt", fmt::format("@{}", i));
        return true;
    }
    if (v_.kind() != "field") {
        world_.toast("В этот бой никто не вступит", true);
        return true;
    }
    world_.target_mon(i);
    return true;
}

// ---- frames ----

void FightMap::step(const double dt) {
    const int64_t now = clock().ticks_ms();
    // Timers queued while firing wait for the next pass; order is due time, then queueing order.
    std::vector<Later> due;
    // Due timers are moved out before the first one runs, because a callback may call later() and
    // later_ must not change under this loop.
    for (auto it = later_.begin(); it != later_.end();) {
        if (it->at <= now) {
            due.push_back(std::move(*it));
            it = later_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Later& a, const Later& b) {
        return a.at != b.at ? a.at < b.at : a.seq < b.seq;
    });
    for (Later& l : due) l.fn();
    // Checked after the timers, which run in every state: the rewards and the death clip queued by
    // done() belong to a fight that is no longer live, and a callback may have changed the world.
    if (live() && world_.hero_pos()) {
        frame_live(dt);
    } else {
        frame_idle();
    }
}

void FightMap::frame_idle() {
    shown_.clear();
    aim_.reset();
    marks_ = {};
    show_.marks(marks_);
    Node3D* hero = world_.hero();
    // Hands back what frame_live took over: bars return to their idle state and foes get their
    // tags again. The list is cleared afterwards, so later idle frames do not repeat it.
    for (const Weak<Node3D>& w : driven_) {
        Node3D* a = w.get();
        if (!a) continue;
        world_.bar_idle(*a);
        if (a != hero) show_.tag_on(*a);
    }
    driven_.clear();
    // While fight_end() holds, the trees stay open and trees_ stays set, so each idle frame asks
    // again until they can close.
    if (trees_ && !world_.fight_end()) {
        trees_.reset();
        world_.trees_back();
    }
}

void FightMap::frame_live(const double dt) {
    const int64_t t = world_.fight_now();
    // Dereferenced without a test because step() calls this only when the world has a hero
    // position.
    const glm::vec2 hp = *world_.hero_pos();
    shown_.clear();
    std::vector<const Foe*> shown_foes;
    for (const Foe& foe : foes_) {
        const FightFoe& f = foe.f;
        const auto it = pos_.find(f.i);
        if (f.i < 0 || it == pos_.end()) continue;
        glm::vec2& p = it->second;
        // A foe preparing a heavy attack stops chase_.root before its time: with at = 10000 and
        // root = 300 it stands still from 9700 on, so its mark on the ground no longer moves.
        bool root = f.heavy && double(t) >= double(f.at) - chase_.root;
        if (f.off) {
            // A foe that is off is not chased along here. It takes the goal the world's model has
            // for it, or keeps its last place when there is no actor or goal.
            if (world_.mon_actor(f.i)) {
                if (const std::optional<glm::vec2> g = world_.mon_goal(f.i)) p = sane(*g);
            }
            root = true;
        } else if (!root) {
            const glm::vec2 d = hp - p;
            const float len = glm::length(d);
            const float s = float(f.fr * chase_.stop);
            // The step is cut so that the foe halts at the stop distance and does not run through
            // the hero. With stop 2, run 4 and dt 0.1, a foe at distance 5 moves 0.4, one at 2.1
            // just 0.1.
            if (len > s && len > 0.0f) p += d / len * std::min(len - s, float(chase_.run * dt));
            if (f.home) {
                const glm::vec2 o = p - *f.home;
                const float l = glm::length(o);
                // Applied after the step, so a chase that would leave the home circle ends on its
                // edge. lsh is above zero, hence so is l in this division.
                if (l > float(chase_.lsh)) p = *f.home + o / l * float(chase_.lsh);
            }
        }
        // Both lists grow together, as rings() pairs the foe and its place by the same index.
        shown_.push_back({f.i, p, root});
        shown_foes.push_back(&foe);
    }
    for (size_t a = 0; a < shown_.size(); ++a) {
        for (size_t b = a + 1; b < shown_.size(); ++b) {
            const glm::vec2 ab = shown_[b].p - shown_[a].p;
            const float d = glm::length(ab);
            if (d >= SEP) continue;
            // Each of the two gives way by half of what is missing: with SEP 1.0 and a distance of
            // 0.4, both move 0.3. What one pass over the pairs leaves close is worked on again
            // next frame, from the places written back below.
            const float h = (SEP - d) * 0.5f;
            // Foes standing on the same spot give no direction to part in, and dividing by d would
            // fail at zero, so a fixed vector is used.
            const glm::vec2 e = d < 0.01f ? glm::vec2(0.5f, 0.3f) : ab / d;
            shown_[a].p -= e * h;
            shown_[b].p += e * h;
        }
    }
    for (const Shown& s : shown_) pos_[s.i] = s.p;

    Node3D* hero = world_.hero();
    std::vector<Node3D*> foe_actors;
    for (size_t k = 0; k < shown_.size(); ++k) {
        const FightFoe& f = shown_foes[k]->f;
        Node3D* a = world_.mon_actor(f.i);
        if (!a) continue;
        // A maximum of 0 counts as 1 to avoid dividing by zero, and the clamp keeps the bar within
        // its frame when hp lies outside 0 to hp_max.
        const float frac = std::clamp(float(f.hp) / float(std::max(1, f.hp_max)), 0.0f, 1.0f);
        show_.drive_foe(*a, {shown_[k].p, hp, !f.off, f.tgt, frac});
        foe_actors.push_back(a);
        if (std::none_of(driven_.begin(), driven_.end(), [a](const Weak<Node3D>& w) { return w.get() == a; }))
            driven_.emplace_back(a);
    }
    if (hero) {
        show_.drive_hero(*hero, std::clamp(float(v_.hp()) / float(std::max(1, v_.hp_max())), 0.0f, 1.0f));
        if (std::none_of(driven_.begin(), driven_.end(), [hero](const Weak<Node3D>& w) { return w.get() == hero; }))
            driven_.emplace_back(hero);
    }
    // Releases actors driven in an earlier frame but not in this one, such as a foe that has left
    // the fight. Without it their bars would keep the last fight value. The hero stays listed
    // until frame_idle.
    for (auto it = driven_.begin(); it != driven_.end();) {
        Node3D* a = it->get();
        if (!a) {
            it = driven_.erase(it);
        } else if (a != hero && std::find(foe_actors.begin(), foe_actors.end(), a) == foe_actors.end()) {
            world_.bar_idle(*a);
            it = driven_.erase(it);
        } else {
            ++it;
        }
    }
    rings(shown_foes);

    const std::optional<glm::vec2> tp = target_pos();
    // The opening is centred between the hero and a near target, else on the hero. It is requested
    // again once the centre has moved more than TREES_MOVE, not on each frame.
    const glm::vec2 c = tp && glm::distance(*tp, hp) <= TREES_NEAR ? (hp + *tp) * 0.5f : hp;
    if (!trees_ || glm::distance(*trees_, c) > TREES_MOVE) {
        trees_ = c;
        world_.trees_open(c);
    }
}

void FightMap::rings(const std::vector<const Foe*>& foes) {
    FightMapShow::Marks m;
    const json& z = v_.zone();
    // The zone appears once it has shrunk below its starting radius: r 8 with r0 10 is drawn,
    // while equal values are not.
    if (z.is_object() && num(z, "r", 0.0f) < num(z, "r0", 0.0f)) {
        m.zone = {true, sane({num(z, "cx", 0.0f), num(z, "cy", 0.0f)}), 0.09f, std::max(0.0f, num(z, "r", 0.0f)),
                  T::HEAVY_RING};
    }
    const glm::vec2 hp = world_.hero_pos().value_or(glm::vec2(0.0f));
    const std::optional<glm::vec2> tp = target_pos();
    if (mv_) {
        const bool ok = tp && glm::distance(*tp, hp) <= *mv_;
        m.reach = {true, hp, 0.05f, *mv_, ok ? T::REACH_OK : T::REACH_FAR};
    }
    if (tp) m.target = {true, *tp, 0.055f, TGT_R, T::TGT_RING};
    // Swings between 0.25 and 0.65 about every 754 ms (2π × 120). A rooted foe's mark gets a
    // steady 0.85 instead, which tells the player that the blow is close.
    const float pulse = 0.45f + 0.2f * float(std::sin(double(clock().ticks_ms()) / 120.0));
    for (size_t k = 0; k < foes.size() && m.tele.size() < size_t(TELE_N); ++k) {
        const FightFoe& f = foes[k]->f;
        if (!f.heavy) continue;
        const glm::vec2 p = shown_[k].p;
        const Color col = T::HEAVY_RING.with_alpha(shown_[k].root ? 0.85f : pulse);
        const std::optional<glm::vec2> hd = unit(f.heavy_dir);
        const float fr = float(f.fr);
        Flat flat;
        // Line and arc need a direction; without one, or with another shape, the mark becomes a
        // ring around the foe. For a line with fr 1.5 and hline_len 4 the bar is 6 long and
        // centred 3 ahead, so it starts at the foe.
        if (f.heavy_shape == "line" && hd) {
            const float len = fr * shp_.hline_len;
            flat = Flat{Shape::bar, p + *hd * (len * 0.5f), *hd, 1.0f, len, 2.0f * shp_.hline_w};
        } else if (f.heavy_shape == "arc" && hd) {
            flat = Flat{Shape::sector, p, *hd, fr * shp_.harc_r + float(chase_.dodge), 1.0f, 1.0f};
        } else {
            flat = Flat{Shape::ring, p, {0.0f, 1.0f}, fr + float(chase_.dodge), 1.0f, 1.0f};
        }
        m.tele.push_back({flat, col});
    }
    if (aim_) m.aim = {true, *aim_};
    marks_ = m;
    show_.marks(marks_);
}

}  // namespace olg::game
