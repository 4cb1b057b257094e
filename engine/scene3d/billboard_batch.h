// Camera-facing quads of labels and particles, gathered per item into one vertex buffer and drawn
// with the billboard program. Internal to scene3d.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/gfx/buffer.h"
#include "engine/gfx/texture.h"
#include "engine/gfx/vertex_layout.h"

#include <glm/mat4x4.hpp>

namespace olg {
class Camera3D;
class Label3D;
class Particles3D;
struct RenderItem;
}

namespace olg::detail {

struct BillboardVertex {
    glm::vec3 centre{0.0f};  // world anchor
    glm::vec2 corner{0.0f};  // offset in the camera plane
    glm::vec2 uv{0.0f};
    glm::vec4 colour{1.0f};  // linear, straight alpha
};

struct BillboardStyle {
    const Texture* texture = nullptr;  // null: white
    bool fixed_size = false;
    bool coverage_only = false;
    bool additive = false;
    bool fog = false;
    bool depth_test = true;
};

class BillboardBatch {
public:
    BillboardBatch();
    // Fills the batch from a label or particles item; the number of quads.
    size_t build(const RenderItem& item, const Camera3D& camera);
    const BillboardStyle& style() const { return style_; }
    void draw();

private:
    void build_label(const Label3D& label, const glm::mat4& world);
    void build_particles(const Particles3D& emitter, glm::vec3 eye);
    void quad(glm::vec3 centre, glm::vec2 low, glm::vec2 high, glm::vec2 uv_low, glm::vec2 uv_high, glm::vec4 colour);

    std::vector<BillboardVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<size_t> order_;
    BillboardStyle style_;
    Buffer vertex_buffer_{Buffer::Kind::vertex, Buffer::Usage::stream};
    Buffer index_buffer_{Buffer::Kind::index, Buffer::Usage::stream};
    VertexArray vertex_array_;
};

}  // namespace olg::detail
