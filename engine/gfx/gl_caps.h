// What the current GL context can do, read once after it is made current.
//
// engine/app's Window creates the context and calls GlCaps::detect(); everything in engine/gfx
// then asks olg::gl_caps() which API it writes to (GL 3.3 core or GLES 3.0), which GLSL prelude
// to use, and whether float colour targets exist. The compatibility switch forces the path
// without float targets on any device, so it can be tested.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace olg {

enum class GlApi { none, core33, gles30 };

std::string_view gl_api_name(GlApi api);

struct GlCaps {
    GlApi api = GlApi::none;
    std::string renderer;     // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"
    std::string vendor;
    std::string version;      // GL_VERSION
    bool float_targets = false;    // RGBA16F colour attachments can be rendered to
    bool compatibility = false;    // forced path without float targets
    int max_samples = 1;
    int max_texture_size = 2048;

    // The first lines of every shader for this API (version and precision).
    std::string_view glsl_prelude() const;
    // Float targets usable now (present and not switched off by the compatibility path).
    bool hdr_targets() const { return float_targets && !compatibility; }

    // Reads the current context; `api` is what the context was created as.
    static void detect(GlApi api);
    // Forgets the context (its window is closing).
    static void reset();
    static void set_compatibility(bool on);
};

const GlCaps& gl_caps();
bool gl_ready();
// Counts the contexts detected so far: GL names made under another generation belong to a context
// that is gone (or another window's), so they are made again rather than used or deleted.
uint64_t gl_generation();

}  // namespace olg
