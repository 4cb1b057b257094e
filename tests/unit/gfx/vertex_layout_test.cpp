/*
 * Covers the arithmetic behind vertex data and the buffers that carry it. The layout and rectangle
 * tests are pure calculation and need no GL, while the buffer tests run under the GL fixture.
 * Those keep apart a buffer's size, which is what was last uploaded, and its capacity, which is
 * the storage behind it: uploads may reuse larger storage, and updates are checked against the
 * storage.
 */
#include "engine/gfx/vertex_layout.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/gfx/buffer.h"
#include "tests/support/gl_test_context.h"

namespace olg {
namespace {

TEST(VertexLayoutTest, AttributesFollowEachOtherAndSetTheStride) {
    VertexLayout layout;
    // Offsets add up from the parts: three floats take 12 bytes, four normalised bytes bring it to
    // 16, and two 16-bit values end at 20, which becomes the stride.
    layout.add(0, 3, VertexLayout::Type::f32).add(1, 4, VertexLayout::Type::u8_norm).add(2, 2, VertexLayout::Type::u16_norm);
    ASSERT_EQ(layout.attributes().size(), 3u);
    EXPECT_EQ(layout.attributes()[0].offset, 0u);
    EXPECT_EQ(layout.attributes()[1].offset, 12u);
    EXPECT_EQ(layout.attributes()[2].offset, 16u);
    EXPECT_EQ(layout.stride(), 20u);
    // A stride of 8 would make vertices overlap, so it is ignored; 32 is larger than the
    // attributes need and simply adds padding.
    layout.set_stride(8);
    EXPECT_EQ(layout.stride(), 20u);
    layout.set_stride(32);
    EXPECT_EQ(layout.stride(), 32u);
    EXPECT_EQ(layout.divisor(), 0u);
    EXPECT_EQ(VertexLayout().set_divisor(1).divisor(), 1u);
}

TEST(IRectTest, IntersectionIsEmptyWhenRectsDoNotMeet) {
    struct Case {
        IRect a, b, expected;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {2, 3, 4, 4}, {2, 3, 4, 4}},
        {{0, 0, 10, 10}, {20, 0, 5, 5}, {20, 0, 0, 5}},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}},
    };
    for (const Case& c : cases) {
        const IRect got = c.a.intersect(c.b);
        EXPECT_EQ(got.empty(), c.expected.empty());
        // Position and size are compared only for a real overlap; for an empty result just the
        // emptiness counts. Rectangles that share an edge, such as x 0 to 10 beside x 10 to 15,
        // count as not meeting.
        if (!c.expected.empty()) {
            EXPECT_EQ(got, c.expected);
        }
    }
}

class BufferTest : public test::GlTest {};

TEST_F(BufferTest, UpdatesPastTheStorageAreRefused) {
    Buffer buffer(Buffer::Kind::vertex, Buffer::Usage::dynamic);
    ASSERT_TRUE(buffer.valid());
    const float data[8] = {};
    buffer.upload(data, sizeof data);
    EXPECT_EQ(buffer.size(), sizeof data);
    // The storage is 32 bytes. Bytes 16 to 32 fit exactly, 24 + 16 reaches 40 and is refused, and
    // an offset of 64 starts beyond the end.
    EXPECT_TRUE(buffer.update(16, data, 16));
    EXPECT_FALSE(buffer.update(24, data, 16));
    EXPECT_FALSE(buffer.update(64, data, 1));
    // The size drops to 8 but the 32 bytes of storage stay, so the update of bytes 24 to 32 below
    // is still accepted.
    buffer.upload(data, 8);
    EXPECT_EQ(buffer.size(), 8u);
    EXPECT_TRUE(buffer.update(24, data, 8));
    EXPECT_TRUE(gl_check("buffer"));
}

// A dynamic buffer filled every frame with a size that wobbles keeps one storage: it grows with
// headroom, smaller uploads replace the start of it, and what was uploaded reads back.
TEST_F(BufferTest, DynamicStorageGrowsWithHeadroomAndIsReusedBySmallerUploads) {
    Buffer buffer(Buffer::Kind::vertex, Buffer::Usage::dynamic);
    ASSERT_TRUE(buffer.valid());
    std::vector<float> data(1000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = float(i);
    const auto read_back = [&](size_t count) {
        std::vector<float> out(count);
        // glGetBufferSubData reads whatever is bound to the target, so the buffer has to be bound
        // first.
        buffer.bind();
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(count * sizeof(float)), out.data());
        return out;
    };
    buffer.upload(data.data(), 600 * sizeof(float));
    EXPECT_EQ(buffer.capacity(), 600 * sizeof(float));
    // 700 floats do not fit in 600, so the storage grows to 600 * 1.5 = 900. The first upload had
    // no earlier storage to grow from and got its exact size.
    buffer.upload(data.data(), 700 * sizeof(float));
    EXPECT_EQ(buffer.capacity(), 900 * sizeof(float)) << "grown by half, not to the exact size";
    const size_t grown = buffer.capacity();
    for (const size_t count : {size_t(500), size_t(900), size_t(1)}) {
        // Starting one float later makes the contents differ from the earlier uploads, so stale
        // data cannot pass the comparison. The count of 900 fills the storage to the last byte
        // without growing it.
        buffer.upload(data.data() + 1, count * sizeof(float));
        EXPECT_EQ(buffer.capacity(), grown);
        EXPECT_EQ(buffer.size(), count * sizeof(float));
        const std::vector<float> got = read_back(count);
        EXPECT_EQ(got, std::vector<float>(data.begin() + 1, data.begin() + 1 + long(count)));
    }
    EXPECT_TRUE(gl_check("dynamic buffer"));
}

TEST_F(BufferTest, OnlyUniformBuffersBindToBlockPoints) {
    Buffer uniforms(Buffer::Kind::uniform);
    const float block[4] = {1, 2, 3, 4};
    uniforms.upload(block, sizeof block);
    uniforms.bind_base(0);
    Buffer vertices(Buffer::Kind::vertex);
    // Must be refused without a GL error and without touching point 0, which the uniform buffer
    // already holds.
    vertices.bind_base(0);
    EXPECT_TRUE(gl_check("bind_base"));
    // The refused buffer did not take the binding point from the uniform buffer.
    GLint bound = 0;
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 0, &bound);
    EXPECT_EQ(GLuint(bound), uniforms.id());
    EXPECT_NE(uniforms.id(), vertices.id());
}

}  // namespace
}  // namespace olg
