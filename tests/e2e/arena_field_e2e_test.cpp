// The field of a two-against-two of the real client against the stand-in, with bots: both flags
// stand at their homes in the teams' colours, and the rune that comes to the middle is taken by
// the hero walking onto it.
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/ocr.h"
#include "tests/support/world_shots.h"

namespace olg::test {
namespace {

using nlohmann::json;

constexpr glm::vec2 kHomes[2] = {{25, 32}, {39, 32}};  // team 0's flag and team 1's
constexpr glm::vec2 kMiddle{32, 32};

// The flags' colours as the client draws them, unshaded: a warm gold and a sky blue.
bool gold(const glm::u8vec4 c) { return c.r > 200 && c.g > 130 && c.g < 215 && c.b < 110; }
bool blue(const glm::u8vec4 c) { return c.b > 190 && c.b > c.r + 90 && c.g > c.r + 40; }

// Pixels of a colour class in the box around a point (every second pixel).
int count_in(const Image& shot, const glm::vec2 at, const glm::ivec2 half, bool (*is)(glm::u8vec4)) {
    int n = 0;
    for (int y = int(at.y) - half.y; y <= int(at.y) + half.y; y += 2) {
        for (int x = int(at.x) - half.x; x <= int(at.x) + half.x; x += 2) n += is(pixel(shot, x, y));
    }
    return n;
}

class ArenaFieldE2e : public ::testing::Test {
protected:
    // The hero's last position as its "pos" messages and joins told the server.
    glm::vec2 hero_at() {
        glm::vec2 at{0, 0};
        for (const auto& m : run.seen().value("ws", json::array())) {
            const std::string t = m.value("t", "");
            if (t == "pos" || t == "join") at = {m.value("x", 0.0f), m.value("y", 0.0f)};
        }
        return at;
    }
    // Walks the hero to a map point by clicks on the ground, in legs of at most 2 m so that each
    // click lands above the fight buttons; true once the hero stands within 0.5 of it.
    bool walk_to(const glm::vec2 goal) {
        for (int leg = 0; leg < 8; ++leg) {
            const glm::vec2 from = hero_at();
            const float left = glm::distance(from, goal);
            if (left < 0.5f) return true;
            const glm::vec2 next = from + (goal - from) * (std::min(2.0f, left) / left);
            run.drive("click " + at_px(camera_px(from, next, 0, kWorldView)));
            // There, and the camera caught up with it.
            eventually([&] { return glm::distance(hero_at(), next) < 0.3f; }, 3000);
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
        return glm::distance(hero_at(), goal) < 0.5f;
    }

    // A toast in the band under the top bar, shot until OCR reads it there.
    ::testing::AssertionResult toast_reads(const std::string& file, const std::string& text) {
        ::testing::AssertionResult read = ::testing::AssertionFailure() << "no shot";
        eventually([&] { return bool(read = ocr_shows(save_shot(run, file), text, {384, 84, 512, 140})); }, 8000);
        return read;
    }
    // Signs in, queues three bots and the hero for a 2×2 (the bots come first, so the hero plays
    // on side b, team 1) and waits for the arena's level. The switch comes before the match.
    void enter_match(const json& sw) {
        ASSERT_TRUE(enter_world(run, {"--size=1280x720"}));
        ASSERT_TRUE(eventually([&] { return !joins(run.seen()).empty(); }));
        me = joins(run.seen()).front().value("charId", "");
        ASSERT_TRUE(run.ctl(sw));
        ASSERT_TRUE(run.ctl({{"bots", 3}, {"scene", "city"}}));
        for (const char* b : {"b1", "b2", "b3"}) ASSERT_TRUE(run.ctl({{"rq_bot", b}, {"k", 2}}));
        ASSERT_TRUE(run.ctl({{"as_sent", me}, {"m", {{"t", "rq"}, {"on", 1}, {"k", 2}, {"duo", 0}}}}));
        ASSERT_TRUE(run.wait_line("^TP ristalishche:[a-z0-9]{6}$", 15000));
        ASSERT_TRUE(run.wait_line("^G0 level ristalishche:[a-z0-9]{6}$", 20000));
    }

    E2eHarness run{e2e_paths()};
    const OutputOnFailure dump{run};
    std::string me;
};

TEST_F(ArenaFieldE2e, BothFlagsStandInTheirColoursAndTheHeroWalksOntoTheRune) {
    ASSERT_NO_FATAL_FAILURE(enter_match({{"rune_in", 0}}));

    // The first round runs: the rune comes to the middle, and the hero walks there.
    ASSERT_TRUE(run.wait_line("^RUNE on speed$", 20000));
    EXPECT_TRUE(walk_to(kMiddle));
    ASSERT_TRUE(run.wait_line("^RUNE off " + me + " speed$", 3000));

    // From the middle the camera shows both homes, one to each side.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const glm::vec2 hero = hero_at();
    EXPECT_LT(glm::distance(hero, kMiddle), 1.3f);
    const Image shot = save_shot(run, "arena_field");
    ASSERT_FALSE(shot.empty());
    const glm::ivec2 half{60, 110};
    const glm::vec2 west = camera_px(hero, kHomes[0], 1.5f, kWorldView);
    const glm::vec2 east = camera_px(hero, kHomes[1], 1.5f, kWorldView);
    EXPECT_GT(count_in(shot, west, half, gold), 40) << "team 0's flag at " << at_px(west);
    EXPECT_GT(count_in(shot, east, half, blue), 40) << "team 1's flag at " << at_px(east);
    // Each colour only where its own flag stands.
    EXPECT_LT(count_in(shot, west, half, blue), 5);
    EXPECT_LT(count_in(shot, east, half, gold), 5);
}

TEST_F(ArenaFieldE2e, TheHeroCarriesTheOtherTeamsFlagHomeAndWinsTheRound) {
    ASSERT_NO_FATAL_FAILURE(enter_match({{"rune_in", 600000}}));
    ASSERT_TRUE(run.wait_line("^G3 fight push true res= foes=1 ", 20000));

    EXPECT_TRUE(walk_to(kHomes[0] + glm::vec2(1, 0)));
    EXPECT_TRUE(toast_reads("arena_field_take", "Знамя подобрано: вы"));
    EXPECT_TRUE(walk_to(kHomes[1] - glm::vec2(1, 0)));
    // The hero's team 1 takes the round: its own score first.
    EXPECT_TRUE(run.wait_line("^G4 round 1 1 0$", 5000));
    EXPECT_TRUE(toast_reads("arena_field_cap", "Знамя донесено!"));
    EXPECT_TRUE(toast_reads("arena_field_cap", "ваша команда"));
}

}  // namespace
}  // namespace olg::test
