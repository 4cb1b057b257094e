// Hover texts in the real client: on a sideways phone the HUD's dock is a rail of icons named only
// by their tooltips. The driver hovers a rail button at the point the HUD reported, and the shot
// shows the tooltip panel beside the pointer, where it was not before.
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/image_check.h"
#include "tests/support/ocr.h"

namespace olg::test {
namespace {

// The tooltip panel's fill in the game's theme.
constexpr glm::u8vec4 PANEL{0x2e, 0x1e, 0x10, 255};
// From the pointer to the panel's corner, as the toolkit places it (interface scale 1).
constexpr int GAP_X = 12, GAP_Y = 20;

// The two numbers after the prefix in the last such line.
std::optional<std::pair<int, int>> reported(E2eHarness& run, const std::string& prefix) {
    std::optional<std::pair<int, int>> found;
    for (const std::string& line : run.client().lines()) {
        if (line.rfind(prefix, 0) != 0) continue;
        std::istringstream in(line.substr(prefix.size()));
        int x = 0, y = 0;
        if (in >> x >> y) found = std::pair{x, y};
    }
    return found;
}

std::string shot(E2eHarness& run, const std::string& name) {
    std::filesystem::create_directories(OLG_BUILD_DIR "/test_output");
    const std::string path = std::string(OLG_BUILD_DIR "/test_output/tooltip_e2e_") + name + ".png";
    run.drive("shot " + name + " " + path);
    EXPECT_TRUE(run.wait_line("^Pr1 shot " + name + " .* ok$"));
    return path;
}

// Pixels of the panel's fill in its left margin, beside the text, that the earlier shot did not
// have there (the rail behind it is a brown of its own).
int new_panel_fill(const Image& img, const Image& before, const int px, const int py) {
    int n = 0;
    for (int y = py + GAP_Y + 8; y < py + GAP_Y + 18; ++y)
        for (int x = px + GAP_X + 3; x < px + GAP_X + 8; ++x)
            n += pixel_near(img, x, y, PANEL, 6) && !pixel_near(before, x, y, PANEL, 6);
    return n;
}

TEST(TooltipE2e, HoveringARailButtonShowsItsName) {
    E2eHarness run(e2e_paths());
    ASSERT_TRUE(run.start_server());
    ASSERT_TRUE(run.start_client({"--nopck", "--size=844x390"}));
    ASSERT_TRUE(run.wait_line("^Pr1 drive$"));
    ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/", 20000, "422 130"));
    log_in(run, "tester", "tester1");
    ASSERT_TRUE(run.wait_line("^G0 level city$", 20000));
    ASSERT_TRUE(eventually([&] { return reported(run, "L11b dock journal ").has_value(); }, 15000));
    const auto [x, y] = *reported(run, "L11b dock journal ");

    const Image before = read_png(shot(run, "before"));
    ASSERT_EQ(before.width, 844);

    run.drive("hover " + std::to_string(x) + " " + std::to_string(y));
    ASSERT_TRUE(run.wait_line("^Pr1 hover .*/Dock/Rail/journal$"));
    // The toolkit waits half a second of rest before it shows the text.
    Image hover;
    ASSERT_TRUE(eventually(
        [&] {
            hover = read_png(shot(run, "hover"));
            return new_panel_fill(hover, before, x, y) >= 45;
        },
        5000))
        << "the tooltip panel beside the pointer";
    // Read inside the panel only: beside it lies the world's ground.
    EXPECT_TRUE(ocr_shows(hover, "Летопись", {x + GAP_X, y + GAP_Y, 76, 33}));
    EXPECT_FALSE(ocr_find(before, "Летопись", {x + GAP_X, y + GAP_Y, 76, 33}));
}

}  // namespace
}  // namespace olg::test
