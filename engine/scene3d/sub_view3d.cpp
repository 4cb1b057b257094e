/*
 * Holds a sub-view's size and render targets, and copies its settings when cloned.
 */
#include "engine/scene3d/sub_view3d.h"

#include <glm/common.hpp>

#include "engine/scene3d/view_gpu.h"

namespace olg {

SubView3D::SubView3D(std::string name) : Node(std::move(name)), gpu_(std::make_unique<detail::ViewGpu>()) {}

SubView3D::~SubView3D() = default;

// Sides are clamped separately: {0, 5000} becomes {1, 4096}.
void SubView3D::set_size(glm::ivec2 size) { size_ = glm::clamp(size, glm::ivec2(1), glm::ivec2(4096)); }

const Texture& SubView3D::texture() const { return gpu_->output.colour(); }

std::unique_ptr<Node> SubView3D::clone_node() const {
    // The clone gets its own ViewGpu from the constructor, so the two views never share targets.
    auto copy = std::make_unique<SubView3D>(name());
    copy->size_ = size_;
    copy->transparent_background = transparent_background;
    copy->update = update;
    copy->settings = settings;
    return copy;
}

}  // namespace olg
