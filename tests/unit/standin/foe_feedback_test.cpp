// What a fight tells the map: foes that chase the hero, the current target, the numbers and
// names the client reads from the log, strike shapes, heavy-hit telegraphs, casts and aim.
#include <cmath>
#include <regex>

#include <gtest/gtest.h>

#include "tests/unit/standin/fight_fixture.h"

using namespace olg::standin;

namespace {

constexpr int64_t kT0 = FightFixture::kT0;

class FoeFeedbackTest : public FightFixture {
protected:
    // The log lines of one class.
    std::vector<std::string> lines(const Fight& f, const std::string& cls) const {
        // Keeps the log's order and returns an empty list when the class has no lines, which
        // callers must check before looping over the result.
        std::vector<std::string> out;
        const Json v = view(f, kT0);
        for (const Json& e : v["log"]) {
            if (e[2] == cls) out.push_back(e[3].get<std::string>());
        }
        return out;
    }
    // The client's rule: the first whole number after a colon, spaces allowed between.
    static int number_after_colon(const std::string& text) {
        std::smatch m;
        // A colon with no digits after it is skipped, so "a: b: 7" gives 7. Text without a match
        // gives 0, which the caller's greater-than-zero check reports as a failure.
        return std::regex_search(text, m, std::regex(":\\s*([0-9]+)")) ? std::stoi(m[1]) : 0;
    }
};

// Builds a foe without the catalogue, leaving kind and hp at their defaults. The default hp has to
// be above zero, as the chase cases make a dead foe by setting it to 0.
FightFoe foe_at(double x, double y, double hx, double hy) {
    FightFoe f;
    f.index = 0;
    f.x = x;
    f.y = y;
    f.hx = hx;
    f.hy = hy;
    return f;
}

}  // namespace

TEST(ChaseTest, FoesCloseInByTheRuleTheClientPlays) {
    const ChaseRule rule;
    struct Case {
        const char* name;
        FightFoe foe;
        double hero_x, hero_y, dt;
        double want_x, want_y;
    };
    FightFoe heavy = foe_at(10, 0, 10, 0);
    heavy.heavy = true;
    heavy.swing_at = kT0 + 500;  // within root_ms of now
    FightFoe dead = foe_at(10, 0, 10, 0);
    dead.hp = 0;
    FightFoe off_map = foe_at(10, 0, 10, 0);
    off_map.index = -1;
    // With the default rule and dt = 1, a foe at 10 covers 4.5 and ends at 5.5. The leash case
    // would run from 20 to 15.5, but its home is at 30 and it may go no further than 14 from
    // there, so it is held at 16.
    const Case cases[] = {
        {"runs at run metres a second", foe_at(10, 0, 10, 0), 0, 0, 1.0, 5.5, 0},
        {"stops fr × stop short of the hero", foe_at(2, 0, 2, 0), 0, 0, 1.0, 1.0, 0},
        {"does not step back when nearer than that", foe_at(0.5, 0, 0.5, 0), 0, 0, 1.0, 0.5, 0},
        {"stands still just before a heavy hit", heavy, 0, 0, 1.0, 10, 0},
        {"is held on the leash around its home", foe_at(20, 0, 30, 0), 0, 0, 1.0, 16, 0},
        {"a dead foe stays", dead, 0, 0, 1.0, 10, 0},
        {"a foe off the map stays", off_map, 0, 0, 1.0, 10, 0},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, because chase_foes moves the foes in place.
        std::vector<FightFoe> foes{c.foe};
        chase_foes(foes, c.hero_x, c.hero_y, c.dt, kT0, rule);
        EXPECT_NEAR(foes[0].x, c.want_x, 1e-9) << c.name;
        EXPECT_NEAR(foes[0].y, c.want_y, 1e-9) << c.name;
    }
}

TEST(ChaseTest, FoesOnOnePointArePushedApart) {
    std::vector<FightFoe> foes{foe_at(5, 5, 5, 5), foe_at(5, 5, 5, 5)};
    foes[1].index = 1;
    // A dt of zero rules out running, so only the push is measured. Foes on one point have no
    // direction between them, so a fixed one is used: foe 0 ends at (4.775, 4.865) and foe 1 at
    // (5.225, 5.135).
    chase_foes(foes, 5, 5, 0, kT0, ChaseRule{});
    EXPECT_NEAR(foes[0].x, 5 - 0.5 * 0.45, 1e-9);
    EXPECT_NEAR(foes[0].y, 5 - 0.3 * 0.45, 1e-9);
    EXPECT_NEAR(foes[1].x, 5 + 0.5 * 0.45, 1e-9);
    EXPECT_NEAR(foes[1].y, 5 + 0.3 * 0.45, 1e-9);
}

TEST_F(FoeFeedbackTest, FoesChaseWhereTheHeroLastStood) {
    Fight f = make({{"upyr", 40, 30}});
    f.hero_at(30, 30, 0, kT0 + 1000);  // the first second runs towards where the fight began
    EXPECT_NEAR(view(f, kT0 + 1000)["foes"][0]["x"].get<double>(), 35.5, 0.01);
    // Until now the hero was known only on the line y = 30, so the foe can leave that line only by
    // heading for this new point. Its home stays at (40, 30) throughout.
    f.hero_at(30, 40, 0, kT0 + 1500);
    const Json foe = view(f, kT0 + 1500)["foes"][0];
    EXPECT_LT(foe["x"].get<double>(), 35.5);
    EXPECT_GT(foe["y"].get<double>(), 30.0);
    EXPECT_EQ(foe["hx"], 40);
    EXPECT_EQ(foe["hy"], 30);
}

TEST_F(FoeFeedbackTest, AfterAKillTheNextLivingFoeIsTheTarget) {
    Fight f = make({{"upyr", 31, 30}, {"ratnik", 29, 30}, {"upyr", 30, 31}});
    f.foes();
    int64_t t = kT0;
    // The view lists the current target first, so a changed index there means foe 0 has fallen.
    // One hit per cooldown is tried, for at most a minute.
    while (view(f, t)["foes"][0]["i"] == 0 && t < kT0 + 60000) {
        t += Fight::kHitCdMs;
        op(f, "hit", nullptr, t);
    }
    const Json v = view(f, t);
    EXPECT_EQ(v["foes"][0]["i"], 1);
    EXPECT_GT(v["foes"][0]["hp"].get<int>(), 0);
    // "i" keeps the number a foe was added with while its place in the list changes: after the
    // kill the order is 1, 2, 0.
    EXPECT_EQ(v["foes"][2]["i"], 0);
    EXPECT_EQ(v["foes"][2]["hp"], 0);
    // "tgt" picks another one; the fallen one stays last.
    EXPECT_EQ(op(f, "tgt", "@2", t).error, "");
    EXPECT_EQ(view(f, t)["foes"][0]["i"], 2);
    EXPECT_EQ(op(f, "tgt", "@0", t).error, "no_target");
    // A missing number, a missing "@", a trailing letter, a plain number and null all get the same
    // answer as a fallen foe, with nothing thrown.
    for (const Json& bad : {Json("@"), Json("2"), Json("@2x"), Json(2), Json()}) {
        EXPECT_EQ(op(f, "tgt", bad, t).error, "no_target") << bad.dump();
    }
}

TEST_F(FoeFeedbackTest, LogNumbersFollowTheColonAndLinesNameTheFoe) {
    hero->stacks["zelye"] = 3;
    Fight f = make({{"bolotnik", 31, 30}});
    op(f, "hit", nullptr, kT0 + 100);
    // Seven seconds give the foe time to strike, which provides the "bad" lines and a wound for
    // the potion to heal.
    f.advance(kT0 + 7000, *hero, catalogue->items());
    ASSERT_EQ(op(f, "pot", "zelye", kT0 + 7000).error, "");
    struct Case {
        const char* cls;
        const char* begins;
    };
    for (const Case& c : {Case{"me", "Удар — Болотник"}, Case{"bad", "Болотник"}, Case{"heal", "Зелье здравия"}}) {
        const auto found = lines(f, c.cls);
        ASSERT_FALSE(found.empty()) << c.cls;
        for (const std::string& line : found) {
            // Finding the text at position 0 means the line starts with it; each line of the class
            // is checked, not just the first.
            EXPECT_EQ(line.rfind(c.begins, 0), 0u) << line;
            EXPECT_GT(number_after_colon(line), 0) << line;
        }
    }
}

TEST_F(FoeFeedbackTest, StrikesLeaveTheirShapeForTheMapToFlash) {
    // Both techniques are put on the hero before the fights below use them.
    hero->tech["p1"] = "rassek";
    hero->tech["p2"] = "oglush";
    struct Case {
        const char* op;
        const char* arg;
        const char* kind;
        int pj;
    };
    const Case cases[] = {{"hit", nullptr, "arc", 0}, {"pr", "rassek", "arc", 0}, {"pr", "oglush", "one", 1}};
    for (const Case& c : cases) {
        // A new fight for each case keeps one strike's cooldown from refusing the next.
        Fight f = make({{"upyr", 33, 34}});
        f.hero_at(30, 30, 0, kT0 + 10);
        ASSERT_EQ(op(f, c.op, c.arg ? Json(c.arg) : Json(), kT0 + 10).error, "") << c.op;
        const Json sf = view(f, kT0 + 10)["sf"];
        EXPECT_EQ(sf["t"], kT0 + 10) << c.op;
        EXPECT_EQ(sf["k"], c.kind) << c.op;
        EXPECT_EQ(sf["pj"], c.pj) << c.op;
        EXPECT_EQ(sf["hx"], 30);
        // The foe is 3 across and 4 down from the hero, a distance of 5, so the unit direction is
        // (0.6, 0.8). The foe's short run in 10 ms stays on that same line.
        EXPECT_NEAR(sf["dx"].get<double>(), 0.6, 0.01);
        EXPECT_NEAR(sf["dy"].get<double>(), 0.8, 0.01);
    }
    // A hero standing on its foe strikes along its facing, never along a zero direction.
    Fight f = make({{"upyr", 30, 30}});
    f.hero_at(30, 30, M_PI / 2, kT0 + 10);
    op(f, "hit", nullptr, kT0 + 10);
    const Json sf = view(f, kT0 + 10)["sf"];
    // A facing of a quarter turn gives (1, 0), so the x part is the sine of the angle and the y
    // part its cosine.
    EXPECT_NEAR(sf["dx"].get<double>(), 1.0, 0.01);
    EXPECT_NEAR(sf["dy"].get<double>(), 0.0, 0.01);
    const Json v = view(f, kT0 + 10);
    EXPECT_EQ(v["shp"]["area"]["r"], 3.0);
    EXPECT_EQ(v["shp"]["hline"]["w"], 0.9);
}

TEST_F(FoeFeedbackTest, HeavySwingsCarryASignAndVaryTheirShape) {
    Fight f = make({{"upyr", 32, 30}, {"ratnik", 30, 33}});
    std::set<std::string> shapes;
    int signs = 0;
    for (int64_t t = kT0; t < kT0 + 40000 && f.running(); t += 100) {
        f.advance(t, *hero, catalogue->items());
        const Json v = view(f, t);
        for (const Json& foe : v["foes"]) {
            if (foe["heavy"] == 1) {
                shapes.insert(foe["hs"].get<std::string>());
                EXPECT_EQ(foe["sg"]["t"], "Тяжёлый удар!");
                ++signs;
            } else {
                EXPECT_FALSE(foe.contains("sg"));
            }
            const double len = std::hypot(foe["hd"][0].get<double>(), foe["hd"][1].get<double>());
            // The direction must be a unit vector whether or not the swing is heavy; the tolerance
            // leaves room for rounded components.
            EXPECT_NEAR(len, 1.0, 0.02);
        }
    }
    // Without this the sign checks above could pass with no heavy swing seen at all.
    EXPECT_GT(signs, 0);
    EXPECT_GE(shapes.size(), 2u);
}
