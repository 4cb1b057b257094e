/*
 * Computes the eye and look-at point from the hero's place, zoom and viewport: snap() jumps there,
 * step() eases towards it.
 */
#include "game/world/camera_rig.h"

#include <algorithm>
#include <cmath>

namespace olg::game {

glm::vec3 CameraRig::offset(const float zoom, const glm::vec2 viewport) {
    const float a = viewport.x / std::max(1.0f, viewport.y);
    // At 540 × 960 the aspect is 0.5625 and the factor 1.333, so zoom 1 gives 17.33 up and 14
    // back.
    const float k = a < 1.0f ? zoom * std::min(PORTRAIT_CAP, 1.0f / std::sqrt(std::max(a, 1e-6f))) : zoom;
    return {0.0f, UP * k, BACK * k};
}

float CameraRig::clamp_zoom(const float zoom) { return std::clamp(zoom, ZOOM_MIN, ZOOM_MAX); }

void CameraRig::snap(const glm::vec2 pos, const float zoom, const glm::vec2 viewport) {
    eye_ = glm::vec3(pos.x, 0.0f, pos.y) + offset(zoom, viewport);
    target_ = {pos.x, 1.0f, pos.y};
}

void CameraRig::step(const double dt, const glm::vec2 pos, const float zoom, const glm::vec2 viewport) {
    const glm::vec3 off = offset(zoom, viewport);
    const glm::vec3 goal = glm::vec3(pos.x, 0.0f, pos.y) + off;
    // The exponential makes the easing independent of frame rate for a still goal; 1/60 s covers
    // about 9.5% of the way.
    const float f = 1.0f - float(std::exp(-double(EASE) * std::max(0.0, dt)));
    eye_ += (goal - eye_) * f;
    // Derived from the eased eye, not from pos, so the camera slides after the hero without
    // turning.
    target_ = eye_ - off + glm::vec3(0.0f, 1.0f, 0.0f);
}

std::optional<glm::vec2> CameraRig::ground_hit(const glm::vec3 from, const glm::vec3 dir) {
    // The negated comparison also turns away NaN.
    if (!(dir.y < -0.0001f)) return std::nullopt;
    const float t = -from.y / dir.y;
    if (!(t >= 0.0f) || !std::isfinite(t)) return std::nullopt;  // the ground lies behind the ray
    return glm::vec2(from.x + dir.x * t, from.z + dir.z * t);
}

}  // namespace olg::game
