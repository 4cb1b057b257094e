// Screenshot tests of a screen's own 3D view: a preview world in a SubView3D with studio lights
// and a floor that only catches shadows, drawn into a texture with a transparent background and
// shown by the 2D batcher over a backdrop, the way a control shows it.
#include <gtest/gtest.h>

#include "engine/gfx/batch_2d.h"
#include "engine/gfx/canvas_batch.h"
#include "engine/gfx/gl_caps.h"
#include "engine/gfx/render_target.h"
#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/colour.h"
#include "engine/scene3d/environment.h"
#include "engine/scene3d/light3d.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/renderer3d.h"
#include "engine/scene3d/shader_material.h"
#include "engine/scene3d/standard_material.h"
#include "engine/scene3d/sub_view3d.h"
#include "gl_fixture.h"

namespace olg {
namespace {

const glm::u8vec4 kBackdrop{40, 28, 18, 255};

// Builds the preview world afresh for each test: root, plain node, SubView3D, and in it the
// camera, lights, floor and figure. The tests then either draw the view through a 2D batch, as a
// control would, or copy its texture to inspect the stored values.
class SubViewScreenshot : public test::SharedWindowTest {
protected:
    void SetUp() override {
        test::SharedWindowTest::SetUp();
        // A skip inside the base SetUp() only returns from that function, so without this check
        // the code below would go on building the scene for a skipped test.
        if (IsSkipped()) return;
        view_ = root_.make_child<Node>("Screen")->make_child<SubView3D>("Preview");
        // Matches the rectangle used in draw_screen(), so one texel covers one window pixel and
        // projected points can be looked up directly.
        view_->set_size({360, 260});
        view_->transparent_background = true;
        view_->settings.msaa = 4;
        camera_ = view_->make_child<Camera3D>();
        camera_->set_fov(32);
        camera_->look_at_from_position({0, 1.0f, 4.6f}, {0, 0.95f, 0});
        camera_->make_current();
        // Needs camera_ to be set already, because the environment is attached to the camera.
        build_stage_light();
        auto body = std::make_shared<StandardMaterial>();
        body->albedo = colour_from_hex("#b04030");
        body->roughness = 0.6f;
        figure_ = view_->make_child<MeshInstance3D>("Figure");
        figure_->set_mesh(capsule_mesh(0.35f, 1.9f));
        // Half of the 1.9 height, which stands the capsule on the floor at y = 0.
        figure_->set_position({0, 0.95f, 0});
        figure_->set_material_override(body);
    }

    // The studio set of the hero previews: ambient, key (shadowed), fill and rim lights, a floor
    // that draws only the shadows falling on it.
    void build_stage_light() {
        auto env = std::make_shared<Environment>();
        env->ambient_colour = {0.86f, 0.8f, 0.72f, 1};
        env->ambient_energy = 0.38f;
        env->tonemap = ToneMap::aces;
        env->exposure = 0.92f;
        env->adjustment = {.enabled = true, .contrast = 1.06f, .saturation = 1.05f};
        camera_->set_environment(env);
        struct LightSpec {
            glm::vec3 rotation;
            glm::vec4 colour;
            float energy;
            bool shadow;
        };
        // Only the first light casts a shadow, so the catcher floor darkens on one side of the
        // figure. That light travels along about (-0.42, -0.62, -0.67), towards -X and -Z, and the
        // sample points in the tests depend on this direction.
        const LightSpec lights[] = {{{-38, 32, 0}, {1.0f, 0.94f, 0.84f, 1}, 0.95f, true},
                                    {{-12, -65, 0}, {0.62f, 0.74f, 1.0f, 1}, 0.3f, false},
                                    {{-18, 168, 0}, {1.0f, 0.82f, 0.55f, 1}, 0.7f, false}};
        for (const LightSpec& spec : lights) {
            auto* light = view_->make_child<DirectionalLight3D>();
            light->set_rotation_degrees(spec.rotation);
            light->colour = spec.colour;
            light->energy = spec.energy;
            light->shadow.enabled = spec.shadow;
            light->shadow.blur = 2.0f;
            light->shadow.max_distance = 12.0f;
        }
        // The floor is black with an opacity that follows the shadow. Where SHADOW is 1 the alpha
        // is 0 and the floor vanishes; where SHADOW is 0 the alpha is 0.5, so the backdrop loses
        // half its brightness.
        auto catcher = std::make_shared<Shader3D>("shadow catcher", R"(
            void fragment() {
                ALBEDO = vec3(0.0);
                ALPHA = clamp(1.0 - SHADOW, 0.0, 1.0) * 0.5;
            }
        )");
        auto floor_material = std::make_shared<ShaderMaterial>(catcher);
        floor_material->unshaded = true;
        floor_material->transparency = Transparency::alpha_blend;
        // The floor is mostly invisible, so it must not write depth and hide things drawn after
        // it.
        floor_material->depth_draw = DepthDraw::never;
        floor_material->receive_shadows = true;
        auto* floor = view_->make_child<MeshInstance3D>("Floor");
        floor->set_mesh(plane_mesh({8, 8}));
        floor->set_material_override(floor_material);
        // Leaves the figure as the only shadow caster in the preview.
        floor->set_cast_shadow(false);
    }

    // The window: a backdrop and the view's texture in a rectangle, as a control draws it.
    Image draw_screen(Renderer3D& renderer) {
        RenderTarget screen = RenderTarget::create(480, 320, {.depth = false});
        // The view's texture is filled during this call, so it has to come before the batch that
        // shows it.
        renderer.render_to(root_, screen);
        // The batcher is given a size but no target; it draws into the bound one.
        screen.bind();
        CanvasBatch batch;
        // Added before the texture is set, so it stays a plain fill, and added first so that the
        // view blends over it.
        batch.add_rect({0, 0}, {480, 320}, kBackdrop);
        batch.set_texture(&view_->texture());
        // The corners span 420 - 60 = 360 by 290 - 30 = 260 pixels. The offset (60, 30) is the one
        // on_screen() adds, so the two must change together.
        batch.add_rect({60, 30}, {420, 290}, {255, 255, 255, 255});
        Batch2D batcher;
        batcher.draw(batch, {480, 320});
        return screen.read_rgba();
    }
    // A point of the preview world in the window picture.
    glm::ivec2 on_screen(glm::vec3 world) const { return glm::ivec2(camera_->world_to_screen(world)) + glm::ivec2(60, 30); }

    // Owns the whole tree. The pointers below only refer into it, and they stay null when SetUp()
    // skips.
    Node root_{"Root"};
    SubView3D* view_ = nullptr;
    Camera3D* camera_ = nullptr;
    MeshInstance3D* figure_ = nullptr;
};

TEST_F(SubViewScreenshot, TransparentPreviewShowsTheFigureAndItsShadowOverTheBackdrop) {
    const Texture* handed_out = &view_->texture();  // before the first draw, as a control takes it
    EXPECT_FALSE(handed_out->valid());
    Renderer3D renderer;
    ASSERT_TRUE(renderer.valid());
    const Image shot = draw_screen(renderer);
    test::save_shot(shot, "sub_view_in_control");
    ASSERT_TRUE(view_->texture().valid());
    // A control takes the address once and keeps it, so drawing must fill the same Texture object
    // instead of making another.
    EXPECT_EQ(&view_->texture(), handed_out);
    EXPECT_EQ(view_->texture().width(), 360);
    // The 2D picture is upright: rows top first, as the control needs them.
    EXPECT_EQ(pixel_at(shot, 70, 40), kBackdrop) << "transparent background shows the backdrop";
    // z = 0.35 is the capsule's radius, so this point lies on the front of its surface, facing the
    // camera.
    const glm::ivec2 chest = on_screen({0, 1.2f, 0.35f});
    const glm::u8vec4 body = pixel_at(shot, chest.x, chest.y);
    EXPECT_GT(body.r, body.g + 30) << "the red figure";
    // The key light shines from front right and above: the shadow falls behind, to the left.
    const glm::ivec2 shade = on_screen({-0.55f, 0.0f, -0.6f});
    // Going back along the key light from this floor point reaches about (-0.13, 0.62, 0.07). That
    // is inside the 0.35 radius of the capsule, so the point is in its shadow.
    const glm::u8vec4 shadowed = pixel_at(shot, shade.x, shade.y);
    // Full shadow would take the backdrop's red from 40 to about 20. The limit of 32 leaves room
    // for the blurred edge.
    EXPECT_LT(int(shadowed.r), int(kBackdrop.r) - 8) << "the floor darkens the backdrop where it is shaded";
    // This point lies on the side the key light comes from, where no shadow falls. A difference of
    // two levels is allowed for rounding.
    const glm::ivec2 open = on_screen({1.6f, 0.0f, 1.2f});
    EXPECT_LE(std::abs(int(pixel_at(shot, open.x, open.y).r) - int(kBackdrop.r)), 2) << "and leaves it alone elsewhere";
    view_->set_size({200, 100});
    // The new size is checked after another draw, since drawing is what fills the texture.
    draw_screen(renderer);
    EXPECT_EQ(&view_->texture(), handed_out) << "a resize keeps the texture object";
    EXPECT_EQ(handed_out->width(), 200);
}

TEST_F(SubViewScreenshot, ViewTextureItselfHoldsPremultipliedColourAndZeroAlphaAround) {
    Renderer3D renderer;
    // The 64 by 64 size belongs to the main picture; the sub view keeps its own 360 by 260.
    renderer.render(root_, {64, 64});
    RenderTarget copy = RenderTarget::create(360, 260, {.depth = false});
    copy.bind();
    clear_colour({0, 0, 0, 0});
    CanvasBatch batch;
    batch.set_texture(&view_->texture());
    // Without blending, the batch copies colour and alpha as they are stored, so the read-back
    // shows the texture's own values.
    batch.set_blend(BlendMode::none);
    batch.add_rect({0, 0}, {360, 260}, {255, 255, 255, 255});
    Batch2D batcher;
    batcher.draw(batch, {360, 260});
    const Image tex = copy.read_rgba();
    EXPECT_EQ(pixel_at(tex, 5, 5).a, 0);
    const glm::vec2 chest = camera_->world_to_screen({0, 1.2f, 0.35f});
    EXPECT_EQ(pixel_at(tex, int(chest.x), int(chest.y)).a, 255);
    // No (60, 30) offset here, because the copy shows the view from its own corner.
    const glm::vec2 shade = camera_->world_to_screen({-0.55f, 0.0f, -0.6f});
    const glm::u8vec4 s = pixel_at(tex, int(shade.x), int(shade.y));
    EXPECT_GT(s.a, 40);
    // The catcher's alpha is at most 0.5, and 0.5 * 255 = 127.5 rounds to no more than 128.
    EXPECT_LE(s.a, 128);
    EXPECT_LE(s.r, s.a) << "premultiplied";
}

TEST_F(SubViewScreenshot, OnceViewIsDrawnOnceThenKept) {
    view_->update = SubView3D::Update::once;
    Renderer3D renderer;
    renderer.render(root_, {64, 64});
    EXPECT_TRUE(view_->texture().valid());
    // The renderer itself switches the mode after drawing, so another picture needs the mode to be
    // set again.
    EXPECT_EQ(view_->update, SubView3D::Update::disabled);
    const size_t calls = renderer.stats().draw_calls;
    EXPECT_GT(calls, 0u);
    renderer.render(root_, {64, 64});
    // The counter covers one render() call and does not add up. All geometry lives inside the
    // preview, so skipping the view leaves no draw calls at all.
    EXPECT_EQ(renderer.stats().draw_calls, 0u) << "nothing drawn again";
}

TEST_F(SubViewScreenshot, CompatibilityPathDrawsWithoutFloatTargets) {
    // A static switch shared by the whole program, set before the renderer is created so that it
    // starts on this path.
    GlCaps::set_compatibility(true);
    Renderer3D renderer;
    // EXPECT and not ASSERT: an early return here would leave the switch on for the tests that
    // follow.
    EXPECT_TRUE(Renderer3D::compatibility());
    const Image shot = draw_screen(renderer);
    GlCaps::set_compatibility(false);
    test::save_shot(shot, "sub_view_compatibility");
    const glm::ivec2 chest = on_screen({0, 1.2f, 0.35f});
    const glm::u8vec4 body = pixel_at(shot, chest.x, chest.y);
    EXPECT_GT(body.r, body.g + 30);
    EXPECT_EQ(pixel_at(shot, 70, 40), kBackdrop);
}

}  // namespace
}  // namespace olg
