// Challenges "как есть" between the real client and the stand-in's bots: the client's question,
// a second question declining the first, the accepted match fought and its bet paid, a refusal by
// the question's cancel button; then a bots' match watched from the spectator row, with a tomato.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/e2e_http.h"
#include "tests/support/ocr.h"

namespace olg::test {
namespace {

using nlohmann::json;

constexpr int kW = 1280;

class ChallengeE2e : public ::testing::Test {
protected:
    // Into town with the coordinate reports on, two bots about.
    void enter(const std::string& hash = "#") {
        ASSERT_TRUE(enter_world(run, {"--size=1280x720", "--hash=" + hash + "&r=1"}));
        ASSERT_TRUE(run.ctl({{"bots", 2}, {"scene", "city"}}));
    }
    std::vector<json> sent(const std::string& t) {
        std::vector<json> out;
        for (const auto& m : run.seen().value("ws", json::array()))
            if (m.value("t", "") == t) out.push_back(m);
        return out;
    }
    // The confirm button's point of the question asked last.
    std::optional<glm::ivec2> ask_ok() {
        const auto line = run.wait_line("^G4 ask ok -?\\d+ -?\\d+$", 10000);
        int x = 0, y = 0;
        if (!line || std::sscanf(line->c_str(), "G4 ask ok %d %d", &x, &y) != 2) return std::nullopt;
        return glm::ivec2(x, y);
    }
    // How many lines the client printed that begin with the text.
    int printed(const std::string& start) {
        int n = 0;
        for (const std::string& line : run.client().lines()) n += line.rfind(start, 0) == 0;
        return n;
    }
    void click(const glm::ivec2 p) { run.drive("click " + std::to_string(p.x) + " " + std::to_string(p.y)); }
    bool answered(const std::string& from, int yes) {
        return eventually([&] {
            for (const json& m : sent("chalr"))
                if (m.value("id", "") == from && m.value("yes", -1) == yes) return true;
            return false;
        }, 10000);
    }
    int64_t gold() {
        const E2eHttpReply login = run.http("POST", "/api/auth/login", json{{"login", "tester"}, {"password", "tester1"}}.dump());
        if (login.status != 200) return -1;
        const std::string cookie = "Cookie: " + login.header("set-cookie").substr(0, login.header("set-cookie").find(';'));
        const E2eHttpReply view = run.http("GET", "/api/hero/view?charId=h1", "", {cookie});
        const json body = json::parse(view.body, nullptr, false);
        return body.is_object() ? body["hero"].value("gold", int64_t(-1)) : -1;
    }

    E2eHarness run{e2e_paths()};
    const OutputOnFailure dump{run};
};

TEST_F(ChallengeE2e, ASecondChallengeDeclinesTheFirstTheAcceptedOneIsFoughtForItsBetAndCancelRefuses) {
    enter();
    const int64_t before = gold();
    ASSERT_EQ(before, 250);
    // Refused until the hero's link has joined the town.
    ASSERT_TRUE(eventually([&] { return run.ctl({{"bot_chal", "b1"}, {"hero", "h1"}, {"bet", 0}}); }, 10000));
    ASSERT_TRUE(run.wait_line("^G4 ask Вызов на бой$"));
    ASSERT_TRUE(ask_ok());
    ASSERT_TRUE(run.ctl({{"bot_chal", "b2"}, {"hero", "h1"}, {"bet", 100}}));
    ASSERT_TRUE(run.wait_line("^G4 ask Вызов на бой$"));
    EXPECT_TRUE(answered("b1", 0)) << "the second question declines the first";
    const auto ok = ask_ok();
    ASSERT_TRUE(ok);
    click(*ok);
    ASSERT_TRUE(answered("b2", 1));

    ASSERT_TRUE(run.wait_line("^TP ristalishche:[a-z0-9]{6}$", 10000));
    ASSERT_TRUE(run.ctl({{"time_scale", 5}}));
    // The bouts are the hero's; it wins two rounds of three.
    int won = 0;
    ASSERT_TRUE(eventually([&] {
        if (run.ctl({{"fight_end", "h1"}, {"res", "win"}})) ++won;
        return won == 2;
    }, 60000));
    EXPECT_TRUE(eventually([&] {
        return bool(ocr_find(save_shot(run, "challenge_result"), "ставка 100 золота", {0, 80, kW, 160}));
    }, 8000)) << "the result toast of a challenge names its bet";
    // The shots' replies move the reading point, so the way back is looked for among all lines.
    ASSERT_TRUE(eventually([&] { return printed("TP city") == 1; }, 30000));
    ASSERT_TRUE(run.ctl({{"time_scale", 1}}));
    EXPECT_EQ(printed("G4 round "), 2);
    EXPECT_EQ(gold(), before + 95) << "the bet less the house's 5 %";

    ASSERT_TRUE(eventually([&] { return printed("G0 level city") == 2; }, 20000));
    ASSERT_TRUE(eventually([&] { return run.ctl({{"bot_chal", "b1"}, {"hero", "h1"}, {"bet", 50}}); }, 10000));
    ASSERT_TRUE(run.wait_line("^G4 ask Вызов на бой$"));
    const auto yes = ask_ok();
    ASSERT_TRUE(yes);
    click({kW - yes->x, yes->y});  // "Отмена" stands mirrored to the confirm button
    EXPECT_TRUE(eventually([&] {
        int no = 0;
        for (const json& m : sent("chalr")) no += m.value("id", "") == "b1" && m.value("yes", -1) == 0;
        return no == 2;
    }, 10000));
    EXPECT_EQ(gold(), before + 95);
}

TEST_F(ChallengeE2e, ASpectatorOfTheBotsMatchSeesItsRowThrowsATomatoAndComesBackAtItsEnd) {
    enter("#d=arena");
    ASSERT_TRUE(run.ctl({{"rq_bot", "b1"}, {"k", 1}}));
    ASSERT_TRUE(run.ctl({{"rq_bot", "b2"}, {"k", 1}}));
    const auto watch = run.wait_line("^G4 act \\d+ -?\\d+ -?\\d+ Смотреть бой$", 20000);
    ASSERT_TRUE(watch);
    int n = 0, x = 0, y = 0;
    ASSERT_EQ(std::sscanf(watch->c_str(), "G4 act %d %d %d", &n, &x, &y), 3);
    // The stand-in makes the match at its next pulse; until then watching is refused.
    ASSERT_TRUE(eventually([&] {
        click({x, y});
        return run.wait_line("^TP ristalishche:[a-z0-9]{6}$", 1500).has_value();
    }, 10000));
    EXPECT_EQ(sent("watch").front(), json({{"t", "watch"}, {"on", 1}})) << "the arena's button asks to watch";
    ASSERT_TRUE(run.wait_line("^G0 level ristalishche:", 20000));
    EXPECT_EQ(act_args(run, "venueDoorGo").back(), json::array({"hub"})) << "out of the arena's building";

    std::optional<OcrArea> tomato;
    ASSERT_TRUE(eventually([&] {
        const Image row = save_shot(run, "challenge_watch_row");
        tomato = ocr_find(row, "Помидор: Бажен", {0, 40, kW, 100});
        return tomato && ocr_find(row, "Уйти", {0, 40, kW, 100});
    }, 15000)) << "the spectator row with a tomato for each fighter";
    click(tomato->centre());
    ASSERT_TRUE(eventually([&] {
        for (const json& m : sent("tom"))
            if (m.value("id", "") == "b1") return true;
        return false;
    }, 10000));
    EXPECT_TRUE(run.wait_line("^G4 fig tom -?\\d+ -?\\d+$", 10000)) << "the tomato flies on screen";

    ASSERT_TRUE(run.ctl({{"time_scale", 10}}));
    ASSERT_TRUE(run.wait_line("^TP city$", 60000)) << "the match's end brings the spectator back";
    ASSERT_TRUE(run.ctl({{"time_scale", 1}}));
    ASSERT_TRUE(run.wait_line("^G0 level city$", 20000));
    EXPECT_FALSE(ocr_find(save_shot(run, "challenge_watch_back"), "Уйти", {0, 40, kW, 100})) << "the row is gone";
}

}  // namespace
}  // namespace olg::test
