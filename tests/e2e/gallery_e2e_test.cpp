// The style gallery as a program: its picture runs in a 1280×720 window under the offscreen
// driver, read back by OCR and known pixels.
#include <cmath>
#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/tool_run.h"

namespace olg::test {
namespace {

constexpr const char* GALLERY = OLG_BUILD_DIR "/tools/gallery/olgrima-gallery";

std::string out_path(const std::string& name) {
    std::filesystem::create_directories(OLG_BUILD_DIR "/test_output");
    const std::string path = std::string(OLG_BUILD_DIR "/test_output/gallery_") + name + ".png";
    std::filesystem::remove(path);
    return path;
}

// Where the run says the emulated screen stands in the window.
OcrArea screen_of(const ToolRun& r) {
    OcrArea a;
    const auto lines = r.starting("PG экран ");
    EXPECT_EQ(lines.size(), 1u);
    if (!lines.empty()) {
        EXPECT_EQ(std::sscanf(lines[0].c_str(), "PG экран %d %d %d %d", &a.x, &a.y, &a.width, &a.height), 4) << lines[0];
    }
    return a;
}

glm::u8vec4 rgb(const unsigned hex) { return {uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex), 255}; }

TEST(GalleryE2e, APictureRunSavesTheWindowAndReportsTheStageForEachDevice) {
    const struct {
        const char* dev;
        int stage_w;
    } cases[] = {{"--dev=1920x1080", 1920}, {"--dev=390x844", 390}, {"--dev=844x390", 844}};
    for (const auto& c : cases) {
        const std::string path = out_path(std::string(c.dev).substr(6));
        const ToolRun r = run_tool(GALLERY, {c.dev, "--shot=" + path});
        EXPECT_EQ(r.exit, 0) << c.dev;
        EXPECT_TRUE(r.has("PG shot " + path + " 1280x720")) << c.dev;
        const auto cells = r.starting("PG cells ");
        ASSERT_EQ(cells.size(), 1u) << c.dev;
        EXPECT_TRUE(cells[0].ends_with(" перекрытий цифры тира и числа: 0")) << cells[0];
        EXPECT_EQ(r.starting("PG stage " + std::to_string(c.stage_w) + " окна [").size(), 1u) << c.dev;
        EXPECT_TRUE(r.starting("PG wide ").empty()) << "only with --dbg";
        const Image shot = read_png(path);
        ASSERT_EQ(shot.width, 1280) << c.dev;
        ASSERT_EQ(shot.height, 720) << c.dev;
        EXPECT_TRUE(ocr_find(shot, "ДЕМО · тема:") || ocr_find(shot, "ДЕМО . тема:"))
            << c.dev << " read: " << ocr_text(shot);
        const OcrArea dev = screen_of(r);
        EXPECT_TRUE(colour_on(shot, {dev.x + 4, dev.y + 4}, {dev.x + dev.width - 4, dev.y + 4}, rgb(0x9cc8e0), 4))
            << c.dev << ": the sky along the top of the emulated screen";
    }
}

TEST(GalleryE2e, FollowingTheWindowTheStageShowsTheSkyInItsMarginAndTheRoad) {
    const std::string path = out_path("window");
    const ToolRun r = run_tool(GALLERY, {"--shot=" + path});
    ASSERT_EQ(r.exit, 0);
    const Image shot = read_png(path);
    const OcrArea dev = screen_of(r);
    EXPECT_EQ(dev.x, 0);
    EXPECT_EQ(dev.width, 1280);
    EXPECT_GT(dev.y, 10) << "the toolbar is above the stage";
    EXPECT_TRUE(colour_on(shot, {dev.x + 2, dev.y + 6}, {dev.x + 10, dev.y + 6}, rgb(0x9cc8e0), 3))
        << "the sky in the stage's 12 px margin";
    const int road_y = dev.y + int(0.7 * dev.height) + 9;
    EXPECT_TRUE(colour_on(shot, {0, road_y}, {1279, road_y}, rgb(0xa89470), 3)) << "the road at 0.7 of the height";
    EXPECT_TRUE(r.has("PG stage 1280 окна []") || !r.starting("PG stage 1280 окна [").empty());
}

TEST(GalleryE2e, TheSafeAreaOverlayTintsTheTopBandAndCarriesItsCaption) {
    const std::string path = out_path("safe");
    const ToolRun r = run_tool(GALLERY, {"--sa=1", "--shot=" + path});
    ASSERT_EQ(r.exit, 0);
    const Image shot = read_png(path);
    const OcrArea dev = screen_of(r);
    // The sky under red at 0.28.
    const auto blend = [](const int sky, const double red) { return uint8_t(std::lround(sky * 0.72 + red * 255 * 0.28)); };
    const glm::u8vec4 want(blend(0x9c, 1.0), blend(0xc8, 0.2), blend(0xe0, 0.2), 255);
    EXPECT_TRUE(colour_on(shot, {dev.x + 2, dev.y + 6}, {dev.x + 6, dev.y + 6}, want, 4))
        << "read " << int(pixel(shot, dev.x + 4, dev.y + 6).r) << "," << int(pixel(shot, dev.x + 4, dev.y + 6).g) << ","
        << int(pixel(shot, dev.x + 4, dev.y + 6).b);
    const OcrArea band{dev.x, dev.y, 600, 47};
    const Image big = zoomed(shot, band, 2);
    EXPECT_TRUE(ocr_find(big, "вырез / безопасная зона (условно)") || ocr_find(big, "вырез/безопасная зона (условно)"))
        << "read: " << ocr_text(big);
    const int bottom = dev.y + dev.height - 10;
    EXPECT_FALSE(colour_on(shot, {dev.x + 2, bottom}, {dev.x + 2, bottom}, rgb(0x6f9a3e), 3))
        << "the bottom band tints the grass too";
}

TEST(GalleryE2e, APictureIntoAMissingFolderPrintsAnErrorAndExitsOne) {
    const std::string path = OLG_BUILD_DIR "/test_output/no_such_folder/gallery.png";
    const ToolRun r = run_tool(GALLERY, {"--dev=390x844", "--shot=" + path});
    EXPECT_EQ(r.exit, 1);
    EXPECT_TRUE(r.starting("PG shot ").empty());
    EXPECT_TRUE(r.has("PG ошибка: снимок не записан: " + path));
    EXPECT_EQ(r.starting("PG stage 390 окна [").size(), 1u) << "the rest of the report is still printed";
}

}  // namespace
}  // namespace olg::test
