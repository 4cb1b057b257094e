// MapFx: the particle effects of the map. Ambient particles
// drift in a box above the hero (pollen by day, fireflies by night, dust in caves and deserts, by
// the scene's land look); a strike throws a burst of sparks; running feet raise dust, or splashes
// near water. Every particle count is scaled by the quality level's particle factor `k`; at 0
// nothing is made.
//
//   auto* fx = world->make_child<MapFx>();
//   fx->host = this;                          // the hero, its running and the other heroes
//   fx->set_scene(sc, look, quality->get_q()); // after each level build and quality change
//   fx->frame(dt);                            // once per frame
//   fx->hit(foe_point, hero_point, "crit");
//
// The decisions (which ambient row, how many particles, night, wet feet, the spark direction) are
// static functions, so they are tested without a scene.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/weak.h"
#include "engine/scene3d/node3d.h"
#include "engine/scene3d/particles3d.h"
#include "game/world/level_mask.h"
#include "game/world/quality_params.h"

namespace olg {
class StandardMaterial;
}  // namespace olg

namespace olg::game {

class Actor;

class MapFx : public Node3D {
public:
    // What MapFx reads of the world each frame; the world implements it.
    class Host {
    public:
        virtual ~Host() = default;
        virtual Actor* fx_hero() const { return nullptr; }
        // The hero moved this frame.
        virtual bool fx_running() const { return false; }
        // The actors of the room's other heroes, shown or culled.
        virtual std::vector<Actor*> fx_others() const { return {}; }
    };

    enum class Kind { fireflies, pollen, dust };
    struct AmbientRow {
        Kind kind;
        int count;       // before the factor k
        uint32_t rgb;    // 0xRRGGBB
    };
    struct KindRow {
        float quad;
        float life;
        float half_h;      // of the birth box
        float lift;        // the box's centre is half_h + lift above the hero
        float bright;      // colour factor (dust in the look "cave": CAVE_DUST_BRIGHT)
    };

    static constexpr double NIGHT_CHECK_S = 30.0;
    static constexpr int NIGHT_FROM = 21, NIGHT_TO = 6;
    static constexpr float BOX_X = 26.0f, BOX_Y = 22.0f;  // the ambient birth box on the ground
    static constexpr float CAVE_DUST_BRIGHT = 1.6f;
    static constexpr float OTHER_RUN = 3.5f;   // another hero runs above this speed
    static constexpr float OTHER_NEAR = 14.0f; // and raises dust only this close to the hero
    static constexpr float FEET_BACK = 0.25f, FEET_UP = 0.08f;
    static constexpr float WET_R = 0.9f;       // water this close to the feet splashes
    static constexpr float SPARK_UP = 1.1f, SPARK_BACK = 0.3f;
    static constexpr float FACE_MIN = 0.01f;   // shorter strike vectors take the hero's facing
    static constexpr const char* DUST_DEFAULT = "#8a7048";

    MapFx() : Node3D("Fx") {}
    ~MapFx() override;

    Host* host = nullptr;  // the world that owns this node
    float k = 0.0f;        // the particle factor of the quality level

    void set_scene(const nlohmann::json& sc, const nlohmann::json& look, const QualityParams& q);
    void frame(double dt);
    void hit(glm::vec3 to, glm::vec3 from, std::string_view kind = "hit");

    static bool night();
    static bool night_at(int hour);
    // The ambient row of a land look id ("forest" for any other) by day or night.
    static AmbientRow ambient_of(std::string_view look, bool at_night);
    static KindRow kind_of(Kind kind, std::string_view look);
    // count × k to the nearest whole number.
    static int scaled(int count, float k);
    static int spark_count(std::string_view kind);
    static glm::vec4 spark_colour(std::string_view kind);
    // The look's road colour "d" mixed 40 % toward (1, 0.95, 0.85).
    static glm::vec4 dust_of(const nlohmann::json& look);
    // The sparks' horizontal unit direction from `from` to `to`; the facing yaw when they are closer
    // than FACE_MIN (or not finite).
    static glm::vec3 spark_dir(glm::vec3 to, glm::vec3 from, float facing_yaw);
    // Water ("~") under p or WET_R away along either ground axis.
    static bool wet(const LevelMask& mask, glm::vec2 p);

    // ---- read by tests and the look line ----
    const std::string& look_id() const { return look_id_; }
    Particles3D* ambient() const { return ambient_.get(); }
    bool ambient_night() const { return ambient_night_; }
    struct Feet {
        Weak<Actor> actor;
        Weak<Particles3D> dust;
        Weak<Particles3D> splash;
    };
    const std::vector<Feet>& feet() const { return feet_; }
    // The spark bursts still flying.
    std::vector<Particles3D*> sparks() const;

private:
    void build_ambient();
    void move_ambient(const Actor& hero);
    void step_feet(Actor& actor, bool running);
    void free_feet();
    Particles3D* make_emitter(const char* name, bool additive);

    std::string look_id_ = "forest";
    glm::vec4 dust_{1.0f};
    LevelMask mask_;
    Weak<Particles3D> ambient_;
    bool ambient_night_ = false;
    float ambient_up_ = 0.0f;
    double night_t_ = 0.0;
    std::vector<Feet> feet_;
    std::vector<Weak<Particles3D>> sparks_;
    uint64_t seed_ = 1;
    std::shared_ptr<StandardMaterial> add_look_, mix_look_;
};

}  // namespace olg::game
