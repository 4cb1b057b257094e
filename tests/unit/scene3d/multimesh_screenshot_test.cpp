// Screenshot test of instancing: 10,000 tinted instances of a two-surface mesh in one multimesh.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/colour.h"
#include "engine/scene3d/environment.h"
#include "engine/scene3d/instance_clusters.h"
#include "engine/scene3d/light3d.h"
#include "engine/scene3d/multimesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/renderer3d.h"
#include "engine/scene3d/standard_material.h"
#include "engine/scene3d/world_environment.h"
#include "gl_fixture.h"

namespace olg {
namespace {

constexpr int kSide = 100;

// A tile (surface 0, takes the instance colour) with a small dark cap in its middle (surface 1).
std::shared_ptr<Mesh> tile_with_cap() {
    auto mesh = std::make_shared<Mesh>("Tile");
    auto tinted = std::make_shared<StandardMaterial>();
    tinted->unshaded = true;
    MeshSurface tile = box_mesh({0.8f, 0.1f, 0.8f})->surface(0);
    tile.material = tinted;
    mesh->add_surface(tile);
    MeshSurface cap = box_mesh({0.3f, 0.1f, 0.3f})->surface(0);
    // The cap is 0.1 high, so raised by 0.1 it spans y 0.05 to 0.15 and stands on the tile's top.
    for (glm::vec3& p : cap.positions) p.y += 0.1f;
    auto dark = std::make_shared<StandardMaterial>();
    dark->unshaded = true;
    dark->albedo = {0.05f, 0.05f, 0.05f, 1.0f};
    cap.material = dark;
    mesh->add_surface(cap);
    return mesh;
}

// Red tells the column and green the row, each reaching 1 at index 99, so a pixel shows which
// instance it belongs to: (50, 25) is about 129, 64, 128 in bytes.
glm::vec4 tint_of(int i, int j) { return {float(i) / (kSide - 1), float(j) / (kSide - 1), 0.5f, 1.0f}; }

// Holds a 100 by 100 field seen from above. draw() renders it and refills last_stats_, and at()
// reads the pixel of one instance by column and row.
class MultimeshScreenshot : public test::SharedWindowTest {
protected:
    void SetUp() override {
        test::SharedWindowTest::SetUp();
        if (IsSkipped()) return;
        auto env = std::make_shared<Environment>();
        env->background = Background::colour;
        env->background_colour = {0, 0, 0, 1};
        world_.make_child<WorldEnvironment>()->environment = env;
        mm_ = std::make_shared<MultiMesh>(tile_with_cap());
        mm_->set_instance_count(kSide * kSide);
        for (int j = 0; j < kSide; ++j) {
            for (int i = 0; i < kSide; ++i) {
                Transform3D t;
                // Centres the field on the origin, from -49.5 to 49.5. Instances are stored row by
                // row, so a visible count cuts off whole rows.
                t.origin = {float(i) - kSide / 2 + 0.5f, 0, float(j) - kSide / 2 + 0.5f};
                mm_->set_instance_transform(size_t(j * kSide + i), t);
                mm_->set_instance_colour(size_t(j * kSide + i), tint_of(i, j));
            }
        }
        world_.make_child<MultiMeshInstance3D>()->set_multimesh(mm_);
        camera_ = world_.make_child<Camera3D>();
        // From 90 up, a 60 degree view of a square picture reaches 90 * tan(30) = 52 to each side,
        // enough for the field's 50. The small z in the next line keeps the view direction from
        // being exactly vertical.
        camera_->set_fov(60);
        camera_->look_at_from_position({0, 90, 0.001f}, {0, 0, 0});
        camera_->make_current();
    }
    Image draw() { return test::render_shot(world_, {600, 600}, {}, &last_stats_); }
    // The default offset of 0.3 lands on the tile, whose half width is 0.4, but outside the cap,
    // whose half width is 0.15. Zero hits the cap, and 0.5 the gap where four tiles meet.
    glm::u8vec4 at(const Image& shot, int i, int j, glm::vec2 offset = {0.3f, 0.3f}) const {
        const glm::vec3 p(float(i) - kSide / 2 + 0.5f + offset.x, 0.1f, float(j) - kSide / 2 + 0.5f + offset.y);
        const glm::vec2 s = camera_->world_to_screen(p);
        return pixel_at(shot, int(s.x), int(s.y));
    }
    Node3D world_{"World"};
    std::shared_ptr<MultiMesh> mm_;
    Camera3D* camera_ = nullptr;
    RenderStats last_stats_;
};

TEST_F(MultimeshScreenshot, TenThousandTintedInstancesDrawInOneCallPerSurface) {
    const Image shot = draw();
    test::save_shot(shot, "multimesh_10000");
    // One call for each of the two surfaces, however many instances there are.
    EXPECT_EQ(last_stats_.draw_calls, 2u);
    const int cases[][2] = {{0, 0}, {99, 0}, {0, 99}, {99, 99}, {50, 25}, {13, 77}};
    for (const auto& c : cases) {
        const glm::vec4 want = tint_of(c[0], c[1]) * 255.0f;
        const glm::u8vec4 got = at(shot, c[0], c[1]);
        EXPECT_NEAR(got.r, want.r, 3) << c[0] << "," << c[1];
        EXPECT_NEAR(got.g, want.g, 3) << c[0] << "," << c[1];
        EXPECT_NEAR(got.b, want.b, 3) << c[0] << "," << c[1];
        // The second surface keeps its own dark material.
        const glm::u8vec4 cap = at(shot, c[0], c[1], {0.0f, 0.0f});
        EXPECT_LT(int(cap.r) + int(cap.g) + int(cap.b), 200) << c[0] << "," << c[1];
    }
    // Between the tiles the background shows.
    EXPECT_EQ(at(shot, 40, 40, {0.5f, 0.5f}), glm::u8vec4(0, 0, 0, 255));
}

TEST_F(MultimeshScreenshot, VisibleCountAndMovedInstancesShowAtOnce) {
    // Drawn once before the changes, so that the next draw has to show edits to a multimesh
    // already in use.
    draw();
    mm_->set_visible_instance_count(kSide * kSide / 2);  // rows 0..49
    Transform3D gone;
    // A zero basis puts all vertices of the instance on one point, so it covers no pixels while
    // keeping its index.
    gone.basis = glm::mat3(0.0f);
    mm_->set_instance_transform(size_t(10 * kSide + 10), gone);  // collapsed, as hidden trees are
    const Image shot = draw();
    test::save_shot(shot, "multimesh_half_visible");
    EXPECT_NE(at(shot, 5, 49), glm::u8vec4(0, 0, 0, 255));
    EXPECT_EQ(at(shot, 5, 50), glm::u8vec4(0, 0, 0, 255));
    EXPECT_EQ(at(shot, 10, 10), glm::u8vec4(0, 0, 0, 255));
    EXPECT_NE(at(shot, 11, 10), glm::u8vec4(0, 0, 0, 255));
}

TEST_F(MultimeshScreenshot, GrassFieldsUpToTheCapDrawInAFewCallsOfTheCellsInView) {
    // Fields of grass tufts as large as the highest quality level asks for, and twice that.
    MeshSurface tuft;
    tuft.positions = {{-0.05f, 0, 0}, {0.05f, 0, 0}, {0, 1, 0}};
    auto flat = std::make_shared<StandardMaterial>();
    flat->unshaded = true;
    flat->cull = CullMode::none;
    tuft.material = flat;
    auto tuft_mesh = std::make_shared<Mesh>("Tuft");
    tuft_mesh->add_surface(tuft);
    for (const size_t count : {size_t(55000), size_t(110000)}) {
        auto grass = std::make_shared<MultiMesh>(tuft_mesh);
        grass->set_instance_count(count);
        // The larger field is denser, not wider: 250 * 0.4 = 100 and 357 * 0.28 = 99.96 across, so
        // both fit the custom box set below.
        const float step = count > 55000 ? 0.28f : 0.4f;
        const size_t row = count > 55000 ? 357 : 250;
        for (size_t i = 0; i < count; ++i) {
            Transform3D t;
            t.origin = {float(i % row) * step - 50.0f, 0, float(i / row) * step - 44.0f};
            grass->set_instance_transform(i, t);
            grass->set_instance_colour(i, {0.4f, 0.8f, 0.3f, 1.0f});
        }
        grass->set_custom_aabb({{-50, 0, -44}, {100, 1, 88}});
        // This takes the previous camera out as well, so camera_ has to be set to the new one
        // before draw() and the later look_at.
        world_.remove_all_children();
        world_.make_child<MultiMeshInstance3D>()->set_multimesh(grass);
        camera_ = world_.make_child<Camera3D>();
        camera_->look_at_from_position({0, 30, 60}, {0, 0, 0});
        camera_->make_current();
        const Image shot = draw();
        test::save_shot(shot, "multimesh_" + std::to_string(count));
        // One call per run of neighbouring cells in view; the cells beside and behind the view are left out.
        EXPECT_LE(last_stats_.draw_calls, size_t(detail::InstanceClusters::GRID)) << count;
        // Drawn and culled instances must add up, so none is lost or counted twice.
        EXPECT_EQ(last_stats_.instances + last_stats_.instances_culled, count);
        EXPECT_GT(last_stats_.instances_culled, 0u) << count;
        int green = 0;
        // Every fourth pixel both ways gives 150 * 150 = 22500 samples, so the bound asks for
        // grass on about a tenth of the picture.
        for (int y = 0; y < 600; y += 4)
            for (int x = 0; x < 600; x += 4)
                if (pixel_at(shot, x, y).g > 150) ++green;
        EXPECT_GT(green, 2000) << count;
    }
    // Looking away, the whole set is cut and its instances counted as such.
    camera_->look_at_from_position({0, 30, 60}, {0, 30, 120});
    // The world still holds the 110000 field from the last pass. A set cut as a whole goes into
    // its own counter, apart from instances_culled.
    draw();
    EXPECT_EQ(last_stats_.instances, 0u);
    EXPECT_EQ(last_stats_.instances_in_culled_sets, 110000u);
}

}  // namespace
}  // namespace olg
