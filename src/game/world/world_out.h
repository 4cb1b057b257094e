// WorldOut: everything the world's model asks of the rest of the client: room messages over the
// link, hero actions, the HUD's toasts and venue window, the view's reactions, the log. The world
// node implements it over the real services; tests record the calls.
//
// Every call has a harmless default, so a new call never breaks an implementation that does not
// know it yet.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace olg::game {

class WorldOut {
public:
    virtual ~WorldOut() = default;

    // ---- the link and the sessions ----
    // A room message; true when the frame went out (the link drops messages while it is down).
    virtual bool send(const nlohmann::json& m) { (void)m; return false; }
    // A hero action [name, args] through the hero session. `done` is called exactly once, with
    // whether it went through (false at once without a session); run the wait as a task of the
    // world node, so that it never calls back into a freed model.
    virtual void act(const nlohmann::json& a, std::function<void(bool)> done) { (void)a; (void)done; }
    // A hero action is running: a new one would be refused.
    virtual bool acting() const { return false; }
    // A fight runs (the fight session is on).
    virtual bool fighting() const { return false; }
    // The hero view's "cave": the scene id of the hero's active cave run, "" without one.
    virtual std::string hero_cave() const { return ""; }
    // The hero view's "name".
    virtual std::string hero_name() const { return ""; }
    virtual void close_link() {}
    // The server reset the test world: hand over to the main node, which frees the world.
    virtual void after_reset() {}

    // ---- the HUD ----
    virtual void toast(const std::string& text, bool err, double sec) { (void)text; (void)err; (void)sec; }
    virtual void open_venue(const std::string& id, const std::string& title) { (void)id; (void)title; }
    virtual void set_net(bool on) { (void)on; }
    // A chat line {n, t, me} for the HUD's chat list.
    virtual void chat_add(const std::string& n, const std::string& t, bool me) { (void)n; (void)t; (void)me; }
    // An invitation {"from", "name", "gz"} for the party panel.
    virtual void party_invite(const nlohmann::json& m) { (void)m; }
    // A loot bag for the loot-roll panel, which queues what the player can still vote on.
    virtual void roll_bag(const nlohmann::json& b) { (void)b; }

    // ---- the view ----
    // A scene entry began (entry number n): free the old population and level, snap the camera,
    // tell the HUD and the minimap, build the level and then call WorldModel::entered(n).
    virtual void scene_entered(uint64_t n) { (void)n; }
    // `me` changed: the hero's look, its name tag and the HUD's head.
    virtual void me_changed() {}
    // Door moves and the stand zero the joystick; the stand and hold-to-walk hide the walk marker.
    virtual void zero_joy() {}
    virtual void hide_mark() {}
    // A one-shot clip of the hero's actor ("PickUp" for a pickup), with its fallback kind.
    virtual void hero_one(const std::string& clip, double sec, const std::string& fallback) {
        (void)clip; (void)sec; (void)fallback;
    }
    // A map point at a height in window pixels; none behind the camera or without one.
    virtual std::optional<glm::vec2> project(glm::vec3 p) const { (void)p; return std::nullopt; }
    // The window's size in window pixels; none when unknown (nothing is off the view then).
    virtual std::optional<glm::vec2> view_size() const { return std::nullopt; }
    // How many other heroes the quality level shows at most.
    virtual int hero_limit() const { return 30; }

    // ---- fights ----
    // The hero view's "ring": the idle reach "hr" and the pull radius for a strike without a target.
    virtual double hero_reach() const { return 2.2; }
    virtual double hero_pull() const { return 10.0; }
    virtual int hero_gz() const { return 0; }
    // The fight session's "on" for monster i; `done` gets whether a fight is on (once). As with
    // `act`, run the wait as a task of the world node, so it never calls back into a freed model.
    virtual void go_mon(int i, std::function<void(bool)> done) { (void)i; done(false); }
    // A fight op sent without awaiting it; `done` gets whether it was taken (once).
    virtual void fight_op(const std::string& op, const nlohmann::json& arg, std::function<void(bool)> done) {
        (void)op; (void)arg; done(false);
    }
    // The fight map: the first foe's ground point and home, whether monster i is a foe, the fight
    // view's "mv" and its reach "hr" (none without them).
    virtual std::optional<glm::vec2> foe_pos() const { return std::nullopt; }
    virtual std::optional<glm::vec2> foe_home() const { return std::nullopt; }
    virtual bool has_mon(int i) const { (void)i; return false; }
    virtual bool fight_mv() const { return false; }
    virtual std::optional<float> fight_hr() const { return std::nullopt; }
    // A line said above the hero by the fight map.
    virtual void say(const std::string& text) { (void)text; }
    // The hero's strike clips: the first of an engagement, and one outside fights (big: the spin).
    virtual void swing_first() {}
    virtual void swing_free(bool big) { (void)big; }
    // The fight interface presses the technique [op, arg] again (the approach arrived).
    virtual void press_op(const nlohmann::json& then) { (void)then; }
    // The hero menu of another hero, and a section of the HUD with a selection.
    virtual void hero_menu(const std::string& id) { (void)id; }
    virtual void open_section(const std::string& kind, const nlohmann::json& sel) { (void)kind; (void)sel; }

    // ---- monster fights, hero fights and duels ----
    // The hero view's tutorial step "ftue" (null when none).
    virtual nlohmann::json hero_ftue() const { return nullptr; }
    // The fight session waits for an answer to a request.
    virtual bool fight_busy() const { return false; }
    // The fight session's "start" with arg; `done` gets whether a fight is on (once), as `go_mon`.
    virtual void fight_start(const std::string& arg, std::function<void(bool)> done) { (void)arg; done(false); }
    // A partial hero view from a fight's outcome, and a re-read of the whole view (`done`, when
    // given, once it has come or failed).
    virtual void hero_patch(const nlohmann::json& hv) { (void)hv; }
    virtual void hero_refresh(std::function<void()> done) { if (done) done(); }
    // The HUD shows the windows a fight hid again, or closes them all.
    virtual void after_fight() {}
    virtual void close_win() {}
    // The hero's actor stops a one-shot clip and stands idle.
    virtual void hero_idle() {}

    // ---- travel ----
    // The HUD's question (title, text, gold button); `done` gets true for the gold button (once).
    // As with `act`, run the wait as a task of the world node.
    virtual void ask(const std::string& title, const std::string& text, const std::string& btn,
                     std::function<void(bool)> done) {
        (void)title; (void)text; (void)btn; done(false);
    }
    // The open windows load their content again.
    virtual void refresh_wins() {}
    // The HUD's scene line, and its zone line for a land (null for none).
    virtual void set_scene(const std::string& name, const nlohmann::json& land) { (void)name; (void)land; }
    // The spectator row for the fighters a and b ({"id", "name"}), and its removal.
    virtual void watch_set(const nlohmann::json& a, const nlohmann::json& b) { (void)a; (void)b; }
    virtual void watch_clear() {}

    // ---- the log ----
    virtual void log(const std::string& line, bool err) { (void)line; (void)err; }
};

}  // namespace olg::game
