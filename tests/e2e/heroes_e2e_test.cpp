// Hero creation and the hero pick in the real client (with "--pick") against the stand-in server,
// which serves the build's generated models: a new account makes its hero through the form, the
// pick shows it and keeps keys from the world until "ВОЙТИ В ИГРУ"; an account whose stored id
// cannot be read is sent through creation and enters with its hero; a reset during the pick.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/image_check.h"
#include "tests/support/ocr.h"

namespace olg::test {
namespace {

using nlohmann::json;

void start(E2eHarness& run) {
    ASSERT_TRUE(run.start_server({"--models=" OLG_BUILD_DIR "/models"}));
    ASSERT_TRUE(run.start_client({"--nopck", "--pick"}));
    ASSERT_TRUE(run.wait_line("^Pr1 drive$"));
    ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
}

Image take_shot(E2eHarness& run, const std::string& name) {
    std::filesystem::create_directories(OLG_BUILD_DIR "/test_output");
    const std::string path = std::string(OLG_BUILD_DIR "/test_output/heroes_e2e_") + name + ".png";
    run.drive("shot " + name + " " + path);
    // The file is read only after the client reports it written. Without that report the result is
    // an empty image, and it is left to the caller's check to fail.
    if (!run.wait_line("^Pr1 shot " + name + " .* ok$")) return {};
    return read_png(path);
}

::testing::AssertionResult comes_up(E2eHarness& run, const std::string& name, const std::string& text) {
    ::testing::AssertionResult last = ::testing::AssertionFailure() << "no shot";
    // Every try takes a new picture, and last keeps the latest result, so a failure tells what was
    // read at the end of the 30 seconds.
    eventually([&] { return bool(last = ocr_shows(take_shot(run, name), text)); }, 30000);
    return last;
}

// The numbers after the prefix on the last line that has it.
std::optional<glm::ivec2> printed(E2eHarness& run, const std::string& prefix) {
    std::optional<glm::ivec2> found;
    for (const std::string& line : run.client().lines()) {
        int x = 0, y = 0;
        // The added space keeps a longer word from matching the prefix. For "L14 pick btn 640 600"
        // the scan starts after "btn" and gives (640, 600); later matches overwrite earlier ones.
        if (line.rfind(prefix + " ", 0) == 0 && std::sscanf(line.c_str() + prefix.size(), "%d %d", &x, &y) == 2)
            found = glm::ivec2(x, y);
    }
    return found;
}

// Counts over the client's whole output so far, so a second pick adds to the lines of the first.
int lines_starting(E2eHarness& run, const std::string& prefix) {
    int n = 0;
    for (const std::string& line : run.client().lines()) n += line.rfind(prefix, 0) == 0;
    return n;
}

bool joined_city(const json& seen) {
    // A join without a scene reads as an empty string and is passed over.
    for (const json& j : joins(seen))
        if (j.value("scene", "") == "city") return true;
    return false;
}

// The figure stands in the preview below the title: in the middle column many pixels differ
// clearly from the panel beside the preview.
int figure_pixels(const Image& shot) {
    const auto title = ocr_find(shot, "Новый герой");
    // An unread title gives -1, which fails the caller's lower bound just as an empty preview
    // would.
    if (!title) return -1;
    const int cx = title->centre().x;
    int n = 0;
    for (int y = title->y + title->height + 60; y < title->y + title->height + 240; ++y) {
        // The reference is taken from the same row, so shading of the panel from top to bottom
        // does not count as figure.
        const glm::u8vec4 ref = pixel(shot, cx - 170, y);
        for (int x = cx - 10; x <= cx + 10; ++x) {
            const glm::u8vec4 p = pixel(shot, x, y);
            // The channel differences are added, so 20 in each makes 60 and does not count. The
            // strip holds 21 * 180 = 3780 pixels, of which the caller wants more than 300.
            n += std::abs(int(p.r) - int(ref.r)) + std::abs(int(p.g) - int(ref.g)) + std::abs(int(p.b) - int(ref.b)) > 60;
        }
    }
    return n;
}

void register_new(E2eHarness& run) {
    std::filesystem::create_directories(OLG_BUILD_DIR "/test_output");
    ASSERT_TRUE(register_account(run, OLG_BUILD_DIR "/test_output/heroes_e2e_login.png", "newbie_02", "newbie@example.org",
                                 "secret1"));
}

TEST(HeroesE2e, NewAccountMakesItsHeroAndThePickEntersTheTown) {
    E2eHarness run(e2e_paths());
    // Declared after run and so destroyed before it: the harness still exists when this object's
    // destructor runs.
    OutputOnFailure out{run};
    start(run);
    register_new(run);
    ASSERT_TRUE(run.wait_line("^G7g2 hero new screen$", 20000));
    ASSERT_TRUE(run.wait_line("^3D26 preview human_m$"));
    // The preview line comes before the body is dressed, so the picture has to wait for this one.
    ASSERT_TRUE(run.wait_line("^G1b wear ", 20000)) << "the body came and was dressed";
    EXPECT_GT(figure_pixels(take_shot(run, "new_preview")), 300) << "the figure in the preview";

    run.drive("type Админ");
    run.drive("key Enter");
    EXPECT_TRUE(comes_up(run, "stop_word", "Такое имя нельзя — выберите другое"));
    // One Backspace for each of the five letters of the refused name, which is still in the field.
    for (int i = 0; i < 5; ++i) run.drive("key Backspace");
    const size_t sent = count_http(run.seen(), "POST", "/api/hero/new");
    // The refused name did reach the server; this count is the base for the next check.
    EXPECT_EQ(sent, 1u);
    // Three characters with the spaces but one letter without them, so the length rule must look
    // past the spaces. Clearing it takes three Backspaces below.
    run.drive("type  Я ");
    run.drive("key Enter");
    EXPECT_TRUE(comes_up(run, "too_short", "Имя — хотя бы 2 знака"));
    EXPECT_EQ(count_http(run.seen(), "POST", "/api/hero/new"), sent) << "a one-letter name sends nothing";

    run.drive("key Backspace");
    run.drive("key Backspace");
    run.drive("key Backspace");
    run.drive("type Милава");
    run.drive("key Enter");
    ASSERT_TRUE(run.wait_line("^G7g2 hero made h[0-9]+$", 20000));
    ASSERT_TRUE(run.wait_line("^L14 pick Милава$", 20000));
    ASSERT_TRUE(run.wait_line("^L14 pick btn [0-9]+ [0-9]+$", 10000));
    run.drive("key Escape");
    run.drive("key I");
    // Waits the full 2.5 seconds for a line that must not come. Escape is a telling key here, as
    // the same key opens the settings once the pick has gone.
    EXPECT_FALSE(run.wait_line("^G1 win ", 2500)) << "keys reach neither the HUD nor the world under the pick";

    const auto btn = printed(run, "L14 pick btn");
    ASSERT_TRUE(btn);
    // A 280 by 64 box centred on the printed point, so the text must be read at the place that is
    // clicked next.
    EXPECT_TRUE(ocr_shows(take_shot(run, "pick"), "ВОЙТИ В ИГРУ", {btn->x - 140, btn->y - 32, 280, 64}));
    run.drive("click " + std::to_string(btn->x) + " " + std::to_string(btn->y));
    ASSERT_TRUE(run.wait_line("^L14 pick enter$"));
    // The hover is sent again on each try, because one answer tells only what lay under the
    // pointer at that moment. A try without an answer does not count as the pick being gone.
    EXPECT_TRUE(eventually([&] {
        run.drive("hover 640 360");
        const auto line = run.wait_line("^Pr1 hover ", 2000);
        return line && line->find("HeroPick") == std::string::npos;
    })) << "the pick has gone";
    run.drive("key Escape");
    EXPECT_TRUE(run.wait_line("^G1 win settings$", 10000)) << "keys reach the HUD again";
    EXPECT_TRUE(joined_city(run.seen())) << "the world is the town";
}

TEST(HeroesE2e, UnreadableStoredIdGoesThroughCreationWhichFindsTheHero) {
    E2eHarness run(e2e_paths());
    OutputOnFailure out{run};
    start(run);
    // Set before the login so that it meets the lookup that follows. The answer itself is valid
    // JSON with status 200; only the stored value, a lone brace, cannot be parsed. With n at 1 a
    // single answer is replaced.
    ASSERT_TRUE(run.ctl({{"fail", "/api/kv"}, {"n", 1}, {"status", 200}, {"body", R"({"ok":true,"value":"{"})"}}));
    log_in(run, "tester", "tester1");
    ASSERT_TRUE(run.wait_line("^G7g2 hero new screen$", 20000));
    run.drive("type Добрыня");
    run.drive("key Enter");
    // The typed name makes no second hero: the id is the one the account already has.
    ASSERT_TRUE(run.wait_line("^G7g2 hero made h1$", 20000)) << "has_hero with the account's hero";
    ASSERT_TRUE(run.wait_line("^L14 pick Добрыня$", 20000));
    EXPECT_EQ(count_http(run.seen(), "POST", "/api/hero/new"), 1u);
}

TEST(HeroesE2e, ResetDuringThePickShowsTheNoteAndOnePickFollows) {
    E2eHarness run(e2e_paths());
    OutputOnFailure out{run};
    start(run);
    log_in(run, "tester", "tester1");
    ASSERT_TRUE(run.wait_line("^L14 pick btn [0-9]+ [0-9]+$", 30000));
    ASSERT_TRUE(run.ctl({{"ws_close", 4010}}));
    EXPECT_TRUE(screen_shows(run, "/Main/Ui/Note/", 3000, "640 360")) << "the reset note, not the pick";
    // One button line from before the reset and one from after it.
    ASSERT_TRUE(eventually([&] { return lines_starting(run, "L14 pick btn") == 2; }, 20000)) << "entered again";
    EXPECT_TRUE(screen_shows(run, "/Main/Ui/HeroPick/", 5000, "640 360"));
    // Watches for three seconds for a third line, since a doubled pick could come late; the check
    // below then fixes the count at exactly two.
    EXPECT_FALSE(eventually([&] { return lines_starting(run, "L14 pick Добрыня") > 2; }, 3000)) << "one pick";
    EXPECT_EQ(lines_starting(run, "L14 pick Добрыня"), 2);
}

}  // namespace
}  // namespace olg::test
