// Screenshot test of the material features, one tile each, seen head-on against a grey backdrop.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/colour.h"
#include "engine/scene3d/environment.h"
#include "engine/scene3d/global_shader_params.h"
#include "engine/scene3d/light3d.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/shader_material.h"
#include "engine/scene3d/standard_material.h"
#include "engine/scene3d/world_environment.h"
#include "gl_fixture.h"

namespace olg {
namespace {

// Largest difference over red, green and blue, with alpha left out: {255, 128, 0} against {254,
// 130, 0} gives 2.
int channel_gap(glm::u8vec4 a, glm::u8vec4 b) {
    return std::max({std::abs(int(a.r) - int(b.r)), std::abs(int(a.g) - int(b.g)), std::abs(int(a.b) - int(b.b))});
}

// Scene shared by the tests below: SetUp() builds light, backdrop and camera, tile() puts a
// material into a numbered slot, draw() renders the world, and at() reads the pixel under a world
// position. Tiles have to be added before draw(), and the checks rely on the camera staying where
// SetUp() put it.
class MaterialsScreenshot : public test::SharedWindowTest {
protected:
    void SetUp() override {
        test::SharedWindowTest::SetUp();
        // A skip in the base SetUp() returns from that function alone, so it is asked for again
        // before anything is built.
        if (IsSkipped()) return;
        auto* sun = world_.make_child<DirectionalLight3D>("Sun");
        // The light travels left, down and away from the camera, so front faces and right-hand
        // sides are lit.
        sun->look_at_from_position({0, 0, 0}, {-0.3f, -0.2f, -1.0f});
        auto env = std::make_shared<Environment>();
        env->background = Background::colour;
        env->background_colour = colour_from_hex("#404040");
        env->ambient_colour = {1, 1, 1, 1};
        env->ambient_energy = 0.2f;
        world_.make_child<WorldEnvironment>()->environment = env;
        camera_ = world_.make_child<Camera3D>("Camera");
        camera_->set_fov(40);
        camera_->look_at_from_position({0, 0, 12}, {0, 0, 0});
        camera_->make_current();
    }
    // Slots lie 1.2 apart, so tiles one unit wide leave gaps of 0.2, and slot 4 sits at x = -4.8 +
    // 4.8 = 0. With no mesh given, the tile is a thin box.
    MeshInstance3D* tile(int slot, std::shared_ptr<Material> m, std::shared_ptr<Mesh> mesh = nullptr) {
        auto* mi = world_.make_child<MeshInstance3D>();
        mi->set_mesh(mesh ? mesh : box_mesh({1, 1, 0.1f}));
        mi->set_position({-4.8f + 1.2f * float(slot), 0, 0});
        mi->set_material_override(std::move(m));
        return mi;
    }
    glm::u8vec4 at(const Image& shot, glm::vec3 world) const {
        const glm::vec2 p = camera_->world_to_screen(world);
        return pixel_at(shot, int(p.x), int(p.y));
    }
    static std::shared_ptr<StandardMaterial> flat_white() {
        auto m = std::make_shared<StandardMaterial>();
        m->unshaded = true;
        return m;
    }
    // z = 0.06 is just in front of the default box, whose front face is at 0.1 / 2 = 0.05.
    glm::vec3 slot_centre(int slot) const { return {-4.8f + 1.2f * float(slot), 0, 0.06f}; }
    // A fresh renderer's shader TIME is 0, so animated materials draw the same every run.
    Image draw() { return test::render_shot(world_, {720, 240}); }
    Node3D world_{"World"};
    Camera3D* camera_ = nullptr;
};

TEST_F(MaterialsScreenshot, EachFeatureDrawsAsItSays) {
    // 0: a red and white checker texture, sampled nearest.
    Image checker = make_image(2, 2, {255, 255, 255, 255});
    set_pixel(checker, 0, 0, {220, 30, 30, 255});
    set_pixel(checker, 1, 1, {220, 30, 30, 255});
    auto textured = std::make_shared<StandardMaterial>();
    textured->albedo_texture = ImageTexture::create(checker);
    textured->filter = SamplerFilter::nearest;
    textured->unshaded = true;
    tile(0, textured);

    // 1: vertex colours as albedo.
    auto painted_mesh = box_mesh({1, 1, 0.1f});
    MeshSurface s = painted_mesh->surface(0);
    s.colours.assign(s.positions.size(), colour_from_hex("#2050e0"));
    painted_mesh->set_surface(0, s);
    auto painted = std::make_shared<StandardMaterial>();
    painted->vertex_colour_as_albedo = true;
    painted->unshaded = true;
    tile(1, painted, painted_mesh);

    // 2: emission on black.
    auto glowing = std::make_shared<StandardMaterial>();
    // Black albedo gives the diffuse light nothing to reflect, so the green comes from the
    // emission. The tile stays shaded, hence the check by bounds instead of an exact colour.
    glowing->albedo = {0, 0, 0, 1};
    glowing->emission_enabled = true;
    glowing->emission = colour_from_hex("#20c040");
    tile(2, glowing);

    // 3: unshaded keeps the colour exactly.
    auto flat = std::make_shared<StandardMaterial>();
    flat->albedo = {1.0f, 0.5f, 0.0f, 1.0f};
    flat->unshaded = true;
    tile(3, flat);

    // 4: half-transparent red over the backdrop.
    auto glass = std::make_shared<StandardMaterial>();
    glass->albedo = {1, 0, 0, 0.5f};
    glass->unshaded = true;
    glass->transparency = Transparency::alpha_blend;
    tile(4, glass);

    // 5: alpha scissor: the left half of the picture is cut away.
    Image half = make_image(2, 1, {255, 255, 255, 255});
    set_pixel(half, 0, 0, {255, 255, 255, 0});
    auto cut = std::make_shared<StandardMaterial>();
    cut->albedo_texture = ImageTexture::create(half);
    // Nearest sampling keeps alpha at 0 or 1 with no ramp between, so the cut falls at the tile's
    // middle.
    cut->filter = SamplerFilter::nearest;
    cut->transparency = Transparency::alpha_scissor;
    cut->unshaded = true;
    tile(5, cut);

    // 6: a snippet reading a global parameter (a colour) and the time.
    auto global_shader = std::make_shared<Shader3D>("global tint", R"(
        uniform vec3 test_tint : global, colour;
        void fragment() { ALBEDO = test_tint * (1.0 + TIME * 0.0); }
    )");
    // ok() covers the reading of the snippet, not its GLSL compilation, which comes later; a
    // failure here ends the test with the message.
    ASSERT_TRUE(global_shader->ok()) << global_shader->error();
    auto tinted = std::make_shared<ShaderMaterial>(global_shader);
    tinted->unshaded = true;
    // The value comes from the global set, not from the material, and has to be there before
    // draw(). Times 255 it gives the 51, 204 and 230 checked below.
    global_shader_params().set("test_tint", glm::vec3(0.2f, 0.8f, 0.9f));
    tile(6, tinted);

    // 7: a vertex snippet lifting the tile by one unit.
    auto lift_shader = std::make_shared<Shader3D>("lift", R"(
        uniform float lift = 0.0;
        uniform vec4 tint : colour = vec4(1.0, 1.0, 0.0, 1.0);
        void vertex() { VERTEX.y += lift; }
        void fragment() { ALBEDO = tint.rgb; }
    )");
    ASSERT_TRUE(lift_shader->ok()) << lift_shader->error();
    auto lifted = std::make_shared<ShaderMaterial>(lift_shader);
    // lift is set here while tint keeps the default from the snippet, so the tile is yellow and
    // one unit up. It then covers y from 0.5 to 1.5, which leaves its old centre at y = 0 bare.
    lifted->set("lift", 1.0f);
    lifted->unshaded = true;
    tile(7, lifted);


    const Image shot = draw();
    test::save_shot(shot, "materials");
    const glm::u8vec4 backdrop = pixel_at(shot, 2, 2);
    EXPECT_LE(channel_gap(backdrop, {64, 64, 64, 255}), 1);

    // Checker: the top-left quarter red, the top-right white.
    EXPECT_LE(channel_gap(at(shot, slot_centre(0) + glm::vec3(-0.25f, 0.25f, 0)), {220, 30, 30, 255}), 2);
    EXPECT_LE(channel_gap(at(shot, slot_centre(0) + glm::vec3(0.25f, 0.25f, 0)), {255, 255, 255, 255}), 2);
    EXPECT_LE(channel_gap(at(shot, slot_centre(1)), glm::u8vec4(colour_from_hex("#2050e0") * 255.0f)), 2);
    const glm::u8vec4 green = at(shot, slot_centre(2));
    EXPECT_GT(green.g, 150);
    EXPECT_LT(green.r, 60);
    EXPECT_LE(channel_gap(at(shot, slot_centre(3)), {255, 128, 0, 255}), 2);
    // Half red over grey, mixed in linear light: sRGB of 0.5 * 1 + 0.5 * 0.0513 (grey 64 in linear light).
    const glm::u8vec4 mixed = at(shot, slot_centre(4));
    EXPECT_NEAR(mixed.r, 191, 2);
    // Green gets nothing from the glass: 0.5 * 0.0513 = 0.0257 in linear light, about 45 in sRGB.
    // Mixing the sRGB values directly would give 32.
    EXPECT_NEAR(mixed.g, 45, 2);
    EXPECT_LE(channel_gap(at(shot, slot_centre(5) + glm::vec3(-0.25f, 0, 0)), backdrop), 1);
    EXPECT_LE(channel_gap(at(shot, slot_centre(5) + glm::vec3(0.25f, 0, 0)), {255, 255, 255, 255}), 2);
    EXPECT_LE(channel_gap(at(shot, slot_centre(6)), {51, 204, 230, 255}), 2);
    EXPECT_LE(channel_gap(at(shot, slot_centre(7)), backdrop), 1) << "the lifted tile left its place";
    EXPECT_LE(channel_gap(at(shot, slot_centre(7) + glm::vec3(0, 1, 0)), {255, 255, 0, 255}), 2);
}

TEST_F(MaterialsScreenshot, RimLightBrightensTheSilhouetteEvenAwayFromTheLight) {
    auto plain = std::make_shared<StandardMaterial>();
    plain->albedo = colour_from_hex("#606060");
    // copy() makes a separate material, so the settings below do not reach plain and the spheres
    // differ in nothing but the rim.
    auto rim = plain->copy();
    rim->rim_enabled = true;
    rim->rim = 0.45f;
    rim->rim_tint = 0.55f;
    tile(3, plain, sphere_mesh(0.5f));
    tile(5, rim, sphere_mesh(0.5f));
    const Image shot = draw();
    test::save_shot(shot, "materials_rim");
    // The light comes from the right: the left rims are in shade.
    const glm::vec3 left_rim(-0.46f, 0.0f, 0.06f);
    // Red alone is enough, the base colour being grey. x = -0.46 lies close to the outline of a
    // sphere of radius 0.5.
    const int without = at(shot, slot_centre(3) + left_rim).r;
    const int with = at(shot, slot_centre(5) + left_rim).r;
    EXPECT_GT(with, without + 20) << without << " " << with;
    // The middle, seen head-on, hardly changes.
    const glm::vec3 middle(0.0f, 0.1f, 0.5f);
    EXPECT_NEAR(at(shot, slot_centre(5) + middle).r, at(shot, slot_centre(3) + middle).r, 4);
}

TEST_F(MaterialsScreenshot, EmissionOfAVertexColouredMaterialCanFollowItsVertexColours) {
    auto blue = box_mesh({1, 1, 0.1f});
    MeshSurface s = blue->surface(0);
    s.colours.assign(s.positions.size(), colour_from_hex("#2050e0"));
    blue->set_surface(0, s);
    auto plain = std::make_shared<StandardMaterial>();
    plain->albedo = {0, 0, 0, 1};
    plain->vertex_colour_as_albedo = true;
    plain->emission_enabled = true;
    plain->emission = {1, 1, 1, 1};
    plain->unshaded = true;
    auto own = plain->copy();
    // Black albedo cancels the vertex colours there, so what shows is emission: white for plain,
    // white times the vertex colour for own.
    own->emission_vertex_colour = true;
    tile(3, plain, blue);
    tile(5, own, blue);
    const Image shot = draw();
    test::save_shot(shot, "materials_vertex_glow");
    const glm::u8vec4 white = at(shot, slot_centre(3)), tinted = at(shot, slot_centre(5));
    EXPECT_LE(channel_gap(white, {255, 255, 255, 255}), 2);
    EXPECT_LE(channel_gap(tinted, glm::u8vec4(colour_from_hex("#2050e0") * 255.0f)), 2);
}

// The snippet swaps the node's rotation for the camera's axes, the columns of INV_VIEW_MATRIX,
// times the old column lengths to keep the scale; the position column stays. The plane lies in x
// and z, so taking -z as y stands the bar up.
TEST_F(MaterialsScreenshot, VertexSnippetTurnsAFlatBarToFaceTheCamera) {
    // A health bar: a flat rectangle that its shader turns to the camera, with a fill amount.
    auto bar_shader = std::make_shared<Shader3D>("bar", R"(
        uniform float fill = 1.0;
        uniform vec4 col : colour = vec4(0.55, 0.88, 0.42, 1.0);
        uniform vec4 back : colour = vec4(0.12, 0.07, 0.03, 1.0);
        void vertex() {
            vec3 s = vec3(length(MODEL_MATRIX[0].xyz), length(MODEL_MATRIX[1].xyz), length(MODEL_MATRIX[2].xyz));
            MODEL_MATRIX = mat4(INV_VIEW_MATRIX[0] * s.x, INV_VIEW_MATRIX[1] * s.y, INV_VIEW_MATRIX[2] * s.z,
                                MODEL_MATRIX[3]);
            VERTEX = vec3(VERTEX.x, -VERTEX.z, 0.0);
        }
        void fragment() { ALBEDO = UV.x < fill ? col.rgb : back.rgb; }
    )");
    ASSERT_TRUE(bar_shader->ok()) << bar_shader->error();
    auto bar = std::make_shared<ShaderMaterial>(bar_shader);
    bar->unshaded = true;
    bar->cull = CullMode::none;
    // UV.x runs from 0 to 1 over 2 units, so the fill ends at x = -0.5: the point at -0.85 (UV.x
    // 0.075) is filled, the one at 0.6 (UV.x 0.8) shows the back colour.
    bar->set("fill", 0.25f);
    // Seen edge-on from the camera (a plane lying flat at eye height), yet it shows.
    tile(4, bar, plane_mesh({2.0f, 0.4f}))->set_rotation({0, 0.6f, 0});
    const Image shot = draw();
    test::save_shot(shot, "materials_billboard_bar");
    const glm::u8vec4 filled = at(shot, slot_centre(4) + glm::vec3(-0.85f, 0, 0));
    const glm::u8vec4 empty = at(shot, slot_centre(4) + glm::vec3(0.6f, 0, 0));
    EXPECT_GT(filled.g, 200);
    // The back colour is about 31, 18, 8 in bytes; the backdrop, 64 in all three channels, would
    // fail this check and the next.
    EXPECT_LT(empty.g, 40);
    EXPECT_GT(empty.r, empty.b);
}

TEST_F(MaterialsScreenshot, SkinPoseMovesTheVerticesOfEachJoint) {
    // A post of two halves: the lower half follows joint 0, the upper half joint 1.
    auto post = std::make_shared<Mesh>("Post");
    MeshSurface s = box_mesh({0.4f, 2.0f, 0.1f})->surface(0);
    // Joints and weights run parallel to the positions, one entry each. The full weight on the
    // first index ties a vertex to one joint; the other three indices have no effect.
    for (const glm::vec3& p : s.positions) {
        s.joints.push_back(p.y > 0 ? glm::u16vec4(1, 0, 0, 0) : glm::u16vec4(0, 0, 0, 0));
        s.weights.push_back({1, 0, 0, 0});
    }
    post->add_surface(s);
    auto* mi = tile(4, flat_white(), post);
    const Image rest = draw();
    const glm::u8vec4 upper_right = at(rest, slot_centre(4) + glm::vec3(1.0f, 0.9f, 0));
    EXPECT_EQ(upper_right, pixel_at(rest, 2, 2)) << "no pose: the bind shape";
    // Matrix i moves the vertices of joint i: joint 0 stays, joint 1 goes one unit right. Where a
    // face spans y -1 to 1 with no vertex between, the shift at y = 0.9 is 1.9 / 2 = 0.95, so x =
    // 1 is covered there and x = 0 is bare.
    mi->set_skin_pose({glm::mat4(1.0f), glm::translate(glm::mat4(1.0f), glm::vec3(1.0f, 0, 0))});
    // The mesh's own box ends at x = 0.2 while the posed top reaches 1.2, so the node gets a box
    // from -2 to 2.
    mi->set_custom_aabb({{-2, -2, -1}, {4, 4, 2}});
    const Image posed = draw();
    test::save_shot(posed, "materials_skin_pose");
    EXPECT_EQ(at(posed, slot_centre(4) + glm::vec3(1.0f, 0.9f, 0)), glm::u8vec4(255, 255, 255, 255));
    EXPECT_EQ(at(posed, slot_centre(4) + glm::vec3(0.0f, -0.9f, 0)), glm::u8vec4(255, 255, 255, 255));
    EXPECT_EQ(at(posed, slot_centre(4) + glm::vec3(0.0f, 0.9f, 0)), pixel_at(posed, 2, 2)) << "the top moved away";
}

TEST_F(MaterialsScreenshot, BrokenSnippetDrawsAsTheDefaultMaterial) {
    auto broken = std::make_shared<Shader3D>("broken", "void fragment() { ALBEDO = undefined_thing; }");
    ASSERT_TRUE(broken->ok()) << "reads fine; fails only when GLSL compiles it";
    auto m = std::make_shared<ShaderMaterial>(broken);
    tile(4, m);
    const Image shot = draw();
    // Default material: white, lit by the sun and the ambient light, not the backdrop.
    const glm::u8vec4 p = at(shot, slot_centre(4));
    // The bound lies well above the backdrop's 64, and equal red and green mean an untinted
    // surface.
    EXPECT_GT(int(p.r), 150);
    EXPECT_EQ(p.r, p.g);
}

}  // namespace
}  // namespace olg
