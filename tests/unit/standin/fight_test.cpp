/*
 * Plays a single Fight against one foe at chosen timestamps, with no game or link around it. A
 * test builds the fight, moves it on with advance or an op, and then checks the accessors or the
 * JSON view. The fixture's one hero is passed into those calls, so what an op spends, such as a
 * potion, shows up in hero->stacks. Times are absolute milliseconds counted from kT0, the moment
 * the fight is set up.
 */
#include "tools/standin/fight.h"

#include <gtest/gtest.h>

#include "tools/standin/hero_book.h"

using namespace olg::standin;

namespace {

constexpr int64_t kT0 = 1'000'000;

class FightTest : public ::testing::Test {
protected:
    FightTest() {
        std::string error;
        catalogue = Catalogue::load(OLG_STANDIN_DATA, error);
        // Needs the loaded catalogue, which supplies both the starting kit and the data the hero
        // is built from.
        hero = book.create("a1", "Добрыня", "human_m", "", catalogue->start_kit(), *catalogue);
    }
    Fight make(const std::string& kind_key, bool auto_on = false) {
        Fight f(FightSetup{"field", "land:les", kT0, auto_on}, *hero, catalogue->items());
        FightFoe foe;
        foe.index = 0;
        foe.kind = catalogue->monster_kind(kind_key);
        f.add_foe(foe, kT0);
        return f;
    }
    Fight::OpResult op(Fight& f, const std::string& name, const Json& arg, int64_t at) {
        return f.apply(name, arg, *hero, catalogue->items(), at);
    }
    bool has_log(const Fight& f, const std::string& cls, const std::string& part) const {
        const Json view = f.view(*hero, catalogue->items(), kT0);
        for (const Json& e : view["log"]) {
            // A log entry is an array with its class at index 2 and its text at index 3; the text
            // only has to contain the part, so the numbers in a line don't matter here.
            if (e[2] == cls && e[3].get<std::string>().find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::unique_ptr<Catalogue> catalogue;
    HeroBook book;
    HeroState* hero = nullptr;
};

}  // namespace

TEST_F(FightTest, AutoFightBreaksTheDummyAndWins) {
    Fight f = make("dummy", true);
    f.advance(kT0 + 120000, *hero, catalogue->items());
    EXPECT_EQ(f.result(), "win");
    ASSERT_EQ(f.kills().size(), 1u);
    EXPECT_TRUE(f.kills()[0].kind->dummy);
    // At least the dummy's hp rather than exactly that, so a last blow may overshoot what was
    // left.
    EXPECT_GE(f.dealt(), catalogue->monster_kind("dummy")->hp);
    EXPECT_EQ(f.taken(), 0);
}

TEST_F(FightTest, AHeroWhoDoesNothingFallsToAMonster) {
    Fight f = make("upyr");
    // Stopping one millisecond short of kMaxFightMs means the loss has to come before that limit
    // is reached.
    f.advance(kT0 + Fight::kMaxFightMs - 1, *hero, catalogue->items());
    EXPECT_EQ(f.result(), "lose");
    EXPECT_EQ(f.hero_hp(), 0);
    EXPECT_TRUE(has_log(f, "bad", "Лесной упырь"));
}

TEST_F(FightTest, TheSameFightPlaysTheSameWayEveryTime) {
    // Both fights share one hero, so the views can match only if advancing the first leaves
    // nothing on him that changes the second.
    Fight a = make("ratnik", true);
    Fight b = make("ratnik", true);
    a.advance(kT0 + 60000, *hero, catalogue->items());
    b.advance(kT0 + 60000, *hero, catalogue->items());
    EXPECT_EQ(a.view(*hero, catalogue->items(), kT0 + 60000), b.view(*hero, catalogue->items(), kT0 + 60000));
}

TEST_F(FightTest, StrikesWaitForTheirCooldown) {
    Fight f = make("upyr");
    EXPECT_EQ(op(f, "hit", nullptr, kT0).error, "");
    EXPECT_EQ(op(f, "hit", nullptr, kT0 + 100).error, "cd");
    // The bound is inclusive: a strike exactly kHitCdMs after the last accepted one is taken, and
    // the refused try at 100 ms has not restarted the wait.
    EXPECT_EQ(op(f, "hit", nullptr, kT0 + Fight::kHitCdMs).error, "");
    EXPECT_EQ(op(f, "pr", "rassek", kT0 + 2000).error, "");
    EXPECT_EQ(op(f, "pr", "rassek", kT0 + 3000).error, "cd");
    EXPECT_EQ(op(f, "pr", "raskol", kT0 + 3000).error, "bad_arg");
    EXPECT_EQ(op(f, "ult", nullptr, kT0 + 3000).error, "no_energy");
    EXPECT_EQ(op(f, "fly", nullptr, kT0 + 3000).error, "unknown_op");
}

TEST_F(FightTest, FullEnergyMakesTheNextStrikeTheCrownStrike) {
    Fight f = make("bolotnik");
    int64_t t = kT0;
    // The loop leaves t one full cooldown after the fifth hit, so the sixth is accepted at once
    // and spends the energy instead of adding to it.
    for (int i = 0; i < 5; ++i, t += Fight::kHitCdMs) op(f, "hit", nullptr, t);
    EXPECT_EQ(f.view(*hero, catalogue->items(), t)["me"]["en"], 100);
    EXPECT_EQ(op(f, "hit", nullptr, t).error, "");
    EXPECT_EQ(f.view(*hero, catalogue->items(), t)["me"]["en"], 0);
    EXPECT_TRUE(has_log(f, "crit", "Богатырский удар"));
}

TEST_F(FightTest, ADashInTimeDodgesTheHeavySwing) {
    Fight f = make("bolotnik");
    // Every third swing is heavy; play until it is announced.
    int64_t t = kT0;
    // Steps of 50 ms notice the announcement soon after it is made, and the 60 second bound turns
    // a swing that never comes into a failed assertion instead of an endless loop.
    while (!f.foes()[0].heavy && t < kT0 + 60000) {
        t += 50;
        f.advance(t, *hero, catalogue->items());
    }
    ASSERT_TRUE(f.foes()[0].heavy);
    const int64_t hit_at = f.foes()[0].swing_at;
    const int64_t hp = f.hero_hp();
    // The dash has to cover a blow that lands 300 ms after it starts.
    EXPECT_EQ(op(f, "dash", nullptr, hit_at - 300).error, "");
    f.advance(hit_at, *hero, catalogue->items());
    EXPECT_EQ(f.hero_hp(), hp);
    EXPECT_TRUE(has_log(f, "good", "Болотник: тяжёлый удар мимо — вы уклонились"));
}

TEST_F(FightTest, APotionHealsAndIsUsedUp) {
    hero->stacks["zelye"] = 3;
    Fight f = make("bolotnik");
    // Ten seconds of blows leave the hero wounded; at full health the potion could not raise his
    // hp.
    f.advance(kT0 + 10000, *hero, catalogue->items());
    const int64_t hp = f.hero_hp();
    // Counted after the advance, so the comparison below covers this op alone.
    const int64_t potions = hero->stacks.at("zelye");
    EXPECT_EQ(op(f, "pot", "zelye", kT0 + 10000).error, "");
    EXPECT_GT(f.hero_hp(), hp);
    EXPECT_EQ(hero->stacks.at("zelye"), potions - 1);
    EXPECT_EQ(op(f, "pot", "zelye", kT0 + 10100).error, "cd");
    EXPECT_EQ(op(f, "pot", "ruda", kT0 + 10200).error, "no_pot");
}

TEST_F(FightTest, StunningPushesTheFoesSwingBack) {
    Fight f = make("bolotnik");
    f.advance(kT0 + 900, *hero, catalogue->items());
    const int64_t at = f.foes()[0].swing_at;
    // The swing must still lie ahead when the stun is applied, otherwise the op would first play
    // it and the exact shift below would not hold.
    ASSERT_GT(at, kT0 + 900);
    EXPECT_EQ(op(f, "pr", "oglush", kT0 + 900).error, "");
    EXPECT_EQ(f.foes()[0].swing_at, at + catalogue->items().technique("oglush")->stun_ms);
}

TEST_F(FightTest, LeavingEndsTheFightAsARetreat) {
    Fight f = make("upyr");
    EXPECT_EQ(op(f, "leave", nullptr, kT0 + 500).error, "");
    EXPECT_EQ(f.result(), "retreat");
    EXPECT_EQ(op(f, "hit", nullptr, kT0 + 600).error, "over");
    // A finished fight refuses strikes but still answers "tick", so a caller can go on asking for
    // its view.
    EXPECT_EQ(op(f, "tick", nullptr, kT0 + 600).error, "");
}

TEST_F(FightTest, TheViewCarriesTheFightViewFields) {
    Fight f = make("upyr");
    const Json v = f.view(*hero, catalogue->items(), kT0 + 100);
    for (const char* key : {"t0", "res", "now", "due", "kind", "scene", "foes", "me", "btns", "log", "auto", "add",
                            "mv", "label", "sec"}) {
        EXPECT_TRUE(v.contains(key)) << key;
    }
    EXPECT_EQ(v["t0"], kT0);
    EXPECT_EQ(v["res"], "");
    EXPECT_EQ(v["add"], 1);
    EXPECT_EQ(v["foes"][0]["i"], 0);
    EXPECT_GT(v["due"].get<int64_t>(), kT0);
    EXPECT_FALSE(v.contains("out"));
    // Until an outcome is set the "out" key is absent, not null; setting it is a separate step
    // from playing the fight.
    f.set_outcome(Json{{"exp", 1}});
    EXPECT_TRUE(f.view(*hero, catalogue->items(), kT0)["out"].is_object());
}
