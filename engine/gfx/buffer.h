// A GL buffer object: vertices, indices or uniform blocks.
//
//   Buffer vbo(Buffer::Kind::vertex, Buffer::Usage::dynamic);
//   vbo.upload(vertices.data(), vertices.size() * sizeof(Vertex));   // grows as needed, then sub-updates
//   Buffer ubo(Buffer::Kind::uniform);  ubo.upload(&block, sizeof block);  ubo.bind_base(0);
#pragma once

#include <cstddef>
#include <cstdint>

namespace olg {

class Buffer {
public:
    enum class Kind { vertex, index, uniform };
    enum class Usage { static_draw, dynamic, stream };

    Buffer() = default;
    explicit Buffer(Kind kind, Usage usage = Usage::static_draw);
    ~Buffer();
    Buffer(Buffer&& other) noexcept;
    Buffer& operator=(Buffer&& other) noexcept;
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    bool valid() const { return id_ != 0; }
    uint32_t id() const { return id_; }
    Kind kind() const { return kind_; }
    size_t size() const { return size_; }
    // Bytes of GL storage held (dynamic buffers keep it across smaller uploads).
    size_t capacity() const { return capacity_; }

    void bind() const;
    // Replaces the contents. Dynamic buffers reuse their storage when it is big enough (and
    // grow it with headroom); stream and static ones take new storage every time.
    void upload(const void* data, size_t bytes);
    // Writes into the current storage; a range past its end is refused.
    bool update(size_t offset, const void* data, size_t bytes);
    // Uniform buffers: binds the whole buffer to a uniform block binding point.
    void bind_base(uint32_t binding) const;

private:
    void release();

    Kind kind_ = Kind::vertex;
    Usage usage_ = Usage::static_draw;
    uint32_t id_ = 0;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace olg
