// The one test window of the scene3d tests, opened through tests/support.
#include <memory>

#include "tests/support/gl_test_context.h"

namespace olg::test {

Window* shared_test_window() {
    static std::unique_ptr<Window> window = open_test_window(64, 48);
    return window.get();
}

}  // namespace olg::test
