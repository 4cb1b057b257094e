/*
 * Holds one global record of the GL context's abilities, filled by detect() and read through
 * gl_caps(). detect() needs the context to be current, since it queries GL directly.
 */
#include "engine/gfx/gl_caps.h"

#include <epoxy/gl.h>

#include "engine/core/log.h"

namespace olg {

namespace {

GlCaps g_caps;
// Zero until the first detect(); reset() leaves it alone, so a number is not reused by a later
// context.
uint64_t g_generation = 0;

std::string gl_string(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString can return null, which must not reach the std::string constructor.
    return text ? std::string(text) : std::string();
}

}  // namespace

std::string_view gl_api_name(GlApi api) {
    switch (api) {
        case GlApi::core33: return "gl33";
        case GlApi::gles30: return "gles30";
        case GlApi::none: break;
    }
    return "none";
}

// GLSL ES gives floats no default precision in fragment shaders, hence the extra lines. Any API
// other than gles30 gets the desktop version line.
std::string_view GlCaps::glsl_prelude() const {
    if (api == GlApi::gles30) {
        return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
    }
    return "#version 330 core\n";
}

void GlCaps::detect(GlApi api) {
    ++g_generation;
    // The compatibility switch is a setting and not a property of the context, so it survives the
    // record being rebuilt.
    const bool compatibility = g_caps.compatibility;
    g_caps = GlCaps{};
    g_caps.api = api;
    g_caps.compatibility = compatibility;
    g_caps.renderer = gl_string(GL_RENDERER);
    g_caps.vendor = gl_string(GL_VENDOR);
    g_caps.version = gl_string(GL_VERSION);
    if (api == GlApi::core33) {
        g_caps.float_targets = true;
    } else {
        // Either extension is enough here, whereas desktop core 3.3 needs no query.
        g_caps.float_targets = epoxy_has_gl_extension("GL_EXT_color_buffer_float") ||
                               epoxy_has_gl_extension("GL_EXT_color_buffer_half_float");
    }
    GLint value = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &value);
    g_caps.max_samples = value > 0 ? value : 1;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    g_caps.max_texture_size = value > 0 ? value : 2048;
    logf("gfx: {} on {} ({})", gl_api_name(api), g_caps.renderer, g_caps.version);
}

// Returns api to none, so gl_ready() is false until the next detect().
void GlCaps::reset() {
    const bool compatibility = g_caps.compatibility;
    g_caps = GlCaps{};
    g_caps.compatibility = compatibility;
}

void GlCaps::set_compatibility(bool on) { g_caps.compatibility = on; }

const GlCaps& gl_caps() { return g_caps; }

bool gl_ready() { return g_caps.api != GlApi::none; }

uint64_t gl_generation() { return g_generation; }

}  // namespace olg
