/*
 * Checks the JSON that HeroView makes from a hero: the full view, the look with its worn pieces,
 * and the fight buttons, together with the health that refills with time. The fixture makes a hero
 * from a changed starting kit, so the expected items are known. The time is passed in as a plain
 * number, which lets the tests pick exact moments without waiting.
 */
#include "tools/standin/hero_view.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/standin/hero_book.h"

using namespace olg::standin;

namespace {

class HeroViewTest : public ::testing::Test {
protected:
    HeroViewTest() {
        std::string error;
        catalogue = Catalogue::load(OLG_STANDIN_DATA, error);
        Json kit = catalogue->start_kit();
        // The kit is chosen for the stronger mark: a sword is worn, so the club in the bag is
        // weaker, while the helmet in the bag has an empty slot waiting for it.
        kit["bag"] = Json{"dubina", "mech", "shlem"};
        kit["worn"] = Json{{"weapon", "mech"}, {"armor", "rubakha"}};
        hero = book.create("a1", "Добрыня", "human_m", "ezhik", kit, *catalogue);
    }
    std::unique_ptr<Catalogue> catalogue;
    HeroBook book;
    HeroState* hero = nullptr;
};

}  // namespace

TEST_F(HeroViewTest, CarriesEveryKeyOfTheHeroView) {
    const Json v = HeroView::build(*hero, *catalogue, 0);
    for (const char* key : {"name", "title", "kit", "gz", "pow", "hp", "hpMax", "gold", "bag", "bagUsed", "bagCap",
                            "stackCats", "stacks", "worn", "slots", "slotImg", "belt", "stats", "st6", "gzParts",
                            "svod", "goal", "ftue", "ring", "prd", "cave"}) {
        EXPECT_TRUE(v.contains(key)) << key;
    }
    EXPECT_EQ(v["name"], "Добрыня");
    EXPECT_EQ(v["bagUsed"], 3);
    EXPECT_EQ(v["st6"].size(), 6u);
    // Each fact is an array with its label first. Comparing the labels as a list fixes their order
    // as well, and shows that "st6" is "stats" without the experience.
    const auto labels = [](const Json& facts) {
        std::vector<std::string> out;
        for (const Json& f : facts) out.push_back(f[0].get<std::string>());
        return out;
    };
    EXPECT_EQ(labels(v["stats"]),
              (std::vector<std::string>{"Уровень", "Опыт", "Здоровье", "Урон", "Мощь", "Золото", "В игре"}));
    EXPECT_EQ(labels(v["st6"]), (std::vector<std::string>{"Уровень", "Здоровье", "Урон", "Мощь", "Золото", "В игре"}));
    EXPECT_TRUE(v["ring"]["b"].is_array());
    EXPECT_EQ(v["ring"]["b"][0]["s"], "crown");
}

TEST_F(HeroViewTest, ItemRecordsCarryTheirActionsAndTheStrongerMark) {
    const Json v = HeroView::build(*hero, *catalogue, 0);
    std::map<std::string, Json> by_name;
    for (const Json& item : v["bag"]) by_name[item["n"].get<std::string>()] = item;
    const Json& club = by_name.at("Дубовая дубина");
    EXPECT_EQ(club["on"][0], "equipGo");
    // The action's argument is the item's own id, so a client can send the pair back as it stands.
    EXPECT_EQ(club["on"][1][0], club["id"]);
    EXPECT_EQ(club["sell"][0], "sellGo");
    EXPECT_FALSE(club["up"].get<bool>());  // weaker than the worn sword
    EXPECT_TRUE(by_name.at("Шишак")["up"].get<bool>());  // the helmet slot is empty
    EXPECT_EQ(club["gz"]["t"], 1);
    EXPECT_TRUE(club["pr"]["rows"].is_array());

    const Json& sword = v["worn"]["weapon"];
    EXPECT_EQ(sword["off"], Json({"unequipGo", Json{"weapon"}}));
    EXPECT_TRUE(sword["eq"].get<bool>());
    // An empty slot is kept in "worn" with the value null.
    EXPECT_TRUE(v["worn"]["helmet"].is_null());
}

TEST_F(HeroViewTest, LookShowsTheWornPiecesWithTheirTiers) {
    const Json w = HeroView::look(*hero, catalogue->items());
    EXPECT_EQ(w["bd"], "human_m");
    EXPECT_EQ(w["hr"], "ezhik");
    EXPECT_EQ(w["rh"], "Guard_Sword");
    EXPECT_EQ(w["mk"], Json({{"rh", "sword"}}));
    // The tiers use the same piece names as the look: the sword in "rh" is tier 2 and the shirt on
    // "body" is tier 1.
    EXPECT_EQ(w["t"]["rh"], 2);
    EXPECT_EQ(w["t"]["body"], 1);
}

TEST_F(HeroViewTest, HealthRefillsOverAMinute) {
    const int max = hero->hp_max(catalogue->items());
    // Health is 0 at moment 1000. At 31000 half a minute has passed, which gives half of the
    // maximum rounded down; at 100000 more than a minute has passed and the value stops at the
    // maximum.
    hero->set_hp(0, 1000, catalogue->items());
    EXPECT_EQ(hero->hp_now(catalogue->items(), 1000), 0);
    EXPECT_EQ(hero->hp_now(catalogue->items(), 31000), max / 2);
    EXPECT_EQ(hero->hp_now(catalogue->items(), 100000), max);
}

TEST_F(HeroViewTest, ButtonsShowCooldownsOnTheFightClock) {
    // The technique on p1 is cooling down until 5000 and the clock stands at 2000, so its button
    // must be off.
    const Json b = HeroView::buttons(*hero, catalogue->items(), {{"p1", 5000}}, 2000, 40);
    const Json* p1 = nullptr;
    for (const Json& button : b) {
        if (button["s"] == "p1") p1 = &button;
    }
    ASSERT_TRUE(p1);
    EXPECT_EQ((*p1)["op"], "pr");
    EXPECT_EQ((*p1)["ok"], 0);
    // The button carries the moment the cooldown ends, 5000, and not the 3000 that remain.
    EXPECT_EQ((*p1)["cd"][0], 5000);
    EXPECT_EQ(b[0]["crown"], 1);
    EXPECT_EQ(b[0]["c"], HeroView::kCrownEnergy);
}
