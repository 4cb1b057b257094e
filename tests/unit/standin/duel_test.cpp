// Duels between heroes over the world link: who may attack whom where, the defender's pushed
// view, and the end with "duel" and "duelr".
#include <gtest/gtest.h>

#include "tests/unit/standin/game_fixture.h"

using nlohmann::json;

namespace {

// Link 1 belongs to hero A and link 2 to hero B throughout. The helpers send numbered fight
// requests and sort their answers from the views pushed unasked.
class DuelTest : public TwoHeroesTest {
protected:
    // Sends a fight request and returns the newest "fv" on that link. Tests number requests from
    // 1, because n 0 marks a pushed view. Without an argument, "arg" is sent as JSON null.
    json fo(olg::standin::LinkId link, int n, const std::string& op, const json& arg = nullptr) {
        send(link, {{"t", "fo"}, {"n", n}, {"op", op}, {"arg", arg}});
        return last(link, "fv");
    }
    // Pushed views (fv with n 0) the link got.
    std::vector<json> pushes(olg::standin::LinkId link) {
        std::vector<json> out;
        for (const json& m : f.sink.of_type(link, "fv")) {
            if (m["n"] == 0) out.push_back(m["view"]);
        }
        return out;
    }
    // A joins at (10, 32) and B at (11, 32) of the scene, each with its consent flag.
    void meet(const std::string& scene, int pk_a, int pk_b, double b_x = 11) {
        f.join(1, cookie_a, hero_a, scene, 10, 32);
        f.join(2, cookie_b, hero_b, scene, b_x, 32);
        send(1, {{"t", "pk"}, {"on", pk_a}});
        send(2, {{"t", "pk"}, {"on", pk_b}});
    }
    // The view is asked for with the owner's cookie. Any hero other than A is asked for with B's,
    // so this serves only the fixture's two heroes.
    std::string name_of(const std::string& hero) {
        return GameFixture::body(f.get("/api/hero/view?charId=" + hero, hero == hero_a ? cookie_a : cookie_b))["hero"]
            ["name"];
    }
};

}  // namespace

TEST(DuelStartTest, AHeroFightStartsOnlyWhereTheZoneAndBothFlagsAllowIt) {
    struct Case {
        const char* what;
        const char* scene;
        int pk_a, pk_b;
        double b_x;
        const char* target;  // "b", "a" (oneself) or another id
        const char* setup;   // "", "party", "busy"
        const char* error;   // "" starts
    };
    // The scenes stand for three zones: in "city" no duel starts, in "land:topi" both flags are
    // needed, in "land:yar" none are. A stands at x 10, so B at 11 is within reach and B at 20,
    // ten away, is not.
    const Case cases[] = {
        {"the town is zone 0", "city", 1, 1, 11, "b", "", "no_pvp"},
        {"zone 1 without own consent", "land:topi", 0, 1, 11, "b", "", "no_pvp"},
        {"zone 1 without the other's", "land:topi", 1, 0, 11, "b", "", "no_pvp"},
        {"zone 1 with both", "land:topi", 1, 1, 11, "b", "", ""},
        {"zone 2 whatever the flags", "land:yar", 0, 0, 11, "b", "", ""},
        {"too far", "land:yar", 0, 0, 20, "b", "", "far"},
        {"a party mate", "land:yar", 0, 0, 11, "b", "party", "mate"},
        {"a hero already fighting", "land:yar", 0, 0, 11, "b", "busy", "busy"},
        {"oneself", "land:yar", 0, 0, 11, "a", "", "not_found"},
        {"nobody", "land:yar", 0, 0, 11, "h999", "", "not_found"},
    };
    for (const Case& c : cases) {
        // Each case gets its own game, so a party, a fight or a flag from one row cannot decide
        // the next.
        GameFixture g;
        std::string a, b;
        const std::string ca = g.account_with_hero("ivan", a);
        const std::string cb = g.account_with_hero("petr", b);
        g.join(1, ca, a, c.scene, 10, 32);
        g.join(2, cb, b, c.scene, c.b_x, 32);
        g.game->link_text(1, json{{"t", "pk"}, {"on", c.pk_a}}.dump());
        g.game->link_text(2, json{{"t", "pk"}, {"on", c.pk_b}}.dump());
        std::string error;
        if (std::string(c.setup) == "party") g.game->control({{"party", {a, b}}}, error);
        if (std::string(c.setup) == "busy") g.game->control({{"fight", b}}, error);
        // Turns the table's letter into an id: "b" is the other hero, "a" the attacker itself, and
        // anything else, such as "h999", is sent as it stands.
        const std::string target = std::string(c.target) == "b" ? b : std::string(c.target) == "a" ? a : c.target;
        g.game->link_text(1, json{{"t", "fo"}, {"n", 1}, {"op", "start"}, {"arg", "duel:" + target}}.dump());
        const json answer = g.sink.of_type(1, "fv").back();
        if (std::string(c.error).empty()) {
            EXPECT_EQ(answer["ok"], true) << c.what << " " << answer.dump();
            EXPECT_EQ(answer["view"]["kind"], "duel") << c.what;
        } else {
            EXPECT_EQ(answer["error"], c.error) << c.what;
            // A refused start must also stay unnoticed by the other hero.
            EXPECT_TRUE(g.sink.of_type(2, "duel").empty()) << c.what;
        }
    }
}

TEST_F(DuelTest, TheDefendersViewIsPushedAndTheRoomSeesTheDuel) {
    meet("land:yar", 0, 0);
    const json started = fo(1, 1, "start", "duel:" + hero_b);
    ASSERT_EQ(started["ok"], true) << started.dump();
    // Each side's view is drawn from its own end: the opponent is foes[0] and the viewer is "me".
    // What A sees as its foe's "hp" must therefore equal B's own below.
    EXPECT_EQ(started["view"]["foes"][0]["n"], name_of(hero_b));
    for (olg::standin::LinkId link : {1, 2}) {
        // Both links get the same message, naming attacker and defender by id, not as "you" and
        // "the other".
        EXPECT_EQ(last(link, "duel"), json({{"t", "duel"}, {"a", hero_a}, {"d", hero_b}, {"on", 1}, {"rist", 0},
                                            {"by", name_of(hero_a)}}));
    }
    ASSERT_FALSE(pushes(2).empty());
    const json mine = pushes(2).back();
    EXPECT_EQ(mine["kind"], "duel");
    EXPECT_EQ(mine["res"], "");
    // The defender's side starts on auto-fight without being asked, which is why its own "hit" is
    // refused further down. Both views share one start time.
    EXPECT_EQ(mine["auto"], 1);
    EXPECT_EQ(mine["t0"], started["view"]["t0"]);
    EXPECT_EQ(mine["foes"][0]["n"], name_of(hero_a));
    EXPECT_EQ(mine["me"]["hp"], started["view"]["foes"][0]["hp"]);

    // A third hero entering the land finds the duel in its room.
    std::string hero_c;
    const std::string cookie_c = f.account_with_hero("olga", hero_c);
    f.join(3, cookie_c, hero_c, "land:yar", 12, 32);
    EXPECT_EQ(last(3, "room")["duels"], json::array({json::array({hero_a, hero_b})}));

    // The attacker's strike reaches the defender at once, as the foe's hit on it.
    play(1000);
    ASSERT_EQ(fo(1, 2, "hit")["ok"], true);
    const json hurt = pushes(2).back()["log"].back();
    EXPECT_EQ(hurt[2], "bad");
    // rfind with position 0 can match only at the start, so this is a "begins with" check that
    // leaves the rest of the line open.
    EXPECT_EQ(hurt[3].get<std::string>().rfind(name_of(hero_a) + " бьёт вас: ", 0), 0u) << hurt;
    // Its own side is auto-fight's.
    EXPECT_EQ(fo(2, 1, "hit")["error"], "auto");
    // A hero in a duel cannot start another, not even against the same opponent, but it may still
    // read its view with "tick".
    EXPECT_EQ(fo(2, 2, "start", "duel:" + hero_a)["error"], "duel");
    EXPECT_EQ(fo(2, 3, "tick")["view"]["foes"][0]["n"], name_of(hero_a));
}

TEST_F(DuelTest, TheDefenderOfAFinishedDuelMayFightAgainWithoutClosingIt) {
    meet("land:yar", 0, 0);
    ASSERT_EQ(fo(1, 1, "start", "duel:" + hero_b)["ok"], true);
    std::string error;
    // Ending the fight for A ends it for B as well. Neither sends "close" before B starts anew,
    // and the roles are then swapped: B is the attacker in the next "duel".
    ASSERT_TRUE(f.game->control({{"fight_end", hero_a}, {"res", "win"}}, error));
    const json back = fo(2, 1, "start", "duel:" + hero_a);
    EXPECT_EQ(back["ok"], true) << back.dump();
    EXPECT_EQ(back["view"]["foes"][0]["n"], name_of(hero_a));
    EXPECT_EQ(last(1, "duel")["a"], hero_b);
}

TEST_F(DuelTest, ADuelEndsWithOppositeResultsForBoth) {
    struct Case {
        const char* what;
        // Besides these, "ctl X RES" ends the duel by the control switch. In "ctl b lose" the
        // character at index 4 picks hero B and the text from index 6 gives the result "lose".
        const char* ender;  // who acts: "a auto", "b leave", "a leave"
        const char* res_a;
        const char* res_b;
        // "ret" goes to the winner and says that the loser ran. When B leaves, A gets win 1 and
        // ret 1, while B gets 0 and 0 with the result "retreat". After a plain defeat "ret" is 0
        // for both.
        int win_a, ret_a, win_b, ret_b;  // the "duelr" each gets
    };
    const Case cases[] = {
        {"the attacker fights it out", "a auto", "win", "lose", 1, 0, 0, 0},
        {"the defender runs", "b leave", "win", "retreat", 1, 1, 0, 0},
        {"the attacker runs", "a leave", "retreat", "win", 0, 0, 1, 1},
        {"the switch ends it for the defender", "ctl b lose", "win", "lose", 1, 0, 0, 0},
        {"the switch lets the defender run", "ctl b retreat", "win", "retreat", 1, 1, 0, 0},
        {"the switch ends it for the attacker", "ctl a lose", "lose", "win", 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        GameFixture g;
        std::string a, b;
        const std::string ca = g.account_with_hero("ivan", a);
        const std::string cb = g.account_with_hero("petr", b);
        g.join(1, ca, a, "land:yar", 10, 32);
        g.join(2, cb, b, "land:yar", 11, 32);
        const auto say = [&](olg::standin::LinkId link, int n, const std::string& op, const json& arg) {
            g.game->link_text(link, json{{"t", "fo"}, {"n", n}, {"op", op}, {"arg", arg}}.dump());
        };
        say(1, 1, "start", "duel:" + b);
        const std::string ender = c.ender;
        // The defender already fights by itself, so with the attacker on auto too the duel runs to
        // its end with no further orders.
        if (ender == "a auto") say(1, 2, "auto", 2);
        if (ender == "b leave") say(2, 1, "leave", nullptr);
        if (ender == "a leave") say(1, 2, "leave", nullptr);
        if (ender.rfind("ctl ", 0) == 0) {
            std::string error;
            EXPECT_TRUE(g.game->control({{"fight_end", ender[4] == 'a' ? a : b}, {"res", ender.substr(6)}}, error));
            EXPECT_EQ(error, "") << c.what;
        }
        // At most 1800 steps of 100 ms, or 180 seconds of game time, and none of it is really
        // waited for. The loop stops at the first "duelr", so duels ended by leaving or by the
        // switch need few steps or none.
        for (int i = 0; i < 1800 && g.sink.of_type(1, "duelr").empty(); ++i) {
            g.clock.advance_ms(100);
            g.game->pulse();
        }
        // The result must arrive exactly once. Being an ASSERT, it also stops the test before
        // back() could be called on an empty list.
        ASSERT_EQ(g.sink.of_type(1, "duelr").size(), 1u) << c.what;
        const json ra = g.sink.of_type(1, "duelr").back();
        const json rb = g.sink.of_type(2, "duelr").back();
        EXPECT_EQ(ra["win"], c.win_a) << c.what;
        EXPECT_EQ(ra["ret"], c.ret_a) << c.what;
        EXPECT_EQ(rb["win"], c.win_b) << c.what;
        EXPECT_EQ(rb["ret"], c.ret_b) << c.what;
        EXPECT_EQ(g.sink.of_type(2, "duel").back()["on"], 0) << c.what;

        // An ended duel keeps its final view, readable with "tick" until the hero sends "close".
        // The answer to "close" no longer has a view.
        say(1, 9, "tick", nullptr);
        EXPECT_EQ(g.sink.of_type(1, "fv").back()["view"]["res"], c.res_a) << c.what;
        say(2, 9, "tick", nullptr);
        const json final_b = g.sink.of_type(2, "fv").back()["view"];
        EXPECT_EQ(final_b["res"], c.res_b) << c.what;
        EXPECT_TRUE(final_b["out"]["hv"].contains("hp")) << c.what;
        say(2, 10, "close", nullptr);
        EXPECT_FALSE(g.sink.of_type(2, "fv").back().contains("view")) << c.what;
        // Free again: B may start a fight of its own.
        say(2, 11, "start", "duel:" + a);
        // Only the "duel" refusal is ruled out: a start that succeeds or is refused on other
        // grounds passes too.
        EXPECT_NE(g.sink.of_type(2, "fv").back()["error"], "duel") << c.what;
    }
}
