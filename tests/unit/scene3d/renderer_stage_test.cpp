// The renderer as the frame's 3D stage: drawing to the window's screen, the state it leaves for
// the interface, and the measured frame rate.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/colour.h"
#include "engine/scene3d/environment.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/renderer3d.h"
#include "engine/scene3d/standard_material.h"
#include "engine/scene3d/world_environment.h"
#include "gl_fixture.h"

namespace olg {
namespace {

class RendererStage : public test::SharedWindowTest {
protected:
    void SetUp() override {
        test::SharedWindowTest::SetUp();
        // A skipped base SetUp does not end this one by itself.
        if (IsSkipped()) return;
        auto* world = tree_.root()->make_child<Node3D>("World");
        auto env = std::make_shared<Environment>();
        env->background = Background::colour;
        env->background_colour = colour_from_hex("#204060");
        world->make_child<WorldEnvironment>()->environment = env;
        auto* cube = world->make_child<MeshInstance3D>();
        cube->set_mesh(box_mesh({1, 1, 1}));
        auto red = std::make_shared<StandardMaterial>();
        red->albedo = {1, 0, 0, 1};
        // Without shading the cube is plain red whatever the light, so its pixel can be compared
        // exactly.
        red->unshaded = true;
        cube->set_material_override(red);
        // Never made current: the renderer falls back to the first camera it finds in the tree.
        auto* cam = world->make_child<Camera3D>();
        cam->look_at_from_position({0, 0, 4}, {0, 0, 0});
    }
    SceneTree tree_;
};

TEST_F(RendererStage, InstalledStageDrawsTheTreeToTheScreenAndLeavesStateForThe2DPass) {
    Renderer3D renderer;
    ASSERT_TRUE(renderer.valid());
    // The size is passed as a function, so the stage can ask for the window's present size when it
    // draws. The frame() call below then runs the stage as part of the tree's frame.
    renderer.install(tree_, [this] { return window().drawable_size(); });
    tree_.frame(1.0 / 60.0);
    const Image frame = window().read_frame();
    ASSERT_EQ(frame.width, 64);
    EXPECT_EQ(pixel_at(frame, 32, 24), glm::u8vec4(255, 0, 0, 255)) << "the cube in the middle";
    // The bytes of #204060 come back unchanged: 0x20 is 32, 0x40 is 64 and 0x60 is 96.
    EXPECT_EQ(pixel_at(frame, 1, 1), glm::u8vec4(32, 64, 96, 255)) << "the backdrop around";
    // Program 0 is the expected answer, so it starts at -1; a query that wrote nothing would then
    // fail the check instead of passing it.
    GLint program = -1, depth = -1, blend = -1, cull = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    depth = glIsEnabled(GL_DEPTH_TEST);
    blend = glIsEnabled(GL_BLEND);
    cull = glIsEnabled(GL_CULL_FACE);
    EXPECT_EQ(program, 0);
    EXPECT_EQ(depth, GL_FALSE);
    EXPECT_EQ(blend, GL_FALSE);
    EXPECT_EQ(cull, GL_FALSE);
    EXPECT_GE(renderer.stats().draw_calls, 1u);
    EXPECT_FALSE(Renderer3D::gpu_name().empty());
}

TEST_F(RendererStage, WorldWithoutACameraClearsTheScreenToBlack) {
    Node empty;
    Renderer3D renderer;
    // Called directly with a bare node, without a tree or an installed stage. The screen must
    // still be cleared, or an earlier picture would remain.
    renderer.render(empty, window().drawable_size());
    EXPECT_EQ(pixel_at(window().read_frame(), 10, 10), glm::u8vec4(0, 0, 0, 255));
}

TEST_F(RendererStage, FrameRateCountsTheFramesOfTheLastSecond) {
    ManualClock clock;
    // Set before the renderer is made, so the times it reads come from the manual clock and the
    // result is exact.
    ClockScope scope(clock);
    Renderer3D renderer;
    EXPECT_DOUBLE_EQ(renderer.fps(), 0.0);
    // Draws 41 frames at 0, 25 and so on to 1000 ms. The last second holds 40 steps of 25 ms,
    // hence 40 and not 41.
    for (int i = 0; i <= 40; ++i) {
        renderer.render(*tree_.root(), window().drawable_size());
        clock.advance_ms(25);
    }
    EXPECT_DOUBLE_EQ(renderer.fps(), 40.0);
}

}  // namespace
}  // namespace olg
