// Travel of the real client against the stand-in: a cave run started from the dungeons window or
// joined at a party mate's call, the question on the way out and the town door it leads back to;
// a guild raid in and out, and its boss beaten, which ends the raid and brings the hero home.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/e2e_http.h"

namespace olg::test {
namespace {

using nlohmann::json;

// The toasts of a shot, light letters on brown strips 520 wide about the middle of the upper half:
// each strip is found by its left margin, where no letter stands, and read on its own, turned over,
// as the OCR reads dark on light and the ground between strips would spoil the cut.
class ToastStrips {
public:
    ToastStrips() = default;
    explicit ToastStrips(Image shot) : img_(std::move(shot)) {
        const auto brown = [&](int x, int y) {
            const auto p = pixel(img_, x, y);
            return std::max({p.r, p.g, p.b}) < 130 && p.r > p.g + 8 && p.r > p.b + 20;
        };
        const int mid = img_.width / 2;
        int top = -1;
        for (int y = 0; y <= img_.height / 2; ++y) {
            int n = 0;
            for (int x = mid - 254; x < mid - 244; ++x) n += brown(x, y);
            const bool strip = y < img_.height / 2 && n >= 8;
            if (strip && top < 0) top = y;
            if (!strip && top >= 0) {
                if (y - top >= 20) strips_.push_back({mid - 260, top, 520, y - top});
                top = -1;
            }
        }
        for (size_t i = 0; i < img_.rgba.size(); ++i)
            if (i % 4 != 3) img_.rgba[i] = uint8_t(255 - img_.rgba[i]);
    }
    // Whether one of the toasts reads the text.
    ::testing::AssertionResult read(const std::string& text) const {
        ::testing::AssertionResult last = ::testing::AssertionFailure() << "no toast on the shot";
        for (const OcrArea& a : strips_) {
            last = ocr_shows(img_, text, a) << " in " << a.x << "," << a.y << " " << a.width << "x" << a.height;
            if (last) return last;
        }
        return last;
    }

private:
    Image img_;
    std::vector<OcrArea> strips_;
};

class TravelE2e : public ::testing::Test {
protected:
    ~TravelE2e() override {
        if (HasFailure()) std::fprintf(stderr, "---- client output\n%s\n", run.client().output().c_str());
    }
    void enter(const std::string& hash, const std::string& scene = "city") {
        ASSERT_TRUE(run.start_server());
        ASSERT_TRUE(run.start_client({"--nopck", "--hash=" + hash}));
        ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
        log_in(run, "tester", "tester1");
        ASSERT_TRUE(run.wait_line("^G0 level " + scene + "$", 20000));
    }
    // Clicks the point a line "<prefix> x y [caption]" printed.
    bool click_line(const std::string& prefix) {
        const auto line = run.wait_line("^" + prefix + " -?\\d+ -?\\d+( .*)?$", 20000);
        if (!line) return false;
        int x = 0, y = 0;
        if (std::sscanf(line->c_str() + prefix.size(), " %d %d", &x, &y) != 2) return false;
        run.drive("click " + std::to_string(x) + " " + std::to_string(y));
        return true;
    }
    std::vector<json> sent(const std::string& t) {
        std::vector<json> out;
        for (const auto& m : run.seen().value("ws", json::array()))
            if (m.value("t", "") == t) out.push_back(m);
        return out;
    }
    // The "join" that brings the hero back to town, once it went out; null when none came.
    json town_join() {
        const bool came = eventually([&] {
            const auto joins = sent("join");
            return !joins.empty() && joins.back().value("scene", "") == "city";
        });
        return came ? sent("join").back() : json();
    }
    std::vector<json> acts(const std::string& name) { return acts_named(run, name); }

    // From a cave run's spawn: south into the exit, the question answered "Выйти", the run ended and
    // the hero back in town 1.4 in front of the door at (door_x, door_y) facing south.
    void leave_run_before(const float door_x, const float door_y) {
        run.drive("down S");
        ASSERT_TRUE(run.wait_line("^G4 ask Покинуть пещеру\\?$", 10000));
        run.drive("up S");
        ASSERT_TRUE(click_line("G4 ask ok"));
        ASSERT_TRUE(eventually([&] { return !acts("dngActGo").empty(); }));
        EXPECT_EQ(acts("dngActGo")[0]["args"], json::array({"exit"}));
        ASSERT_TRUE(run.wait_line("^G4 cave out$", 10000));
        const json back = town_join();
        ASSERT_FALSE(back.is_null());
        EXPECT_NEAR(back.value("x", 0.0), door_x, 0.01);
        EXPECT_NEAR(back.value("y", 0.0), door_y + 1.4, 0.01);
    }
    // The tester's hero id, once its first "join" came.
    std::string me() {
        EXPECT_TRUE(eventually([&] { return !sent("join").empty(); }));
        return sent("join").empty() ? "" : sent("join")[0].value("charId", "");
    }
    // A guild made over REST for the tester's hero, then "raid" as if its link had sent it: the
    // raid's id once the client entered it, "" when it did not.
    std::string into_raid(const std::string& hero) {
        const E2eHttpReply login = run.http("POST", "/api/auth/login", json{{"login", "tester"}, {"password", "tester1"}}.dump());
        EXPECT_EQ(login.status, 200);
        const std::string cookie = "Cookie: " + login.header("set-cookie").substr(0, login.header("set-cookie").find(';'));
        EXPECT_EQ(run.http("POST", "/api/guild/create", json{{"charId", hero}, {"name", "Витязи"}}.dump(), {cookie}).status, 200);
        EXPECT_TRUE(run.ctl({{"as_sent", hero}, {"m", {{"t", "raid"}}}}));
        const auto tp = run.wait_line("^TP raid:[a-z0-9]{6}_[a-z0-9]{6}$", 10000);
        if (!tp || !run.wait_line("^G0 level raid:", 20000) || !run.wait_line("^G5 raid in raid:", 5000)) return "";
        return tp->substr(3);
    }

    E2eHarness run{e2e_paths()};
};

TEST_F(TravelE2e, ACaveRunAsksOnTheWayOutAndLeavesTheHeroInFrontOfTheDungeonsDoor) {
    enter("#d=dungeons");
    ASSERT_TRUE(click_line("G4 act 0"));
    ASSERT_TRUE(eventually([&] { return !acts("dngStartGo").empty(); }));
    EXPECT_EQ(acts("dngStartGo")[0]["args"], json::array({"kost", 0, "new"}));
    ASSERT_TRUE(run.wait_line("^G4 cave in cave:kost_[a-z0-9]{6}$", 15000));
    ASSERT_TRUE(run.wait_line("^G0 room cave:kost_[a-z0-9]{6} ", 15000));
    ASSERT_TRUE(run.wait_line("^G0 level cave:kost_", 20000));

    leave_run_before(12.0f, 15.6f);
}

TEST_F(TravelE2e, APartyMatesCallIntoACaveTakesTheHeroIntoTheMatesRunAndOutAgain) {
    enter("");
    ASSERT_TRUE(run.ctl({{"bots", 1}}));
    ASSERT_TRUE(run.ctl({{"party", {me(), "b1"}}}));
    ASSERT_TRUE(run.ctl({{"bot", "b1"}, {"do", "cave"}, {"kind", "zmei"}}));
    ASSERT_TRUE(run.wait_line("^G4 ask Бажен в пещере$", 10000));
    ASSERT_TRUE(click_line("G4 ask ok"));
    const auto in = run.wait_line("^G4 cave in cave:zmei_[a-z0-9]{6}$", 15000);
    ASSERT_TRUE(in);
    const std::string cave = in->substr(11);
    ASSERT_EQ(acts("dngStartGo").size(), 1u);
    EXPECT_EQ(acts("dngStartGo")[0]["args"], json::array({"zmei", 0, cave.substr(10)})) << "the mate's run by its key";
    // Both heroes in the room, and the kind's three guardians with their boss.
    ASSERT_TRUE(run.wait_line("^G0 room " + cave + " 2 4$", 15000));
    ASSERT_TRUE(run.wait_line("^G0 level " + cave + "$", 20000));
    // The scene line counts the run's guardians by the same numbering: none of three down yet.
    EXPECT_TRUE(eventually([&] { return ocr_shows(save_shot(run, "travel_e2e_mate_cave"), "стражи 0/3"); }, 10000));
    leave_run_before(12.0f, 15.6f);
}

TEST_F(TravelE2e, AnIdleCaveLetsTheHeroOutWithoutAQuestion) {
    enter("#s=cave:kost_abc123", "cave:kost_abc123");
    run.drive("down S");
    ASSERT_TRUE(run.wait_line("^G4 cave out$", 10000));
    run.drive("up S");
    EXPECT_FALSE(run.wait_line("^G4 ask ", 100));
    EXPECT_TRUE(acts("dngActGo").empty());
    ASSERT_TRUE(run.wait_line("^G0 level city$", 20000));
}

TEST_F(TravelE2e, AGuildRaidComesByTeleportAndLeadsOutBeforeTheGuildDoorWithoutAQuestion) {
    enter("");
    ASSERT_NE(into_raid(me()), "");

    run.drive("down S");
    ASSERT_TRUE(run.wait_line("^G4 cave out$", 10000));
    run.drive("up S");
    EXPECT_TRUE(acts("dngActGo").empty());
    const json back = town_join();
    ASSERT_FALSE(back.is_null());
    EXPECT_NEAR(back.value("x", 0.0), 42.0, 0.01);  // 1.4 in front of the guild door at (42, 37.4), facing north
    EXPECT_NEAR(back.value("y", 0.0), 36.0, 0.01);
}

TEST_F(TravelE2e, TheRaidBossBeatenEndsTheRaidAndTheServerBringsTheHeroBackToTown) {
    enter("");
    const std::string raid = into_raid(me());
    ASSERT_NE(raid, "");
    EXPECT_TRUE(run.client().has_line("^G0 room " + raid + " 1 1$")) << "the raid's one monster, its boss";

    // Over the big map to below the boss's point (32, 10), with auto-fight for the next fight.
    const auto mini = run.wait_line("^G4 mini [0-9]+ [0-9]+$", 10000);
    ASSERT_TRUE(mini);
    int mx = 0, my = 0;
    ASSERT_EQ(std::sscanf(mini->c_str(), "G4 mini %d %d", &mx, &my), 2);
    run.drive("click " + std::to_string(mx) + " " + std::to_string(my));
    ASSERT_TRUE(run.wait_line("^G4 map big$"));
    const glm::vec2 view{1280, 720};
    const float side = 0.86f * view.y;
    const glm::vec2 at = (view - side) * 0.5f + glm::vec2(32.5f, 13.5f) * (side / 64.0f);
    run.drive("click " + std::to_string(int(at.x)) + " " + std::to_string(int(at.y)));
    ASSERT_TRUE(run.wait_line("^G4 map go 32\\.[0-9] 13\\.[0-9]$"));
    run.drive("key X");
    ASSERT_TRUE(run.wait_line("^G3 fight auto pref true$"));
    ASSERT_TRUE(eventually([&] {
        const auto pos = sent("pos");
        return !pos.empty() && pos.back().value("y", 99.0) < 16.0;
    }, 40000)) << "the hero walked up to the boss's hall";

    run.drive("key Space");
    ASSERT_TRUE(run.wait_line("^G3 target mon 0$", 10000));
    ASSERT_TRUE(run.wait_line("^G3 fight start true ", 15000));
    ASSERT_TRUE(run.ctl({{"time_scale", 20}}));  // auto-fight beats the boss in moments
    // "raidend" may come before the fight's final view.
    ASSERT_TRUE(eventually([&] { return run.client().has_line("^G5 raid end$"); }, 60000));
    EXPECT_TRUE(eventually([&] { return run.client().has_line("^G3 result win "); }, 10000));
    ASSERT_TRUE(eventually([&] { return run.client().has_line("^TP city$"); }, 10000))
        << "\"raidend\"'s wait runs on the server's clock";
    ASSERT_TRUE(run.ctl({{"time_scale", 1}}));
    const json back = town_join();
    ASSERT_FALSE(back.is_null());
    EXPECT_NEAR(back.value("x", 0.0), 42.0, 0.01) << "before the guild door";
    EXPECT_NEAR(back.value("y", 0.0), 36.0, 0.01);

    ASSERT_TRUE(run.wait_line("^G0 level city$", 20000));
    ASSERT_TRUE(run.ctl({{"as_sent", me()}, {"m", {{"t", "raid"}}}}));
    // The toasts under the top bar: the fall with its victor, the way back, and the refusal.
    ToastStrips shown;
    eventually([&] {
        shown = ToastStrips(save_shot(run, "travel_e2e_raid_rests"));
        return bool(shown.read("Страж гильдии ещё восстанавливается"));
    }, 10000);
    EXPECT_TRUE(shown.read("Страж гильдии ещё восстанавливается")) << "the fallen boss rests before the next raid";
    EXPECT_TRUE(shown.read("удар за Добрыня!"));
    EXPECT_TRUE(shown.read("Рейд окончен"));
    int raids = 0;
    for (const std::string& line : run.client().lines()) raids += line.rfind("TP raid:", 0) == 0;
    EXPECT_EQ(raids, 1) << "no way in meanwhile";
}

}  // namespace
}  // namespace olg::test
