/*
 * Builds HeroView and TutorialStep from literal JSON and checks how they read it: defaults for
 * missing or mistyped keys, loose number and id types, and parts that count only when complete.
 * The last test covers merge(), which changes a view already built.
 */
#include "game/hero_view.h"

#include <gtest/gtest.h>

namespace olg::game {
namespace {

using nlohmann::json;

TEST(HeroViewTest, MissingOrMistypedKeysReadAsTheirDefaults) {
    const HeroView v(json{{"name", 5}, {"gz", "high"}, {"ring", {{"hr", "far"}}}, {"bag", {{"a", 1}}}});
    EXPECT_EQ(v.name(), "");
    EXPECT_EQ(v.gz(), 0);
    EXPECT_EQ(v.hp_max(), 1);
    EXPECT_DOUBLE_EQ(v.ring_reach(), 2.2);
    EXPECT_DOUBLE_EQ(v.ring_pull(), 10.0);
    EXPECT_TRUE(v.bag().empty()) << "an object where a list belongs";
    EXPECT_FALSE(v.goal());
    EXPECT_FALSE(v.ftue());
    EXPECT_TRUE(v.belt_stack("pot").is_null());
    EXPECT_TRUE(HeroView(json::array({1})).empty());
}

TEST(HeroViewTest, NumbersMayComeWholeOrFloatingAndIdsAsNumbers) {
    // Fractions are cut off, so 1520.9 reads as 1520, and 3e2 reads as 300 although it is stored
    // as floating point. The ids 12 and 44 come out as texts, and a 1 serves as true.
    const HeroView v(json{{"gz", 1520.9},
                          {"gold", 3e2},
                          {"goal", {{"k", "door"}, {"s", "city"}, {"d", 12}, {"any", 1}, {"txt", "Награда ждёт"}}},
                          {"belt", {{"opt", {{"pot", json::array({{{"id", 44}, {"n", "Зелье"}, {"k", 3.0}, {"on", 1}}})}}}}}});
    EXPECT_EQ(v.gz(), 1520);
    EXPECT_EQ(v.gold(), 300);
    const QuestGoal goal = *v.goal();
    EXPECT_EQ(goal.door, "12");
    EXPECT_TRUE(goal.any);
    EXPECT_TRUE(goal.reward_waiting());
    const auto options = v.belt_options("pot");
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].id, "44");
    EXPECT_EQ(options[0].count, 3);
    EXPECT_TRUE(options[0].on);
    EXPECT_TRUE(v.belt_options("food").empty());
}

TEST(HeroViewTest, TutorialButtonNeedsALabelAndAnAction) {
    // An action is a name followed by its list of arguments, the same form Hero::act takes, and it
    // is kept as raw JSON.
    const json go = json::array({"ftueGo", json::array({"go"})});
    const json with{{"s", 4}, {"t", "Первый бой"}, {"b", json::array({"Идти", go})},
                    {"skip", json::array({"ftueGo", json::array({"skip"})})}};
    const TutorialStep step = TutorialStep::read(with);
    EXPECT_EQ(step.step, 4);
    // Neither n nor of was sent, so the step reads as 1 of 1.
    EXPECT_EQ(step.n, 1);
    EXPECT_EQ(step.of, 1);
    EXPECT_TRUE(step.has_button());
    EXPECT_EQ(step.button_label, "Идти");
    EXPECT_EQ(step.button_action, go);
    EXPECT_FALSE(step.skip.is_null());

    // A label without an action makes no button.
    const TutorialStep bare = TutorialStep::read(json{{"s", 4}, {"b", json::array({"Идти"})}});
    EXPECT_FALSE(bare.has_button());
    EXPECT_TRUE(bare.skip.is_null()) << "no skip: the tutorial cannot be skipped";
}

TEST(HeroViewTest, HelpReferencesAreTwoTexts) {
    // Only "bag" is complete: "hero" has one text, and "venue:forge" has two entries that are
    // numbers.
    const HeroView v(json{{"svod", {{"bag", json::array({"items", "bag"})}, {"hero", json::array({"items"})}, {"venue:forge", {1, 2}}}}});
    ASSERT_TRUE(v.help("bag"));
    EXPECT_EQ(v.help("bag")->tab, "items");
    EXPECT_EQ(v.help("bag")->page, "bag");
    EXPECT_FALSE(v.help("hero"));
    EXPECT_FALSE(v.help("venue:forge"));
    EXPECT_FALSE(v.help("chat"));
}

TEST(HeroViewTest, MergeReplacesWholeTopLevelValues) {
    HeroView v(json{{"gold", 5}, {"worn", {{"weapon", {{"id", 1}}}, {"helmet", {{"id", 2}}}}}});
    // The merge is shallow: worn is replaced as a whole, so the helmet disappears, while gold
    // stays because the new values do not name it.
    v.merge(json{{"worn", {{"weapon", {{"id", 9}}}}}, {"gz", 40}});
    EXPECT_EQ(v.gold(), 5);
    EXPECT_EQ(v.gz(), 40);
    EXPECT_EQ(v.worn(), (json{{"weapon", {{"id", 9}}}}));
}

}  // namespace
}  // namespace olg::game
