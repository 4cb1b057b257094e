// The bag bench as a program: its self test and its pictures in the three forms, in a 1280×720
// window under the offscreen driver, read back by OCR and known pixels.
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/tool_run.h"

namespace olg::test {
namespace {

// Runs the built bench as a child process with command-line flags and judges it by its "BT" output
// lines, its exit code and the PNG it saves. Self-test runs go through one shared check of the
// report lines. Picture runs take a freshly cleared path, pass it as --shot, and read the file
// back once the process has ended. Texts are then looked for by OCR in enlarged crops, and flat
// areas by their exact colour. Each test starts its own bench, so no state passes between them
// except the output folder.
constexpr const char* BENCH = OLG_BUILD_DIR "/tools/bagbench/olgrima-bagbench";

using Ran = ToolRun;

Ran bench(const std::vector<std::string>& args) { return run_tool(BENCH, args); }

std::string out_path(const std::string& name) {
    std::filesystem::create_directories(OLG_BUILD_DIR "/test_output");
    const std::string path = std::string(OLG_BUILD_DIR "/test_output/bagbench_") + name + ".png";
    // A picture left by an earlier run would otherwise be read back as if this run had drawn it.
    std::filesystem::remove(path);
    return path;
}

// The count line; the OCR closes up the spaces around the slash, and scaled down to 0.6 the tail
// of "щ" is under a pixel, so it reads as "ш".
::testing::AssertionResult count_shown(const Image& shot) {
    // Only the spelling may vary: each variant still demands 14 and 40, so a wrong count fails.
    for (const char* text : {"Вещей 14 / 40", "Вещей 14/40", "Вешей 14/40"})
        if (ocr_find(shot, text)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no count; read: " << ocr_text(shot);
}

void expect_all_true(const Ran& r, const char* what) {
    const auto checks = r.starting("BT selftest ");
    // With no report lines the loop below would check nothing and pass.
    EXPECT_FALSE(checks.empty()) << what;
    for (const auto& l : checks) {
        EXPECT_EQ(l.find("false"), std::string::npos) << what << ": " << l;
        // On phones a line may close with the note about the unused right button instead of a
        // result, so that ending is accepted too; the search for "false" still covers the results
        // before it.
        EXPECT_TRUE(l.ends_with(" true") || l.ends_with(" (ПКМ на телефоне не используется)")) << what << ": " << l;
    }
    EXPECT_TRUE(r.has("BT SELFTEST OK")) << what;
    EXPECT_TRUE(r.starting("BT FAIL").empty()) << what;
    EXPECT_EQ(r.exit, 0) << what;
}

TEST(BagBenchE2e, TheSelfTestPassesOnADesktopForThePremiumBagAndBothBags) {
    for (const char* mode : {"--mode=premium", "--mode=both"}) {
        const Ran r = bench({"--selftest", "--dev=1920x1080", mode});
        expect_all_true(r, mode);
        // The count catches a check that silently stopped running, which the line-by-line test
        // can't notice. The closing "BT SELFTEST OK" is in capitals and isn't among the counted
        // lines.
        EXPECT_EQ(r.starting("BT selftest ").size(), std::string(mode) == "--mode=both" ? 8u : 6u) << mode;
    }
}

TEST(BagBenchE2e, OnPhonesTheRightButtonIsLeftOutAndTheSelfTestStillPasses) {
    const struct {
        // Keep the device second and the mode third: the failure messages below pick them by
        // index.
        std::vector<std::string> args;
        const char* tag;
    } cases[] = {{{"--selftest", "--dev=390x844", "--mode=premium"}, "Premium"},
                 {{"--selftest", "--dev=390x844", "--mode=real"}, "настоящая"},
                 {{"--selftest", "--dev=844x390", "--mode=real"}, "настоящая"}};
    for (const auto& c : cases) {
        const Ran r = bench(c.args);
        expect_all_true(r, c.args[1].c_str());
        EXPECT_TRUE(r.has(std::string("BT selftest ") + c.tag +
                          ": надеть true · лучшее true (ПКМ на телефоне не используется)"))
            << c.args[1] << " " << c.args[2];
    }
}

TEST(BagBenchE2e, AnotherStartingTabFailsTheSelfTestAndTheExitSaysSo) {
    const Ran r = bench({"--selftest", "--cat=1"});
    EXPECT_TRUE(r.has("BT SELFTEST FAIL"));
    // Only "лучшее" survives the other tab; one line with mixed results is enough to turn the
    // verdict to FAIL and the exit code to 1.
    EXPECT_TRUE(r.has("BT selftest Premium: надеть false · лучшее true · ПКМ надеть false · ПКМ продать false"));
    EXPECT_EQ(r.exit, 1);
    // Bad values are warned about one by one and don't stop the run.
    const Ran bad = bench({"--selftest", "--cat=9", "--dev=12"});
    EXPECT_FALSE(bad.starting("BT предупреждение: --cat=9").empty());
    EXPECT_FALSE(bad.starting("BT предупреждение: --dev=12").empty());
    EXPECT_TRUE(bad.has("BT SELFTEST OK")) << "the defaults hold";
}

TEST(BagBenchE2e, PicturesOfTheThreeFormsShowTheBagTheCardAndTheTipOrTheDock) {
    const struct {
        const char* dev;
        bool phone;
        bool low;  // sideways: the bag scrolls, its count is below the fold
    } forms[] = {{"1920x1080", false, false}, {"390x844", true, false}, {"844x390", true, true}};
    for (const auto& f : forms) {
        const std::string path = out_path(std::string("form_") + f.dev);
        // The same selection and hover flags go to all three forms; the second item's name and
        // power are expected only on the desktop, the "Мир" and "Летопись" labels only on phones.
        const Ran r = bench({std::string("--dev=") + f.dev, "--shot=" + path, "--sel=0", "--hov=2"});
        EXPECT_EQ(r.exit, 0) << f.dev;
        const auto report = r.starting("BT Premium окно ");
        ASSERT_EQ(report.size(), 1u) << f.dev;
        // Overlaps, mixed tiers and items past the right edge must be zero, while the smallest
        // compartment and the number of buttons under 44 may be any number. The pattern is
        // anchored at its end only, so the window's size before it is free.
        EXPECT_TRUE(std::regex_search(report[0], std::regex(" вещей 14 мин\\.отсек \\d+ перекрытий 0 разный_тир 0 кнопок<44 \\d+ "
                                                            "за_правым_краем 0$")))
            << report[0];
        EXPECT_TRUE(r.has("BT shot " + path + " 1280x720")) << f.dev;
        const Image shot = read_png(path);
        ASSERT_EQ(shot.width, 1280) << f.dev;
        ASSERT_EQ(shot.height, 720);
        const auto screen_line = r.starting("BT экран ");
        ASSERT_EQ(screen_line.size(), 1u);
        OcrArea dev;
        ASSERT_EQ(std::sscanf(screen_line[0].c_str(), "BT экран %d %d %d %d", &dev.x, &dev.y, &dev.width, &dev.height), 4);
        // The middle dot reads as a stop or a dash.
        EXPECT_TRUE(ocr_shows(shot, "ДЕМО", {0, 0, 200, 34})) << f.dev;
        EXPECT_TRUE(ocr_shows(shot, "вид:", {0, 0, 200, 34})) << f.dev;
        // Rows 34 to 683 leave out the strip along the top and the action line at the bottom;
        // doubling makes the small letters legible to OCR.
        const Image screen = zoomed(shot, {0, 34, 1280, 650}, 2);
        EXPECT_TRUE(ocr_shows(screen, "Котомка")) << f.dev;
        // The sideways phone matches neither branch, so its count goes unchecked.
        if (f.phone && !f.low) {
            EXPECT_TRUE(count_shown(screen)) << f.dev;
        } else if (!f.phone) {
            // Scaled to 0.6, the count needs a closer look: the top left of the centred window.
            const float k = float(dev.width) / 1920.0f;
            // Offsets are in 1920-wide device pixels. For a stage drawn 1152 wide, k is 0.6 and
            // the box is 132×24, starting 249 right of and 102 below the stage's corner.
            const OcrArea near_count{dev.x + int(415 * k), dev.y + int(170 * k), int(220 * k), int(40 * k)};
            EXPECT_TRUE(count_shown(zoomed(shot, near_count, 4))) << f.dev;
        }
        EXPECT_TRUE(ocr_shows(screen, "Колун-Ворчун")) << f.dev;
        if (f.phone) {
            EXPECT_TRUE(ocr_shows(screen, "Мир")) << f.dev;
            EXPECT_TRUE(ocr_shows(screen, "Летопись")) << f.dev;
        } else {
            EXPECT_TRUE(ocr_shows(screen, "Посох-Стекляшка")) << f.dev;
            EXPECT_TRUE(ocr_shows(screen, "Мощь 55")) << f.dev;
        }
        // Above the window, the stage's first bands are the sky.
        EXPECT_TRUE(colour_on(shot, {640, dev.y + 1}, {640, dev.y + 6}, {0x9c, 0xc8, 0xe0, 255})) << f.dev;
    }
}

TEST(BagBenchE2e, WithoutADeviceNowoodDrawsTheFlatRimAtTheWindowsEdge) {
    const std::string path = out_path("nowood");
    const Ran r = bench({"--nowood", "--shot=" + path});
    EXPECT_EQ(r.exit, 0);
    const Image shot = read_png(path);
    ASSERT_EQ(shot.width, 1280);
    // A 1100 px window centred in the 1280 px stage starts at x 90.
    EXPECT_TRUE(colour_on(shot, {84, 300}, {100, 300}, {0x41, 0x30, 0x1f, 255}));
    // The right edge falls at 90 + 1100 = 1190, so this span straddles it as the first one
    // straddles x 90.
    EXPECT_TRUE(colour_on(shot, {1180, 300}, {1196, 300}, {0x41, 0x30, 0x1f, 255}));
}

TEST(BagBenchE2e, TheActionLineShowsWhatTheSelfTestSent) {
    const std::string path = out_path("selftest");
    // One run does both, so the picture holds the action line as the self test left it.
    const Ran r = bench({"--selftest", "--shot=" + path});
    EXPECT_EQ(r.exit, 0);
    const Image shot = read_png(path);
    ASSERT_EQ(shot.width, 1280);
    // The window's bottom 24 rows, left half, tripled to 1920×72.
    const Image line = zoomed(shot, {0, 696, 640, 24}, 3);
    EXPECT_TRUE(ocr_shows(line, "Действие (в сеть не уходит):"));
    // "I" and "l" look alike in this face.
    EXPECT_NE(ocr_text(line).find("equipGear"), std::string::npos) << ocr_text(line);
}

TEST(BagBenchE2e, APictureIntoAMissingFolderIsAnErrorNotAShot) {
    // Built by hand because the helper for output paths creates its folder, and here the folder
    // has to be absent.
    const std::string path = OLG_BUILD_DIR "/test_output/no_such_folder/x/bench.png";
    const Ran r = bench({"--shot=" + path});
    EXPECT_TRUE(r.starting("BT shot ").empty());
    EXPECT_TRUE(r.has("BT ошибка: снимок не записан: " + path));
    EXPECT_EQ(r.exit, 1);
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace olg::test
