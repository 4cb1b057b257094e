// The bag bench as a program: its self test and its pictures in the three forms, in a 1280×720
// window under the offscreen driver, read back by OCR and known pixels.
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/e2e_process.h"
#include "tests/support/image_check.h"
#include "tests/support/ocr.h"

namespace olg::test {
namespace {

constexpr const char* BENCH = OLG_BUILD_DIR "/tools/bagbench/olgrima-bagbench";

struct Ran {
    int exit = -1;
    std::vector<std::string> lines;
    bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    std::vector<std::string> starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.starts_with(prefix)) out.push_back(l);
        return out;
    }
};

Ran bench(const std::vector<std::string>& args) {
    E2eProcess p;
    std::string error;
    Ran r;
    if (!p.start(BENCH, args, {{"SDL_VIDEODRIVER", "offscreen"}, {"LP_NUM_THREADS", "2"}}, error)) {
        ADD_FAILURE() << error;
        return r;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (p.running() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const int status = p.stop();
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.lines = p.lines();
    return r;
}

std::string out_path(const std::string& name) {
    std::filesystem::create_directories(OLG_BUILD_DIR "/test_output");
    const std::string path = std::string(OLG_BUILD_DIR "/test_output/bagbench_") + name + ".png";
    std::filesystem::remove(path);
    return path;
}

// The count line; the OCR closes up the spaces around the slash, and scaled down to 0.6 the tail
// of "щ" is under a pixel, so it reads as "ш".
::testing::AssertionResult count_shown(const Image& shot) {
    for (const char* text : {"Вещей 14 / 40", "Вещей 14/40", "Вешей 14/40"})
        if (ocr_find(shot, text)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no count; read: " << ocr_text(shot);
}

// The part of the shot, enlarged: the emulated screen shows a device's text scaled down.
Image zoomed(const Image& shot, const OcrArea a, const int k) {
    Image part;
    part.width = a.width;
    part.height = a.height;
    part.rgba.resize(size_t(a.width) * size_t(a.height) * 4);
    for (int y = 0; y < a.height; ++y)
        std::copy_n(&shot.rgba[(size_t(a.y + y) * size_t(shot.width) + size_t(a.x)) * 4], size_t(a.width) * 4,
                    &part.rgba[size_t(y) * size_t(a.width) * 4]);
    return resize_image(part, a.width * k, a.height * k);
}

// A pixel within a few steps of the colour somewhere on the segment from a to b.
bool colour_on(const Image& shot, glm::ivec2 a, glm::ivec2 b, glm::u8vec4 want, int tol = 3) {
    const int n = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    for (int i = 0; i <= n; ++i) {
        const glm::ivec2 p = a + (b - a) * i / std::max(n, 1);
        const glm::u8vec4 c = pixel(shot, p.x, p.y);
        if (std::abs(c.r - want.r) <= tol && std::abs(c.g - want.g) <= tol && std::abs(c.b - want.b) <= tol) return true;
    }
    return false;
}

void expect_all_true(const Ran& r, const char* what) {
    const auto checks = r.starting("BT selftest ");
    EXPECT_FALSE(checks.empty()) << what;
    for (const auto& l : checks) {
        EXPECT_EQ(l.find("false"), std::string::npos) << what << ": " << l;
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
        EXPECT_EQ(r.starting("BT selftest ").size(), std::string(mode) == "--mode=both" ? 8u : 6u) << mode;
    }
}

TEST(BagBenchE2e, OnPhonesTheRightButtonIsLeftOutAndTheSelfTestStillPasses) {
    const struct {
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
    EXPECT_TRUE(r.has("BT selftest Premium: надеть false · лучшее true · ПКМ надеть false · ПКМ продать false"));
    EXPECT_EQ(r.exit, 1);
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
        const Ran r = bench({std::string("--dev=") + f.dev, "--shot=" + path, "--sel=0", "--hov=2"});
        EXPECT_EQ(r.exit, 0) << f.dev;
        const auto report = r.starting("BT Premium окно ");
        ASSERT_EQ(report.size(), 1u) << f.dev;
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
        const Image screen = zoomed(shot, {0, 34, 1280, 650}, 2);
        EXPECT_TRUE(ocr_shows(screen, "Котомка")) << f.dev;
        if (f.phone && !f.low) {
            EXPECT_TRUE(count_shown(screen)) << f.dev;
        } else if (!f.phone) {
            // Scaled to 0.6, the count needs a closer look: the top left of the centred window.
            const float k = float(dev.width) / 1920.0f;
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
    EXPECT_TRUE(colour_on(shot, {1180, 300}, {1196, 300}, {0x41, 0x30, 0x1f, 255}));
}

TEST(BagBenchE2e, TheActionLineShowsWhatTheSelfTestSent) {
    const std::string path = out_path("selftest");
    const Ran r = bench({"--selftest", "--shot=" + path});
    EXPECT_EQ(r.exit, 0);
    const Image shot = read_png(path);
    ASSERT_EQ(shot.width, 1280);
    const Image line = zoomed(shot, {0, 696, 640, 24}, 3);
    EXPECT_TRUE(ocr_shows(line, "Действие (в сеть не уходит):"));
    // "I" and "l" look alike in this face.
    EXPECT_NE(ocr_text(line).find("equipGear"), std::string::npos) << ocr_text(line);
}

TEST(BagBenchE2e, APictureIntoAMissingFolderIsAnErrorNotAShot) {
    const std::string path = OLG_BUILD_DIR "/test_output/no_such_folder/x/bench.png";
    const Ran r = bench({"--shot=" + path});
    EXPECT_TRUE(r.starting("BT shot ").empty());
    EXPECT_TRUE(r.has("BT ошибка: снимок не записан: " + path));
    EXPECT_EQ(r.exit, 1);
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace olg::test
