/*
 * Holds the one process-wide platform pointer and falls back to a built-in in-memory platform
 * without one.
 */
#include "engine/ui/text_platform.h"

namespace olg {
namespace {

TextPlatform* installed = nullptr;

}  // namespace

TextPlatform& TextPlatform::current() {
    static MemoryTextPlatform memory;
    return installed ? *installed : memory;
}

void TextPlatform::install(TextPlatform* platform) { installed = platform; }

}  // namespace olg
