// Teleports of the real client by hand-made server messages: out of a shop into the forest, out of
// a running fight into town, and into an arena whose flags, rune and tomato are looked for in the
// shots where the client says it drew them.
#include <chrono>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/image_check.h"
#include "tests/support/ocr.h"

namespace olg::test {
namespace {

using nlohmann::json;

// The seed account's hero.
constexpr const char* kMe = "h1";

bool push(E2eHarness& run, const json& m) { return push_to(run, kMe, m); }

// The point of the first line "<prefix> x y" printed after line number `from`, waiting for it.
std::optional<glm::ivec2> point_after(E2eHarness& run, const std::string& prefix, size_t from, int timeout_ms = 5000) {
    std::optional<glm::ivec2> found;
    eventually(
        [&] {
            const std::vector<std::string> lines = run.client().lines();
            for (size_t k = from; k < lines.size() && !found; ++k) {
                glm::ivec2 p;
                if (lines[k].rfind(prefix + " ", 0) == 0 &&
                    std::sscanf(lines[k].c_str() + prefix.size(), " %d %d", &p.x, &p.y) == 2)
                    found = p;
            }
            return found.has_value();
        },
        timeout_ms);
    return found;
}

// Pixels of a class in a square of half side `r` around a point.
template <typename Class>
int count_near(const Image& im, glm::ivec2 at, int r, Class is) {
    int n = 0;
    for (int y = at.y - r; y <= at.y + r; ++y)
        for (int x = at.x - r; x <= at.x + r; ++x) n += is(pixel(im, x, y));
    return n;
}

// FLAG_COL, the rune's RUNE_COL "speed" and TOMATO as the unlit figures show after tone mapping;
// the arena's sand and the heroes' clothes stay outside each class.
bool flag_gold(glm::u8vec4 p) { return p.r > 190 && p.g >= 120 && p.g <= 215 && p.b < 110 && p.r - p.b > 110; }
bool flag_blue(glm::u8vec4 p) { return p.b > 180 && p.b - p.r > 90 && p.g > 120 && p.g < p.b; }
bool rune_green(glm::u8vec4 p) { return p.g > 190 && p.g - p.r > 15 && p.g - p.b > 35; }
bool tomato_red(glm::u8vec4 p) { return p.r > 150 && p.g < 90 && p.b < 90 && p.r - p.g > 100; }

class TeleportE2e : public ::testing::Test {
protected:
    bool tp(const std::string& scene, float x, float y, json more = json::object()) {
        json m = {{"t", "tp"}, {"s", scene}, {"x", x}, {"y", y}};
        m.update(more);
        return push(run, m);
    }
    Image shot(const std::string& name) { return save_shot(run, "teleport_e2e_" + name); }

    E2eHarness run{e2e_paths()};
    const OutputOnFailure dump{run};
};

TEST_F(TeleportE2e, ATeleportOutOfTheShopLeavesTheVenueOnceAndEntersTheForest) {
    ASSERT_TRUE(enter_world(run, {"--hash=#d=shop"}));
    ASSERT_TRUE(run.wait_line("^G1 win venue:shop$", 30000));
    ASSERT_TRUE(eventually([&] { return act_args(run, "venueDoorGo") == std::vector<json>{{"shop"}}; }));

    ASSERT_TRUE(tp("land:les", 30, 30));
    ASSERT_TRUE(run.wait_line("^TP land:les$"));
    ASSERT_TRUE(run.wait_line("^G0 level land:les$", 30000));
    ASSERT_TRUE(eventually([&] { return act_args(run, "venueDoorGo").size() >= 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(act_args(run, "venueDoorGo"), (std::vector<json>{{"shop"}, {"hub"}})) << "one way out of the venue";
    const std::vector<json> in = joins(run.seen());
    ASSERT_FALSE(in.empty());
    EXPECT_EQ(in.back().value("scene", ""), "land:les");
    EXPECT_NEAR(in.back().value("x", 0.0), 30.0, 0.01);
}

TEST_F(TeleportE2e, ATeleportDuringAMonsterFightEntersTheNewSceneAndTheFightStillEnds) {
    ASSERT_TRUE(enter_world(run, {"--hash=#m=les:0&r=1"}, "land:les"));
    const auto mon = point_after(run, "G3 mon 0", 0, 15000);
    ASSERT_TRUE(mon);
    run.drive("click " + std::to_string(mon->x) + " " + std::to_string(mon->y));
    ASSERT_TRUE(run.wait_line("^G3 target mon 0$"));
    run.drive("key Space");
    ASSERT_TRUE(run.wait_line("^G3 fight start true ", 10000));

    const size_t moved = run.client().lines().size();
    ASSERT_TRUE(tp("city", 32, 40));
    ASSERT_TRUE(run.wait_line("^TP city$")) << "the server moved the hero: no refusal for the fight";
    ASSERT_TRUE(run.wait_line("^G0 level city$", 30000));
    ASSERT_TRUE(eventually([&] {
        const std::vector<json> in = joins(run.seen());
        return !in.empty() && in.back().value("scene", "") == "city";
    }));
    // The forest's fight still runs on the server and in the session, but its rings stay off
    // the town: none of the target ring's pale gold around the hero.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const Image town = shot("town_during_fight");
    ASSERT_GT(town.width, 0);
    const glm::vec2 me = camera_px({32, 40}, {32, 40}, 0.0f, {float(town.width), float(town.height)});
    const int gold = count_near(town, glm::ivec2(me), 200, [](glm::u8vec4 c) {
        return c.r > 235 && c.g > 205 && c.b > 110 && c.b < 170 && c.r - c.b > 80;
    });
    EXPECT_LT(gold, 40) << "no fight marks on the new map";
    EXPECT_TRUE(ocr_shows(town, "Администрация перенесла вас: Ясноград", {0, 80, 1280, 80})) << "moved, not refused";
    EXPECT_FALSE(run.client().has_line("^G3 out"));

    // Strikes still go to the forest's fight; their shapes and its foes' signs show nowhere in
    // town (its monster 0 is the training dummy).
    for (int k = 0; k < 3 && !run.client().has_line("^G3 result "); ++k) {
        run.drive("key Space");
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
    if (!run.client().has_line("^G3 result ")) {
        // Refused only when the last strike's answer ended it meanwhile.
        EXPECT_TRUE(run.ctl({{"fight_end", kMe}, {"res", "win"}}) || run.wait_line("^G3 result ", 5000));
    }
    EXPECT_TRUE(run.wait_line("^G3 out t=", 10000)) << "the server's result ends the fight where the hero now is";
    int strikes = 0;
    const std::vector<std::string> lines = run.client().lines();
    for (size_t k = moved; k < lines.size(); ++k) {
        strikes += std::regex_search(lines[k], std::regex("^G3 fight (hit|pr) true"));
        EXPECT_FALSE(std::regex_search(lines[k], std::regex("^FX (shape|sign|reward) "))) << lines[k];
    }
    EXPECT_GE(strikes, 1) << "a strike reached the fight";
}

TEST_F(TeleportE2e, TheArenaFlagsRuneAndTomatoShowInTheirColoursWhereTheClientDrawsThem) {
    ASSERT_TRUE(enter_world(run, {"--size=1280x720", "--hash=#s=city&r=1"}));
    const json ta = json::array({{{"id", kMe}, {"name", "Тестер"}}});
    const json tb = json::array({{{"id", "b9"}, {"name", "Соперник"}}});
    const json home = json::array({{{"st", "h"}, {"x", 27}, {"y", 47}}, {{"st", "h"}, {"x", 37}, {"y", 47}}});
    size_t from = run.client().lines().size();
    ASSERT_TRUE(tp("ristalishche:abc123", 32, 46, {{"why", "rist"}, {"arena", "Север"}, {"vs", tb[0]}, {"ta", ta}, {"tb", tb}, {"fl", home}}));
    ASSERT_TRUE(run.wait_line("^TP ristalishche:abc123$"));
    ASSERT_TRUE(run.wait_line("^G0 level ristalishche:abc123$", 30000));

    const auto gold_at = point_after(run, "G4 fig flag 0", from);
    const auto blue_at = point_after(run, "G4 fig flag 1", from);
    ASSERT_TRUE(gold_at && blue_at);
    EXPECT_LT(gold_at->x, blue_at->x) << "the west flag left of the east one";
    const Image flags = shot("flags");
    EXPECT_GE(count_near(flags, *gold_at, 40, flag_gold), 40) << "the first flag's cloth in FLAG_COL 0";
    EXPECT_GE(count_near(flags, *blue_at, 40, flag_blue), 40) << "the second flag's cloth in FLAG_COL 1";
    EXPECT_LT(count_near(flags, *gold_at, 40, flag_blue), 10);
    EXPECT_LT(count_near(flags, *blue_at, 40, flag_gold), 10);

    from = run.client().lines().size();
    ASSERT_TRUE(push(run, {{"t", "rune"}, {"id", 7}, {"k", "speed"}, {"x", 35}, {"y", 48.5}}));
    ASSERT_TRUE(run.wait_line("^RUNE on speed$"));
    const auto rune_at = point_after(run, "G4 fig rune", from);
    ASSERT_TRUE(rune_at);
    EXPECT_GE(count_near(shot("rune"), *rune_at, 40, rune_green), 60) << "the rune's ball in its kind's colour";

    // Taken by the hero, the first flag rides on it at 0.6 of its size.
    from = run.client().lines().size();
    const json carried = json::array({{{"st", "c"}, {"by", kMe}}, {{"st", "h"}, {"x", 37}, {"y", 47}}});
    ASSERT_TRUE(push(run, {{"t", "flag"}, {"f", carried}, {"by", kMe}, {"ev", "take"}}));
    std::optional<glm::ivec2> ridden;
    ASSERT_TRUE(eventually([&] {
        ridden = point_after(run, "G4 fig flag 0", from, 100);
        if (ridden && glm::distance(glm::vec2(*ridden), glm::vec2(*gold_at)) < 30.0f) {
            from = run.client().lines().size();
            ridden.reset();
        }
        return ridden.has_value();
    }));
    const glm::vec2 want = camera_px({32, 46}, {31.7f + 0.3f, 46}, 2.2f * 0.6f, {1280, 720});
    EXPECT_LT(glm::distance(glm::vec2(*ridden), want), 40.0f) << "over the hero";
    EXPECT_GE(count_near(shot("carried"), *ridden, 30, flag_gold), 15) << "the carried flag's figure in FLAG_COL 0";

    // A tomato flies for under half a second: its point is printed every frame of the flight.
    int red = 0;
    for (int k = 0; k < 5 && red < 10; ++k) {
        from = run.client().lines().size();
        ASSERT_TRUE(push(run, {{"t", "tom"}, {"from", "b8"}, {"to", kMe}, {"name", "Зритель"}}));
        const auto tom_at = point_after(run, "G4 fig tom", from);
        ASSERT_TRUE(tom_at);
        red = std::max(red, count_near(shot("tomato_" + std::to_string(k)), *tom_at, 130, tomato_red));
    }
    EXPECT_GE(red, 10) << "the tomato in flight in TOMATO red";
}

}  // namespace
}  // namespace olg::test
