// FightMap: the fight of the `Fight` session as it shows on the map, headless. Fed every view of the
// session and stepped every frame, it keeps the foes' smoothed positions (chase, leash, separation),
// works out the ground marks (reach ring, target ring, heavy telegraphs, zone, aim), plays the log
// lines as strikes, hurts and defences, floats signs, notes and rewards, and keeps the training
// dummy's board. What it needs of the world comes through FightMapWorld, what it shows goes out
// through FightMapShow; both have harmless defaults.
//
//   FightMap fmap(world_link, view);
//   fight->changed.connect(world, [&](const FightView& v) { fmap.view(v); });
//   fight->done.connect(world, [&](const FightView& v) { fmap.done(v); });
//   fmap.step(dt);                        // each frame, after the room's actors moved
//   if (fmap.far()) world->approach(op);  // the press core asks before it strikes
//
// Delayed feedback (0.18, 0.22, k × 0.26, 0.35, 0.45 and 0.6 s) resolves its actors when it is
// queued and holds them as Weak handles, so a scene change or a new target never redirects it.
// A fight of another scene (the hero was teleported out of it) is played for the hero alone: its
// foes' indices name no monster here, and its marks and strike shapes stay off this map.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/weak.h"
#include "engine/scene3d/node3d.h"
#include "engine/ui/canvas.h"
#include "game/fight_view.h"

namespace olg::game {

// What the fight map reads of the world and asks it to do.
class FightMapWorld {
public:
    virtual ~FightMapWorld() = default;
    virtual std::string scene_id() const { return ""; }
    // The hero's map position; none without a hero.
    virtual std::optional<glm::vec2> hero_pos() const { return std::nullopt; }
    virtual Node3D* hero() const { return nullptr; }
    virtual nlohmann::json hero_look() const { return nlohmann::json::object(); }
    // The actor of monster i of the scene, and whether the scene has such a monster at all.
    virtual Node3D* mon_actor(int i) const { (void)i; return nullptr; }
    virtual bool mon_known(int i) const { (void)i; return true; }
    // Where the room messages send monster i (for foes the client does not chase).
    virtual std::optional<glm::vec2> mon_goal(int i) const { (void)i; return std::nullopt; }
    virtual bool fight_end() const { return false; }
    virtual int64_t fight_now() const { return 0; }
    virtual int mon_at(glm::vec2 sp) const { (void)sp; return -1; }
    virtual void target_clear(const std::string& why) { (void)why; }
    virtual void target_mon(int i) { (void)i; }
    virtual void fight_op(const std::string& op, const nlohmann::json& arg) { (void)op; (void)arg; }
    virtual void toast(const std::string& text, bool err) { (void)text; (void)err; }
    virtual void trees_open(glm::vec2 c) { (void)c; }
    virtual void trees_back() {}
    // Returns an actor's health bar to its out-of-fight state.
    virtual void bar_idle(Node3D& a) { (void)a; }
    virtual void log(const std::string& line) { (void)line; }
};

// What the fight map shows.
class FightMapShow {
public:
    struct Float {
        std::string text;
        Color colour;
        float up = 0.0f;  // extra height; 0 also shifts the text sideways at random
        int fs = 34;
    };
    enum class Shape { sector, disc, ring, bar };
    // A flat mark at a map point: a sector or bar along dir, a disc or a thin ring; r is the radius,
    // len × w a bar.
    struct Flat {
        Shape shape = Shape::disc;
        glm::vec2 at{0.0f};
        glm::vec2 dir{0.0f, 1.0f};
        float r = 1.0f, len = 1.0f, w = 1.0f;
    };
    struct Ring {
        bool on = false;
        glm::vec2 at{0.0f};
        float y = 0.0f, r = 1.0f;
        Color colour;
    };
    struct Telegraph {
        Flat f;
        Color colour;
    };
    struct Aim {
        bool on = false;
        Flat f;
    };
    // The ground marks of one frame; all off while no fight is live.
    struct Marks {
        Ring zone, reach, target;
        std::vector<Telegraph> tele;  // at most four
        Aim aim;
    };
    // A strike-shape flash, and the projectile ball that flies with it (from `ball_a` to `ball_b`).
    struct Flash {
        std::string k;
        Flat f;
        bool pj = false;
        glm::vec2 ball_a{0.0f}, ball_b{0.0f};
    };
    struct Drive {
        glm::vec2 p{0.0f};
        glm::vec2 face{0.0f};  // the point it faces
        bool move = true;      // false: the room messages move it
        bool tag = false;
        float hp = 1.0f;       // 0..1
    };

    virtual ~FightMapShow() = default;
    virtual void one(Node3D& a, const std::string& clip, double sec, const std::string& fallback) {
        (void)a; (void)clip; (void)sec; (void)fallback;
    }
    // A text floating up over a; the id lets it be taken down early (0: none was made).
    virtual uint64_t float_over(Node3D& a, const Float& f) { (void)a; (void)f; return 0; }
    virtual void float_drop(uint64_t id) { (void)id; }
    virtual void sparks(const std::string& kind, Node3D& from, Node3D& to) { (void)kind; (void)from; (void)to; }
    virtual void flash(const Flash& f) { (void)f; }
    // The dummy's board over a with its text; null takes it down.
    virtual void board(Node3D* a, const std::string& text) { (void)a; (void)text; }
    virtual void drive_foe(Node3D& a, const Drive& d) { (void)a; (void)d; }
    virtual void drive_hero(Node3D& a, float hp) { (void)a; (void)hp; }
    virtual void tag_on(Node3D& a) { (void)a; }
    virtual void marks(const Marks& m) { (void)m; }
};

class FightMap {
public:
    static constexpr int RING_N = 6;
    static constexpr int TELE_N = 4;
    static constexpr float JUMP = 1.5f;     // a view farther than this from the stored point jumps
    static constexpr float SMOOTH = 0.3f;   // else the stored point moves this share of the way
    static constexpr float SEP = 0.9f;      // foes closer than this are pushed apart
    static constexpr int64_t FLASH_MS = 800;
    static constexpr double SWING_GAP = 0.9;  // s: a logged strike this soon after a pressed one is not swung
    static constexpr double EVENT_GAP = 0.26;
    static constexpr int EVENT_N = 3;
    static constexpr double HIT_S = 0.18, HURT_S = 0.22, NOTE_S = 0.45, END_S = 0.6, LOOT_S = 0.35;
    static constexpr float TREES_NEAR = 8.0f, TREES_MOVE = 2.5f;
    static constexpr float TGT_R = 0.75f;
    static constexpr int NUM_FS = 34;

    // The view's "chase" and "shp", with the defaults used when a record or key is missing.
    struct Chase {
        double root = 600.0, stop = 1.0, run = 4.5, lsh = 14.0, slack = 0.5, dodge = 0.3;
    };
    struct Shapes {
        float area_r = 3.0f, arc_r = 3.2f, ring_r = 3.0f, line_len = 4.0f, projw = 0.8f;
        float hline_len = 1.6f, hline_w = 0.9f, harc_r = 1.25f;
    };
    // A foe as the frame shows it.
    struct Shown {
        int i = -1;
        glm::vec2 p{0.0f};
        bool root = false;
    };

    FightMap(FightMapWorld& world, FightMapShow& show);

    // Every view of the session (also an empty one), and the end of each fight.
    void view(const FightView& v);
    void done(const FightView& v);
    void step(double dt);

    bool live() const;
    bool has_mon(int i) const;
    std::optional<glm::vec2> target_pos() const;
    std::optional<glm::vec2> target_home() const;
    bool far() const;
    bool has_mv() const { return mv_.has_value(); }
    std::optional<float> hr() const { return mv_; }
    const FightView& v() const { return v_; }
    const FightMapShow::Marks& marks() const { return marks_; }
    const std::vector<Shown>& shown() const { return shown_; }
    const Chase& chase() const { return chase_; }
    std::optional<glm::vec2> foe_at(int i) const;

    void aim_show(glm::vec2 pt, const std::string& sh, bool pj);
    void aim_hide();
    bool tap(glm::vec2 sp);

    void say(const std::string& text, bool err = true);
    void swing_now(bool big, bool free = false);
    void swing_first();

    static std::string atk_anim(const nlohmann::json& look);
    static std::string big_anim(const nlohmann::json& look);
    // The first whole number after a colon (spaces between allowed), saturating; 0 without one.
    static int number_in(std::string_view t);
    // Digits grouped by threes with a space, "-" before a negative value.
    static std::string grouped(int64_t v);
    static FightMapShow::Flash flash_of(const nlohmann::json& sf, const Shapes& shp, std::optional<float> hr);

private:
    struct Foe {
        FightFoe f;
        bool has_sg = false;
    };
    enum class Ev { strike, hurt, defence };
    struct Event {
        Ev k = Ev::strike;
        int n = 0;
        bool big = false;  // strike: big; defence: a dodge
        Weak<Node3D> foe;  // hurt and defence: the named foe, else the target
    };
    struct Later {
        int64_t at = 0;
        uint64_t seq = 0;
        std::function<void()> fn;
    };

    void read_view(const FightView& v);
    void sign(const Foe& foe);
    void board();
    void play_log();
    void play(const Event& e, Weak<Node3D> hero, Weak<Node3D> target);
    void flash();
    void frame_idle();
    void frame_live(double dt);
    void rings(const std::vector<const Foe*>& foes);
    uint64_t float_over(Node3D* a, const std::string& text, Color c, float up, int fs);
    void later(double s, std::function<void()> fn);
    bool here() const;
    Node3D* foe_actor(int i) const;
    Node3D* target_actor() const;
    Node3D* named(const std::string& text) const;
    void warn(const std::string& what);
    double now_s() const;

    FightMapWorld& world_;
    FightMapShow& show_;
    FightView v_;
    std::vector<Foe> foes_;
    Chase chase_;
    Shapes shp_;
    std::optional<float> mv_;  // "mv" "hr" when the view has "mv"
    std::optional<int64_t> t0_;
    std::map<int, glm::vec2> pos_;
    std::vector<Shown> shown_;
    std::vector<Weak<Node3D>> driven_;
    std::optional<glm::vec2> trees_;
    FightMapShow::Marks marks_;
    std::optional<FightMapShow::Flat> aim_;
    int64_t sf_t_ = -1;
    bool sf_seen_ = false;
    int64_t cursor_ = -1;
    double swing_t_ = -10.0;
    std::map<int, int64_t> signs_;
    Weak<Node3D> board_;
    int64_t board_sn_ = -1;
    std::optional<int64_t> board_dps_;
    uint64_t err_id_ = 0;
    int notes_ = 0;
    std::optional<int64_t> done_t0_;
    std::set<std::string> warned_;
    std::vector<Later> later_;
    uint64_t later_seq_ = 0;
};

}  // namespace olg::game
