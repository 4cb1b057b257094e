// Lights: directional lights (a sun, studio lights) and omni lights (a torch). Colours are sRGB.
//
//   auto* sun = world->make_child<DirectionalLight3D>("Sun");
//   sun->set_rotation_degrees({-52, 35, 0});        // shines along its -Z
//   sun->colour = colour_from_hex("#fff1d8");  sun->energy = 1.0f;
//   sun->sky_sun = true;                            // the sky shader sees it as SUN_DIRECTION
//   sun->shadow.enabled = true;  sun->shadow.mode = ShadowMode::two_splits;
//   sun->shadow.max_distance = 35;  sun->shadow.blur = 1.6f;  sun->shadow.opacity = 0.82f;
//
//   auto* torch = hero->make_child<OmniLight3D>("Torch");
//   torch->range = 15;  torch->attenuation = 1.6f;  torch->energy = 1.0f;
//
// One directional light casts shadows at a time: the first one found with shadow.enabled.
// Up to 4 directional and 8 omni lights light a view; further ones are left out (omni lights
// nearest the camera are kept).
#pragma once

#include <glm/vec4.hpp>

#include "engine/scene3d/node3d.h"

namespace olg {

class Light3D : public Node3D {
public:
    explicit Light3D(std::string name) : Node3D(std::move(name)) {}

    glm::vec4 colour{1.0f};
    float energy = 1.0f;

protected:
    void copy_light_state(const Light3D& other);
};

enum class ShadowMode { orthogonal, two_splits };

struct DirectionalShadow {
    bool enabled = false;
    ShadowMode mode = ShadowMode::orthogonal;
    float max_distance = 35.0f;  // from the camera; shadows fade out toward it
    float split = 0.4f;          // two_splits: where the near map ends, as a part of max_distance
    float blur = 1.0f;           // filter radius, in shadow-map texels
    float bias = 0.1f;           // depth offset, in texels
    float normal_bias = 1.0f;    // offset along the surface normal, in texels
    float opacity = 1.0f;        // 1: full shadow, 0: none
};

class DirectionalLight3D : public Light3D {
public:
    explicit DirectionalLight3D(std::string name = "DirectionalLight3D") : Light3D(std::move(name)) {}

    bool sky_sun = false;
    DirectionalShadow shadow;

    // The way its light travels, in world space (the node's -Z).
    glm::vec3 direction() const;
    std::unique_ptr<Node> clone_node() const override;
};

class OmniLight3D : public Light3D {
public:
    explicit OmniLight3D(std::string name = "OmniLight3D") : Light3D(std::move(name)) {}

    float range = 5.0f;
    // Falloff curve: (1 - d / range) ^ attenuation.
    float attenuation = 1.0f;

    std::unique_ptr<Node> clone_node() const override;
};

}  // namespace olg
