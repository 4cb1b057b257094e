/*
 * Computes where vertex attributes lie in a buffer and records that, with the buffers themselves,
 * in a GL vertex array object. add() fixes the offsets in call order, and attach() turns each
 * attribute into GL pointer state. Several buffers can be attached to one array, since GL
 * remembers the buffer per attribute. Both setup calls end with no array bound, so bind() must
 * come after them and before drawing.
 */
#include "engine/gfx/vertex_layout.h"

#include <epoxy/gl.h>

#include "engine/core/log.h"
#include "engine/gfx/buffer.h"
#include "engine/gfx/gl_caps.h"

namespace olg {

uint32_t VertexLayout::type_size(Type type) {
    switch (type) {
        case Type::u8_norm: return 1;
        case Type::u16_norm: return 2;
        case Type::f32:
        case Type::i32: break;
    }
    return 4;
}

// Two f32, two f32 and four u8_norm components get offsets 0, 8 and 16, with a stride of 20.
VertexLayout& VertexLayout::add(uint32_t location, int components, Type type) {
    uint32_t offset = 0;
    if (!attributes_.empty()) {
        const Attribute& last = attributes_.back();
        offset = last.offset + uint32_t(last.components) * type_size(last.type);
    }
    attributes_.push_back({location, components, type, offset});
    const uint32_t end = offset + uint32_t(components) * type_size(type);
    // The stride only grows, so padding set earlier survives as long as the new attribute fits
    // inside it.
    if (end > stride_) stride_ = end;
    return *this;
}

VertexLayout& VertexLayout::set_divisor(uint32_t divisor) {
    divisor_ = divisor;
    return *this;
}

VertexLayout& VertexLayout::set_stride(uint32_t stride) {
    // A stride shorter than the attributes would make vertices overlap, so it is ignored without a
    // message.
    if (stride >= stride_) stride_ = stride;
    return *this;
}

VertexArray::VertexArray() {
    if (!gl_ready()) {
        log_error("vertex array: no GL context");
        return;
    }
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    id_ = id;
}

VertexArray::~VertexArray() { release(); }

VertexArray::VertexArray(VertexArray&& other) noexcept : id_(other.id_) { other.id_ = 0; }

VertexArray& VertexArray::operator=(VertexArray&& other) noexcept {
    if (this != &other) {
        release();
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void VertexArray::release() {
    if (id_ && gl_ready()) {
        const GLuint id = id_;
        glDeleteVertexArrays(1, &id);
    }
    id_ = 0;
}

void VertexArray::bind() const { glBindVertexArray(id_); }

void VertexArray::attach(const Buffer& buffer, const VertexLayout& layout) {
    if (!id_ || !buffer.valid()) return;
    glBindVertexArray(id_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
    for (const VertexLayout::Attribute& a : layout.attributes()) {
        // With a buffer bound to GL_ARRAY_BUFFER, GL reads the pointer argument as a byte offset
        // into that buffer.
        const auto* offset = reinterpret_cast<const void*>(uintptr_t(a.offset));
        glEnableVertexAttribArray(a.location);
        switch (a.type) {
            case VertexLayout::Type::f32:
                glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, GLsizei(layout.stride()), offset);
                break;
            case VertexLayout::Type::u8_norm:
                // GL_TRUE normalises: a byte of 255 reaches the shader as 1.0.
                glVertexAttribPointer(a.location, a.components, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(layout.stride()), offset);
                break;
            case VertexLayout::Type::u16_norm:
                glVertexAttribPointer(a.location, a.components, GL_UNSIGNED_SHORT, GL_TRUE, GLsizei(layout.stride()), offset);
                break;
            case VertexLayout::Type::i32:
                glVertexAttribIPointer(a.location, a.components, GL_INT, GLsizei(layout.stride()), offset);
                break;
        }
        glVertexAttribDivisor(a.location, layout.divisor());
    }
    glBindVertexArray(0);
}

void VertexArray::set_index_buffer(const Buffer& buffer) {
    if (!id_ || !buffer.valid()) return;
    glBindVertexArray(id_);
    // The index buffer binding is part of the bound array's state, so the array has to be bound
    // first and is unbound only afterwards.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer.id());
    glBindVertexArray(0);
}

}  // namespace olg
