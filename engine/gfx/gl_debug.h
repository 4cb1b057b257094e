// The GL driver's own messages (KHR_debug) written to our log, so a bug report holds them.
//
//   if (GlDebug::install()) ...   // right after a context is made current; Window does it
//
// Only where the context offers debug output (GL 4.3, GLES 3.2 or KHR_debug); elsewhere nothing
// changes. Notifications and the shader compiler's messages (Shader logs those) are left out;
// errors and high-severity messages are logged as errors,
// the rest as plain lines "GL <type> <severity>: <text>". After kMaxLines lines in one context
// the rest are left out, so a fault repeated every frame cannot flood the log.
#pragma once

namespace olg {

class GlDebug {
public:
    static constexpr int kMaxLines = 100;

    // Whether debug output is on for the current context.
    static bool install();
};

}  // namespace olg
