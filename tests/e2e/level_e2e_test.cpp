// The world's level in the real client against the stand-in with its models: the town's houses on
// its ground, the river and the bridge deck, the forest, the quality level from the preference and
// from the settings' chips (the grade's vignette comes and goes), and a town entry left while its
// pack is still on the way.
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/image_check.h"
#include "tests/support/ocr.h"
#include "tests/support/world_shots.h"

namespace olg::test {
namespace {

using nlohmann::json;

constexpr glm::vec2 kSpawn{32, 50};

class LevelE2e : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(run.start_server({std::string("--models=") + OLG_BUILD_DIR + "/models"})); }

    void TearDown() override {
        if (HasFailure()) std::fprintf(stderr, "---- client output\n%s\n", run.client().output().c_str());
    }

    // A file of the per-user folder, written before the client starts.
    void put_user_file(const std::string& name, const json& content) {
        std::filesystem::create_directories(run.data_home() / "olgrima");
        std::ofstream(run.data_home() / "olgrima" / name) << content.dump();
    }

    void log_in_with(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args{"--nopck"};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(run.start_client(args));
        ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
        log_in(run, "tester", "tester1");
    }

    bool saw(const std::string& pattern, const int timeout_ms = 30000) {
        return eventually([&] { return run.client().has_line(pattern); }, timeout_ms);
    }

    Image shot(const std::string& name) {
        const std::string path = (run.data_home() / (name + ".png")).string();
        run.drive("shot " + name + " " + path);
        EXPECT_TRUE(run.wait_line("^Pr1 shot " + name + " .* ok$", 30000)) << name;
        return read_png(path);
    }

    // The class of the pixel where a map point shows, and the pixel itself for the message.
    static std::pair<char, std::string> class_at(const Image& shot, glm::vec2 hero, glm::vec2 cell, float height = 0) {
        const glm::vec2 p = camera_px(hero, cell + 0.5f, height, kWorldView);
        const glm::u8vec4 c = pixel(shot, int(p.x), int(p.y));
        return {ground_class(c), at_px(p) + ": " + std::to_string(c.r) + " " + std::to_string(c.g) + " " +
                                     std::to_string(c.b)};
    }

    E2eHarness run{e2e_paths()};
};

TEST_F(LevelE2e, TheTownsHousesStandOnItsGroundAndTheLevelLineNamesTheAdapter) {
    log_in_with();
    ASSERT_TRUE(run.wait_line("^G0 level city$", 40000));
    EXPECT_TRUE(saw("^G6 look city 0 0 0 0 llvmpipe", 5000)) << "level 0 on a software adapter";
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const Image town = shot("town");
    // The layout's two small houses next to the spawn: their roofs, over their rock cells.
    for (const glm::vec2 house : {glm::vec2(25.5f, 51.5f), glm::vec2(37.5f, 52.5f)}) {
        const auto [cls, where] = class_at(town, kSpawn, house, 2.5f);
        EXPECT_EQ(cls, '?') << "a roof at " << where;
    }
    // Open ground and the road between them stay ground.
    for (const glm::ivec2 cell : {glm::ivec2(32, 46), glm::ivec2(40, 45), glm::ivec2(21, 47)}) {
        const auto [cls, where] = class_at(town, kSpawn, cell);
        EXPECT_NE(cls, '?') << "cell " << cell.x << "," << cell.y << " at " << where;
    }
    EXPECT_LT(ground_share(town, {240, 100}, {1040, 500}), 0.88) << "houses and trees cover part of the view";
}

TEST_F(LevelE2e, ASavedSpotByTheBridgeShowsTheRiverAndTheDeckOverIt) {
    const glm::vec2 at{50.5f, 30.5f};
    put_user_file("at.json", {{"s", "city"}, {"x", at.x}, {"y", at.y}});
    log_in_with();
    ASSERT_TRUE(run.wait_line("^G0 level city$", 40000));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const Image bridge = shot("bridge");
    for (const glm::ivec2 cell : {glm::ivec2(50, 24), glm::ivec2(51, 26), glm::ivec2(56, 33)}) {
        const auto [cls, where] = class_at(bridge, at, cell);
        EXPECT_EQ(cls, '~') << "the river at " << cell.x << "," << cell.y << ", " << where;
    }
    // The deck lies over the road's cells where they cross the river: wood, neither road nor water.
    for (const glm::ivec2 cell : {glm::ivec2(53, 30), glm::ivec2(54, 29), glm::ivec2(54, 31)}) {
        const glm::vec2 p = camera_px(at, glm::vec2(cell) + 0.5f, 0.3f, kWorldView);
        const glm::u8vec4 c = pixel(bridge, int(p.x), int(p.y));
        EXPECT_EQ(ground_class(c), '?') << "the deck at " << at_px(p);
        EXPECT_GT(int(c.r), int(c.b) + 60) << "a wooden deck at " << at_px(p);
    }
}

TEST_F(LevelE2e, TheLaunchStringsForestGrowsItsTrees) {
    log_in_with({"--hash=#s=land:les"});
    ASSERT_TRUE(run.wait_line("^G0 level land:les$", 40000));
    EXPECT_TRUE(saw("^G6 look forest 0 0 0 0 llvmpipe", 5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const Image forest = shot("forest");
    // Leafy green over most of the view above the hero, in the flat faces of the trees' crowns.
    EXPECT_GT(leaf_share(forest, {240, 0}, {1040, 300}), 0.6);
    EXPECT_GT(edge_share(forest, {240, 0}, {1040, 300}), 0.02);
}

TEST_F(LevelE2e, TheStoredPreferenceFixesTheLevel) {
    put_user_file("prefs.json", {{"q", 1}});
    log_in_with();
    ASSERT_TRUE(run.wait_line("^G0 level city$", 40000));
    EXPECT_TRUE(saw("^G6 look city 1 4200 1 0\\.5 llvmpipe", 5000)) << "level 1: 4200 tufts, post tier 1, half the particles";
}

TEST_F(LevelE2e, TheSettingsChipsSwitchTheLevelLiveAndTheGradeDarkensTheEdges) {
    log_in_with();
    ASSERT_TRUE(run.wait_line("^G0 level city$", 40000));
    ASSERT_TRUE(saw("^G6 look city 0 ", 5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    // The right edge between the minimap and the dock against the same grass nearer the middle.
    const auto corner_dimming = [](const Image& img) {
        return brightness(img, {1240, 300}, {1280, 380}) / brightness(img, {900, 300}, {940, 380});
    };
    const double flat = corner_dimming(shot("q0"));

    auto pick = [&](const std::string& chip, const std::string& toast) {
        run.drive("key Escape");
        ASSERT_TRUE(run.wait_line("^G1 win settings$"));
        // The list comes to rest at its bug-report button; the chips stand at its top.
        ASSERT_TRUE(run.wait_line("^ZT bug btn "));
        for (int i = 0; i < 12; ++i) run.drive("wheel 640 360 -1");
        std::optional<OcrArea> box;
        ASSERT_TRUE(eventually([&] { return (box = ocr_find(shot("settings_" + chip), chip)).has_value(); }, 20000))
            << chip;
        run.drive("click " + std::to_string(box->centre().x) + " " + std::to_string(box->centre().y));
        // The toast's light text on its dark plate, over the window's top.
        ::testing::AssertionResult read = ::testing::AssertionFailure();
        EXPECT_TRUE(eventually([&] { return bool(read = ocr_shows(red_turned_over(shot("toast_" + chip)), toast, {392, 100, 300, 32}, 100)); }, 20000))
            << read.message();
        run.drive("key Escape");
        ASSERT_TRUE(eventually(
            [&] {
                run.drive("hover 640 450");
                const auto line = run.wait_line("^Pr1 hover ", 2000);
                return line && line->find("/WinFrame") == std::string::npos;
            },
            10000))
            << "the window closes";
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    };

    pick("Высокое", "Качество мира — «высокое»");
    const double graded = corner_dimming(shot("q2"));
    EXPECT_LT(graded, flat - 0.08) << "the vignette darkens the edges at level 2";
    std::ifstream prefs(run.data_home() / "olgrima" / "prefs.json");
    EXPECT_EQ(json::parse(prefs, nullptr, false).value("q", -1), 2) << "the pick is kept";

    pick("Низкое", "Качество мира — «низкое»");
    EXPECT_NEAR(corner_dimming(shot("q0_again")), flat, 0.03) << "no grade at level 0";
}

TEST_F(LevelE2e, LeavingTheTownWhileItsPackIsHeldEntersTheForestAndTheTownBuildsOnReturn) {
    ASSERT_TRUE(run.ctl({{"delay", "/m/m3_city2.glb"}, {"ms", 10000}, {"n", 1}}));
    log_in_with();
    ASSERT_TRUE(run.wait_line("^G0 room city 1 1$", 30000));
    EXPECT_FALSE(run.client().has_line("^G0 level city$")) << "the town still waits for its pack";
    run.drive("down S");
    ASSERT_TRUE(run.wait_line("^G0 level land:les$", 60000)) << "the forest is entered and built";
    run.drive("up S");
    EXPECT_FALSE(run.client().has_line("^G0 level city$")) << "the town's first entry was dropped";
    run.drive("down W");
    ASSERT_TRUE(run.wait_line("^G0 level city$", 60000)) << "back in town, the town builds";
    run.drive("up W");
    EXPECT_TRUE(saw("^G6 look city 0 ", 5000));
    for (const std::string& line : run.client().lines()) {
        EXPECT_EQ(line.find("rror"), std::string::npos) << line;
        EXPECT_EQ(line.find("missing"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace olg::test
