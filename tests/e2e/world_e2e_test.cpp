// The world of the real client against the stand-in server: the town comes up after a login, the
// hero walks by keys, clicks, taps and a held button, the position is kept across a restart,
// exits and doors lead on, the minimap opens and walks, a server correction moves the hero, and
// the frame-rate report goes out.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/image_check.h"
#include "tests/support/ocr.h"
#include "tests/support/world_shots.h"

namespace olg::test {
namespace {

using nlohmann::json;

constexpr glm::vec2 kView = kWorldView;
constexpr glm::vec2 kSpawn{32, 50};

std::vector<json> sent(E2eHarness& run, const std::string& t) {
    std::vector<json> out;
    for (const auto& m : run.seen().value("ws", json::array()))
        if (m.value("t", "") == t) out.push_back(m);
    return out;
}

glm::vec2 xy(const json& m) { return {m.value("x", 0.0f), m.value("y", 0.0f)}; }

// A number sent with at most two decimals.
bool in_hundredths(double v) { return std::abs(v * 100.0 - std::round(v * 100.0)) < 1e-6; }

std::string shot(E2eHarness& run, const std::string& name) {
    const std::string path = (run.data_home() / (name + ".png")).string();
    run.drive("shot " + name + " " + path);
    EXPECT_TRUE(run.wait_line("^Pr1 shot " + name + " .* ok$")) << name;
    return path;
}

glm::vec2 project(glm::vec2 hero, glm::vec2 p, float height = 0.0f) { return camera_px(hero, p, height, kView); }

// The stand-in's town: the cell's mask character.
char town_cell(int i, int j) {
    std::ifstream in(std::string(OLG_SOURCE_DIR) + "/tools/standin/data/scenes/city.json");
    const json sc = json::parse(in, nullptr, false);
    return sc["mask"][size_t(j)].get<std::string>()[size_t(i)];
}

glm::u8vec4 mm(char c) {
    switch (c) {
        case '=': return {0xa8, 0x94, 0x70, 255};
        case '#': return {0x3a, 0x34, 0x30, 255};
        case '~': return {0x3a, 0x6a, 0x7a, 255};
        case 'T': return {0x3f, 0x5a, 0x30, 255};
        default: return {0x5f, 0x7a, 0x44, 255};
    }
}

// Waits until the hero's "pos" stream has stood still for a while, then gives its last point.
std::optional<glm::vec2> settled(E2eHarness& run, int timeout_ms = 15000) {
    size_t seen = 0;
    auto still_since = std::chrono::steady_clock::now();
    const auto end = still_since + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
        const auto pos = sent(run, "pos");
        if (pos.size() != seen) {
            seen = pos.size();
            still_since = std::chrono::steady_clock::now();
        } else if (seen > 0 && std::chrono::steady_clock::now() - still_since > std::chrono::milliseconds(800)) {
            return xy(pos.back());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::nullopt;
}

class WorldE2e : public ::testing::Test {
protected:
    // Logs in through the form and waits until the town is up and its room came.
    void enter(const std::vector<std::string>& extra = {}) {
        ASSERT_TRUE(run.start_server());
        std::vector<std::string> args{"--nopck"};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(run.start_client(args));
        ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
        log_in(run, "tester", "tester1");
        ASSERT_TRUE(run.wait_line("^G0 level city$", 20000));
    }

    E2eHarness run{e2e_paths()};
};

TEST_F(WorldE2e, TheTownComesUpAroundTheHeroAfterALogin) {
    enter();
    ASSERT_TRUE(run.wait_line("^G0 room city 1 1$"));
    // Level 0 on a software adapter, no grass, post tier 0, no particles, and the adapter's name.
    EXPECT_TRUE(eventually([&] { return run.client().has_line("^G6 look city 0 0 0 0 llvmpipe"); }, 10000));
    const auto joins = sent(run, "join");
    ASSERT_FALSE(joins.empty());
    EXPECT_EQ(joins[0].value("scene", ""), "city");
    EXPECT_DOUBLE_EQ(joins[0].value("x", 0.0), 32.0);
    EXPECT_DOUBLE_EQ(joins[0].value("y", 0.0), 50.0);
    EXPECT_DOUBLE_EQ(joins[0].value("r", 0.0), 3.1416) << "the spawn's yaw, not rounded";

    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Image town = read_png(shot(run, "town"));
    ASSERT_EQ(town.width, int(kView.x));
    // Without models the town is its ground alone: cells around the hero, inside blocks of their
    // own kind, show their kind's colour, and the ground fills the view above the hero. The chat
    // panel covers the bottom left at its default size.
    const auto under_chat = [](const glm::vec2 p) { return p.x >= 10 && p.x < 370 && p.y >= 510 && p.y < 710; };
    int cells = 0;
    for (const glm::ivec2 cell : {glm::ivec2(25, 52), glm::ivec2(26, 48), glm::ivec2(32, 46), glm::ivec2(37, 53),
                                  glm::ivec2(40, 45), glm::ivec2(21, 47), glm::ivec2(32, 40), glm::ivec2(26, 40)}) {
        const glm::vec2 p = project(kSpawn, glm::vec2(cell) + 0.5f);
        if (under_chat(p)) continue;
        ++cells;
        const glm::u8vec4 c = pixel(town, int(p.x), int(p.y));
        EXPECT_EQ(ground_class(c), ground_class_of(town_cell(cell.x, cell.y)))
            << "cell " << cell.x << "," << cell.y << " at " << at_px(p) << ": " << int(c.r) << " " << int(c.g) << " "
            << int(c.b);
    }
    EXPECT_GE(cells, 7);
    EXPECT_GT(ground_share(town, {240, 0}, {1040, 300}), 0.9);
    // The hero stands at the centre: its body is none of the ground's colours.
    const glm::vec2 body = project(kSpawn, kSpawn, 0.9f);
    const glm::u8vec4 c = pixel(town, int(body.x), int(body.y));
    EXPECT_EQ(ground_class(c), '?') << "the hero at " << at_px(body) << ": " << int(c.r) << " " << int(c.g) << " "
                                    << int(c.b);
}

TEST_F(WorldE2e, HeldKeysWalkAwayFromTheCameraAndThePositionGoesOutInHundredths) {
    enter();
    ASSERT_TRUE(run.wait_line("^G0 room city"));
    for (const char* key : {"W", "Up"}) {
        SCOPED_TRACE(key);
        const size_t before = sent(run, "pos").size();
        const float y0 = before ? xy(sent(run, "pos").back()).y : kSpawn.y;
        run.drive(std::string("down ") + key);
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        run.drive(std::string("up ") + key);
        const auto end = settled(run);
        ASSERT_TRUE(end);
        const auto pos = sent(run, "pos");
        EXPECT_GE(pos.size() - before, 3u);
        EXPECT_LE(end->y, y0 - 1.0f) << "W walks towards smaller y";
        for (size_t i = before; i < pos.size(); ++i) {
            EXPECT_TRUE(in_hundredths(pos[i].value("x", 0.0)) && in_hundredths(pos[i].value("y", 0.0)) &&
                        in_hundredths(pos[i].value("r", 0.0)))
                << pos[i].dump();
        }
        run.drive("key S");  // a short step back so the next key starts on open road
        settled(run);
    }
}

TEST_F(WorldE2e, AClickATapAndAHeldButtonWalkToTheGroundUnderThePointer) {
    enter();
    ASSERT_TRUE(run.wait_line("^G0 room city"));
    // Each goal lies ahead on the town's road, projected from where the hero stands when the
    // command goes (the camera rests behind it by then).
    glm::vec2 hero = kSpawn;
    for (const auto& [command, goal] : {std::pair{"click", glm::vec2(32.3f, 46.0f)}, std::pair{"tap", glm::vec2(32.6f, 42.0f)}}) {
        SCOPED_TRACE(command);
        run.drive(std::string(command) + " " + at_px(project(hero, goal)));
        const auto end = settled(run);
        ASSERT_TRUE(end);
        EXPECT_LE(glm::distance(*end, goal), 0.1f) << end->x << "," << end->y;
        hero = *end;
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // the camera comes to rest
    }
    // A held button steers towards the pointer while the camera follows: the hero goes on past
    // the pressed point, on the line towards it, and stops when the button is let go.
    const glm::vec2 pressed{32.0f, 40.0f};
    run.drive("hold " + at_px(project(hero, pressed)) + " 1500");
    const auto end = settled(run);
    ASSERT_TRUE(end);
    EXPECT_LT(end->y, pressed.y - 0.4f) << "past the point a click would have walked to";
    const glm::vec2 along = glm::normalize(pressed - hero);
    const glm::vec2 off = *end - hero - along * glm::dot(*end - hero, along);
    EXPECT_LE(glm::length(off), 0.4f) << "within 0.4 m of the line towards the pointer: " << end->x << "," << end->y;
}

TEST_F(WorldE2e, TheSpotIsSavedWhileWalkingAndARestartJoinsThere) {
    enter();
    ASSERT_TRUE(run.wait_line("^G0 room city"));
    run.drive("down W");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    run.drive("up W");
    run.drive("down D");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    run.drive("up D");
    const auto spot = settled(run);
    ASSERT_TRUE(spot);
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));  // the save timer's 3 s have passed
    const std::string file = (run.data_home() / "olgrima" / "at.json").string();
    std::ifstream in(file);
    const json at = json::parse(in, nullptr, false);
    ASSERT_TRUE(at.is_object()) << "at.json";
    EXPECT_EQ(at.value("s", ""), "city");
    EXPECT_NEAR(at.value("x", 0.0), spot->x, 0.011);
    EXPECT_NEAR(at.value("y", 0.0), spot->y, 0.011);

    run.stop_client();
    ASSERT_TRUE(run.ctl({{"clear_seen", true}}));
    ASSERT_TRUE(run.start_client({"--nopck"}));
    ASSERT_TRUE(eventually([&] { return !sent(run, "join").empty(); }));
    const json join = sent(run, "join").front();
    EXPECT_DOUBLE_EQ(join.value("x", 0.0), at.value("x", 0.0));
    EXPECT_DOUBLE_EQ(join.value("y", 0.0), at.value("y", 0.0));
    EXPECT_DOUBLE_EQ(join.value("r", 1.0), 0.0);
}

TEST_F(WorldE2e, TheSouthExitLeadsToTheForestAndTheNorthOneBack) {
    enter();
    ASSERT_TRUE(run.wait_line("^G0 room city"));
    run.drive("down S");
    ASSERT_TRUE(run.wait_line("^G0 level land:les$", 10000));
    run.drive("up S");
    ASSERT_TRUE(eventually([&] { return sent(run, "join").size() >= 2; }));
    const json there = sent(run, "join").back();
    EXPECT_EQ(there.value("scene", ""), "land:les");
    EXPECT_EQ(xy(there), glm::vec2(32, 5));
    EXPECT_DOUBLE_EQ(there.value("r", 1.0), 0.0);

    run.drive("down W");
    ASSERT_TRUE(run.wait_line("^G0 level city$", 10000));
    run.drive("up W");
    ASSERT_TRUE(eventually([&] { return sent(run, "join").size() >= 3; }));
    EXPECT_EQ(xy(sent(run, "join").back()), glm::vec2(32, 56.5));
}


TEST_F(WorldE2e, TheDoorKeyWalksIntoTheForgeAndItsWindowOpens) {
    enter({"--hash=#d=forge"});
    ASSERT_TRUE(run.wait_line("^G2 door forge$", 15000));
    ASSERT_TRUE(eventually([&] { return !act_args(run, "venueDoorGo").empty(); }));
    EXPECT_EQ(act_args(run, "venueDoorGo").front(), json::array({"forge"}));
    const auto joins = sent(run, "join");
    ASSERT_FALSE(joins.empty());
    EXPECT_EQ(xy(joins.front()), glm::vec2(40, 27.6f)) << "3 in front of the door";

    ASSERT_TRUE(run.wait_line("^G1 win venue:forge$"));
    EXPECT_TRUE(screen_shows(run, "WinFrame", 5000)) << "the window «Кузня» over the world";
    // The forge takes the bag along: the venue is centred in the width left of it.
    EXPECT_TRUE(eventually([&] { return run.client().has_line("^G1 win bag$"); }, 5000));
    EXPECT_TRUE(eventually([&] { return bool(ocr_shows(read_png(shot(run, "forge")), "Кузня", {0, 50, 1280 - 482, 55})); }, 5000))
        << "the title of the window";

    const size_t pos_before = sent(run, "pos").size();
    run.drive("key Escape");
    ASSERT_TRUE(run.wait_line("^G2 out forge$"));
    ASSERT_TRUE(eventually([&] { return act_args(run, "venueDoorGo").size() == 2; }));
    EXPECT_EQ(act_args(run, "venueDoorGo").back(), json::array({"hub"}));
    ASSERT_TRUE(eventually([&] { return sent(run, "pos").size() > pos_before; }));
    EXPECT_EQ(xy(sent(run, "pos")[pos_before]), glm::vec2(40, 26)) << "1.4 in front of the door";
}

TEST_F(WorldE2e, AServerCorrectionMovesTheHeroAndTheStreamGoesOnFromThere) {
    enter();
    ASSERT_TRUE(run.wait_line("^G0 room city"));
    ASSERT_TRUE(run.ctl({{"send", {{"t", "fix"}, {"x", 30.04}, {"y", 40.0}}}, {"hero", "h1"}}));
    ASSERT_TRUE(run.wait_line("^G0 fix 30\\.0 40\\.0$"));
    const size_t before = sent(run, "pos").size();
    run.drive("down A");
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    run.drive("up A");
    settled(run);
    const auto pos = sent(run, "pos");
    ASSERT_GT(pos.size(), before);
    EXPECT_NEAR(xy(pos[before]).y, 40.0f, 0.05f) << "the first after the fix starts from it";
    EXPECT_NEAR(xy(pos[before]).x, 30.04f, 0.6f);
    EXPECT_LT(xy(pos.back()).x, 29.0f);
    EXPECT_NEAR(xy(pos.back()).y, 40.0f, 0.05f);
    EXPECT_FALSE(run.ctl({{"send", {{"t", "fix"}}}, {"hero", "nobody"}})) << "no link: refused";
}

TEST_F(WorldE2e, TheMinimapOpensBigAndAPressOnItWalksThere) {
    enter();
    EXPECT_TRUE(eventually([&] { return run.client().has_line("^G5 goal mon \\(32, 62\\)$"); }, 5000))
        << "the goal's land lies through the south exit";
    const auto mini = run.wait_line("^G4 mini [0-9]+ [0-9]+$");
    ASSERT_TRUE(mini);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(*mini, m, std::regex("G4 mini ([0-9]+) ([0-9]+)")));
    const glm::vec2 centre{std::stof(m[1]), std::stof(m[2])};
    EXPECT_NEAR(centre.x, kView.x - 10 - 75, 1.0f) << "150 px, 10 from the right edge";

    const Image small = read_png(shot(run, "mini"));
    // The map's square shows the town's mask: a cell of open ground and one of water.
    const glm::vec2 corner = centre - glm::vec2(75 - 6);
    const float k = 138.0f / 64.0f;
    for (const glm::ivec2 cell : {glm::ivec2(10, 40), glm::ivec2(44, 2), glm::ivec2(2, 4)}) {
        const glm::vec2 p = corner + (glm::vec2(cell) + 0.5f) * k;
        EXPECT_TRUE(pixel_near(small, int(p.x), int(p.y), mm(town_cell(cell.x, cell.y)), 4)) << cell.x << "," << cell.y;
    }

    run.drive("click " + at_px(centre));
    ASSERT_TRUE(run.wait_line("^G4 map big$"));
    const Image big = read_png(shot(run, "big"));
    const float side = 0.86f * kView.y;
    const glm::vec2 big_corner = (kView - side) * 0.5f;
    const float bk = side / 64.0f;
    const glm::vec2 water = big_corner + (glm::vec2(44, 2) + 0.5f) * bk;
    EXPECT_TRUE(pixel_near(big, int(water.x), int(water.y), mm('~'), 4));
    const glm::u8vec4 lit = pixel(small, 5, 300), shaded = pixel(big, 5, 300);
    EXPECT_LT(int(shaded.r) + shaded.g + shaded.b, (int(lit.r) + lit.g + lit.b) * 3 / 4) << "the shade covers the screen";

    const glm::vec2 goal{32.5f, 44.5f};
    run.drive("click " + at_px(big_corner + goal * bk));
    ASSERT_TRUE(run.wait_line("^G4 map go 32\\.[0-9] 44\\.[0-9]$"));
    ASSERT_TRUE(run.wait_line("^G4 map small$"));
    const auto end = settled(run);
    ASSERT_TRUE(end);
    EXPECT_LE(glm::distance(*end, goal), 0.2f);
}

TEST_F(WorldE2e, TheFrameRateReportCarriesTheQualityLevelAskedFor) {
    enter({"--q=0", "--q=2"});
    // 30 s of frame time, each frame counted at most 0.1 s: slow software frames stretch it.
    ASSERT_TRUE(eventually([&] { return !sent(run, "fps").empty(); }, 120000));
    const json fps = sent(run, "fps").front();
    EXPECT_GT(fps.value("f", 0), 0);
    EXPECT_EQ(fps.value("q", -1), 0) << "the first --q= counts";
    EXPECT_EQ(fps.value("m", -1), 0);
    EXPECT_LE(fps.value("g", std::string()).size(), 60u * 4);
    EXPECT_TRUE(fps.value("g", std::string()).starts_with("olg-engine Linux "));
    EXPECT_NE(fps.value("g", std::string()).find("llvmpipe"), std::string::npos) << "the adapter's name";
}

}  // namespace
}  // namespace olg::test
