/*
 * Checks how CanvasBatch records 2D drawing, by reading its commands, vertices, indices and
 * materials directly; no GL context is needed. Setters for texture, blend and material change a
 * pending state, and the next add compares it with the last command to decide whether a new one
 * starts. Transforms and clips instead act on the vertices as they are added. Default-constructed
 * textures and shaders serve here as mere identities.
 */
#include "engine/gfx/canvas_batch.h"

#include <memory>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/gfx/canvas_shader.h"
#include "engine/gfx/texture.h"

namespace olg {
namespace {

constexpr glm::u8vec4 white{255, 255, 255, 255};

TEST(CanvasBatchTest, GeometryUnderOneStateSharesOneCommand) {
    CanvasBatch batch;
    batch.add_rect({0, 0}, {10, 10}, white);
    batch.add_rect({20, 0}, {30, 10}, white);
    ASSERT_EQ(batch.commands().size(), 1u);
    // A rect is four vertices and two triangles, so two rects give 8 vertices and 12 indices.
    EXPECT_EQ(batch.commands()[0].index_count, 12u);
    EXPECT_EQ(batch.vertices().size(), 8u);
    // Index 6 is the first of the second rect. It names vertex 4, so indices count from the start
    // of the shared vertex array and not from each rect.
    EXPECT_EQ(batch.indices()[6], 4u);
}

TEST(CanvasBatchTest, EachStateChangeBetweenDrawsStartsACommand) {
    const Texture a, b;
    const auto shader = std::make_shared<CanvasShader>();
    // The lambdas capture nothing, so they fit a plain function pointer and receive the batch,
    // both textures and the shader as arguments.
    struct Case {
        const char* what;
        void (*change)(CanvasBatch&, const Texture&, const Texture&, const std::shared_ptr<CanvasShader>&);
    };
    const Case cases[] = {
        {"texture", [](CanvasBatch& c, const Texture&, const Texture& t, const auto&) { c.set_texture(&t); }},
        {"blend", [](CanvasBatch& c, const Texture&, const Texture&, const auto&) { c.set_blend(BlendMode::additive); }},
        {"kept clip", [](CanvasBatch& c, const Texture&, const Texture&, const auto&) {
             // Clips are normally cut into the geometry and start no command. Keeping them puts
             // the clip into the command's state, where it counts as a change.
             c.set_clips_kept(true);
             c.push_clip({0, 0, 5, 5});
         }},
        {"material", [](CanvasBatch& c, const Texture&, const Texture&, const auto& s) { c.set_material(CanvasMaterial(s)); }},
    };
    for (const Case& c : cases) {
        CanvasBatch batch;
        batch.set_texture(&a);
        batch.add_rect({0, 0}, {10, 10}, white);
        c.change(batch, a, b, shader);
        batch.add_rect({0, 0}, {10, 10}, white);
        EXPECT_EQ(batch.commands().size(), 2u) << c.what;
    }
}

TEST(CanvasBatchTest, StateChangedAndRestoredWithoutDrawingStartsNothing) {
    const Texture a, b;
    CanvasBatch batch;
    batch.set_texture(&a);
    batch.add_rect({0, 0}, {1, 1}, white);
    // Setters alone start nothing. By the next add the texture, blend and clip are back to what
    // the first command recorded, so the geometry joins it.
    batch.set_texture(&b);
    batch.set_blend(BlendMode::additive);
    batch.push_clip({0, 0, 4, 4});
    batch.pop_clip();
    batch.set_blend(BlendMode::premultiplied);
    batch.set_texture(&a);
    batch.add_rect({0, 0}, {1, 1}, white);
    EXPECT_EQ(batch.commands().size(), 1u);
}

TEST(CanvasBatchTest, MaterialsWithEqualValuesShareADrawAndOthersDoNot) {
    const auto shader = std::make_shared<CanvasShader>();
    CanvasMaterial m(shader);
    m.set("amount", 0.5f);
    CanvasBatch batch;
    batch.set_material(m);
    batch.add_rect({0, 0}, {1, 1}, white);
    // A separate object with the same shader and the same value: materials are compared by
    // content, not by address.
    CanvasMaterial same(shader);
    same.set("amount", 0.5f);
    batch.set_material(same);
    batch.add_rect({0, 0}, {1, 1}, white);
    EXPECT_EQ(batch.commands().size(), 1u);

    m.set("amount", 0.75f);
    batch.set_material(m);
    batch.add_rect({0, 0}, {1, 1}, white);
    ASSERT_EQ(batch.commands().size(), 2u);
    // The first draw keeps the value it was given, though the material changed afterwards.
    const auto* first = batch.materials()[size_t(batch.commands()[0].state.material)].get("amount");
    const auto* second = batch.materials()[size_t(batch.commands()[1].state.material)].get("amount");
    // A missing parameter would give a null pointer here, which must be caught before the values
    // are read.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(std::get<float>(*first), 0.5f);
    EXPECT_EQ(std::get<float>(*second), 0.75f);
}

TEST(CanvasBatchTest, MaterialWithoutShaderMeansThePlainShader) {
    CanvasBatch batch;
    batch.set_material(CanvasMaterial());
    // -1 is the index for no material; a material without a shader takes up no place in
    // materials().
    EXPECT_EQ(batch.state().material, -1);
}

TEST(CanvasBatchTest, NestedClipsIntersectAndPopRestores) {
    CanvasBatch batch;
    batch.push_clip({0, 0, 100, 100});
    // This clip reaches to (150, 160) by itself. The outer one ends it at (100, 100), which leaves
    // 50 by 40.
    batch.push_clip({50, 60, 100, 100});
    EXPECT_EQ(batch.state().clip, (IRect{50, 60, 50, 40}));
    batch.pop_clip();
    EXPECT_EQ(batch.state().clip, (IRect{0, 0, 100, 100}));
    batch.pop_clip();
    EXPECT_FALSE(batch.state().clip.has_value());
    // One pop more than there were pushes is harmless and leaves the batch unclipped.
    batch.pop_clip();
    EXPECT_FALSE(batch.state().clip.has_value());
}

// A clip starts no command: what lies inside it is added as it is, what lies outside it (or only
// touches it) is dropped, and what lies across its edge is cut there, its UVs and colours
// following the cut.
TEST(CanvasBatchTest, ClipsCutGeometryAtTheirEdgesInsteadOfStartingACommand) {
    CanvasBatch batch;
    // One rect before the clip and one after it frame the clipped ones, so a command started by
    // either push or pop would show in the count.
    batch.add_rect({0, 0}, {1, 1}, white);
    batch.push_clip({10, 10, 20, 20});
    batch.add_rect({12, 12}, {18, 18}, white);
    batch.add_rect({40, 12}, {48, 18}, white);
    // The clip spans 10 to 30, so this rect begins exactly on its right edge and shares no area
    // with it.
    batch.add_rect({30, 12}, {34, 18}, white);
    const size_t before_cut = batch.indices().size();
    // Running from 20 to 40, the rect is cut at 30, half of its size, so UVs that went from 0 to 1
    // must end at 0.5.
    batch.add_rect({20, 20}, {40, 40}, {0, 0, 0, 255}, {0, 0}, {1, 1});
    batch.pop_clip();
    batch.add_rect({0, 0}, {1, 1}, white);
    ASSERT_EQ(batch.commands().size(), 1u);
    EXPECT_FALSE(batch.commands()[0].state.clip.has_value());
    EXPECT_EQ(before_cut, 12u) << "the rect outside and the one touching the edge were dropped";
    // What is left of the cut rect: from (20, 20) to the clip's corner (30, 30), UVs to the half.
    glm::vec2 low(1e9f), high(-1e9f), uv_high(-1e9f);
    // Looks at the cut piece through its indices, since cutting may change the number of vertices.
    // The last six indices belong to the rect added after the pop and are left out.
    for (size_t i = before_cut; i < batch.indices().size() - 6; ++i) {
        const CanvasVertex& v = batch.vertices()[batch.indices()[i]];
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
        uv_high = glm::max(uv_high, v.uv);
    }
    EXPECT_EQ(low, glm::vec2(20, 20));
    EXPECT_EQ(high, glm::vec2(30, 30));
    EXPECT_EQ(uv_high, glm::vec2(0.5f, 0.5f));
}

TEST(CanvasBatchTest, UvTransformMovesUvsAsTheyAreAdded) {
    CanvasBatch batch;
    // The arguments are offset and scale: a UV becomes offset + uv * scale. Corner (1, 1), which
    // is vertex 2, lands on (0.5 + 0.25, 0.25 + 0.5) = (0.75, 0.75).
    batch.set_uv_transform({0.5f, 0.25f}, {0.25f, 0.5f});
    batch.add_rect({0, 0}, {1, 1}, white);
    EXPECT_EQ(batch.vertices()[0].uv, glm::vec2(0.5f, 0.25f));
    EXPECT_EQ(batch.vertices()[2].uv, glm::vec2(0.75f, 0.75f));
    // A scale of zero puts all four corners on the offset, so the whole rect reads one point of
    // the texture.
    batch.set_uv_transform({0.1f, 0.2f}, {0, 0});
    batch.add_rect({0, 0}, {1, 1}, white);
    for (size_t i = 4; i < 8; ++i) EXPECT_EQ(batch.vertices()[i].uv, glm::vec2(0.1f, 0.2f));
}

TEST(CanvasBatchTest, NothingIsAddedInsideAnEmptyClip) {
    CanvasBatch batch;
    batch.push_clip({0, 0, 10, 10});
    // The two clips do not overlap. Their empty intersection must still count as a clip and not as
    // none: the rect lies inside the first one and would otherwise be drawn.
    batch.push_clip({20, 20, 10, 10});
    batch.add_rect({0, 0}, {5, 5}, white);
    EXPECT_TRUE(batch.empty());
    EXPECT_TRUE(batch.vertices().empty());
}

TEST(CanvasBatchTest, TrianglesWithAnIndexOutOfRangeAreDroppedWhole) {
    CanvasBatch batch;
    const CanvasVertex v[3] = {};
    // Three vertices allow indices 0 to 2. The one bad index drops the vertices too, so none are
    // left behind unused.
    const uint32_t bad[3] = {0, 1, 3};
    batch.add_triangles(v, bad);
    EXPECT_TRUE(batch.empty());
    EXPECT_TRUE(batch.vertices().empty());
}

TEST(CanvasBatchTest, TransformMovesPositionsAsTheyAreAdded) {
    CanvasBatch batch;
    glm::mat3 scale_about_10(1.0f);
    scale_about_10[0][0] = 2.0f;
    scale_about_10[1][1] = 2.0f;
    // glm stores matrices by column, so [2] is the translation. Each coordinate becomes 2 * p -
    // 10: 10 stays where it is and 20 moves to 30.
    scale_about_10[2] = glm::vec3(-10.0f, -10.0f, 1.0f);
    batch.set_transform(scale_about_10);
    batch.add_rect({10, 10}, {20, 20}, white);
    EXPECT_EQ(batch.vertices()[0].position, glm::vec2(10, 10));
    EXPECT_EQ(batch.vertices()[2].position, glm::vec2(30, 30));
}

TEST(CanvasBatchTest, StraightBlendIsTakenAsPremultiplied) {
    CanvasBatch batch;
    // Asking for straight leaves the same state as asking for premultiplied, so the two do not
    // differ when states are compared.
    batch.set_blend(BlendMode::straight);
    EXPECT_EQ(batch.state().blend, BlendMode::premultiplied);
}

TEST(CanvasBatchTest, FeatheredPolygonFadesToClearHalfAPixelOutside) {
    const glm::vec2 square[4] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    // Which side of an edge is the outside depends on the winding, so both orders are tried and
    // must fade outwards alike.
    for (const bool reversed : {false, true}) {
        CanvasBatch batch;
        std::vector<glm::vec2> points(square, square + 4);
        if (reversed) std::reverse(points.begin(), points.end());
        batch.add_convex_aa(points, {255, 0, 0, 200});
        ASSERT_EQ(batch.vertices().size(), 8u);
        // Each corner yields an inner and an outer vertex. The inner square takes two triangles,
        // and each of the four edges adds a strip of two more: 6 + 24 = 30 indices.
        EXPECT_EQ(batch.indices().size(), 2u * 3 + 4u * 6);
        for (size_t i = 0; i < 8; ++i) {
            const CanvasVertex& v = batch.vertices()[i];
            // Inner and outer vertices alternate, with the outer ones at odd places and fully
            // clear.
            const bool outer = i % 2 == 1;
            EXPECT_EQ(v.colour.a, outer ? 0 : 200);
            // Every corner sits half a pixel in or out along both axes.
            const float expected = outer ? 0.5f : -0.5f;
            // Distance outside the square, measured from the nearer side; 15 is its middle. An
            // outer corner at x = 9.5 gives 0.5 and an inner one at 10.5 gives -0.5.
            const float dx = v.position.x < 15 ? 10 - v.position.x : v.position.x - 20;
            const float dy = v.position.y < 15 ? 10 - v.position.y : v.position.y - 20;
            EXPECT_NEAR(dx, expected, 1e-4f) << "vertex " << i << (reversed ? " reversed" : "");
            EXPECT_NEAR(dy, expected, 1e-4f) << "vertex " << i << (reversed ? " reversed" : "");
        }
    }
}

TEST(CanvasBatchTest, DegeneratePolygonsAddNothing) {
    CanvasBatch batch;
    // Three points on one line enclose no area, and two points are too few for a polygon; both are
    // dropped without an error.
    const glm::vec2 line[3] = {{0, 0}, {5, 5}, {10, 10}};
    batch.add_convex_aa(line, white);
    const glm::vec2 two[2] = {{0, 0}, {5, 5}};
    batch.add_convex_aa(two, white);
    EXPECT_TRUE(batch.empty());
}

TEST(CanvasBatchTest, ClearForgetsGeometryStateAndMaterials) {
    const Texture t;
    CanvasBatch batch;
    batch.set_texture(&t);
    batch.push_clip({0, 0, 1, 1});
    batch.set_material(CanvasMaterial(std::make_shared<CanvasShader>()));
    batch.add_rect({0, 0}, {1, 1}, white);
    batch.clear();
    EXPECT_TRUE(batch.empty());
    EXPECT_TRUE(batch.materials().empty());
    // The clip and texture were never popped or unset, so it is clear() that brings the state back
    // to its defaults. Callers must set their state again afterwards.
    EXPECT_EQ(batch.state(), CanvasState{});
}

}  // namespace
}  // namespace olg
