// WorldModel: the state and the rules of the live world, without a node or a picture: the scene
// and its walk grid, the hero's position, yaw and path, the own room record, the locks and timers
// of exits and doors, the position throttle, the saved spot and the away rule. The world node
// feeds it room messages, input and frame steps and mirrors it onto the views; the model answers
// through its WorldOut.
//
//   WorldModel model(out, main->data, main->char_id, {.calm = ls.calm, .save_path = user_path("at.json")});
//   const StartKeys::Point at = model.start_point(ls);
//   uint64_t n = model.enter_scene(at.scene, at.at, at.r);     // out.scene_entered(n) follows
//   ... the level is built ... model.entered(n);
//   model.on_msg(m);                                 // each room message
//   model.step(dt, key_or_joy_or_mouse_dir);         // each frame
//
// All times come from olg::clock() and the frame steps, so tests run it on a ManualClock.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/ui/canvas.h"
#include "game/fight_view.h"
#include "game/launch_string.h"
#include "game/world/loot.h"
#include "game/world/plants.h"
#include "game/world/saved_spot.h"
#include "game/world/scene_book.h"
#include "game/world/start_keys.h"
#include "game/world/walk_grid.h"

namespace olg::game {

class WorldOut;

class WorldModel {
public:
    static constexpr double DT_MAX = 0.1;     // the frame time is capped here
    static constexpr double POS_S = 0.1;      // seconds between position messages at most
    static constexpr float POS_EPS = 0.01f;   // a smaller change of (x, y, yaw) sends nothing
    static constexpr double SAVE_S = 3.0;     // seconds of walking between saves
    static constexpr double FPS_S = 30.0;     // seconds between frame-rate reports
    static constexpr float DOOR_R = 1.1f;
    static constexpr float DOOR_GO = 2.5f;    // beyond this a door is walked to first
    static constexpr float DOOR_OUT = 1.4f;   // leaving puts the hero this far in front
    static constexpr int EXIT_SAY_MS = 1500;  // the hit-wait toast repeats at most this often
    static constexpr float YAW_EASE = 14.0f;
    static constexpr float HV_EASE = 10.0f;
    static constexpr float JOY_FULL = 1.4f;   // joystick deflection × this, capped at 1
    static constexpr float WK_MIN = 0.8f, WK_MAX = 1.2f;
    static constexpr double TOUR_WAIT = 0.5;
    static constexpr float TOUR_BACK = 2.5f;  // tour points lie this far towards the spawn
    static constexpr float TOUR_ZOOM = 1.35f;
    static constexpr double REJOIN_PAD = 0.2; // after an "exit_wait" refusal's wait
    static constexpr std::array<const char*, 6> VENUES = {"shop", "forge", "market", "dungeons", "arena", "guild"};

    struct Options {
        bool calm = false;       // "&calm=1": calm start, away messages on
        bool demo = false;       // "--g0-demo": the door tour after each entry
        bool reports = false;    // "&r=1": coordinate report lines for the input driver
        std::string save_path;   // "at.json"; "" saves nothing
    };

    // What a frame step did: nothing (no scene yet), the hero stood (in a venue, busy, after a
    // lost fight), or the walking frame ran.
    enum class Frame { none, halt, walk };

    WorldModel(WorldOut& out, nlohmann::json catalogue, std::string char_id, Options options);
    WorldModel(const WorldModel&) = delete;
    WorldModel& operator=(const WorldModel&) = delete;

    // ---- scenes ----
    const nlohmann::json& scene_of(const std::string& id) { return book_.scene_of(id); }
    SceneBook& book() { return book_; }
    const WalkGrid& grid() const { return grid_; }
    // The start point: the saved spot, the launch string's key, else the town's spawn.
    StartKeys::Point start_point(const LaunchString& ls);
    std::optional<SavedSpot::Spot> saved() const;  // `_saved`
    void save();                                   // `_save`
    // Makes id the current scene with the hero at `at` facing r and sends "join". Returns the
    // entry's number (0 when there is no such scene: nothing changes). A newer entry supersedes
    // an older one: `entered` of the older number does nothing.
    uint64_t enter_scene(const std::string& id, glm::vec2 at, float r);
    uint64_t entry() const { return entry_; }
    const Options& options() const { return options_; }
    // The level of entry n is built: log, save the spot, start the door tour.
    void entered(uint64_t n);
    const nlohmann::json& last_join() const { return join_; }

    // ---- room messages and the link ----
    void on_msg(const nlohmann::json& m);
    // The link's `state`: the HUD's dot, and on coming up the position throttle forgets what it
    // sent, so the next "pos" corrects the replayed "join".
    void link_state(bool up);

    // ---- the frame ----
    // dir: the key direction, else the joystick's, else the hold-to-walk one (length ≤ 1).
    Frame step(double dt, glm::vec2 dir);
    // The frame services' report: the lowest rate and the "fps" message every 30 s.
    void frame_rate(double dt, double fps, int q, int m, const std::string& g);

    // ---- walking ----
    bool walk(double x, double y) const { return grid_.walk(x, y); }
    bool free(glm::vec2 p) const { return grid_.free(p); }
    std::vector<glm::vec2> path_to(glm::vec2 goal) const { return grid_.path_to(pos, goal); }
    // `_step`: moves by v when the hero fits, else slides along x or y; sets `rot` either way.
    bool step_by(glm::vec2 v);
    // The step factor: riding, the mount's; on foot, the walk factor.
    float step_factor() const;
    void walk_to(glm::vec2 p);
    void stand();
    // A tap on the ground point p (the pickers found nothing): plan the walk. True when the hero
    // sets off (the walk marker shows at the path's end).
    bool tap_ground(glm::vec2 p);
    // Taps on the world are ignored now (in a venue, busy, a lost fight's end).
    bool taps_off() const;
    void zoom_by(float factor);

    // ---- doors and venues ----
    nlohmann::json door_near(float r) const;
    void door_go(const nlohmann::json& d);
    void venue_out(const std::string& id);

    // ---- mounts and pets ----
    static constexpr float PARK_OFF = 0.9f;  // a parked mount stands this far beside the hero

    struct Parked {
        std::string id;
        glm::vec2 at{0.0f};
        float r = 0.0f;
    };
    // The player's rideable mount: the look's "mnt" when its "ride" factor is above 1, outside caves.
    std::string ride_id() const;
    // The mount a hero shows now: the player's own (`mine`) while riding and not fighting, another
    // hero's while its record says "rd" 1; "" for none.
    std::string ride_id_of(const nlohmann::json& look, bool mine, const nlohmann::json& record = {}) const;
    // Mounts or dismounts the player; "" or the refusal text. Sends "ride" and logs "MNT ride".
    std::string ride_set(bool on, bool quiet = false);
    // The riding factor of the mount the hero shows (1 without one), and the walking factor on foot.
    float ride_k() const;
    float walk_k() const;
    // The pet key a look asks for ("" for none): the pet id, with ":ev" when evolved.
    std::string pet_key(const nlohmann::json& look) const;
    // Each frame with a scene: quiet dismounts, the mount the hero shows, the parked mount's end, and
    // the mounts and pets of every hero on the map.
    void life(double dt);

    // ---- the room: other heroes, monsters, bubbles, culling ----
    static constexpr double BUBBLE_S = 5.0;
    static constexpr double CULL_S = 0.5;
    static constexpr int HEROES_DEFAULT = 30;
    static constexpr double DEATH_HIDE_S = 2.0;
    static constexpr float DUMMY_H = 1.9f;
    static constexpr std::array<const char*, 4> MON_KIT = {"kk_skel_minion", "kk_skel_warrior", "kk_skel_rogue",
                                                           "kk_skel_mage"};
    static constexpr const char* MON_FALLBACK = "kk_skel_minion";
    static constexpr const char* DUMMY_KEY = "dummy";

    struct Tag {
        std::string text;
        Color colour;
        std::string sub;
        bool operator==(const Tag&) const = default;
    };
    // A chat bubble over an actor: its text until `left` runs out ("" for none).
    struct Bubble {
        std::string text;
        uint64_t n = 0;     // raised by every new bubble
        double left = 0.0;
    };
    struct Other {
        nlohmann::json p;   // the PlayerRecord; "x", "y", "r" follow "pos" and "ps"
        uint64_t gen = 0;   // the actor made for it: a hero that comes again gets a new one
        uint64_t rev = 0;   // raised when its look or tag may have changed
        bool shown = true;  // culling
        Bubble bubble;
        bool duel = false;  // in a duel now
    };
    struct Monster {
        nlohmann::json entry = nlohmann::json::object();  // the scene's entry, {} beyond the list
        uint64_t gen = 0;
        std::string key;       // the model, with MON_FALLBACK when it can't be loaded
        float height = DUMMY_H;
        Tag tag;
        glm::vec3 at{0.0f};    // x, y, yaw
        int s = 0;
        std::string w;
        float hpf = 1.0f;
        bool threat = false;
        bool dead = false;     // the actor holds its clip instead of walking ones
        bool shown = true;
        std::string clip;      // the clip its state plays: "death", "attack", or "" for the walking ones
        double hide_in = -1.0; // seconds until a death hides it; < 0 none
        bool bar = false;      // the idle health bar shows `hpf`
    };

    const std::map<std::string, Other>& room() const { return others; }
    // The tag over another hero: name, colour by mate, foe and rank, and the small line.
    Tag tag_of(const nlohmann::json& p) const;
    // The current land's hero-fight rule: 0 none, 1 both consent, 2 free; 0 off the lands.
    int pvp_zone() const;
    // Whether the player may fight a hero whose consent flag is `their_pk` here.
    bool pvp_ok(int their_pk) const;
    // Runs the culling pass now.
    void cull();
    const Bubble& my_bubble() const { return my_bubble_; }
    // The model, height and tag of monster entry e.
    Monster mon_look(const nlohmann::json& e) const;

    // ---- the party ----
    bool mate(const std::string& id) const;
    bool is_lead() const;
    // A party request; refused with a toast while the link is down.
    void party_send(const std::string& t, const std::string& id = "");

    // ---- pickups ----
    static constexpr float PLANT_REACH = 1.4f;
    static constexpr float BAG_REACH = 1.6f;
    static constexpr int TAKE_MAX = 12;
    static constexpr double TAKE_PAUSE = 0.15;
    static constexpr double PICK_WAIT = 0.2;
    static constexpr double PICK_CLIP_S = 1.1;
    static constexpr double BAG_REPORT_S = 0.4;
    static constexpr float BAG_UP = 0.35f;  // the bag's report point above the ground
    int plant_near(float r) const;
    void plant_go(int i);
    // A tap at a window point that a bag or bush takes (walk there and pick it up); false when
    // neither is under it.
    bool tap_pickup(glm::vec2 sp);
    void bag_go(int64_t id);
    // A bag's window point, or (-1, -1) without it.
    glm::vec2 bag_screen(int64_t id) const;
    int pick_i() const { return pick_; }
    int64_t bag_i() const { return bag_; }
    Plants plants;
    Loot loot;

    // ---- away ----
    void set_away(int a, bool nc = false);
    // The hero view changed: its "cave" may have made the current cave idle or active.
    void hero_changed() { set_away(away_); }
    bool cave_idle() const;

    // ---- targeting and approach ----
    static constexpr float PICK_PX = 44.0f;   // the least screen pick radius
    static constexpr double REPLAN_S = 0.4;   // seconds between route plans of a walk into reach

    struct Target {
        enum class Kind { none, mon, hero };
        Kind k = Kind::none;
        int i = -1;          // monster index
        std::string id;      // hero id
        bool operator==(const Target&) const = default;
    };
    // The monster under a window point (-1 for none); the current target wins over a nearer one.
    int mon_at(glm::vec2 sp) const;
    // The other hero under a window point, "" for none.
    std::string other_at(glm::vec2 sp) const;
    void target_set(const Target& t);
    void target_clear(const std::string& why = "");
    // The next monster, ahead before behind; "Рядом никого" without one.
    void target_next();
    // Targets the nearest live monster within r; false when none.
    bool target_near(float r);
    // The target card: {"n", "sub", "ok", "hint"}, {} when the target has no actor.
    nlohmann::json target_info() const;
    void target_more();
    // Engages the target with a technique [op, arg] to send once the fight is on: "" or the refusal.
    std::string attack_go(const nlohmann::json& then);
    void attack_mon(int i, const nlohmann::json& then = nlohmann::json::array());
    // Walks to the fight's first foe and presses `then` again once in reach.
    void approach(const nlohmann::json& then);
    bool fight_here() const;
    bool has_dummy() const;
    // The idle reach: "hr" of the hero view's ring less 0.4, at least 1.
    float reach_of() const;
    // Each walking frame: drops a lost target; the ring shows under `ring_at` when set.
    void target_frame();
    bool atk_pending() const { return atk_.has_value(); }
    bool near_pending() const { return !near_.empty(); }

    Target target;
    uint64_t target_n = 0;
    std::optional<glm::vec3> ring_at;  // the target ring's ground point (x, height, y), none hidden

    // ---- dash and free strikes ----
    struct Dash {
        glm::vec2 a{0.0f}, b{0.0f};
        int64_t t = 0;
    };
    float dash_dir(float len);
    glm::vec2 dash_end(float a, float len) const;
    void dash_go(float a, float len, bool free = false);
    void dash_back();
    void dash_free(float len);
    std::string free_can();
    void swing_free(bool big);
    const std::optional<Dash>& dash() const { return dash_; }
    float dash_side = 1.0f;

    // ---- monster fights, hero fights and duels ----
    static constexpr float DUEL_REACH = 2.2f;
    static constexpr double CALM_SEC = 4.0;
    static constexpr double DUEL_WAIT = 0.2;  // seconds between facing the foe and the start

    // A monster reached the hero ("touch").
    void mon_touch(int i);
    // The tutorial holds fights to its own scene: true when it refuses one here (and said so).
    bool ft_refuses();
    // The tutorial's refusal: away for a while, and a toast at most every FT_NO_SEC.
    void ft_no(const nlohmann::json& ft);
    // The fight session's `changed` and `done`.
    void fight_view(const FightView& v);
    void fight_done(const FightView& v);
    // After a lost fight: the hero gets up, the hero view is read again, the windows come back.
    void fight_out();
    // "" or why the hero with that id may not be attacked.
    std::string hero_can(const std::string& id) const;
    // Walks to that hero and starts a duel; a refusal is toasted.
    void attack(const std::string& id);
    void set_pk(bool on);
    // A cave's guardians still stand: its boss waits for them.
    bool guards_left() const;
    bool foe_pending() const { return !foe_.empty(); }
    const std::string& foe() const { return foe_; }
    // Whether another hero is in a duel now.
    bool in_duel(const std::string& id) const;
    // A tap while no fight runs: a monster becomes the target; true when one was under sp.
    bool tap_mon(glm::vec2 sp);
    // A tap on another hero: the second on the target attacks or opens its menu; true when one was hit.
    bool tap_hero(glm::vec2 sp);


    // ---- the arena: queue, matches, rounds, flags, runes, tomatoes, challenges ----
    static constexpr double RUNE_S = 9.0;      // a rune stands this long unless taken
    static constexpr double TOMATO_S = 0.45;   // a tomato's flight

    struct Rune {
        int id = -1;
        std::string k;
        glm::vec2 at{0.0f};
        int64_t born = 0;  // ms on the monotonic clock: its own end, not the slot's
        uint64_t n = 0;    // raised by every new rune
    };
    struct Tomato {
        glm::vec3 from{0.0f};  // map point (x, height, y)
        std::string to;        // the target's hero id, found again every frame
        int64_t at = 0;        // ms thrown
        uint64_t n = 0;
    };
    // Where flag figure i stands now: a ground point and a scale.
    struct FlagSpot {
        glm::vec2 at{0.0f};
        float scale = 1.0f;
    };
    // Both teams from "ta" and "tb" (and "fl" when it holds flags); the tags are redrawn.
    void rist_teams(const nlohmann::json& m);
    void rist_down(const std::string& id);
    // " a:b" with the player's score first, or "".
    std::string sc_txt(const nlohmann::json& m) const;
    void flags_set(const nlohmann::json& f);
    void flags_clear();
    size_t flag_count() const { return flag_data.is_array() ? std::min<size_t>(flag_data.size(), 2) : 0; }
    FlagSpot flag_spot(size_t i) const;
    // Arena state ends on entering any scene that is not an arena.
    void arena_leave();
    // Each frame: the rune's own end and the tomatoes that landed.
    void arena_frame();
    bool hasted() const;
    // A tomato's point at now, none once landed or without its target.
    std::optional<glm::vec3> tomato_at(const Tomato& t) const;

    std::map<std::string, int> rist_team;  // hero id → team 0 or 1 of the current team match
    int my_team = -1;
    std::set<std::string> rist_dead;       // knocked out of the current round
    nlohmann::json flag_data = nlohmann::json::array();
    std::optional<Rune> rune;
    std::vector<Tomato> tomatoes;
    int64_t haste_until = 0;               // ms on the monotonic clock

    // ---- state (read by the views, the HUD and the minimap) ----
    nlohmann::json data;     // the catalogue
    const std::string char_id;
    std::string scene_id;
    nlohmann::json sc = nlohmann::json::object();
    nlohmann::json me = nlohmann::json::object();
    std::map<std::string, Other> others;  // hero id → its record and its actor's state
    std::map<int, Monster> mons;          // monster index → its state
    std::map<std::string, std::string> sn; // short number → hero id (`_sn`)
    nlohmann::json party = nlohmann::json::object();  // the last "party", {} outside one
    glm::vec2 pos{0.0f};
    float rot = 0.0f;
    std::vector<glm::vec2> path;
    float speed = 5.0f;
    float exit_r = 1.6f;
    float zoom = 1.0f;
    bool running = false;
    bool fight_end = false;
    bool busy = false;
    bool riding = false;
    bool carrying = false;   // the hero carries a flag: kept by the flag records
    int pk = 0;
    std::string in_door;
    std::string cave_d;
    std::string exit_lock;
    std::string door_lock;
    int64_t hit_at = -100000;
    int exit_ms = 5000;
    float hero_yaw = 0.0f;   // the actor's yaw, easing towards `rot`
    float hv = 0.0f;         // the eased walking speed, for the walk animation
    int64_t stand_ms = 0;    // until then no direction input moves the hero
    std::string mount_id;    // the mount the hero shows ("" on foot); walking reads it
    std::optional<Parked> parked;
    std::map<std::string, std::string> pets;   // hero id (the player's own included) → pet key
    std::map<std::string, std::string> rides;  // other hero id → the mount it shows

private:
    struct Tour {
        std::vector<glm::vec2> points;
        size_t next = 0;
        double wait = 0.0;
        bool walking = false;
    };

    void on_room(const nlohmann::json& m);
    void on_me(const nlohmann::json& p);
    // The types a late message of the old scene may carry; dropped from a "join" to its "room".
    static bool scene_bound(const std::string& t);
    void on_other(const nlohmann::json& p);
    void on_pos(const nlohmann::json& m);
    void on_ps(const nlohmann::json& m);
    void on_mon(const nlohmann::json& v, bool first);
    void on_say(const nlohmann::json& m);
    void on_party(const nlohmann::json& m);
    void on_lwin(const nlohmann::json& m);
    void bag_got(const nlohmann::json& b);
    void bubble(Bubble& b, const std::string& text);
    void bad(const std::string& t, const std::string& why);
    void retag();
    void room_step(double dt);
    void plant_go_(int i);
    void reach();
    void take_start(bool bag, int64_t id, glm::vec2 at);
    void take_step(double dt);
    void take_request();
    void take_end();
    void send_pos_now();
    void on_fix(const nlohmann::json& m);
    void on_err(const nlohmann::json& m);
    void on_bye(const nlohmann::json& m);
    void atk_reach(double dt);
    void near_reach(double dt);
    void atk_start(int i, const nlohmann::json& then);
    void go_step(double dt);
    void dash_frame(double dt);
    bool mon_live(int i) const;
    void move(double dt, glm::vec2 dir);
    void send_pos(double dt);
    void exits();
    void doors();
    void door_in(const nlohmann::json& d);
    void run_acts();
    void queue_act(nlohmann::json a, std::function<void(bool)> done);
    void start_tour();
    void tour_step(double dt);
    void toast(const std::string& text, bool err, double sec);
    void log(const std::string& line, bool err = false);
    void park(const std::string& id);
    void unknown(const char* what, const std::string& id) const;

    struct Act {
        nlohmann::json a;
        std::function<void(bool)> done;
    };

    WorldOut& out_;
    const Options options_;
    SceneBook book_;
    WalkGrid grid_;
    SavedSpot spot_;
    nlohmann::json join_ = nlohmann::json::object();
    uint64_t entry_ = 0;
    std::vector<Act> acts_;          // world actions waiting for the running hero action to end
    bool act_out_ = false;           // one of them runs
    std::optional<Tour> tour_;
    double pos_t_ = 0.0;
    std::optional<glm::vec3> sent_;  // (x, y, yaw) of the last "pos" that went out
    double save_t_ = 0.0;
    double fps_t_ = 0.0;
    double fps_lo_ = 999.0;
    double rejoin_t_ = -1.0;         // seconds until the stored "join" goes again; < 0 off
    int64_t exit_say_ = -100000;  // the last hit-wait toast
    int away_ = 0;
    int away_sent_ = 0;
    bool joining_ = false;   // a "join" went out and its "room" has not come
    uint64_t made_ = 0;      // actors made for heroes and monsters
    double cull_t_ = 0.0;
    Bubble my_bubble_;
    int pick_ = -1;          // the bush walked to
    int64_t bag_ = -1;       // the bag walked to
    struct Take {
        bool bag = false;
        int64_t id = 0;
        std::string scene;   // the scene it began in: a teleport ends it
        double wait = 0.0;   // seconds until the next request; < 0 while one runs
        int n = 0;
        int j = -1;
        uint64_t serial = 0;
    };
    std::optional<Take> take_;
    uint64_t takes_ = 0;
    struct BagReport {
        int64_t id;
        double wait;         // < 0: not checked yet (the end of its frame)
    };
    std::vector<BagReport> bag_reports_;
    bool calm_ = false;
    bool link_up_ = true;
    glm::vec2 input_dir_{0.0f};  // the frame's direction input, which a dash follows first
    struct Atk {
        int i = -1;
        nlohmann::json then;
        double t = 0.0;
    };
    std::optional<Atk> atk_;
    nlohmann::json near_ = nlohmann::json::array();  // the technique an approach presses, [] none
    double near_t_ = 0.0;       // the approaches' shared re-plan countdown
    bool near_arrived_ = false; // an approach arrived this frame: a press it makes starts none again
    struct GoWait {
        int i;
        nlohmann::json then;
        double wait;
    };
    std::vector<GoWait> go_waits_;  // engagements waiting for the link to come back
    std::optional<Dash> dash_;
    FightView fight_v_;         // the fight session's latest view
    std::string foe_;           // the hero walked to for a duel, "" none
    double foe_t_ = 0.0;        // seconds until that walk's next route plan
    nlohmann::json then_ = nlohmann::json::array();  // the technique sent once the duel is on
    struct DuelWait {
        std::string id;
        double wait;
    };
    std::optional<DuelWait> duel_wait_;  // a duel start between its "pos" and its request
    struct Calm {
        int64_t at;      // ms on the monotonic clock
        bool venue;      // also not while inside a venue
    };
    std::vector<Calm> calms_;   // away resets due after CALM_SEC
    double ft_no_at_ = -1e18;   // seconds (monotonic) of the last shown tutorial refusal
    void foe_reach(double dt);
    void duel_go(const std::string& id);
    void duel_start(const std::string& id);
    void duel_step(double dt);
    void calm_later(bool venue);
    void calm_step();
    void on_duel(const nlohmann::json& m);
    void duel_mark(const std::string& a, const std::string& d, bool on);
    void on_duels(const nlohmann::json& pairs);
    void on_duelr(const nlohmann::json& m);
    // The arena's messages, true when t is one of them.
    bool on_arena(const std::string& t, const nlohmann::json& m);
    // "ta", "tb" and "fl" are lists or absent; else an error line and false.
    bool teams_ok(const std::string& t, const nlohmann::json& m);
    void on_rq(const nlohmann::json& m);
    void on_rmatch(const nlohmann::json& m);
    void on_round(const nlohmann::json& m);
    void on_rres(const nlohmann::json& m);
    void on_flag(const nlohmann::json& m);
    void flag_event(const nlohmann::json& m);
    void on_rune(const nlohmann::json& m);
    void on_tomato(const nlohmann::json& m);
    void on_chal(const nlohmann::json& m);
    std::string hero_name(const std::string& id, const std::string& def) const;
    glm::vec2 spot_of(const std::string& id) const;
    bool team_match() const { return !rist_team.empty(); }
    uint64_t runes_ = 0, tomatoes_ = 0;

public:
    // ---- teleports, caves and raids ----
    static constexpr double TP_SEC = 3.5, TP_RIST_SEC = 4.0, TP_RAID_SEC = 3.0, RAID_END_SEC = 4.0;

    // `cave_in`: a cave of kind d with a run key ("" for a new run) and a trial number.
    void cave_in(const std::string& d, const std::string& key, int trial);
    // `raid_in`: asks the server for the guild raid.
    void raid_in();
    // `_seal`: the cave's seal line, shown as the HUD's scene line when it changes.
    void seal();
    // The scene's monsters other than bosses, and how many of them are dead.
    struct Guards {
        int n = 0, dead = 0;
    };
    Guards guards() const;
    // The seal line last shown in this scene ("" outside caves).
    std::string seal_line() const { return seal_n_ == entry_ ? seal_ : ""; }

private:
    void on_tp(const nlohmann::json& m);
    void tp_done(const nlohmann::json& m);
    void cave_go(const std::string& d);
    void cave_out(const nlohmann::json& ex);
    void cave_leave(const nlohmann::json& ex);
    void on_pcave(const nlohmann::json& m);
    void on_raidend(const nlohmann::json& m);

    struct TpWait {
        uint64_t n;          // the entry it began; a newer one drops the rest
        nlohmann::json m;
    };
    std::optional<TpWait> tp_wait_;
    std::string seal_;
    uint64_t seal_n_ = 0;    // the entry the seal line belongs to
};

}  // namespace olg::game
