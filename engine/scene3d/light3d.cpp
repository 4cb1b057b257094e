/*
 * Computes the world direction of directional lights and clones lights, with the shared colour,
 * energy and node state copied by one base helper.
 */
#include "engine/scene3d/light3d.h"

#include <glm/geometric.hpp>

namespace olg {

void Light3D::copy_light_state(const Light3D& other) {
    copy_node3d_state(other);
    colour = other.colour;
    energy = other.energy;
}

glm::vec3 DirectionalLight3D::direction() const {
    const glm::vec3 back = global_transform().basis[2];
    const float len = glm::length(back);
    // Dividing by the length removes the node's scale; an axis scaled to zero falls back to
    // straight down instead of dividing by zero.
    return len > 0.0f ? -back / len : glm::vec3(0, -1, 0);
}

std::unique_ptr<Node> DirectionalLight3D::clone_node() const {
    auto copy = std::make_unique<DirectionalLight3D>(name());
    copy->copy_light_state(*this);
    copy->sky_sun = sky_sun;
    copy->shadow = shadow;
    return copy;
}

std::unique_ptr<Node> OmniLight3D::clone_node() const {
    auto copy = std::make_unique<OmniLight3D>(name());
    copy->copy_light_state(*this);
    copy->range = range;
    copy->attenuation = attenuation;
    return copy;
}

}  // namespace olg
