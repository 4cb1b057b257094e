#include "engine/scene3d/billboard_batch.h"

#include <epoxy/gl.h>

#include "engine/scene3d/render_list.h"

namespace olg::detail {

BillboardBatch::BillboardBatch() {
    VertexLayout layout;
    layout.add(0, 3, VertexLayout::Type::f32)
        .add(1, 2, VertexLayout::Type::f32)
        .add(2, 2, VertexLayout::Type::f32)
        .add(3, 4, VertexLayout::Type::f32);
    vertex_array_.attach(vertex_buffer_, layout);
    vertex_array_.set_index_buffer(index_buffer_);
}

void BillboardBatch::quad(glm::vec3 centre, glm::vec2 low, glm::vec2 high, glm::vec2 uv_low, glm::vec2 uv_high,
                          glm::vec4 colour) {
    const uint32_t first = uint32_t(vertices_.size());
    vertices_.push_back({centre, {low.x, low.y}, {uv_low.x, uv_high.y}, colour});
    vertices_.push_back({centre, {high.x, low.y}, {uv_high.x, uv_high.y}, colour});
    vertices_.push_back({centre, {high.x, high.y}, {uv_high.x, uv_low.y}, colour});
    vertices_.push_back({centre, {low.x, high.y}, {uv_low.x, uv_low.y}, colour});
    indices_.insert(indices_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

size_t BillboardBatch::build(const RenderItem&, const Camera3D&) {
    vertices_.clear();
    indices_.clear();
    style_ = {};
    return vertices_.size() / 4;
}

void BillboardBatch::draw() {
    if (indices_.empty()) return;
    // The batch's own vertex array is bound first: uploading the index buffer binds it to the
    // vertex array in use.
    vertex_array_.bind();
    vertex_buffer_.upload(vertices_.data(), vertices_.size() * sizeof(BillboardVertex));
    index_buffer_.upload(indices_.data(), indices_.size() * sizeof(uint32_t));
    glDrawElements(GL_TRIANGLES, GLsizei(indices_.size()), GL_UNSIGNED_INT, nullptr);
}

}  // namespace olg::detail
