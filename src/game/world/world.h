// World: the world controller of one entry into the game. It owns the world's model (the rules and
// state, WorldModel) and drives the views: the level's ground, the hero's actor, the camera, the
// walk marker, and the HUD on the interface layer.
//
// Each frame, in order: nothing before the first scene and the hero's actor; the frame time capped
// at 0.1 s; the key, joystick or hold-to-walk direction into the model's step (movement, the
// position message, exits and doors, the save timer); the actor and the walk marker follow; the
// camera steps; the frame services (the atmosphere, the graphics switch's hero point, the quality's
// sampling, the HUD's frame rate and the 30 s "fps" report).
//
// On start it puts the HUD up, opens the link, enters the start scene (the saved spot, else a start
// key of the launch string, else the town's spawn), then asks the fight session for "tick", and
// for "#d=" walks to the door a second later. A newer scene entry wins over an older one whose
// level is still being built.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/core/task.h"
#include "engine/scene3d/frame_rate.h"
#include "engine/scene3d/render_settings.h"
#include "game/world/camera_rig.h"
#include "game/world/map_fx.h"
#include "game/world/world_input.h"
#include "game/world/world_model.h"
#include "game/world/world_out.h"

namespace olg {
class Camera3D;
class MeshInstance3D;
class StandardMaterial;
}  // namespace olg

namespace olg::game {

class Actor;
class Atmo;
class FightMap;
class FightMapView;
class WorldFightLink;
class Grass;
class Level;
class Mount;
class Pet;
class ArenaView;
class LootView;
class PlantsView;
class RoomView;
class Hud;
class Main;
class Quality;
class WorldNet;

class World : public Node, private WorldOut, private WorldInput::Host, private MapFx::Host {
public:
    static constexpr const char* ENGINE = "olg-engine";
    static constexpr size_t G_CHARS = 60;      // "g" of the "fps" report, in characters
    static constexpr double REPORT_S = 1.5;    // the report lines follow a "room" or an "in" this late
    static constexpr float MARK_IN = 0.32f, MARK_OUT = 0.42f;
    static constexpr float MARK_UP = 0.05f;
    static constexpr double MARK_S = 0.7;      // the walk marker shows this long
    static constexpr float MARK_FADE = 1.4f;   // alpha lost per second
    static constexpr float OTHER_MID = 0.95f;  // half a hero's height, for the report lines
    static constexpr float HERO_H = 1.9f;
    static constexpr float SAGE_PICK = 44.0f;  // the sage's screen pick floor, window pixels
    static constexpr double SAGE_REPORT_S = 2.0;
    static constexpr float TGT_IN = 0.8f, TGT_OUT = 1.0f;
    static constexpr float TGT_SCALE = 0.75f;  // so it spans 0.6 to 0.75 under the target

    explicit World(Main* main);
    ~World() override;

    // ---- members read by the HUD, the windows and the minimap ----
    Hud* hud() const;
    WorldNet* net() const;
    const nlohmann::json& data() const;
    const std::string& scene_id() const;
    const nlohmann::json& sc() const;
    const std::string& in_door() const;
    const nlohmann::json& me() const;
    const std::map<std::string, WorldModel::Other>& others() const;
    const nlohmann::json& party() const;  // {} outside a party
    Quality* quality() const;
    Atmo* atmo() const;
    Level* level() const;
    Grass* grass() const;  // null while the level and the quality grow none
    // What the 3D renderer should draw with: the render scale, upscaler and multisampling.
    RenderSettings render_settings() const;
    Camera3D* cam() const;
    Actor* hero() const;
    MapFx* fx() const;
    // The actors of the room's heroes and monsters.
    RoomView* room_view() const;
    glm::vec2 pos() const;
    const nlohmann::json& target() const;  // {} without a target
    int target_n() const { return model_ ? int(model_->target_n) : 0; }
    bool riding() const;
    bool fight_end() const;
    // The model; null before the world started.
    WorldModel* model() const { return model_.get(); }
    // The fight on the map; null before the world's surroundings are made.
    FightMap* fmap() const { return fmap_.get(); }

    // ---- operations ----
    const nlohmann::json& scene_of(const std::string& id);
    nlohmann::json door_near(float r) const;
    void door_go(const nlohmann::json& d);
    void venue_out(const std::string& id);
    // A cave run of kind d ("" key: a new run), and the guild raid.
    void cave_in(const std::string& d, const std::string& key, int trial);
    void raid_in();
    // The hero-fight consent: kept for the model and sent as the room message "pk" {"on"}.
    void set_pk(bool on);
    void walk_to(glm::vec2 p);
    void stand();
    // The ground point under a window point; none when the ray does not point down.
    std::optional<glm::vec2> ground_at(glm::vec2 window_pt) const;
    // The ground point under the mouse; none while it is over an interface control.
    std::optional<glm::vec2> mouse_ground() const;
    // That hero is in the player's party or arena team (parties come with their own world part).
    bool mate(const std::string& id) const;
    // A party request {"t", "id"}; while the link is down only the error toast "Нет связи с миром".
    void party_send(const std::string& t, const std::string& id = "");
    // An attack on another hero (its menu, a tap): a refusal is toasted, else the hero walks into
    // reach and starts a duel.
    void attack(const std::string& id);
    // "" or why that hero may not be attacked here.
    std::string hero_can(const std::string& id) const;
    // After a lost fight (the fight interface, 2.4 s after the result): the hero gets up.
    void fight_out();

    // The "g" of the "fps" report: engine, system and adapter, cut to G_CHARS characters.
    static std::string g_text(const std::string& os, const std::string& gpu);

protected:
    void ready() override;
    void exit_tree() override;
    void process(double dt) override;
    void unhandled_input(InputEvent& event) override;

private:
    // ---- WorldOut ----
    bool send(const nlohmann::json& m) override;
    void act(const nlohmann::json& a, std::function<void(bool)> done) override;
    bool acting() const override;
    bool fighting() const override;
    std::string hero_cave() const override;
    void close_link() override;
    void after_reset() override;
    void toast(const std::string& text, bool err, double sec) override;
    void open_venue(const std::string& id, const std::string& title) override;
    void set_net(bool on) override;
    void scene_entered(uint64_t n) override;
    void me_changed() override;
    void zero_joy() override;
    void hide_mark() override;
    void log(const std::string& line, bool err) override;
    void chat_add(const std::string& n, const std::string& t, bool me) override;
    void party_invite(const nlohmann::json& m) override;
    void roll_bag(const nlohmann::json& b) override;
    void hero_one(const std::string& clip, double sec, const std::string& fallback) override;
    std::optional<glm::vec2> project(glm::vec3 p) const override;
    std::optional<glm::vec2> view_size() const override { return viewport(); }
    int hero_limit() const override;
    std::string hero_name() const override;
    double hero_reach() const override;
    double hero_pull() const override;
    int hero_gz() const override;
    void go_mon(int i, std::function<void(bool)> done) override;
    void fight_op(const std::string& op, const nlohmann::json& arg, std::function<void(bool)> done) override;
    void fight_start(const std::string& arg, std::function<void(bool)> done) override;
    bool fight_busy() const override;
    void hero_menu(const std::string& id) override;
    void open_section(const std::string& kind, const nlohmann::json& sel) override;
    nlohmann::json hero_ftue() const override;
    void hero_patch(const nlohmann::json& hv) override;
    void hero_refresh(std::function<void()> done) override;
    void after_fight() override;
    void close_win() override;
    void hero_idle() override;
    // The hero view's "ring" record ({} without one).
    const nlohmann::json& ring() const;
    std::optional<glm::vec2> foe_pos() const override;
    std::optional<glm::vec2> foe_home() const override;
    bool has_mon(int i) const override;
    bool fight_mv() const override;
    std::optional<float> fight_hr() const override;
    void say(const std::string& text) override;
    void swing_first() override;
    void swing_free(bool big) override;
    void press_op(const nlohmann::json& then) override;
    void ask(const std::string& title, const std::string& text, const std::string& btn,
             std::function<void(bool)> done) override;
    void refresh_wins() override;
    void set_scene(const std::string& name, const nlohmann::json& land) override;
    void watch_set(const nlohmann::json& a, const nlohmann::json& b) override;
    void watch_clear() override;

    // ---- MapFx::Host ----
    Actor* fx_hero() const override;
    bool fx_running() const override;
    std::vector<Actor*> fx_others() const override;

    // ---- WorldInput::Host ----
    void tap(glm::vec2 window_pt) override;
    void more_at(glm::vec2 window_pt) override;
    void zoom_by(float factor) override;
    void empty_path() override;
    void joy(bool on, glm::vec2 a, glm::vec2 b) override;
    glm::vec2 joy_home() const override;
    bool land() const override;

    friend class WorldFightLink;

    // The fight map on the fight session's views; its marks and texts each frame.
    void make_fight_map();
    Task<void> start();
    Task<void> build_level(uint64_t n);
    Task<void> report_later(uint64_t entry);
    // The room's views after the model's step; other heroes' pets as World 4 made them.
    void sync_room(double dt);
    // "&r=1": "G3 mon" for every monster on screen, once a second.
    void mon_report(double dt);
    void fig_report(double dt);
    bool on_screen(glm::vec3 p, glm::vec2& at) const;
    void on_message(const nlohmann::json& m);
    glm::vec2 direction();
    glm::vec2 viewport() const;
    void make_surroundings();
    void make_hero();
    void place_hero();
    void wear_me();
    void bar_me();
    void sync_views(double dt, bool walking);
    void sync_parked();
    // The hero's mount as the model says, stepped at the hero's speed; the pets of the model's keys.
    void sync_riders(double dt);
    void sync_pet(const std::string& id, Actor* host, const nlohmann::json& look, const char* role);
    // The sage of the scene ("sage" [x, y, yaw]), dressed in the catalogue's sage look.
    void sage_put();
    Task<void> sage_report();
    // The sage stands under a window point.
    bool sage_at(glm::vec2 window_pt) const;
    void services(double dt);
    void quality_changed(int lv);
    // Frees the grass and grows the current level's field for the quality's count.
    void grow_grass();

    Weak<Main> main_;
    Weak<Hud> hud_;
    std::unique_ptr<WorldModel> model_;
    WorldInput input_;
    CameraRig rig_;
    FrameRate rate_;
    Weak<Quality> quality_;
    Weak<Camera3D> cam_;
    Weak<Atmo> atmo_;
    Weak<Level> level_;
    Weak<Grass> grass_;
    Weak<MapFx> fx_;
    Weak<Actor> hero_;
    Weak<Mount> parked_;  // the view of the model's parked mount
    Weak<Actor> sage_;
    Weak<RoomView> room_;
    Weak<PlantsView> plants_;
    Weak<LootView> loot_;
    Weak<ArenaView> arena_;
    double mon_report_t_ = 0.0;
    double fig_report_t_ = 0.0;
    std::map<std::string, Weak<Pet>> pets_;  // hero id → its pet
    Weak<MeshInstance3D> mark_;
    Weak<MeshInstance3D> tgt_ring_;  // under the target outside the fight
    std::shared_ptr<StandardMaterial> mark_look_;
    double mark_t_ = MARK_S;
    uint64_t built_ = 0;  // the last entry whose level is built
    mutable nlohmann::json target_j_ = nlohmann::json::object();  // `target()` as a record
    Weak<FightMapView> fview_;
    std::unique_ptr<WorldFightLink> flink_;  // before fmap_, which holds it
    std::unique_ptr<FightMap> fmap_;
};

}  // namespace olg::game
