// Threat: the HUD's full-screen overlay of small red arrows at the screen's edge, one toward each
// monster that is after the player's hero but cannot be seen on the screen. It is the HUD's first
// child, so it draws beneath every other control, and it takes no pointer input.
//
//   auto* threat = hud->make_child<Threat>();
//   threat->world = world;              // rebuilt from the world's monsters every frame
//
// `arrow_of` holds the geometry (which point gets an arrow and where), tested without a scene.
#pragma once

#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/weak.h"
#include "engine/ui/control.h"

namespace olg {
class Camera3D;
}

namespace olg::game {

class RoomView;
class World;
class WorldModel;

class Threat : public Control {
public:
    struct Arrow {
        glm::vec2 at{0.0f};  // on the rim of the screen shrunk by THREAT_PAD, logical pixels
        glm::vec2 d{0.0f};   // unit, toward the monster
    };

    Threat();

    Weak<World> world;

    // The arrow for a world point p seen by cam on a screen of `size` logical pixels that are
    // `scale` window pixels each; none when p is on the screen in front of the camera.
    static std::optional<Arrow> arrow_of(const Camera3D& cam, glm::vec2 size, float scale, glm::vec3 p);
    // The arrows for the shown monsters busy with the player's hero (state 2 or 4) that cam does
    // not see; none while the hero is inside a building.
    static std::vector<Arrow> arrows_for(const WorldModel& model, const RoomView& room, const Camera3D& cam,
                                         glm::vec2 size, float scale);

    const std::vector<Arrow>& arrows() const { return arrows_; }
    int reported() const { return reported_; }

protected:
    void ready() override;
    void process(double dt) override;
    void draw(Canvas& canvas) override;

private:
    std::vector<Arrow> arrows_;
    int reported_ = -1;
};

}  // namespace olg::game
