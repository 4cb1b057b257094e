/*
 * Checks the texts of the settings window and the choice of the window to open at start. Most
 * cases call static functions with plain values; one builds the window under a real Main to see
 * how it reads the account record.
 */
#include "game/ui/settings.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/ui_root.h"
#include "game/main.h"
#include "game/world/hud.h"
#include "tests/support/loopback_server.h"
#include "tests/support/scratch_dir.h"

namespace olg::game {
namespace {

TEST(Settings, WhoLineShowsThePingOnceTheLinkHasMeasuredOne) {
    struct Case {
        int rtt;
        const char* line;
    };
    // Any rtt of 0 or below counts as not measured yet and gives the waiting text; only a positive
    // one is printed.
    const Case cases[] = {
        {0, "Добрыня · Мощь 42 · пинг меряется…\nВход: tester · игра 1.4 · сервер http://h"},
        {-1, "Добрыня · Мощь 42 · пинг меряется…\nВход: tester · игра 1.4 · сервер http://h"},
        {37, "Добрыня · Мощь 42 · пинг 37 мс\nВход: tester · игра 1.4 · сервер http://h"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Settings::who_line("Добрыня", 42, c.rtt, "tester", "1.4", "http://h"), c.line) << c.rtt;
}

TEST(Settings, QualityLineNamesTheLevelInLowerCase) {
    EXPECT_EQ(Settings::quality_line(0, false), "Качество мира — «низкое»");
    EXPECT_EQ(Settings::quality_line(2, true), "Качество мира — «авто: высокое»");
    // A level above the top one reads as the highest, so 7 gives the same name as 2.
    EXPECT_EQ(Settings::quality_line(7, false), "Качество мира — «высокое»");
    const auto items = Settings::quality_items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0], (std::pair<std::string, std::string>{"-1", "Авто"}));
    EXPECT_EQ(items[3], (std::pair<std::string, std::string>{"2", "Высокое"}));
}

TEST(Settings, AnAccountLoginThatIsNoTextReadsAsEmpty) {
    test::ScratchDir dir;
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    test::LoopbackServer server;
    server.set_http_handler([](const test::SeenRequest&) { return test::Reply{.status = 404}; });
    SceneTree tree;
    UiRoot ui(tree);
    tree.root()->set_meta("server", server.http_url(""));
    auto* main = tree.root()->make_child<Main>(nullptr);
    // A number where the login text belongs. No frame runs between here and the check, so the
    // window is built from exactly this record, and the line must show nothing between the colon
    // and the dot.
    main->me = {{"login", 5}};
    auto* settings = main->ui->add_child(std::make_unique<Settings>());
    const Label* who = settings->get_node_as<Label>("Scroll/List/Who");
    ASSERT_TRUE(who);
    EXPECT_NE(who->text().find("\nВход:  · игра 0"), std::string::npos) << who->text();
    tree.free_now(main);
}

TEST(Hud, StartWindowComesFromTheOptionElseFromTheStartOfTheLaunchString) {
    struct Case {
        const char* option;
        const char* hash;
        const char* window;
    };
    // The option wins over the hash. In the hash, u= counts only directly after the '#', and its
    // value ends at the next '&', so "#s=city&u=settings" opens nothing.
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
