/*
 * Checks materials and the shader snippets behind them, without a window. The first tests cover
 * copying, sharing by pointer, which of several materials a surface ends up with, and which
 * settings send a material to the transparent pass. The rest follow a snippet: Shader3D parses its
 * text into uniform declarations and code parts, and ShaderMaterial then holds values checked
 * against those declarations. The last test covers values set by name for shaders in general.
 */
#include <gtest/gtest.h>

#include "engine/scene3d/global_shader_params.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/multimesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/shader_material.h"
#include "engine/scene3d/standard_material.h"

namespace olg {
namespace {

TEST(Material, CopyIsANewMaterialWithTheSameSettingsAndSharedTextures) {
    auto original = std::make_shared<StandardMaterial>();
    original->albedo = {0.2f, 0.4f, 0.6f, 0.5f};
    original->transparency = Transparency::alpha_blend;
    original->rim_enabled = true;
    original->albedo_texture = ImageTexture::create(Image{1, 1, {255, 255, 255, 255}});
    // The settings are copied by value but the texture by pointer, so the pointer comparison below
    // holds, while changing the copy's albedo leaves the original alone.
    const auto copy = original->copy();
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->albedo, original->albedo);
    EXPECT_EQ(copy->transparency, Transparency::alpha_blend);
    EXPECT_TRUE(copy->rim_enabled);
    EXPECT_EQ(copy->albedo_texture, original->albedo_texture);
    copy->albedo = {1, 0, 0, 1};
    EXPECT_EQ(original->albedo, glm::vec4(0.2f, 0.4f, 0.6f, 0.5f));
    // Through the base type the copy keeps its kind.
    const std::shared_ptr<Material> generic = original;
    // A caller holding only a Material pointer must still get a full StandardMaterial back, not a
    // bare base object.
    EXPECT_EQ(generic->copy_material()->kind(), Material::Kind::standard);
}

TEST(Material, SharedByIdentityAChangeShowsOnEveryUser) {
    auto shared = std::make_shared<StandardMaterial>();
    auto mesh = box_mesh({1, 1, 1});
    mesh->set_surface_material(0, shared);
    MeshInstance3D a, b;
    a.set_mesh(mesh);
    b.set_mesh(mesh);
    // Changed after both nodes took the mesh: they reach the material through the mesh's pointer,
    // so neither needs to be told.
    shared->roughness = 0.3f;
    EXPECT_EQ(a.active_material(0), b.active_material(0));
    EXPECT_FLOAT_EQ(static_cast<StandardMaterial&>(*a.active_material(0)).roughness, 0.3f);
}

TEST(Material, WholeNodeOverrideBeatsSurfaceOverrideBeatsMeshMaterial) {
    auto own = std::make_shared<StandardMaterial>();
    auto surface_over = std::make_shared<StandardMaterial>();
    auto node_over = std::make_shared<StandardMaterial>();
    auto mesh = std::make_shared<Mesh>();
    // Two surfaces are needed to show that a surface override touches only its own index, while
    // the node override covers both.
    for (int i = 0; i < 2; ++i) mesh->add_surface(box_mesh({1, 1, 1})->surface(0));
    mesh->set_surface_material(0, own);
    mesh->set_surface_material(1, own);
    MeshInstance3D mi;
    mi.set_mesh(mesh);
    EXPECT_EQ(mi.active_material(0), own);
    // Only surface 1 is overridden, so surface 0 must go on reading the mesh's own material.
    mi.set_surface_override_material(1, surface_over);
    EXPECT_EQ(mi.active_material(0), own);
    EXPECT_EQ(mi.active_material(1), surface_over);
    mi.set_material_override(node_over);
    EXPECT_EQ(mi.active_material(0), node_over);
    EXPECT_EQ(mi.active_material(1), node_over);
    // Null clears an override. Both must go before surface 1 falls back to the mesh's material,
    // since either one would hide it.
    mi.set_material_override(nullptr);
    mi.set_surface_override_material(1, nullptr);
    EXPECT_EQ(mi.active_material(1), own);
    // A surface without any material reads null: the renderer's default.
    MeshInstance3D bare;
    bare.set_mesh(box_mesh({1, 1, 1}));
    EXPECT_EQ(bare.active_material(0), nullptr);
}

// A multimesh node has the mesh one step further away, inside the MultiMesh, yet the lookup must
// still find that mesh's surface material once no override is set.
TEST(Material, MultimeshSurfacesTakeTheNodeOverrideElseTheMeshMaterial) {
    auto own = std::make_shared<StandardMaterial>();
    auto mesh = box_mesh({1, 1, 1});
    mesh->set_surface_material(0, own);
    MultiMeshInstance3D mmi;
    mmi.set_multimesh(std::make_shared<MultiMesh>(mesh));
    EXPECT_EQ(mmi.active_material(0), own);
    auto over = std::make_shared<StandardMaterial>();
    mmi.set_material_override(over);
    EXPECT_EQ(mmi.active_material(0), over);
}

TEST(Material, TransparentPassTakesBlendedAndAdditiveMaterials) {
    StandardMaterial m;
    EXPECT_FALSE(m.is_transparent());
    EXPECT_TRUE(m.writes_depth());
    // Scissor either keeps or drops a pixel whole, with nothing to mix with what lies behind, so
    // the material stays in the opaque pass.
    m.transparency = Transparency::alpha_scissor;
    EXPECT_FALSE(m.is_transparent());
    m.transparency = Transparency::alpha_blend;
    EXPECT_TRUE(m.is_transparent());
    EXPECT_FALSE(m.writes_depth());
    // Either setting alone is enough: with transparency back at opaque, additive blending still
    // makes the material transparent.
    m.transparency = Transparency::opaque;
    m.blend = BlendMode3D::add;
    EXPECT_TRUE(m.is_transparent());
    // Transparent materials leave depth unwritten by default; this setting overrides that without
    // moving the material out of the transparent pass.
    m.depth_draw = DepthDraw::always;
    EXPECT_TRUE(m.writes_depth());
}

// Sample snippet for the parser and material tests. Its six uniforms cover a hint, a precision
// qualifier, an integer default for a float, a bool, a sampler without a default and a global.
// Both comment styles and a helper function are there for the parser to get past. Adding or
// removing a uniform changes the count expected below.
const char* kSway = R"(
    // sway in the wind
    uniform vec4 albedo : colour = vec4(1.0, 0.5, 0.25, 1.0);
    uniform float amp = 0.12;
    uniform highp float h = 4;
    uniform bool use_tex = false;
    uniform sampler2D tex;
    uniform vec3 tm_hero : global;
    /* a helper shared by both stages */
    float wave(float t) { return sin(t); }
    void vertex() { VERTEX.x += wave(TIME) * amp * VERTEX.y / h; }
    void fragment() {
        vec3 c = albedo.rgb;
        if (use_tex) { c *= texture(tex, UV).rgb; }
        ALBEDO = c;
    }
)";

TEST(Shader3D, ReadsTypedUniformsWithHintsAndDefaults) {
    const Shader3D s("sway", kSway);
    ASSERT_TRUE(s.ok()) << s.error();
    ASSERT_EQ(s.uniforms().size(), 6u);
    const UniformDecl* albedo = s.uniform("albedo");
    // Stops the test here if the lookup failed, as the lines below dereference the pointer.
    ASSERT_NE(albedo, nullptr);
    EXPECT_EQ(albedo->type, UniformType::vec4);
    EXPECT_TRUE(albedo->colour);
    // default_value is an optional holding a variant: the star unwraps the optional, and std::get
    // throws if the parser stored another type.
    EXPECT_EQ(std::get<glm::vec4>(*albedo->default_value), glm::vec4(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_FLOAT_EQ(std::get<float>(*s.uniform("amp")->default_value), 0.12f);
    // The snippet writes 4 without a decimal point; it must be stored as a float, or std::get
    // would throw.
    EXPECT_FLOAT_EQ(std::get<float>(*s.uniform("h")->default_value), 4.0f);
    EXPECT_EQ(std::get<bool>(*s.uniform("use_tex")->default_value), false);
    EXPECT_EQ(s.uniform("tex")->type, UniformType::sampler2d);
    EXPECT_FALSE(s.uniform("tex")->default_value.has_value());
    EXPECT_TRUE(s.uniform("tm_hero")->global);
    EXPECT_TRUE(s.has_vertex());
    EXPECT_NE(s.vertex_body().find("VERTEX.x"), std::string::npos);
    EXPECT_NE(s.main_body().find("ALBEDO = c"), std::string::npos);
    EXPECT_NE(s.shared_code().find("float wave"), std::string::npos);
    // Uniform lines are taken out of the shared code and written again by uniform_glsl(), where
    // the declaration has lost its hint and default. Leaving them in both places would declare
    // each one twice.
    EXPECT_EQ(s.shared_code().find("uniform"), std::string::npos);
    EXPECT_NE(s.uniform_glsl().find("uniform vec4 albedo;"), std::string::npos);
}

TEST(Shader3D, BadSnippetsAreRefusedWithAReason) {
    // Each reason is only a part of the expected message, so the rest of the wording may change.
    // The colour hint is known on a vec4 but refused on a float, with the same reason as a made-up
    // hint. The vec3 default fails for having two numbers instead of three.
    const struct {
        const char* code;
        const char* reason;
    } cases[] = {
        {"uniform double x;", "unknown type"},
        {"uniform float olg_time;", "bad name"},
        {"uniform float a; uniform float a;", "twice"},
        {"uniform float a : sparkly;", "unknown hint"},
        {"uniform float a : colour;", "unknown hint"},
        {"uniform vec3 c = vec3(1, 2);", "does not fit"},
        {"void fragment() { ALBEDO = vec3(1.0);", "unbalanced"},
    };
    for (const auto& c : cases) {
        const Shader3D s("bad", c.code);
        EXPECT_FALSE(s.ok()) << c.code;
        EXPECT_NE(s.error().find(c.reason), std::string::npos) << c.code << " -> " << s.error();
    }
}

TEST(Shader3D, SkyAndPostShadersTakeTheirOwnEntryFunction) {
    // The kind decides which function fills main_body(): sky() here and post() below, where kSway,
    // given no kind, used fragment().
    const Shader3D sky("sky", "uniform vec3 top : colour; void sky() { COLOUR = top; }", ShaderKind::sky);
    EXPECT_TRUE(sky.ok());
    EXPECT_NE(sky.main_body().find("COLOUR = top"), std::string::npos);
    const Shader3D post("grade", "void post() { COLOUR.rgb *= 0.5; } void vertex() {}", ShaderKind::post);
    EXPECT_NE(post.main_body().find("0.5"), std::string::npos);
    // vertex() means nothing to a post shader: it stays as shared code.
    EXPECT_FALSE(post.has_vertex());
}

// set() returns whether the value was taken, and a taken value is stored in the declared type,
// which is why get_as can read the int 1 back as 1.0f.
TEST(ShaderMaterial, ValuesConvertToTheDeclaredTypeOrAreRefused) {
    auto shader = std::make_shared<Shader3D>("sway", kSway);
    ShaderMaterial m(shader);
    EXPECT_TRUE(m.set("amp", 1));           // int to float
    EXPECT_FLOAT_EQ(m.get_as<float>("amp"), 1.0f);
    EXPECT_TRUE(m.set("use_tex", 1.0f));    // number to bool
    EXPECT_TRUE(m.get_as<bool>("use_tex"));
    EXPECT_TRUE(m.set("albedo", glm::vec3(0.1f, 0.2f, 0.3f)));  // vec3 to vec4, alpha 1
    EXPECT_EQ(m.get_as<glm::vec4>("albedo"), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    // A vec2 has no single number to give a float, and a sampler takes no number at all.
    EXPECT_FALSE(m.set("amp", glm::vec2(1, 2)));
    EXPECT_FALSE(m.set("tex", 3.0f));
    EXPECT_FLOAT_EQ(m.get_as<float>("amp"), 1.0f) << "a refused value leaves the old one";
    // Unset values read the declared default; undeclared names are kept for later.
    EXPECT_FLOAT_EQ(m.get_as<float>("h"), 4.0f);
    // With no declaration to check against, the value is kept in the type it came in.
    EXPECT_TRUE(m.set("later", 2.0f));
    EXPECT_FLOAT_EQ(m.get_as<float>("later"), 2.0f);
    // A name neither declared nor set gives null, so callers of get() must test the pointer.
    EXPECT_EQ(m.get("nothing"), nullptr);
}

TEST(ShaderMaterial, CopyKeepsTheShaderAndTakesItsOwnValues) {
    auto shader = std::make_shared<Shader3D>("sway", kSway);
    ShaderMaterial m(shader);
    m.set("amp", 0.5f);
    m.cull = CullMode::none;
    // The copy points at the same parsed shader, so nothing is parsed again, but it has its own
    // table of values: setting amp to 0 there leaves 0.5 here.
    const auto copy = m.copy();
    EXPECT_EQ(copy->shader(), shader);
    EXPECT_EQ(copy->cull, CullMode::none);
    copy->set("amp", 0.0f);
    EXPECT_FLOAT_EQ(m.get_as<float>("amp"), 0.5f);
    EXPECT_FLOAT_EQ(copy->get_as<float>("amp"), 0.0f);
}

TEST(GlobalShaderParams, SetValuesAreSharedAndReplaceable) {
    // A local object keeps these values out of the shared one that global_shader_params() returns.
    GlobalShaderParams params;
    EXPECT_EQ(params.get("tm_lin"), nullptr);
    params.set("tm_lin", 1.0f);
    params.set("tm_lin", 0.0f);
    ASSERT_NE(params.get("tm_lin"), nullptr);
    EXPECT_FLOAT_EQ(std::get<float>(*params.get("tm_lin")), 0.0f);
    // The addresses are compared to show that each call returns the same object, not a new copy.
    EXPECT_EQ(&global_shader_params(), &global_shader_params());
}

}  // namespace
}  // namespace olg
