// A fight on the map of the real client against the stand-in: at the town's training dummy, Space
// targets it and starts the fight; strikes each second count on the board over the dummy, their
// damage floats over it in the hit colour, and the won fight floats its reward.
#include <chrono>
#include <cstdio>
#include <cmath>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/image_check.h"

namespace olg::test {
namespace {

class FightMapE2e : public ::testing::Test {
protected:
    ~FightMapE2e() override {
        if (HasFailure()) std::fprintf(stderr, "---- client output\n%s\n", run.client().output().c_str());
    }
    void enter(const std::string& hash) {
        ASSERT_TRUE(run.start_server({"--models=" OLG_BUILD_DIR "/models"}));
        ASSERT_TRUE(run.start_client({"--nopck", "--size=1280x720", "--hash=" + hash}));
        ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
        log_in(run, "tester", "tester1");
        ASSERT_TRUE(run.wait_line("^G0 level city$", 20000));
    }
    Image shot(const std::string& name) { return save_shot(run, "fight_map_e2e_" + name); }
    // The last "G3 mon 0" screen point of the dummy.
    bool dummy_at(int& x, int& y) {
        bool found = false;
        for (const std::string& line : run.client().lines()) {
            int i = -1, sx = 0, sy = 0;
            if (std::sscanf(line.c_str(), "G3 mon %d %d %d", &i, &sx, &sy) == 3 && i == 0) {
                x = sx;
                y = sy;
                found = true;
            }
        }
        return found;
    }

    size_t flash_lines() {
        size_t n = 0;
        for (const std::string& line : run.client().lines()) n += line.rfind("FX shape ", 0) == 0;
        return n;
    }

    E2eHarness run{e2e_paths()};
};

// DMG_HIT #ffd27a as the client's tone mapping shows it (about 232, 217, 147): the board's cream
// (220, 215, 195), the pale ground and the error text's salmon stay outside.
bool hit_gold(glm::u8vec4 p) {
    return p.r > 215 && p.g >= 200 && p.g <= 232 && p.b >= 110 && p.b <= 160 && p.r - p.b >= 70;
}

TEST_F(FightMapE2e, StrikesAtTheDummyCountOnItsBoardAndFloatTheirDamage) {
    enter("#c=dummy&r=1");
    int dx = 0, dy = 0;
    ASSERT_TRUE(eventually([&] { return dummy_at(dx, dy); }, 15000));
    run.drive("key Space");
    ASSERT_TRUE(run.wait_line("^G3 target mon 0$", 10000));
    ASSERT_TRUE(run.wait_line("^G3 attack 0 ", 10000));
    ASSERT_TRUE(run.wait_line("^L30 board dps=", 20000));

    // Strikes until one's number is caught rising over the dummy: each taken strike flashes its
    // shape in the view that plays it, and its number floats 0.18 s later.
    int best = 0;
    for (int k = 0; k < 10 && best < 30; ++k) {
        const size_t flashes = flash_lines();
        run.drive("key Space");
        if (!eventually([&] { return flash_lines() > flashes; }, 3000)) continue;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const Image im = shot("dummy_" + std::to_string(k));
        ASSERT_TRUE(dummy_at(dx, dy));
        int gold = 0;
        // Above the dummy's head: the strike's flash lies on the ground below.
        for (int y = std::max(0, dy - 260); y < std::min(im.height, dy - 60); ++y)
            for (int x = std::max(0, dx - 120); x < std::min(im.width, dx + 120); ++x) gold += hit_gold(pixel(im, x, y));
        best = std::max(best, gold);
    }
    EXPECT_GE(best, 30) << "no damage number in DMG_HIT over the dummy";
    EXPECT_TRUE(run.client().has_line("^L30 board dps=[1-9]"));

    // Struck on until the dummy gives in: one set of rewards floats over it.
    bool won = false;
    for (int k = 0; k < 60 && !won; ++k) {
        run.drive("key Space");
        won = eventually([&] { return run.client().has_line("^FX reward "); }, 1000);
    }
    EXPECT_TRUE(won);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    int rewards = 0;
    for (const std::string& line : run.client().lines()) rewards += line.rfind("FX reward ", 0) == 0;
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(run.client().has_line("^FX reward 2 0$"));
}

}  // namespace
}  // namespace olg::test
