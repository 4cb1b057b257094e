// The third and fourth techniques: a cast that lands after its time unless the hero moves, an
// aimed area, and auto-fight that gives up after two minutes without a player's op ("ai").
#include <gtest/gtest.h>

#include "tests/unit/standin/game_fixture.h"
#include "tests/unit/standin/fight_fixture.h"

using namespace olg::standin;
using nlohmann::json;

namespace {

// The times below are written as offsets in milliseconds from this start, so kT0 + 600 is 600 ms
// into a fight.
constexpr int64_t kT0 = FightFixture::kT0;

// The two techniques go into p3 and p4 in the constructor, before a test builds a fight or a view.
// Tests press a technique by its id, such as "zamakh", but look its button up by its place, such
// as "p3".
class CastAimTest : public FightFixture {
protected:
    CastAimTest() {
        hero->tech["p3"] = "zamakh";
        hero->tech["p4"] = "grom";
    }
    // Searches the view's buttons by place and gives JSON null when none matches. Since contains()
    // is false on null, a check that a key is absent proves nothing alone; the value checks beside
    // it show that the button was found.
    static Json button(const Json& v, const std::string& slot) {
        for (const Json& b : v["btns"]) {
            if (b["s"] == slot) return b;
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(CastAimTest, TheButtonsTellTheCastAndTheAim) {
    const Json v = view(make({{"upyr", 31, 30}}), kT0);
    const Json cast = button(v, "p3");
    EXPECT_EQ(cast["ct"], 1500);
    EXPECT_EQ(cast["mv"], 0.6);
    // The two kinds are told apart by which keys are present: a cast carries "ct" and "mv", an
    // aimed area "am" and "sh".
    EXPECT_FALSE(cast.contains("am"));
    const Json area = button(v, "p4");
    EXPECT_EQ(area["am"], 1);
    EXPECT_EQ(area["sh"], "area");
    EXPECT_FALSE(area.contains("ct"));
}

TEST_F(CastAimTest, ACastShowsWhileItRunsAndLandsAtItsEnd) {
    Fight f = make({{"bolotnik", 31, 30}});
    const int64_t hp = f.foes()[0].hp;
    // An empty error means that the op was taken. If the press were refused there would be no cast
    // to look at, so the test stops here.
    ASSERT_EQ(op(f, "pr", "zamakh", kT0 + 100).error, "");
    const Json during = view(f, kT0 + 600);
    // The end is the press plus the cast time: 100 + 1500 gives 1600 after kT0.
    EXPECT_EQ(during["cast"], json({{"n", "Богатырский замах"}, {"from", kT0 + 100}, {"at", kT0 + 1600}, {"mv", 0.6}}));
    EXPECT_EQ(during["foes"][0]["hp"], hp) << "nothing lands before the cast's end";
    EXPECT_EQ(button(during, "p3")["ok"], 0) << "its cooldown runs from the press";
    EXPECT_EQ(op(f, "pr", "zamakh", kT0 + 700).error, "cd");
    // grom was not pressed before, so this refusal comes from the running cast; it shares the code
    // "cd" with a technique's own cooldown.
    EXPECT_EQ(op(f, "pr", "grom", kT0 + 700).error, "cd") << "one cast at a time";

    // Advancing to exactly the end is enough to land the blow, so the end itself counts as landed.
    f.advance(kT0 + 1600, *hero, catalogue->items());
    const Json after = view(f, kT0 + 1600);
    EXPECT_FALSE(after.contains("cast"));
    EXPECT_LT(after["foes"][0]["hp"].get<int64_t>(), hp);
    // The strike is stamped with the moment of landing, not with the press at kT0 + 100.
    EXPECT_EQ(after["sf"]["t"], kT0 + 1600);
}

TEST_F(CastAimTest, MovingFartherThanItsToleranceBreaksTheCast) {
    struct Case {
        double step;
        bool lands;
    };
    // The steps lie on either side of the tolerance of 0.6 that the button reports: 0.5 keeps the
    // cast, 0.7 breaks it.
    for (const Case& c : {Case{0.5, true}, Case{0.7, false}}) {
        Fight f = make({{"bolotnik", 32, 30}});
        const int64_t hp = f.foes()[0].hp;
        ASSERT_EQ(op(f, "pr", "zamakh", kT0 + 100).error, "");
        // The move comes 400 ms after the press and 1100 ms before the landing, so it falls inside
        // the cast.
        f.hero_at(30, 30 + c.step, 0, kT0 + 500);
        // This is 100 ms past the landing time, so in both cases the cast is gone from the view
        // and the foe's health tells which way it ended.
        f.advance(kT0 + 1700, *hero, catalogue->items());
        const Json v = view(f, kT0 + 1700);
        EXPECT_EQ(v["foes"][0]["hp"].get<int64_t>() < hp, c.lands) << c.step;
        EXPECT_FALSE(v.contains("cast")) << c.step;
    }
}

TEST_F(CastAimTest, AnAimedAreaHitsTheFoesAroundTheAimPoint) {
    struct Case {
        const char* what;
        Json aim;
        std::vector<bool> hit;
        double sf_x;
    };
    // The aim (40, 30) is 1 away from the second foe, about 1.41 from the third and 9 from the
    // first. With no usable aim the centre is the target at x = 31, and the two far foes are out
    // of reach.
    const Case cases[] = {
        {"aimed between the far ones", Json{40, 30}, {false, true, true}, 40},
        {"without aim, around the target", nullptr, {true, false, false}, 31},
        {"a broken aim counts as none", Json{"x", 1}, {true, false, false}, 31},
    };
    for (const Case& c : cases) {
        Fight f = make({{"leshiy", 31, 30}, {"leshiy", 39, 30}, {"leshiy", 41, 31}});
        ASSERT_EQ(op(f, "pr", "grom", kT0 + 100, c.aim).error, "") << c.what;
        // grom has no cast time, so the view at the moment of the press already shows its damage.
        const Json v = view(f, kT0 + 100);
        for (size_t i = 0; i < c.hit.size(); ++i) {
            const Json& foe = v["foes"][i];
            EXPECT_EQ(foe["hp"] < foe["hpMax"], c.hit[i]) << c.what << " foe " << i;
        }
        EXPECT_EQ(v["sf"]["k"], "area") << c.what;
        EXPECT_EQ(v["sf"]["x"], c.sf_x) << c.what;
    }
}

TEST_F(CastAimTest, AutoFightSwitchesOffAfterTwoMinutesWithoutAPlayersOp) {
    // A foe that neither falls nor hits back, so only the clock decides.
    auto wall = std::make_shared<MonsterKind>();
    wall->name = "Стена";
    wall->hp = 100000000;
    wall->swing_ms = 0;
    struct Case {
        const char* what;
        // The value -2 stands for a tick sent 60 seconds in, in place of a player's op.
        int64_t op_at;  // a player's op at this offset, or -1
        int64_t look_at;
        int ai;
        int auto_on;
    };
    // In the third case the op at 60000 moves the limit to 60000 + 120000 = 180000, so at 121000
    // auto-fight is still on. The tick at the same moment moves nothing, and the limit stays at
    // 120000.
    const Case cases[] = {
        {"just before two minutes", -1, Fight::kAutoIdleMs - 1, 0, 1},
        {"at two minutes", -1, Fight::kAutoIdleMs, 1, 0},
        {"a player's op restarts the count", 60000, Fight::kAutoIdleMs + 1000, 0, 1},
        {"a tick is no player's op", -2, Fight::kAutoIdleMs, 1, 0},
    };
    for (const Case& c : cases) {
        // No case sends an op that turns auto-fight on; the fight has it from the start.
        Fight f(FightSetup{"field", "land:les", kT0, true}, *hero, catalogue->items());
        FightFoe foe;
        foe.index = 0;
        // The wall is built here and not taken from the catalogue, so the foe carries its kind
        // itself, shared by the fights of all the cases.
        foe.own_kind = wall;
        f.add_foe(foe, kT0);
        // Choosing the foe that is already the only one changes nothing in the fight, yet it
        // counts as a sign of the player.
        if (c.op_at >= 0) op(f, "tgt", "@0", kT0 + c.op_at);
        if (c.op_at == -2) op(f, "tick", nullptr, kT0 + 60000);
        f.advance(kT0 + c.look_at, *hero, catalogue->items());
        const Json v = view(f, kT0 + c.look_at);
        EXPECT_EQ(v["ai"], c.ai) << c.what;
        EXPECT_EQ(v["auto"], c.auto_on) << c.what;
    }
}

TEST_F(TwoHeroesTest, TheThirdAndFourthTechniquesArePickedAndAimedOverTheLink) {
    const std::string tester = GameFixture::token(f.post("/api/auth/login", {{"login", "tester"}, {"password", "tester1"}}));
    // The weapon's card offers the places, the new ones empty until picked.
    const auto row = [&](const std::string& slot) {
        // The card is fetched anew on each call, so a call after a pick reads the stored choice
        // and not an earlier answer.
        const json hero = GameFixture::body(f.get("/api/hero/view?charId=h1", tester))["hero"];
        for (const json& r : hero["worn"]["weapon"]["pr"]["rows"]) {
            if (r["sl"] == slot) return r;
        }
        return json();
    };
    EXPECT_EQ(row("p3"), json({{"sl", "p3"}, {"cur", ""}, {"opts", {"zamakh"}}}));
    EXPECT_EQ(row("p1")["cur"], "rassek");
    for (const auto& [slot, id] : {std::pair{"p3", "zamakh"}, std::pair{"p4", "grom"}}) {
        const auto a = f.post("/api/act", {{"charId", "h1"}, {"action", "skillPickForGo"}, {"args", {slot, "mech", id}}},
                              tester);
        ASSERT_EQ(a.status, 200) << a.body;
    }
    EXPECT_EQ(row("p4")["cur"], "grom");
    const json ring = GameFixture::body(f.get("/api/hero/view?charId=h1", tester))["hero"]["ring"]["b"];
    // A set, because the test asks whether the places are on the ring and not in which order.
    std::set<std::string> slots;
    for (const json& b : ring) slots.insert(b["s"].get<std::string>());
    EXPECT_TRUE(slots.count("p3") && slots.count("p4"));

    f.join(1, tester, "h1", "land:les", 26.5, 22.5);
    send(1, {{"t", "fo"}, {"n", 1}, {"op", "on"}, {"arg", "@0"}});
    // The technique is pressed inside this fight, so the test stops if it did not start.
    ASSERT_EQ(last(1, "fv")["ok"], true);
    send(1, {{"t", "fo"}, {"n", 2}, {"op", "pr"}, {"arg", "grom"}, {"aim", {27.0, 25.0}}});
    const json v = last(1, "fv")["view"];
    // The strike's centre equals the sent aim, which shows that "aim" passes from the link message
    // into the fight.
    EXPECT_EQ(v["sf"]["x"], 27.0);
    EXPECT_EQ(v["sf"]["y"], 25.0);
}

TEST_F(TwoHeroesTest, TheFightSwitchCanBringSeveralFoes) {
    f.join(1, cookie_a, hero_a, "city", 32, 50);
    std::string error;
    // control() returns true for a refused count too, as the end of this test shows, so the error
    // text is what tells success.
    ASSERT_TRUE(f.game->control({{"fight", hero_a}, {"foes", 3}}, error));
    EXPECT_EQ(error, "");
    const json foes = last(1, "fv")["view"]["foes"];
    ASSERT_EQ(foes.size(), 3u);
    // "Next" targets the second foe by its index.
    const std::string second = "@" + std::to_string(foes[1]["i"].get<int>());
    send(1, {{"t", "fo"}, {"n", 1}, {"op", "tgt"}, {"arg", second}});
    // The chosen target moves to the front of the list, while its index "i" stays the same.
    EXPECT_EQ(last(1, "fv")["view"]["foes"][0]["i"], foes[1]["i"]);
    // The values just outside the range at the low end and the high end.
    for (const int bad : {0, 9}) {
        // Cleared so that the text of the previous round cannot pass for this one's.
        error.clear();
        EXPECT_TRUE(f.game->control({{"fight", hero_b}, {"foes", bad}}, error));
        EXPECT_EQ(error, "\"foes\" takes 1 to 8");
    }
}
