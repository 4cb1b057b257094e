// The style gallery as a program: its picture runs in a 1280×720 window under the offscreen
// driver, read back by OCR and known pixels.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/tool_run.h"

namespace olg::test {
namespace {

// Runs the gallery executable with a --shot path, then checks its exit code, the PG lines it
// prints and the PNG it leaves. The printed lines are the map for the picture: screen_of takes the
// rectangle of the emulated screen from them, and the pixel and text checks are placed relative to
// it. A picture name also serves as a file name in one shared folder, so two runs that are
// compared need different names.
constexpr const char* GALLERY = OLG_BUILD_DIR "/tools/gallery/olgrima-gallery";

// The old picture is removed before the run, so one left by an earlier run cannot pass for a fresh
// one. The folder is created first because the program is expected to fail on a missing one.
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
    // EXPECT_EQ does not stop the function, so this guard keeps lines[0] from being read on an
    // empty list.
    if (!lines.empty()) {
        EXPECT_EQ(std::sscanf(lines[0].c_str(), "PG экран %d %d %d %d", &a.x, &a.y, &a.width, &a.height), 4) << lines[0];
    }
    return a;
}

// Takes 0xRRGGBB; each cast keeps the low eight bits after the shift, so 0x9cc8e0 gives 156, 200,
// 224. Alpha is always 255.
glm::u8vec4 rgb(const unsigned hex) { return {uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex), 255}; }

// The window notes of "PG stage": each window's width and least width.
std::vector<std::pair<int, int>> window_notes(const ToolRun& r) {
    std::vector<std::pair<int, int>> out;
    const auto lines = r.starting("PG stage ");
    // No stage line, or more than one, gives an empty list, which the caller's size check turns
    // into a failure.
    if (lines.size() != 1) return out;
    const std::string& l = lines[0];
    // Stops first at the bracket, then at each comma and space. "[460/мин 300, 452/мин 280]" gives
    // (460, 300) and (452, 280); "[]" gives nothing because no number follows the bracket.
    for (size_t at = l.find('['); at != std::string::npos && at + 1 < l.size(); at = l.find(", ", at + 1)) {
        int w = 0, least = 0;
        // The number starts one byte after a bracket but two after a comma and space. An entry
        // that does not match the whole pattern is left out.
        if (std::sscanf(l.c_str() + at + (l[at] == '[' ? 1 : 2), "%d/мин %d", &w, &least) == 2) out.emplace_back(w, least);
    }
    return out;
}

// The emulated screen enlarged for reading: a device larger than the window is shown scaled down.
Image screen_zoomed(const Image& shot, const OcrArea& dev) { return zoomed(shot, dev, 2); }

bool reads(const Image& big, const std::string& text) { return bool(ocr_find(big, text)); }

// The safe-area caption, white over the sky and the windows' dark heads alike, on its line of the
// top band, read enlarged. Without the modal's shade the bag window's left rim runs through its
// first word, so `whole` off asks only for the rest.
bool reads_caption(const Image& shot, const OcrArea& dev, const bool whole = true) {
    // The width is capped at the screen's own, so on a narrow device the crop does not run past
    // its right edge.
    const OcrArea line{dev.x, dev.y + 20, std::min(420, dev.width), 24};
    // OCR may lose the spaces around the slash, so both readings count.
    std::vector<const char*> texts = {"вырез / безопасная зона (условно)", "вырез/безопасная зона (условно)"};
    if (!whole) texts.push_back("/ безопасная зона (условно)");
    // Small text may be read at one enlargement and missed at the other; a single hit is enough.
    for (const int k : {2, 4})
        for (const char* text : texts)
            if (ocr_find(zoomed(shot, line, k), text)) return true;
    return false;
}

// Counts pixels whose red, green and blue each lie within tol of the wanted colour; alpha is
// ignored. The right and bottom edges of the area are exclusive.
size_t count_colour(const Image& shot, const OcrArea& a, const glm::u8vec4 want, const int tol) {
    size_t n = 0;
    for (int y = a.y; y < a.y + a.height; ++y)
        for (int x = a.x; x < a.x + a.width; ++x) {
            const glm::u8vec4 c = pixel(shot, x, y);
            n += std::abs(c.r - want.r) <= tol && std::abs(c.g - want.g) <= tol && std::abs(c.b - want.b) <= tol;
        }
    return n;
}

TEST(GalleryE2e, APictureRunSavesTheWindowAndReportsTheStageForEachDevice) {
    const struct {
        const char* dev;
        int stage_w;
        int columns;
    } cases[] = {{"--dev=1920x1080", 1920, 4}, {"--dev=390x844", 390, 1}, {"--dev=844x390", 844, 1}};
    for (const auto& c : cases) {
        // Drops the six characters of "--dev=", leaving for example "390x844" for the file name.
        const std::string path = out_path(std::string(c.dev).substr(6));
        const ToolRun r = run_tool(GALLERY, {c.dev, "--shot=" + path});
        EXPECT_EQ(r.exit, 0) << c.dev;
        EXPECT_TRUE(r.has("PG shot " + path + " 1280x720")) << c.dev;
        EXPECT_TRUE(r.has("PG cells 17 перекрытий цифры тира и числа: 0")) << c.dev;
        EXPECT_EQ(r.starting("PG stage " + std::to_string(c.stage_w) + " окна [").size(), 1u) << c.dev;
        const auto notes = window_notes(r);
        ASSERT_EQ(notes.size(), 4u) << c.dev << ": " << r.starting("PG stage ")[0];
        // The columns share the stage less its margins and gaps; each window fills its column.
        int row = 0;
        // The sum takes the first row only: all four windows with four columns, just the first
        // with one.
        for (size_t i = 0; i < notes.size(); ++i) {
            EXPECT_LE(notes[i].second, notes[i].first) << c.dev;
            if (int(i) < c.columns) row += notes[i].first;
        }
        // For 1920 and four columns this is 1920 - 24 - 48 = 1848, for 390 and one column 366. The
        // tolerance allows one pixel of rounding per column.
        EXPECT_NEAR(row, c.stage_w - 24 - 16 * (c.columns - 1), c.columns) << c.dev;
        if (c.columns == 1) {
            // With one column there is no division to round, so every window must match exactly.
            for (const auto& n : notes) EXPECT_EQ(n.first, c.stage_w - 24) << c.dev << ": one column";
        }
        EXPECT_TRUE(r.starting("PG wide ").empty()) << "only with --dbg";
        const Image shot = read_png(path);
        ASSERT_EQ(shot.width, 1280) << c.dev;
        ASSERT_EQ(shot.height, 720) << c.dev;
        // OCR may read the middle dot as a full stop.
        EXPECT_TRUE(ocr_find(shot, "ДЕМО · тема:") || ocr_find(shot, "ДЕМО . тема:"))
            << c.dev << " read: " << ocr_text(shot);
        const OcrArea dev = screen_of(r);
        EXPECT_TRUE(colour_on(shot, {dev.x + 4, dev.y + 4}, {dev.x + dev.width - 4, dev.y + 4}, rgb(0x9cc8e0), 4))
            << c.dev << ": the sky along the top of the emulated screen";
        const Image big = screen_zoomed(shot, dev);
        std::vector<std::string> titles = {"Котомка"};
        // With one column the windows are stacked and the later ones start below the picture, so
        // only the first title is asked for.
        if (c.columns == 4) titles.insert(titles.end(), {"Герой", "Кнопки и поля", "Текст, сообщения, сравнение"});
        for (const auto& t : titles) EXPECT_TRUE(reads(big, t)) << c.dev << " " << t << " read: " << ocr_text(big);
    }
}

// Each distance must carry the bag's title out of view and still leave both hero texts in it, so a
// change to the height of the windows above calls for new numbers.
TEST(GalleryE2e, OnAPhoneAScrollBringsTheHeroWindowIntoThePicture) {
    const struct {
        const char* dev;
        int scroll;
    } cases[] = {{"--dev=390x844", 1130}, {"--dev=844x390", 830}};
    for (const auto& c : cases) {
        const std::string path = out_path(std::string(c.dev).substr(6) + "_scroll");
        const ToolRun r = run_tool(GALLERY, {c.dev, "--scroll=" + std::to_string(c.scroll), "--shot=" + path});
        ASSERT_EQ(r.exit, 0) << c.dev;
        const Image big = screen_zoomed(read_png(path), screen_of(r));
        for (const char* t : {"Герой", "Характеристики"})
            EXPECT_TRUE(reads(big, t)) << c.dev << " " << t << " read: " << ocr_text(big);
        EXPECT_FALSE(reads(big, "Котомка")) << c.dev << ": the bag's title is scrolled away";
    }
}

TEST(GalleryE2e, EveryThemeShowsAllCellsAndDiffersWhileThePremiumWidgetsKeepTheirColours) {
    std::vector<Image> shots;
    OcrArea dev;
    for (const auto& th : {"premium", "real", "night", "terem", "forge"}) {
        const std::string path = out_path(std::string("theme_") + th);
        const ToolRun r = run_tool(GALLERY, {"--dev=1920x1080", std::string("--th=") + th, "--shot=" + path});
        ASSERT_EQ(r.exit, 0) << th;
        EXPECT_TRUE(r.has("PG cells 17 перекрытий цифры тира и числа: 0")) << th;
        EXPECT_TRUE(r.starting("PG предупреждение").empty()) << th << ": its theme file loads";
        // Overwritten on every pass; the comparison below uses the last value for all pictures,
        // which relies on the same device giving the same rectangle under each theme.
        dev = screen_of(r);
        shots.push_back(read_png(path));
        // The same colour is sought in all five pictures, which shows that the theme does not
        // recolour this bar.
        EXPECT_GE(count_colour(shots.back(), dev, rgb(0xC84D4A), 3), 20u) << th << ": the premium hp fill";
    }
    // Each pair is compared once, ten pairs for five themes.
    for (size_t i = 0; i < shots.size(); ++i)
        for (size_t j = i + 1; j < shots.size(); ++j) {
            size_t differ = 0;
            for (int y = dev.y; y < dev.y + dev.height; ++y)
                for (int x = dev.x; x < dev.x + dev.width; ++x) {
                    const glm::u8vec4 a = pixel(shots[i], x, y), b = pixel(shots[j], x, y);
                    // The three channel differences are added: 8 + 8 + 8 = 24 does not count as
                    // different, 9 + 8 + 8 = 25 does.
                    differ += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
                }
            // More than one pixel in fifty, or 2 % of the emulated screen, must differ.
            EXPECT_GT(differ, size_t(dev.width) * size_t(dev.height) / 50) << "themes " << i << " and " << j;
        }
}

TEST(GalleryE2e, APathHoldingModalShowsTheConfirmationAndTheBandsLieOverIt) {
    // The word in this file name is what opens the confirmation; the second run below has the same
    // options and differs only in its path.
    const std::string path = out_path("modal");
    const ToolRun r = run_tool(GALLERY, {"--sa=1", "--shot=" + path});
    ASSERT_EQ(r.exit, 0);
    const Image shot = read_png(path);
    const OcrArea dev = screen_of(r);
    for (const char* t : {"Продать вещь?", "Отмена", "Продать"})
        EXPECT_TRUE(reads(shot, t)) << t << " read: " << ocr_text(shot);
    // Here the modal's shade covers the bag window's rim, so the full caption is required.
    EXPECT_TRUE(reads_caption(shot, dev)) << "read: " << ocr_text(zoomed(shot, {dev.x, dev.y + 20, 420, 24}, 2));

    const std::string plain = out_path("no_confirm");
    const ToolRun p = run_tool(GALLERY, {"--sa=1", "--shot=" + plain});
    ASSERT_EQ(p.exit, 0);
    const Image calm = read_png(plain);
    EXPECT_FALSE(reads(calm, "Продать вещь?")) << "no modal without the word in the path";
}

TEST(GalleryE2e, WithDbgThePictureRunListsTheWideControls) {
    const std::string path = out_path("dbg");
    const ToolRun r = run_tool(GALLERY, {"--dev=1920x1080", "--dbg", "--shot=" + path});
    ASSERT_EQ(r.exit, 0);
    const auto wide = r.starting("PG wide ");
    EXPECT_FALSE(wide.empty());
    for (const auto& l : wide) {
        // The least width is the last word of the line. If it is not a number, atoi gives 0 and
        // the lower bound below fails.
        const int least = std::atoi(l.substr(l.rfind(' ') + 1).c_str());
        EXPECT_GT(least, 250) << l;
        EXPECT_LT(least, 600) << l;
    }
}

TEST(GalleryE2e, FollowingTheWindowTheStageShowsTheSkyInItsMarginAndTheRoad) {
    const std::string path = out_path("window");
    // Without --dev the stage takes the window's full width, hence the 1280 expected below.
    const ToolRun r = run_tool(GALLERY, {"--shot=" + path});
    ASSERT_EQ(r.exit, 0);
    const Image shot = read_png(path);
    const OcrArea dev = screen_of(r);
    EXPECT_EQ(dev.x, 0);
    EXPECT_EQ(dev.width, 1280);
    EXPECT_GT(dev.y, 10) << "the toolbar is above the stage";
    EXPECT_TRUE(colour_on(shot, {dev.x + 2, dev.y + 6}, {dev.x + 10, dev.y + 6}, rgb(0x9cc8e0), 3))
        << "the sky in the stage's 12 px margin";
    // The product is cut to a whole number, then 9 px lead down from the road's upper edge into
    // it: a height of 680 gives 476 + 9 = 485 below the stage's top.
    const int road_y = dev.y + int(0.7 * dev.height) + 9;
    EXPECT_TRUE(colour_on(shot, {0, road_y}, {1279, road_y}, rgb(0xa89470), 3)) << "the road at 0.7 of the height";
    // Only the stage width is fixed here; the list of windows may be empty or not.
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
    // Each channel keeps 0.72 of the sky and gains 0.28 of the tint: red is 156 * 0.72 + 71.4 =
    // 183.72, so 184; green comes to 158 and blue to 176.
    const glm::u8vec4 want(blend(0x9c, 1.0), blend(0xc8, 0.2), blend(0xe0, 0.2), 255);
    EXPECT_TRUE(colour_on(shot, {dev.x + 2, dev.y + 6}, {dev.x + 6, dev.y + 6}, want, 4))
        << "read " << int(pixel(shot, dev.x + 4, dev.y + 6).r) << "," << int(pixel(shot, dev.x + 4, dev.y + 6).g) << ","
        << int(pixel(shot, dev.x + 4, dev.y + 6).b);
    // No modal is open in this run, so the caption without its first word is accepted.
    EXPECT_TRUE(reads_caption(shot, dev, false)) << "read: " << ocr_text(zoomed(shot, {dev.x, dev.y + 20, 420, 24}, 2));
    const int bottom = dev.y + dev.height - 10;
    // Shows only that the pixel is not bare grass; the blended colour itself is not checked.
    EXPECT_FALSE(colour_on(shot, {dev.x + 2, bottom}, {dev.x + 2, bottom}, rgb(0x6f9a3e), 3))
        << "the bottom band tints the grass too";
}

TEST(GalleryE2e, APictureIntoAMissingFolderPrintsAnErrorAndExitsOne) {
    // Built by hand, since out_path would only create test_output and this subfolder has to stay
    // absent.
    const std::string path = OLG_BUILD_DIR "/test_output/no_such_folder/gallery.png";
    const ToolRun r = run_tool(GALLERY, {"--dev=390x844", "--shot=" + path});
    EXPECT_EQ(r.exit, 1);
    EXPECT_TRUE(r.starting("PG shot ").empty());
    EXPECT_TRUE(r.has("PG ошибка: снимок не записан: " + path));
    EXPECT_EQ(r.starting("PG stage 390 окна [").size(), 1u) << "the rest of the report is still printed";
}

}  // namespace
}  // namespace olg::test
