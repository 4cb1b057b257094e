// Ground props and grass in the real client against the stand-in serving the generated models:
// the town's prop counts and tuft counts at each quality level match the headless placement, the
// graphics switch drops the props but keeps the grass, and in the forest the ground gains detail
// and flowers with the level, whether the level is given at the start or picked live.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/image_check.h"
#include "tests/support/ocr.h"

namespace olg::test {
namespace {

std::string shot(E2eHarness& run, const std::string& name) {
    const std::string path = (run.data_home() / (name + ".png")).string();
    run.drive("shot " + name + " " + path);
    EXPECT_TRUE(run.wait_line("^Pr1 shot " + name + " .* ok$")) << name;
    std::filesystem::create_directories(std::string(OLG_BUILD_DIR) + "/test_shots/e2e");
    std::filesystem::copy_file(path, std::string(OLG_BUILD_DIR) + "/test_shots/e2e/grass_" + name + ".png",
                               std::filesystem::copy_options::overwrite_existing);
    return path;
}

glm::u8vec4 pixel(const Image& image, int x, int y) {
    const size_t i = (size_t(y) * size_t(image.width) + size_t(x)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

int brightness(const glm::u8vec4 p) { return int(p.r) + p.g + p.b; }

// The view between the hero's panel, the toasts, the minimap, the chat panel and the bars.
constexpr int kX0 = 240, kX1 = 1100, kY0 = 150, kY1 = 500;

// Mean absolute difference of horizontal neighbours: the ground's fine detail.
double contrast(const Image& shot) {
    double sum = 0;
    int n = 0;
    for (int y = kY0; y < kY1; y += 3)
        for (int x = kX0; x + 1 < kX1; ++x, ++n) sum += std::abs(brightness(pixel(shot, x, y)) - brightness(pixel(shot, x + 1, y)));
    return sum / n;
}

// Pixels of pink and purple flower heads (red and blue over green): nothing else on the forest's
// ground, trees and paths has that colour.
int blossoms(const Image& shot) {
    int hit = 0;
    for (int y = kY0; y < kY1; ++y)
        for (int x = kX0; x < kX1; ++x) {
            const glm::u8vec4 p = pixel(shot, x, y);
            hit += p.b > p.g + 20 && p.r > p.g + 20;
        }
    return hit;
}

// The headless placement's counts for the stand-in's town, from the unit test's golden file.
std::string town_counts() {
    std::ifstream in(std::string(OLG_SOURCE_DIR) + "/tests/unit/level/golden/decor_city.txt");
    std::string city, a, b, c, d;
    in >> city >> a >> b >> c >> d;
    return "грибы=" + a + " папоротник=" + b + " цветы=" + c + " камешки=" + d;
}

// Each start is a fresh install (its own user folder and server), so that no saved session or
// position carries over between the starts of one test.
class GrassE2e : public ::testing::Test {
protected:
    ~GrassE2e() override { dump(); }
    void dump() {
        if (HasFailure() && run_) std::fprintf(stderr, "---- client output\n%s\n", run_->client().output().c_str());
    }

    void enter(const std::vector<std::string>& extra, const std::string& level = "city") {
        dump();
        run_.reset();
        run_ = std::make_unique<E2eHarness>(e2e_paths());
        ASSERT_TRUE(run_->start_server({std::string("--models=") + OLG_BUILD_DIR + "/models"}));
        std::vector<std::string> args{"--nopck", "--size=1280x720"};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(run_->start_client(args));
        ASSERT_TRUE(screen_shows(*run_, "/Main/Ui/Login/"));
        log_in(*run_, "tester", "tester1");
        ASSERT_TRUE(run_->wait_line("^G0 level " + level + "$", 30000));
    }
    E2eHarness& run() { return *run_; }

    // The view once the level is up and has drawn for a moment.
    Image view(const std::string& name) {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        return read_png(shot(run(), name));
    }

    std::unique_ptr<E2eHarness> run_;
};

TEST_F(GrassE2e, TheTownAtLevelZeroLogsTheHeadlessPropCountsAndNoTufts) {
    enter({"--q=0"});
    EXPECT_TRUE(run().wait_line("^G6 look city 0 0 ", 30000));
    // The level builds its props before the world announces the level.
    EXPECT_TRUE(run().client().has_line("^GR0 decor city " + town_counts() + " [0-9]+ мс$"));
}

TEST_F(GrassE2e, TheTownsTuftCountsAreTheHeadlessPlacementsAtEachLevel) {
    const struct {
        std::vector<std::string> args;
        const char* look;
        bool decor;
    } cases[] = {
        {{"--q=1"}, "^G6 look city 1 4200 ", true},
        {{"--q=2"}, "^G6 look city 2 33000 ", true},
        {{"--phone", "--q=2"}, "^G6 look city 2 15000 ", true},
        {{"--gr=0", "--q=2"}, "^G6 look city 2 33000 ", false},
    };
    for (const auto& c : cases) {
        enter(c.args);
        EXPECT_TRUE(run().wait_line(c.look, 30000)) << c.look;
        EXPECT_EQ(run().client().has_line("^GR0 decor "), c.decor) << c.look;
    }
}

TEST_F(GrassE2e, TheForestGainsDetailAndFlowersFromLevelOneAndALiveSwitchShowsThem) {
    // At the third plant of the forest, by the meadow where most of the flowers stand. Frames at
    // level 2 are slow on a busy machine: what must show is waited for, what must not is read once.
    Image at[3], live;
    enter({"--q=1", "--hash=#p=les:2"}, "land:les");
    ASSERT_TRUE(run().wait_line("^G6 look forest 1 7000 ", 30000));
    EXPECT_TRUE(eventually([&] { return blossoms(at[1] = view("forest_q1")) >= 8; }, 15000)) << "flower heads at level 1";
    enter({"--q=2", "--hash=#p=les:2"}, "land:les");
    ASSERT_TRUE(run().wait_line("^G6 look forest 2 55000 ", 30000));
    EXPECT_TRUE(eventually([&] {
        at[2] = view("forest_q2");
        return blossoms(at[2]) >= 8 && contrast(at[2]) > contrast(at[1]);
    }, 15000)) << "level 2 shows flowers and more detail than 1";

    enter({"--q=0", "--hash=#p=les:2"}, "land:les");
    ASSERT_TRUE(run().wait_line("^G6 look forest 0 0 ", 30000));
    at[0] = view("forest_q0");
    EXPECT_LE(blossoms(at[0]), 2) << "no flower heads at level 0";
    EXPECT_LT(contrast(at[0]), contrast(at[1]));
    run().drive("key Escape");
    ASSERT_TRUE(run().wait_line("^G1 win settings$"));
    // The list comes to rest at its bug-report button; the chips stand at its top.
    ASSERT_TRUE(run().wait_line("^ZT bug btn "));
    for (int i = 0; i < 12; ++i) run().drive("wheel 640 360 -1");
    std::optional<OcrArea> high;
    Image settings;
    ASSERT_TRUE(eventually([&] { return (high = ocr_find(settings = read_png(shot(run(), "settings")), "Высокое")).has_value(); }));
    // The picked chip turns gold.
    auto gold = [&](const Image& img) {
        int n = 0;
        for (int y = high->y - 4; y < high->y + high->height + 4; ++y)
            for (int x = high->x - 12; x < high->x + high->width + 12; ++x) {
                const glm::u8vec4 p = pixel(img, x, y);
                n += p.r > 220 && p.g > 160 && p.b < 120;
            }
        return n;
    };
    EXPECT_LT(gold(settings), 20);
    run().drive("click " + std::to_string(high->centre().x) + " " + std::to_string(high->centre().y));
    EXPECT_TRUE(eventually([&] { return gold(read_png(shot(run(), "switched"))) > 200; })) << "the chip of the level picked";
    run().drive("key Escape");
    EXPECT_TRUE(eventually([&] {
        live = view("forest_live_q2");
        return blossoms(live) >= 8 && contrast(live) > contrast(at[1]);
    }, 15000)) << "the switch brings the flowers and the level 2 detail";
}

}  // namespace
}  // namespace olg::test
