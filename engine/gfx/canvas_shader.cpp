/*
 * Assembles a GLSL program from a fixed vertex stage and a fragment stage made of shared
 * declarations, an optional snippet and a main(). Colours travel between the stages premultiplied;
 * with a snippet, main() undoes that for the call and premultiplies the result again.
 */
#include "engine/gfx/canvas_shader.h"

namespace olg {

namespace {

// Maps pixels to clip space with y flipped: on a 200 by 100 target, (50, 25) becomes (-0.5, 0.5).
// The locations must match the constants in CanvasShader.
constexpr std::string_view vertex_body = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform vec2 TARGET_SIZE;
out vec2 v_uv;
out vec4 v_colour;
void main() {
    vec2 ndc = vec2(a_position.x / TARGET_SIZE.x * 2.0 - 1.0, 1.0 - a_position.y / TARGET_SIZE.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
    v_uv = a_uv;
    // Premultiplied before interpolation, so feathered edges fade without dark fringes.
    v_colour = vec4(a_colour.rgb * a_colour.a, a_colour.a);
}
)";

constexpr std::string_view fragment_head = R"(
in vec2 v_uv;
in vec4 v_colour;
out vec4 o_colour;
uniform sampler2D TEXTURE;
uniform vec2 TARGET_SIZE;
vec4 texture_straight(vec2 uv) {
    vec4 t = texture(TEXTURE, uv);
    return t.a > 0.0 ? vec4(t.rgb / t.a, t.a) : vec4(0.0);
}
vec2 pixel_position() { return vec2(gl_FragCoord.x, TARGET_SIZE.y - gl_FragCoord.y); }
)";

constexpr std::string_view default_main = R"(
void main() { o_colour = texture(TEXTURE, v_uv) * v_colour; }
)";

// Clamping comes before premultiplying, so no output channel exceeds alpha.
constexpr std::string_view snippet_main = R"(
void main() {
    vec4 straight_colour = v_colour.a > 0.0 ? vec4(v_colour.rgb / v_colour.a, v_colour.a) : vec4(0.0);
    vec4 c = clamp(fragment(straight_colour, v_uv), 0.0, 1.0);
    o_colour = vec4(c.rgb * c.a, c.a);
}
)";

}  // namespace

CanvasShader::CanvasShader(std::string name, std::string_view snippet) {
    // A plain text search: a word that appears only in a GLSL comment also sets the flag.
    for (const std::string_view word : {"pixel_position", "TARGET_SIZE", "gl_FragCoord"})
        if (snippet.find(word) != std::string_view::npos) reads_target_ = true;
    std::string fragment(fragment_head);
    if (snippet.empty()) {
        fragment += default_main;
    } else {
        // Makes the compiler count lines from the snippet's start in its messages.
        fragment += "#line 1\n";
        fragment += snippet;
        fragment += '\n';
        fragment += snippet_main;
    }
    shader_ = Shader(std::move(name), vertex_body, fragment);
}

}  // namespace olg
