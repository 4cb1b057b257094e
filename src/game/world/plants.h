// Plants: the berry bushes of one scene, without a picture: where each stands, its shape (drawn
// from one generator seeded with 7, so every build and every client shows the same bushes), whether
// it bears berries, and its growth while it comes up or shrinks away. PlantsView draws it.
//
//   Plants p;  p.build(arr(sc, "plant"));
//   p.set_up(arr(m, "p"), /*now=*/false);   // "plant": animated; the room's snapshot: at once
//   p.step(dt);                              // growth; p.scale(i), p.shown(i) for the figure
//   const int i = p.pick(tap, project);      // the bush under a window point, or -1
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace olg::game {

// A map point at a height to window pixels; none when it lies behind the camera.
using Project = std::function<std::optional<glm::vec2>(glm::vec3)>;

// How far a tap at sp lies from a figure whose pick point is `top`, when it hits: within the
// projected distance to the point `side` further along x, and never less than PICK_FLOOR pixels.
inline constexpr float PICK_FLOOR = 36.0f;  // window pixels
std::optional<float> pick_distance(glm::vec2 sp, glm::vec3 top, float side, const Project& project);

class Plants {
public:
    static constexpr float GROW = 1.6f;   // growth per second while a bush comes up
    static constexpr float FADE = 3.0f;   // shrinking per second while it goes down
    static constexpr uint32_t SEED = 7;
    static constexpr float PICK_UP = 0.3f, PICK_SIDE = 0.6f;
    static constexpr float CLUMP_R = 0.32f, CLUMP_H = 0.5f;
    static constexpr float BERRY_R = 0.07f, BERRY_H = 0.14f;

    struct Clump {
        glm::vec3 at{0.0f};
        glm::vec3 rot{0.0f};  // radians about x, y, z
        float scale = 1.0f;
    };
    struct Bush {
        glm::vec2 at{0.0f};
        std::array<Clump, 3> clumps;
        std::array<glm::vec3, 4> berries;
        bool up = true;
        float k = 1.0f;       // growth, 0..1
        bool rising = false;  // the last change was a growth
    };

    void build(const nlohmann::json& points);
    // 0/1 per bush in the scene's order; entries beyond the bushes are ignored, missing ones keep
    // their state. now: the growth jumps to the state.
    void set_up(const nlohmann::json& list, bool now);
    void step(double dt);

    size_t size() const { return bushes_.size(); }
    const Bush& bush(size_t i) const { return bushes_[i]; }
    bool up(int i) const;
    glm::vec2 at(int i) const;
    bool shown(int i) const;
    // The figure's uniform scale: decelerating while it grows, linear while it shrinks.
    float scale(int i) const;
    int pick(glm::vec2 sp, const Project& project) const;

private:
    std::vector<Bush> bushes_;
};

}  // namespace olg::game
