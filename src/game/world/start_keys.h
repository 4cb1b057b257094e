// StartKeys: where a world starts. The saved spot first; then the launch string's start key
// ("#s=", "#m=", "#p=", "#c=dummy", "#d=") may replace it; without either the hero starts at the
// town's spawn with its yaw.
//
//   StartKeys::Point at = StartKeys::choose(book, spot.read(book), LaunchString::parse(hash));
//   enter_scene(at.scene, at.at, at.r);  ...  if (at.goal) walk there after 1 s
#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "game/launch_string.h"
#include "game/world/saved_spot.h"

namespace olg::game {

class SceneBook;

class StartKeys {
public:
    static constexpr float CAVE_BACK = 2.5f;   // "#s=" of a cave starts this far towards smaller y
    static constexpr float DOOR_FRONT = 3.0f;  // "#d=" starts this far in front of the door
    static constexpr double GOAL_WAIT = 1.0;   // seconds before the "#d=" walk starts

    struct Point {
        std::string scene;
        glm::vec2 at{0.0f};
        float r = 0.0f;
        std::optional<glm::vec2> goal;  // "#d=": the door point to walk to
    };

    static Point choose(SceneBook& book, const std::optional<SavedSpot::Spot>& saved, const LaunchString& ls);

    // The town's spawn point with its yaw.
    static Point town(SceneBook& book);
};

}  // namespace olg::game
