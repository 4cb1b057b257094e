/*
 * Routes the GL driver's debug messages into the engine log. install checks that the current
 * context offers debug output, resets the shared line counter, turns the output on and registers
 * to_our_log, which formats the messages the driver then hands it. The counter ties the two
 * together: it caps what one context may log.
 */
#include "engine/gfx/gl_debug.h"

#include <atomic>
#include <string_view>

#include <epoxy/gl.h>

#include "engine/core/log.h"

namespace olg {
namespace {

// The driver may call from its own threads.
std::atomic<int> g_lines{0};

std::string_view type_name(const GLenum type) {
    switch (type) {
        case GL_DEBUG_TYPE_ERROR: return "error";
        case GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR: return "deprecated";
        case GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR: return "undefined";
        case GL_DEBUG_TYPE_PORTABILITY: return "portability";
        case GL_DEBUG_TYPE_PERFORMANCE: return "performance";
        default: return "other";
    }
}

std::string_view severity_name(const GLenum severity) {
    switch (severity) {
        case GL_DEBUG_SEVERITY_HIGH: return "high";
        case GL_DEBUG_SEVERITY_MEDIUM: return "medium";
        case GL_DEBUG_SEVERITY_LOW: return "low";
        default: return "note";
    }
}

void GLAPIENTRY to_our_log(GLenum, const GLenum type, GLuint, const GLenum severity, const GLsizei length,
                           const GLchar* message, const void*) {
    // Stops the counter from climbing once the cap is passed; a fault repeated every frame would
    // otherwise keep adding to it until the int wraps round.
    if (g_lines.load() > GlDebug::kMaxLines) return;
    // Each caller gets its own n, even when threads race. With kMaxLines at 100, n from 0 to 99 is
    // logged, 100 writes the closing notice once, and higher values return.
    const int n = g_lines.fetch_add(1);
    if (n > GlDebug::kMaxLines) return;
    if (n == GlDebug::kMaxLines) {
        log_info("GL: further driver messages are left out");
        return;
    }
    // A negative length means the text ends at its null character; a null message becomes empty
    // text.
    const std::string_view text = !message ? std::string_view()
                                  : length >= 0 ? std::string_view(message, size_t(length))
                                                : std::string_view(message);
    const std::string line = fmt::format("GL {} {}: {}", type_name(type), severity_name(severity), escape_log(text));
    if (type == GL_DEBUG_TYPE_ERROR || severity == GL_DEBUG_SEVERITY_HIGH) {
        log_error(line);
    } else {
        log_info(line);
    }
}

bool offered() {
    const int version = epoxy_gl_version();
    // epoxy gives the version as major * 10 + minor, so GL 4.3 reads as 43 and GLES 3.2 as 32.
    if (epoxy_is_desktop_gl() ? version >= 43 : version >= 32) return true;
    return epoxy_has_gl_extension("GL_KHR_debug");
}

}  // namespace

bool GlDebug::install() {
    if (!offered()) return false;
    g_lines = 0;
    glEnable(GL_DEBUG_OUTPUT);
    glDebugMessageCallback(to_our_log, nullptr);
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DEBUG_SEVERITY_NOTIFICATION, 0, nullptr, GL_FALSE);
    // The compiler's findings come with the shader's own line (Shader logs its info log).
    glDebugMessageControl(GL_DEBUG_SOURCE_SHADER_COMPILER, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_FALSE);
    return true;
}

}  // namespace olg
