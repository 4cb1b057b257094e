// How vertex attributes sit in a buffer, and the vertex array object that binds buffers to them.
//
//   VertexLayout layout;
//   layout.add(0, 2, VertexLayout::Type::f32)          // position
//         .add(1, 2, VertexLayout::Type::f32)          // uv
//         .add(2, 4, VertexLayout::Type::u8_norm);     // colour
//   VertexArray vao;
//   vao.attach(vbo, layout);                 // per-vertex data
//   vao.attach(instances, instance_layout);  // a layout with divisor 1: per-instance data
//   vao.set_index_buffer(ibo);
//   vao.bind(); glDrawElements(...);
#pragma once

#include <cstdint>
#include <vector>

namespace olg {

class Buffer;

class VertexLayout {
public:
    enum class Type { f32, u8_norm, u16_norm, i32 };
    struct Attribute {
        uint32_t location = 0;
        int components = 4;
        Type type = Type::f32;
        uint32_t offset = 0;
    };

    // Appends an attribute right after the previous one; the stride follows.
    VertexLayout& add(uint32_t location, int components, Type type);
    // Per-instance data when 1 (advances once per instance).
    VertexLayout& set_divisor(uint32_t divisor);
    // A stride larger than the packed attributes (padding in the vertex struct).
    VertexLayout& set_stride(uint32_t stride);

    const std::vector<Attribute>& attributes() const { return attributes_; }
    uint32_t stride() const { return stride_; }
    uint32_t divisor() const { return divisor_; }

    static uint32_t type_size(Type type);

private:
    std::vector<Attribute> attributes_;
    uint32_t stride_ = 0;
    uint32_t divisor_ = 0;
};

class VertexArray {
public:
    VertexArray();
    ~VertexArray();
    VertexArray(VertexArray&& other) noexcept;
    VertexArray& operator=(VertexArray&& other) noexcept;
    VertexArray(const VertexArray&) = delete;
    VertexArray& operator=(const VertexArray&) = delete;

    bool valid() const { return id_ != 0; }
    uint32_t id() const { return id_; }
    void bind() const;
    void attach(const Buffer& buffer, const VertexLayout& layout);
    void set_index_buffer(const Buffer& buffer);

private:
    void release();

    uint32_t id_ = 0;
};

}  // namespace olg
