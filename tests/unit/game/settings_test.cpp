#include "game/ui/settings.h"

#include <gtest/gtest.h>

#include "game/world/hud.h"

namespace olg::game {
namespace {

TEST(Settings, WhoLineShowsThePingOnceTheLinkHasMeasuredOne) {
    struct Case {
        int rtt;
        const char* line;
    };
    const Case cases[] = {
        {0, "Добрыня · Мощь 42 · пинг меряется…\nВход: tester · игра 1.4 · сервер http://h"},
        {-1, "Добрыня · Мощь 42 · пинг меряется…\nВход: tester · игра 1.4 · сервер http://h"},
        {37, "Добрыня · Мощь 42 · пинг 37 мс\nВход: tester · игра 1.4 · сервер http://h"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Settings::who_line("Добрыня", 42, c.rtt, "tester", "1.4", "http://h"), c.line) << c.rtt;
}

TEST(Hud, StartWindowComesFromTheOptionElseFromTheStartOfTheLaunchString) {
    struct Case {
        const char* option;
        const char* hash;
        const char* window;
    };
    const Case cases[] = {
        {"", "", ""},
        {"settings", "", "settings"},
        {"", "#u=settings", "settings"},
        {"", "#u=settings&r=1", "settings"},
        {"bag", "#u=settings", "bag"},
        {"", "#s=city&u=settings", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Hud::start_window(c.option, c.hash), c.window) << c.option << " " << c.hash;
}

}  // namespace
}  // namespace olg::game
