/*
 * Uploads a whole CanvasBatch into one vertex and one index buffer, then walks its commands in
 * order and issues a draw for each that has indices. For every command it picks the shader,
 * texture, blend mode and clip, falling back to the plain shader or a white pixel where the
 * command has no usable one. The GL state it changes is partly put back at the end.
 */
#include "engine/gfx/batch_2d.h"

#include <epoxy/gl.h>

#include "engine/core/log.h"
#include "engine/gfx/gl_caps.h"

namespace olg {

namespace {

constexpr uint8_t white_pixel[4] = {255, 255, 255, 255};

// Texture parameters of a material use units from 1; unit 0 is the draw's texture.
void apply_parameters(const Shader& shader, const CanvasMaterial& material) {
    uint32_t unit = 1;
    for (const CanvasMaterial::Parameter& p : material.parameters()) {
        if (const auto* f = std::get_if<float>(&p.value)) {
            shader.set(p.name, *f);
        } else if (const auto* v2 = std::get_if<glm::vec2>(&p.value)) {
            shader.set(p.name, *v2);
        } else if (const auto* v3 = std::get_if<glm::vec3>(&p.value)) {
            shader.set(p.name, *v3);
        } else if (const auto* v4 = std::get_if<glm::vec4>(&p.value)) {
            shader.set(p.name, *v4);
        } else if (const auto* t = std::get_if<const Texture*>(&p.value); t && *t && (*t)->valid()) {
            (*t)->bind(unit);
            shader.set(p.name, int(unit));
            ++unit;
        }
    }
    // Makes unit 0 active again, whichever unit the loop used last.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace

Batch2D::Batch2D()
    : plain_("canvas", ""),
      white_(Texture::create(1, 1, TextureFormat::rgba8, white_pixel, {.filter = TextureFilter::nearest})),
      vertices_(Buffer::Kind::vertex, Buffer::Usage::dynamic),
      indices_(Buffer::Kind::index, Buffer::Usage::dynamic) {
    VertexLayout layout;
    layout.add(CanvasShader::position_location, 2, VertexLayout::Type::f32)
        .add(CanvasShader::uv_location, 2, VertexLayout::Type::f32)
        .add(CanvasShader::colour_location, 4, VertexLayout::Type::u8_norm);
    // The attributes above add up to 8 + 8 + 4 bytes; padding in the struct would put the buffer
    // out of step with them.
    static_assert(sizeof(CanvasVertex) == 20, "CanvasVertex must stay tightly packed");
    vertex_array_.attach(vertices_, layout);
    vertex_array_.set_index_buffer(indices_);
    if (!valid()) log_error("batch2d: cannot set up");
}

// A material index that is negative or past the list means the plain shader, as does a material
// whose shader is missing or invalid.
const Shader& Batch2D::shader_for(const CanvasBatch& batch, const CanvasCommand& command) const {
    if (command.state.material < 0 || size_t(command.state.material) >= batch.materials().size()) return plain_.shader();
    const CanvasMaterial& material = batch.materials()[size_t(command.state.material)];
    if (!material.shader() || !material.shader()->valid()) return plain_.shader();
    return material.shader()->shader();
}

void Batch2D::draw(const CanvasBatch& batch, glm::ivec2 target_size) {
    // Reset before the early return, so a skipped draw reports 0 calls.
    last_draw_calls_ = 0;
    if (!valid() || batch.empty() || target_size.x <= 0 || target_size.y <= 0) return;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // Bound before the uploads because the index buffer binding is part of vertex array state:
    // uploading indices with another vertex array bound would replace that one's index buffer.
    vertex_array_.bind();
    vertices_.upload(batch.vertices().data(), batch.vertices().size() * sizeof(CanvasVertex));
    indices_.upload(batch.indices().data(), batch.indices().size() * sizeof(uint32_t));

    const glm::vec2 target(target_size);
    const Shader* bound = nullptr;
    for (const CanvasCommand& command : batch.commands()) {
        if (command.index_count == 0) continue;
        const Shader& shader = shader_for(batch, command);
        // Neighbouring commands with the same shader skip the switch and the two uniforms that
        // stay fixed for the whole draw.
        if (&shader != bound) {
            shader.use();
            shader.set("TARGET_SIZE", target);
            shader.set("TEXTURE", 0);
            bound = &shader;
        }
        // Set for every command, even when the shader stays the same, since two materials can
        // share a shader with different values. A shader other than the plain one also means that
        // the material index was in range.
        if (&shader != &plain_.shader()) apply_parameters(shader, batch.materials()[size_t(command.state.material)]);
        const Texture* texture = command.state.texture && command.state.texture->valid() ? command.state.texture : &white_;
        texture->bind(0);
        apply_blend(command.state.blend);
        set_scissor(command.state.clip, target_size.y);
        // With an index buffer bound, GL takes this pointer as a byte offset: first_index 6
        // becomes 24.
        const auto* offset = reinterpret_cast<const void*>(uintptr_t(command.first_index) * sizeof(uint32_t));
        glDrawElements(GL_TRIANGLES, GLsizei(command.index_count), GL_UNSIGNED_INT, offset);
        ++last_draw_calls_;
    }
    set_scissor(std::nullopt, target_size.y);
    glBindVertexArray(0);
    glUseProgram(0);
    // Depth writes go back on because the mask also governs clearing the depth buffer.
    glDepthMask(GL_TRUE);
    gl_check("batch2d draw");
}

}  // namespace olg
