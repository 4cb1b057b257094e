/*
 * Turns a particle emitter or a label into camera-facing quads and draws them in one call. build
 * refills the vertex and index lists and style_ from a single render item, and draw uploads and
 * draws what the last build left. Each vertex carries the quad's centre and its own corner offset
 * separately, so the corners are not yet turned toward the camera here.
 */
#include "engine/scene3d/billboard_batch.h"

#include <epoxy/gl.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/colour.h"
#include "engine/scene3d/label3d.h"
#include "engine/scene3d/particles3d.h"
#include "engine/scene3d/render_list.h"

namespace olg::detail {

BillboardBatch::BillboardBatch() {
    VertexLayout layout;
    // Centre, corner offset, texture coordinate and colour: 11 floats, in the order quad fills
    // them. A change to BillboardVertex has to be matched here.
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
    // The low corner takes the high v, so v runs downward while the quad's y runs upward.
    vertices_.push_back({centre, {low.x, low.y}, {uv_low.x, uv_high.y}, colour});
    vertices_.push_back({centre, {high.x, low.y}, {uv_high.x, uv_high.y}, colour});
    vertices_.push_back({centre, {high.x, high.y}, {uv_high.x, uv_low.y}, colour});
    vertices_.push_back({centre, {low.x, high.y}, {uv_low.x, uv_low.y}, colour});
    // Two triangles share the diagonal from corner 0 to corner 2. For the second quad first is 4,
    // giving 4, 5, 6 and 4, 6, 7.
    indices_.insert(indices_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

size_t BillboardBatch::build(const RenderItem& item, const Camera3D& camera) {
    vertices_.clear();
    indices_.clear();
    // Reset for each item, so nothing of the previous item's style carries over. The casts below
    // rely on kind matching the node's real type; other kinds yield 0 quads.
    style_ = {};
    if (item.kind == RenderItem::Kind::label) {
        build_label(static_cast<const Label3D&>(*item.node), item.world);
    } else if (item.kind == RenderItem::Kind::particles) {
        build_particles(static_cast<const Particles3D&>(*item.node), camera.global_position());
    }
    return vertices_.size() / 4;
}

void BillboardBatch::build_particles(const Particles3D& emitter, glm::vec3 eye) {
    // An emitter may have no material: it then draws untextured, white-tinted, without fog and
    // with the depth test on.
    const StandardMaterial* m = emitter.material.get();
    style_.texture = m && m->albedo_texture ? &m->albedo_texture->gpu() : nullptr;
    style_.additive = m && m->blend == BlendMode3D::add;
    style_.fog = m && m->fog;
    style_.depth_test = !m || m->depth_test;
    const glm::vec4 tint = m ? m->albedo : glm::vec4(1.0f);
    order_.clear();
    for (size_t i = 0; i < emitter.particles().size(); ++i)
        if (emitter.particles()[i].alive) order_.push_back(i);
    // Mixed particles blend back to front; added ones in any order.
    if (!style_.additive) {
        std::sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
            const glm::vec3 da = emitter.particles()[a].position - eye, db = emitter.particles()[b].position - eye;
            // Squared distances give the same order without square roots: at 5 and 3 units, 25 > 9
            // puts the farther one first.
            return glm::dot(da, da) > glm::dot(db, db);
        });
    }
    for (const size_t i : order_) {
        const Particle& p = emitter.particles()[i];
        // The share of its life a particle has used, which both ramps are read at: age 0.5 of life
        // 2 gives 0.25.
        const float t = p.age / p.life;
        const float half = emitter.quad_size * p.scale * emitter.scale_ramp.at(t) * 0.5f;
        glm::vec4 c = srgb_to_linear(emitter.colour * tint);
        // Replaces the alpha from the conversion above, adding the ramp's fade and keeping it
        // within 0 to 1.
        c.a = std::clamp(emitter.colour.a * tint.a * emitter.alpha_ramp.at(t), 0.0f, 1.0f);
        if (c.a <= 0.0f || half <= 0.0f) continue;
        quad(p.position, glm::vec2(-half), glm::vec2(half), {0, 0}, {1, 1}, c);
    }
}

void BillboardBatch::build_label(const Label3D& label, const glm::mat4& world) {
    const LabelLayout* layout = label.layout();
    LabelFont* font = label.font ? label.font.get() : Label3D::default_font().get();
    if (!layout || !font) return;
    style_.texture = &font->gpu();
    style_.fixed_size = label.fixed_size;
    style_.coverage_only = true;
    style_.fog = label.fog;
    style_.depth_test = !label.no_depth_test;
    const glm::vec3 anchor(world[3]);
    // The lengths of the first two axes give the label's scale without its rotation. With a world
    // scale of 2 and a pixel_size of 0.005, 100 pixels become 1 unit.
    const glm::vec2 scale = glm::vec2(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1]))) * label.pixel_size;
    const glm::vec2 shift = label.placement();
    auto emit = [&](const std::vector<LabelQuad>& quads, glm::vec4 colour) {
        const glm::vec4 linear = srgb_to_linear(colour);
        if (linear.a <= 0.0f) return;
        for (const LabelLine& line : layout->lines) {
            const glm::vec2 line_shift = shift + glm::vec2(-line.width * 0.5f, 0.0f);
            // The same line ranges index both outline and fill, so the size test covers a list
            // with fewer quads.
            for (size_t q = line.first_quad; q < line.first_quad + line.quad_count && q < quads.size(); ++q) {
                const LabelQuad& g = quads[q];
                quad(anchor, (g.low + line_shift) * scale, (g.high + line_shift) * scale, g.uv_low, g.uv_high, linear);
            }
        }
    };
    // Emitted first, so the fill is drawn over the outline within the same call.
    if (label.outline_size > 0) emit(layout->outline, label.outline_modulate);
    emit(layout->fill, label.modulate);
}

void BillboardBatch::draw() {
    if (indices_.empty()) return;
    // The batch's own vertex array is bound first: uploading the index buffer binds it to the
    // vertex array in use.
    vertex_array_.bind();
    vertex_buffer_.upload(vertices_.data(), vertices_.size() * sizeof(BillboardVertex));
    index_buffer_.upload(indices_.data(), indices_.size() * sizeof(uint32_t));
    // The null pointer means offset 0 in the bound index buffer, and the index type must match the
    // uint32_t entries.
    glDrawElements(GL_TRIANGLES, GLsizei(indices_.size()), GL_UNSIGNED_INT, nullptr);
}

}  // namespace olg::detail
