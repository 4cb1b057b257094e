// Premium-look tests: the shared control-test world with the premium theme from the build's
// content (generated and finished at build time).
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "engine/io/content_fs.h"
#include "engine/ui/control.h"
#include "engine/ui/recording_canvas.h"
#include "engine/ui/theme.h"
#include "tests/unit/ui/ui_root_fixture.h"
#include "ui/premium/p_art.h"
#include "ui/premium/premium_theme.h"

namespace olg::ui::test {

// The static makes loading happen once per process. ContentFs must be pointed at the build's
// content before PremiumTheme::load runs. Tests in one process share this Theme object, so a
// change to it would reach later tests.
inline std::shared_ptr<Theme> premium_theme() {
    static const std::shared_ptr<Theme> theme = [] {
        ContentFs::init(OLG_BUILD_DIR "/content");
        return PremiumTheme::load();
    }();
    return theme;
}

class PremiumTest : public olg::test::UiTest {
protected:
    PremiumTest() {
        theme = premium_theme();
        layer->set_theme(theme);
    }
    // Clears what a test put into PArt, such as a null picture, so that the next test starts
    // afresh.
    ~PremiumTest() override { PArt::forget(); }

    void run(const double seconds) {
        const double step = 1.0 / 60.0;
        // Steps of 1/60 s with a shorter last one; the 1e-9 limit ignores a rounding remainder.
        // The clock moves in whole milliseconds, 17 for a full step, and goes first so that the
        // frame sees the new time.
        for (double left = seconds; left > 1e-9; left -= step) {
            const double dt = std::min(step, left);
            clock_.advance_ms(int64_t(dt * 1000.0 + 0.5));
            tree.frame(dt);
        }
    }

    std::shared_ptr<Theme> theme;
};

}  // namespace olg::ui::test
