// Travel of the real client against the stand-in: a cave run started from the dungeons window,
// the question on the way out and the town door it leads back to.
#include <cstdio>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/e2e_http.h"

namespace olg::test {
namespace {

using nlohmann::json;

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

    run.drive("down S");
    ASSERT_TRUE(run.wait_line("^G4 ask Покинуть пещеру\\?$", 10000));
    run.drive("up S");
    ASSERT_TRUE(click_line("G4 ask ok"));
    ASSERT_TRUE(eventually([&] { return !acts("dngActGo").empty(); }));
    EXPECT_EQ(acts("dngActGo")[0]["args"], json::array({"exit"}));
    ASSERT_TRUE(run.wait_line("^G4 cave out$", 10000));
    const json back = town_join();
    ASSERT_FALSE(back.is_null());
    EXPECT_NEAR(back.value("x", 0.0), 12.0, 0.01);  // 1.4 in front of the door at (12, 15.6)
    EXPECT_NEAR(back.value("y", 0.0), 17.0, 0.01);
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
    ASSERT_TRUE(eventually([&] { return !sent("join").empty(); }));
    const std::string me = sent("join")[0].value("charId", "");
    const E2eHttpReply login = run.http("POST", "/api/auth/login", json{{"login", "tester"}, {"password", "tester1"}}.dump());
    ASSERT_EQ(login.status, 200);
    const std::string cookie = "Cookie: " + login.header("set-cookie").substr(0, login.header("set-cookie").find(';'));
    ASSERT_EQ(run.http("POST", "/api/guild/create", json{{"charId", me}, {"name", "Витязи"}}.dump(), {cookie}).status, 200);
    ASSERT_TRUE(run.ctl({{"as_sent", me}, {"m", {{"t", "raid"}}}}));
    ASSERT_TRUE(run.wait_line("^TP raid:[a-z0-9]{6}_[a-z0-9]{6}$", 10000));
    ASSERT_TRUE(run.wait_line("^G0 level raid:", 20000));
    ASSERT_TRUE(run.wait_line("^G5 raid in raid:", 5000));

    run.drive("down S");
    ASSERT_TRUE(run.wait_line("^G4 cave out$", 10000));
    run.drive("up S");
    EXPECT_TRUE(acts("dngActGo").empty());
    const json back = town_join();
    ASSERT_FALSE(back.is_null());
    EXPECT_NEAR(back.value("x", 0.0), 42.0, 0.01);  // 1.4 in front of the guild door at (42, 37.4), facing north
    EXPECT_NEAR(back.value("y", 0.0), 36.0, 0.01);
}

}  // namespace
}  // namespace olg::test
