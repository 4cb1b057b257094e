// Fights on the map over the world link: the idle dash and its cooldown, the refusal switches,
// monsters that come for a hero (aggro) and foes that chase the hero's reported position.
#include <gtest/gtest.h>

#include "tests/unit/standin/game_fixture.h"

using nlohmann::json;
using olg::standin::MapFight;

namespace {

class MapFightTest : public TwoHeroesTest {
protected:
    void SetUp() override {
        TwoHeroesTest::SetUp();
        tester = GameFixture::token(f.post("/api/auth/login", {{"login", "tester"}, {"password", "tester1"}}));
    }
    std::string control(const json& sw) {
        std::string error;
        EXPECT_TRUE(f.game->control(sw, error)) << sw.dump();
        return error;
    }
    // Sends fight op number n and returns its answer.
    json fo(olg::standin::LinkId link, int n, const std::string& op, const json& arg = nullptr) {
        send(link, {{"t", "fo"}, {"n", n}, {"op", op}, {"arg", arg}});
        return last(link, "fv");
    }
    // The "err" messages the link got since the given count, and the new count.
    std::vector<json> errs_since(olg::standin::LinkId link, size_t& seen) {
        const auto all = f.sink.of_type(link, "err");
        std::vector<json> out(all.begin() + static_cast<long>(seen), all.end());
        seen = all.size();
        return out;
    }
    // "reset" is the control panel's switch; the game only turns its own switches off with it.
    void reset() {
        std::string error;
        f.game->control({{"reset", true}}, error);
    }
    std::string tester;
};

}  // namespace

TEST_F(MapFightTest, TheIdleDashCoolsDownAndIsRefusedInFightsAndBySwitch) {
    f.join(1, tester, "h1", "land:les", 26.5, 22.5);
    size_t seen = 0;
    struct Step {
        const char* what;
        int64_t wait_ms;
        json msg;
        const char* err;  // "" taken
        int64_t ms;       // the "ms" of a "dash_cd", -1 not checked
    };
    const json dash{{"t", "dash"}, {"a", 1.571}};
    const Step steps[] = {
        {"the first dash is taken", 0, dash, "", -1},
        {"a second one at once is cooling down", 500, dash, "dash_cd", MapFight::kDashCdMs - 500},
        {"after the cooldown it is taken", MapFight::kDashCdMs, dash, "", -1},
        {"a dash without an angle is a bad message", MapFight::kDashCdMs, {{"t", "dash"}}, "bad_msg", -1},
    };
    for (const Step& s : steps) {
        play(s.wait_ms);
        send(1, s.msg);
        const auto errs = errs_since(1, seen);
        if (std::string(s.err).empty()) {
            EXPECT_TRUE(errs.empty()) << s.what << ": " << json(errs).dump();
            continue;
        }
        ASSERT_EQ(errs.size(), 1u) << s.what;
        EXPECT_EQ(errs[0]["e"], s.err) << s.what;
        if (s.ms >= 0) {
            EXPECT_NEAR(errs[0]["ms"].get<double>(), static_cast<double>(s.ms), 100) << s.what;
        }
    }

    // The switch refuses the next two as cooling down for its "ms", whatever the cooldown says.
    EXPECT_EQ(control({{"dash_refuse", "h1"}, {"n", 2}, {"ms", 1500}}), "");
    for (int i = 0; i < 2; ++i) {
        send(1, dash);
        const auto errs = errs_since(1, seen);
        ASSERT_EQ(errs.size(), 1u);
        EXPECT_EQ(errs[0], json({{"t", "err"}, {"e", "dash_cd"}, {"ms", 1500}}));
    }
    send(1, dash);
    EXPECT_TRUE(errs_since(1, seen).empty());

    ASSERT_EQ(fo(1, 1, "on", "@0")["ok"], true);
    play(MapFight::kDashCdMs);
    send(1, dash);
    const auto errs = errs_since(1, seen);
    ASSERT_EQ(errs.size(), 1u);
    EXPECT_EQ(errs[0]["e"], "dash_fight");
}

TEST_F(MapFightTest, RefuseSwitchesRefuseTheNextOpsOfThatNameOnly) {
    f.join(1, tester, "h1", "land:les", 26.5, 22.5);
    ASSERT_EQ(fo(1, 1, "on", "@0")["ok"], true);
    EXPECT_EQ(control({{"fight_refuse", "h1"}, {"op", "hit"}, {"error", "too_many"}, {"n", 2}}), "");
    EXPECT_EQ(control({{"dash_refuse", "h1"}, {"n", 1}}), "");
    struct Step {
        const char* op;
        json arg;
        const char* error;  // "" accepted
    };
    const Step steps[] = {
        {"hit", nullptr, "too_many"}, {"tick", nullptr, ""},         {"hit", nullptr, "too_many"},
        {"hit", nullptr, ""},         {"dash", 0.5, "dash_cd"},      {"dash", 0.5, ""},
    };
    int n = 2;
    for (const Step& s : steps) {
        play(1000);
        const json answer = fo(1, n++, s.op, s.arg);
        if (std::string(s.error).empty()) {
            EXPECT_EQ(answer["ok"], true) << s.op << " " << answer.dump();
        } else {
            EXPECT_EQ(answer["ok"], false) << s.op;
            EXPECT_EQ(answer["error"], s.error) << s.op;
        }
    }

    const struct {
        json sw;
        const char* error;
    } bad[] = {
        {{{"fight_refuse", "nobody"}, {"op", "hit"}}, "\"fight_refuse\" names no hero"},
        {{{"fight_refuse", "h1"}}, "\"fight_refuse\" needs an \"op\" and a non-empty \"error\""},
        {{{"dash_refuse", "nobody"}}, "\"dash_refuse\" names no hero"},
        {{{"aggro", -1}}, "\"aggro\" takes a radius of 0 (off) to 6"},
        {{{"aggro", 6.5}}, "\"aggro\" takes a radius of 0 (off) to 6"},
    };
    for (const auto& c : bad) EXPECT_EQ(control(c.sw), c.error) << c.sw.dump();

    // A reset turns them off.
    EXPECT_EQ(control({{"fight_refuse", "h1"}, {"op", "hit"}}), "");
    reset();
    play(1000);
    EXPECT_EQ(fo(1, 20, "hit")["ok"], true);
}

TEST_F(MapFightTest, IdleLandMonstersComeForAHeroOnlyWithAggroOn) {
    // Monster 0 of the forest stands at (26.5, 24.5).
    struct Case {
        const char* what;
        double aggro;
        const char* scene;
        double x, y;
        bool touched;
    };
    const Case cases[] = {
        {"aggro off", 0, "land:les", 26.5, 23.0, false},
        {"within the radius", 3, "land:les", 26.5, 23.0, true},
        {"beyond it", 3, "land:les", 26.5, 20.0, false},
        {"never the town's dummy", 6, "city", 27, 35, false},
    };
    olg::standin::LinkId link = 10;
    for (const Case& c : cases) {
        reset();
        control({{"aggro", c.aggro}});
        f.join(++link, tester, "h1", c.scene, c.x, c.y);
        play(300);
        const auto touches = f.sink.of_type(link, "touch");
        EXPECT_EQ(!touches.empty(), c.touched) << c.what;
        if (c.touched) {
            EXPECT_EQ(touches.front()["i"], 0) << c.what;
        }
        f.game->link_closed(link);
    }

    // Once touched, the same monster comes again only after a while, and not during a fight.
    control({{"aggro", 3}});
    f.join(30, tester, "h1", "land:les", 26.5, 23.0);
    play(MapFight::kTouchAgainMs - 500);
    EXPECT_EQ(f.sink.of_type(30, "touch").size(), 1u);
    play(1000);
    EXPECT_EQ(f.sink.of_type(30, "touch").size(), 2u);
    ASSERT_EQ(fo(30, 1, "on", "@0")["ok"], true);
    play(MapFight::kTouchAgainMs * 2);
    EXPECT_EQ(f.sink.of_type(30, "touch").size(), 2u);
}

TEST_F(MapFightTest, FoesChaseThePositionTheHerosLinkLastSent) {
    f.join(1, tester, "h1", "land:les", 26.5, 20.0);
    f.join(2, cookie_b, hero_b, "land:les", 40, 40);
    const json start = fo(1, 1, "on", "@0");
    ASSERT_EQ(start["ok"], true) << start.dump();
    EXPECT_EQ(start["view"]["foes"][0]["y"], 24.5);
    send(1, {{"t", "pos"}, {"x", 26.5}, {"y", 18.0}, {"r", 0}});
    play(3000);
    const json v = fo(1, 2, "tick")["view"];
    const json foe = v["foes"][0];
    EXPECT_NEAR(foe["y"].get<double>(), 19.0, 0.05) << "one stop distance short of the hero";
    EXPECT_EQ(foe["hy"], 24.5);
    EXPECT_EQ(v["chase"]["run"], 4.5);
    // The others in the room see it where the fight took it.
    const json seen = last(2, "mon")["m"][0];
    EXPECT_EQ(seen[0], 0);
    EXPECT_NEAR(seen[2].get<double>(), 19.0, 0.1);
    EXPECT_EQ(seen[4], 4);
    // Once the hero runs, the monster goes back to where it lives.
    fo(1, 3, "leave");
    play(600);
    const json home = last(2, "mon")["m"][0];
    EXPECT_EQ(home[2], 24.5);
    EXPECT_EQ(home[4], 0);
}
