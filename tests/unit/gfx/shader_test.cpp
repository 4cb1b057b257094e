/*
 * Builds shaders from bare GLSL bodies and checks both outcomes: a good pair gives a usable
 * program, while a failed compile, a failed link or a missing context gives an invalid object with
 * an error text. The two shared bodies are the valid halves that the broken compile cases borrow,
 * so one stage is wrong at a time. Uniform calls end in gl_check, since their mistakes show up as
 * GL errors and not as return values.
 */
#include "engine/gfx/shader.h"

#include <gtest/gtest.h>

#include "tests/support/gl_test_context.h"

namespace olg {
namespace {

constexpr const char* vertex = R"(
layout(location = 0) in vec2 a_position;
uniform vec2 u_offset;
void main() { gl_Position = vec4(a_position + u_offset, 0.0, 1.0); }
)";

constexpr const char* fragment = R"(
out vec4 o_colour;
uniform vec4 u_colour;
void main() { o_colour = u_colour; }
)";

class ShaderTest : public test::GlTest {};

TEST_F(ShaderTest, BuildsFromBodiesWithThePreludeOfTheApi) {
    const Shader s("plain", vertex, fragment);
    ASSERT_TRUE(s.valid()) << s.error();
    EXPECT_TRUE(s.error().empty());
    EXPECT_GE(s.location("u_colour"), 0);
    EXPECT_EQ(s.location("u_colour"), s.location("u_colour"));
    EXPECT_EQ(s.location("u_missing"), -1);
    s.use();
    // Setting an absent uniform has to be a quiet no-op, which the gl_check below confirms.
    s.set("u_missing", 1.0f);
    s.set("u_colour", glm::vec4(1.0f));
    EXPECT_TRUE(gl_check("uniforms"));
}

TEST_F(ShaderTest, CompileAndLinkErrorsLeaveAnInvalidShader) {
    struct Case {
        const char* what;
        const char* vertex_body;
        const char* fragment_body;
    };
    // In the link case each stage compiles alone; v_missing leaves as vec3 and arrives as vec4, a
    // mismatch that can be seen only when the stages are joined.
    const Case cases[] = {
        {"vertex", "void main() { gl_Position = nope; }", fragment},
        {"fragment", vertex, "out vec4 o; void main() { o = vec3(1.0); }"},
        {"link", "out vec3 v_missing;\nvoid main() { v_missing = vec3(0.0); gl_Position = vec4(0.0); }",
         "in vec4 v_missing;\nout vec4 o;\nvoid main() { o = v_missing; }"},
    };
    for (const Case& c : cases) {
        const Shader s(c.what, c.vertex_body, c.fragment_body);
        EXPECT_FALSE(s.valid()) << c.what;
        EXPECT_FALSE(s.error().empty()) << c.what;
        EXPECT_EQ(s.location("u_colour"), -1);
        s.set("u_colour", 1.0f);
    }
    EXPECT_TRUE(gl_check("broken shaders"));
}

TEST_F(ShaderTest, DefinesComeBeforeTheBody) {
    // LEVEL has no other definition, so the body compiles only if the defines text is placed ahead
    // of it.
    const Shader s("defined", vertex, "out vec4 o;\nvoid main() { o = vec4(LEVEL); }", "#define LEVEL 0.5");
    EXPECT_TRUE(s.valid()) << s.error();
}

// A plain TEST, so no GL fixture runs before the constructor.
TEST(ShaderWithoutGlTest, ShaderWithoutAContextIsInvalid) {
    const Shader s("orphan", vertex, fragment);
    EXPECT_FALSE(s.valid());
    EXPECT_EQ(s.error(), "no GL context");
}

}  // namespace
}  // namespace olg
