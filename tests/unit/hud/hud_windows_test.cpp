/*
 * Opens the real bag and hero windows through the HUD and follows the hero window's logout button
 * to the request that reaches the loopback server.
 */
#include <algorithm>

#include "engine/ui/button.h"
#include "game/ui/bag.h"
#include "game/ui/hero_win.h"
#include "tests/unit/hud/hud_fixture.h"

namespace olg::game {
namespace {

class HudWindowsTest : public test::HudTest {};

TEST_F(HudWindowsTest, TheBagAndHeroEntriesOpenTheirWindowsAndOutLogsOut) {
    start({1280, 720});
    hud->open("bag");
    ASSERT_NE(wins()->win(), nullptr);
    EXPECT_NE(dynamic_cast<Bag*>(wins()->win()->body()), nullptr);
    // The hero window goes into the second slot, so the bag stays open in the first.
    hud->open("hero");
    ASSERT_NE(wins()->win2(), nullptr);
    auto* hero_win = dynamic_cast<HeroWin*>(wins()->win2()->body());
    ASSERT_NE(hero_win, nullptr);
    run(0.5);
    hero_win->out()->pressed.emit();
    const auto logged_out = [this] {
        // seen() returns a copy taken under the lock, because the server's handler adds to the
        // list while this polls.
        const std::vector<std::string> s = seen();
        return std::any_of(s.begin(), s.end(), [](const std::string& r) { return r.starts_with("POST /api/auth/logout"); });
    };
    EXPECT_TRUE(until(logged_out)) << "at once, without a question";
}

}  // namespace
}  // namespace olg::game
