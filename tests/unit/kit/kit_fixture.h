// Interface-kit tests: the shared control-test world (scene tree, interface, one layer, the
// virtual clock, injected input) with the game's own theme from the build's content, a window
// size per test, and a vibrator that writes down what a phone would feel.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/content_fs.h"
#include "engine/ui/control.h"
#include "engine/ui/theme.h"
#include "tests/unit/ui/ui_root_fixture.h"
#include "ui/game_theme.h"
#include "ui/parts/fx.h"
#include "ui/t.h"

namespace olg::ui::test {

inline std::shared_ptr<Theme> game_theme() {
    static const std::shared_ptr<Theme> theme = [] {
        ContentFs::init(OLG_BUILD_DIR "/content");
        return GameTheme::load();
    }();
    return theme;
}

// The point (the last two whole numbers) of the last printed line that starts with the prefix.
inline std::optional<glm::vec2> printed_point(const std::vector<std::string>& lines, const std::string_view prefix) {
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (!it->starts_with(prefix)) continue;
        const size_t y_at = it->find_last_of(" |");
        if (y_at == std::string::npos || y_at == 0) return std::nullopt;
        const size_t x_at = it->find_last_of(" |", y_at - 1);
        if (x_at == std::string::npos) return std::nullopt;
        int x = 0, y = 0;
        if (std::sscanf(it->c_str() + x_at + 1, "%d %d", &x, &y) != 2) return std::nullopt;
        return glm::vec2(float(x), float(y));
    }
    return std::nullopt;
}

class KitTest : public olg::test::UiTest {
protected:
    KitTest() {
        theme = game_theme();
        layer->set_theme(theme);
        T::SAFE = Margins();
        Fx::set_vibrator({[this] { return mobile; }, [this](const int ms) { buzzes.push_back(ms); }});
    }
    ~KitTest() override {
        Fx::set_vibrator({});
        T::SAFE = Margins();
    }

    void set_view(const glm::vec2 size) {
        ui.set_window_size(size);
        ui.layout();
    }
    // Game time passes in frames of at most 1/60 s, on the virtual clock too.
    void run(const double seconds) {
        const double step = 1.0 / 60.0;
        double left = seconds;
        while (left > 1e-9) {
            const double dt = std::min(step, left);
            clock_.advance_ms(int64_t(dt * 1000.0 + 0.5));
            tree.frame(dt);
            left -= dt;
        }
    }
    // A left-button drag in window pixels, in steps of at most 4 px.
    void drag(const glm::vec2 from, const glm::vec2 to, const bool let_go = true) {
        press(from);
        const glm::vec2 d = to - from;
        const int steps = std::max(1, int(std::ceil(std::max(std::abs(d.x), std::abs(d.y)) / 4.0f)));
        for (int i = 1; i <= steps; ++i) move(from + d * (float(i) / float(steps)));
        if (let_go) release(to);
    }

    std::shared_ptr<Theme> theme;
    bool mobile = false;
    std::vector<int> buzzes;
};

}  // namespace olg::ui::test
