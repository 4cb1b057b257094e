// The tutorial of a new account against the stand-in: its card where the client reports it, the
// card's buttons (the next step, a screen, a walk in at a door), a restart that shows the same
// step, and skipping. Every click goes to a reported point or a text read by OCR.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/image_check.h"
#include "tests/support/ocr.h"

namespace olg::test {
namespace {

struct Card {
    int step = 0;
    int go_x = -1, go_y = -1, skip_x = -1, skip_y = -1;
};

class TutorialE2e : public ::testing::Test {
protected:
    ~TutorialE2e() override {
        if (HasFailure()) std::fprintf(stderr, "---- client output\n%s\n", run.client().output().c_str());
    }
    std::string out(const std::string& name) const {
        std::filesystem::create_directories(OLG_BUILD_DIR "/test_output");
        return std::string(OLG_BUILD_DIR "/test_output/tutorial_") + name + ".png";
    }
    Image shot(const std::string& name) { return save_shot(run, "tutorial_" + name); }
    // A toast read while it shows (it fades in, then stays 3.5 s): shots until OCR finds the text.
    // Desktop toasts stand in a band under the top bar.
    bool toast_read(const std::string& name, const std::string& text, const OcrArea area = {0, 80, 1280, 100}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return eventually([&] { return bool(ocr_shows(shot(name), text, area)); }, 5000);
    }
    // The last "G5v card" report of this step.
    std::optional<Card> card(const int step, const int timeout_ms = 20000) {
        std::optional<Card> found;
        eventually(
            [&] {
                for (const std::string& line : run.client().lines()) {
                    Card c;
                    if (std::sscanf(line.c_str(), "G5v card %d %d %d %d %d", &c.step, &c.go_x, &c.go_y, &c.skip_x,
                                    &c.skip_y) == 5 &&
                        c.step == step)
                        found = c;
                }
                return found.has_value();
            },
            timeout_ms);
        return found;
    }
    void click(const int x, const int y) { run.drive("click " + std::to_string(x) + " " + std::to_string(y)); }
    bool saw(const std::string& pattern, const int timeout_ms = 20000) {
        return eventually([&] { return run.client().has_line(pattern); }, timeout_ms);
    }
    // A new account and its hero, in the town at step 1.
    void newcomer(const std::string& data = "") {
        std::vector<std::string> args{"--models=" OLG_BUILD_DIR "/models"};
        if (!data.empty()) args.push_back("--data=" + data);
        ASSERT_TRUE(run.start_server(args));
        ASSERT_TRUE(run.start_client({"--nopck", "--size=1280x720"}));
        ASSERT_TRUE(run.wait_line("^Pr1 drive$"));
        ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
        ASSERT_TRUE(register_account(run, out("login"), LOGIN, "novice@example.org", PASSWORD));
        ASSERT_TRUE(run.wait_line("^G7g2 hero new screen$", 20000));
        run.drive("type Милава");
        run.drive("key Enter");
        ASSERT_TRUE(run.wait_line("^G0 level city$", 40000));
    }
    static constexpr const char* LOGIN = "novice_01";
    static constexpr const char* PASSWORD = "secret1";

    E2eHarness run{e2e_paths()};
};

TEST_F(TutorialE2e, TheFirstStepsMoveOnByTheCardTheBagAndTheDoorAndARestartShowsTheSameStep) {
    newcomer();
    const auto one = card(1);
    ASSERT_TRUE(one);
    EXPECT_TRUE(ocr_shows(shot("step1"), "Добро пожаловать в Ясноград"));
    ASSERT_GT(one->go_x, 0);
    click(one->go_x, one->go_y);
    ASSERT_TRUE(saw("^G5v step 1 -> 2$"));

    const auto two = card(2);
    ASSERT_TRUE(two);
    click(two->go_x, two->go_y);
    ASSERT_TRUE(saw("^G1 win bag$"));
    std::optional<OcrArea> best;
    ASSERT_TRUE(eventually([&] { return (best = ocr_find(shot("bag"), "Надеть лучшее")).has_value(); }, 10000));
    click(best->centre().x, best->centre().y);
    ASSERT_TRUE(saw("^G5v step 2 -> 3$"));

    const auto three = card(3);
    ASSERT_TRUE(three);
    run.drive("key Escape");  // the bag covers nothing on desktop, yet the walk closes it anyway
    click(three->go_x, three->go_y);
    ASSERT_TRUE(saw("^G2 door forge$", 40000));
    ASSERT_TRUE(saw("^G1 win venue:forge$"));
    ASSERT_TRUE(saw("^G5v step 3 -> 4$"));

    run.stop_client();
    ASSERT_TRUE(run.start_client({"--nopck", "--size=1280x720"}));
    // The session is kept: the client comes back into the world without the login form.
    ASSERT_TRUE(run.wait_line("^G0 level city$", 40000));
    ASSERT_TRUE(card(4));
    EXPECT_TRUE(ocr_shows(shot("restart"), "Бой с чучелом"));
    EXPECT_TRUE(saw("^G5v step 0 -> 4$")) << "the first view counts from 0 and fires nothing";
    EXPECT_FALSE(run.client().has_line("^G1 win venue:journal$"));
}

// The stand-in's data with the tutorial's first step replaced; `weapon` is what a new hero wears.
std::string first_step(E2eHarness& run, const nlohmann::json& step, const std::string& weapon = "") {
    return standin_data(run, "tutorial_data", {{"world.json", [step, weapon](nlohmann::json& world) {
                                                    world["ftue"][0] = step;
                                                    if (!weapon.empty()) world["start"]["worn"]["weapon"] = weapon;
                                                }}})
        .string();
}

TEST_F(TutorialE2e, AWalkTowardTheLandGoesOnInTheNextScene) {
    newcomer(first_step(run, {{"k", "Глава I"}, {"t", "В лес"}, {"d", "Идите в лес."},
                              {"b", nlohmann::json::array({"В лес", nlohmann::json::array({"@walk"})})},
                              {"goal", {{"k", "mon"}, {"s", "land:les"}, {"any", 1}, {"txt", "Зверь в лесу"}}},
                              {"done", "win"}}));
    const auto one = card(1);
    ASSERT_TRUE(one);
    click(one->go_x, one->go_y);
    ASSERT_TRUE(saw("^G0 level land:les$", 60000)) << "walked out through the south exit";
    EXPECT_TRUE(saw("^G5v walk on land:les$", 10000));
}

TEST_F(TutorialE2e, AGoalAtADoorTheTownLacksSaysItIsOnTheMinimap) {
    newcomer(first_step(run, {{"k", "Глава I"}, {"t", "Дверь"}, {"d", "Идите к двери."},
                              {"b", nlohmann::json::array({"К двери", nlohmann::json::array({"@walk"})})},
                              {"goal", {{"k", "door"}, {"s", "city"}, {"d", "nosuchdoor"}, {"txt", "Дверь"}}},
                              {"done", "door:nosuchdoor"}}));
    const auto one = card(1);
    ASSERT_TRUE(one);
    click(one->go_x, one->go_y);
    EXPECT_TRUE(toast_read("no_goal", "Цель — на мини-карте"));
}

TEST_F(TutorialE2e, AFightHidesTheCardAndItsEndBringsItBack) {
    newcomer();
    ASSERT_TRUE(card(1));
    std::string id;
    for (const std::string& line : run.client().lines())
        if (line.rfind("G7g2 hero made ", 0) == 0) id = line.substr(15);
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(run.ctl({{"fight", id}}));
    ASSERT_TRUE(saw("^G3 fight .*true", 15000));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(ocr_shows(shot("in_fight"), "Добро пожаловать в Ясноград")) << "no card while the fight runs";
    ASSERT_TRUE(run.ctl({{"fight_end", id}, {"res", "win"}}));
    EXPECT_TRUE(eventually([&] { return bool(ocr_shows(shot("after_fight"), "Добро пожаловать в Ясноград")); }, 15000));
}

TEST_F(TutorialE2e, TheDummyStepWalksToTheDummyHidesTheCardInItsFightAndMovesOnWithTheWin) {
    newcomer(first_step(run, {{"k", "Глава I"}, {"t", "Бой с чучелом"}, {"d", "Ударьте чучело."}, {"fight", "city"},
                              {"b", nlohmann::json::array({"К чучелу", nlohmann::json::array({"@walk"})})},
                              {"goal", {{"k", "mon"}, {"s", "city"}, {"txt", "Чучело"}}},
                              {"done", "train"}},
                             "zlatomech"));  // so the dummy falls within the minute
    const auto one = card(1);
    ASSERT_TRUE(one);
    click(one->go_x, one->go_y);
    // The walk toward the dummy (26.5, 34.5) by the positions the server sees: a swing in the air on
    // the way would stop it short.
    ASSERT_TRUE(eventually([&] {
        double x = 0, y = 0;
        for (const auto& m : run.seen().value("ws", nlohmann::json::array()))
            if (m.value("t", "") == "pos") x = m.value("x", 0.0), y = m.value("y", 0.0);
        return std::hypot(x - 26.5, y - 34.5) < 4.0;
    }, 30000));
    // Beside the dummy the strike key takes it as the target.
    ASSERT_TRUE(eventually([&] {
        run.drive("key Space");
        return run.wait_line("^G3 target mon 0$", 1000).has_value();
    }, 20000));
    ASSERT_TRUE(saw("^G3 fight start true ", 30000));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(ocr_shows(shot("dummy_fight"), "Бой с чучелом")) << "no card while the fight runs";
    const auto t0 = std::chrono::steady_clock::now();
    bool won = false;
    while (!won && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(60)) {
        run.drive("key Space");
        won = run.wait_line("^G3 result win ", 1000).has_value();
    }
    ASSERT_TRUE(won);
    EXPECT_TRUE(saw("^G5v step 1 -> 2$", 40000)) << "the won training fight moves the tutorial on";
}

TEST_F(TutorialE2e, SkippingAsksFirstThenTheServerEndsItAndTheCardGoes) {
    newcomer();
    const auto one = card(1);
    ASSERT_TRUE(one);
    ASSERT_GT(one->skip_x, 0);
    click(one->skip_x, one->skip_y);
    const auto ok = run.wait_line("^G4 ask ok ", 10000);
    ASSERT_TRUE(ok);
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(ok->c_str(), "G4 ask ok %d %d", &x, &y), 2);
    click(x, y);
    ASSERT_TRUE(eventually([&] { return act_args(run, "ftueSkipGo").size() == 1; }));
    EXPECT_TRUE(toast_read("skipped", "Обучение пропущено. Стартовые награды сохранены."));
    ASSERT_TRUE(saw("^G5v step 1 -> 0$"));
    EXPECT_FALSE(ocr_shows(shot("after"), "Добро пожаловать в Ясноград")) << "the card is gone";
}

}  // namespace
}  // namespace olg::test
