/*
 * Owns one GL buffer object and tracks how many bytes are in use and how many are allocated.
 * upload() replaces the contents and may allocate, while update() writes only inside storage that
 * already exists. An id of 0 marks a buffer without a GL object, as after a move or when no
 * context was ready.
 */
#include "engine/gfx/buffer.h"

#include <algorithm>
#include <utility>

#include <epoxy/gl.h>

#include "engine/core/log.h"
#include "engine/gfx/gl_caps.h"

namespace olg {

namespace {

GLenum target_of(Buffer::Kind kind) {
    switch (kind) {
        case Buffer::Kind::index: return GL_ELEMENT_ARRAY_BUFFER;
        case Buffer::Kind::uniform: return GL_UNIFORM_BUFFER;
        case Buffer::Kind::vertex: break;
    }
    return GL_ARRAY_BUFFER;
}

GLenum usage_of(Buffer::Usage usage) {
    switch (usage) {
        case Buffer::Usage::dynamic: return GL_DYNAMIC_DRAW;
        case Buffer::Usage::stream: return GL_STREAM_DRAW;
        case Buffer::Usage::static_draw: break;
    }
    return GL_STATIC_DRAW;
}

}  // namespace

Buffer::Buffer(Kind kind, Usage usage) : kind_(kind), usage_(usage) {
    if (!gl_ready()) {
        log_error("buffer: no GL context");
        return;
    }
    GLuint id = 0;
    glGenBuffers(1, &id);
    id_ = id;
}

Buffer::~Buffer() { release(); }

// The member defaults are set first, so the assignment finds id 0 here and has nothing to release.
Buffer::Buffer(Buffer&& other) noexcept { *this = std::move(other); }

Buffer& Buffer::operator=(Buffer&& other) noexcept {
    if (this != &other) {
        release();
        kind_ = other.kind_;
        usage_ = other.usage_;
        id_ = other.id_;
        size_ = other.size_;
        capacity_ = other.capacity_;
        // Clearing the id leaves one owner; otherwise both destructors would delete the same GL
        // object.
        other.id_ = 0;
        other.size_ = other.capacity_ = 0;
    }
    return *this;
}

void Buffer::release() {
    // Without a ready context no GL call is made, and the id is just forgotten.
    if (id_ && gl_ready()) {
        const GLuint id = id_;
        glDeleteBuffers(1, &id);
    }
    id_ = 0;
}

// For an index buffer this also changes the index buffer of the vertex array bound at the time.
void Buffer::bind() const { glBindBuffer(target_of(kind_), id_); }

void Buffer::upload(const void* data, size_t bytes) {
    if (!id_) return;
    bind();
    if (usage_ != Usage::dynamic) {
        // Stream and static buffers are orphaned on every upload, so a frame never waits for the
        // previous draw.
        glBufferData(target_of(kind_), GLsizeiptr(bytes), data, usage_of(usage_));
        capacity_ = bytes;
    } else {
        // Dynamic buffers keep their storage: it grows with headroom and takes sub-updates, so a
        // size that wobbles from frame to frame never reallocates.
        if (bytes > capacity_) {
            // Grows by at least half: from 1000 bytes, a need of 1100 allocates 1500 and a need of
            // 4000 allocates 4000.
            capacity_ = std::max(bytes, capacity_ + capacity_ / 2);
            // Only reserves storage; the old contents are dropped and the call below fills in the
            // new ones.
            glBufferData(target_of(kind_), GLsizeiptr(capacity_), nullptr, usage_of(usage_));
        }
        if (bytes > 0) glBufferSubData(target_of(kind_), 0, GLsizeiptr(bytes), data);
    }
    size_ = bytes;
}

bool Buffer::update(size_t offset, const void* data, size_t bytes) {
    // Subtracting after the offset test cannot wrap, whereas offset + bytes could overflow and
    // pass. The limit is the capacity, not size(), and size() stays as it was after a write.
    if (!id_ || offset > capacity_ || bytes > capacity_ - offset) {
        log_error("buffer: update past the end");
        return false;
    }
    bind();
    glBufferSubData(target_of(kind_), GLintptr(offset), GLsizeiptr(bytes), data);
    return true;
}

void Buffer::bind_base(uint32_t binding) const {
    // The indexed binding below always uses the uniform target, so other kinds are refused.
    if (kind_ != Kind::uniform) {
        log_error("buffer: bind_base on a buffer that holds no uniforms");
        return;
    }
    glBindBufferBase(GL_UNIFORM_BUFFER, binding, id_);
}

}  // namespace olg
