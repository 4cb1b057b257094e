/*
 * Drives the rules for hero actions directly, without requests or accounts. Each test starts with
 * a new hero made from the catalogue's starting kit, sends it named actions with JSON arguments,
 * and then checks the returned error code and toasts, the hero's own state, or the records
 * HeroView makes of it. An empty error means the action was accepted. Items, goal progress and
 * tutorial events are fed in by direct calls, since in these tests no fight or scene produces
 * them.
 */
#include "tools/standin/hero_actions.h"

#include <gtest/gtest.h>

#include "tools/standin/hero_book.h"
#include "tools/standin/hero_view.h"

using namespace olg::standin;

namespace {

// GoogleTest builds a new fixture object for each test, so nothing a test does to its hero reaches
// another one.
class HeroActionsTest : public ::testing::Test {
protected:
    // The order matters: the actions and the hero are both made from the loaded catalogue.
    HeroActionsTest() {
        std::string error;
        catalogue = Catalogue::load(OLG_STANDIN_DATA, error);
        actions = std::make_unique<HeroActions>(*catalogue);
        hero = book.create("a1", "Милава", "fox_f", "kosa", catalogue->start_kit(), *catalogue);
    }
    // Searches the bag alone and returns the first match, or "" if there is none. A worn item is
    // therefore not found, which the tests use to tell whether a piece is back in the bag.
    std::string uid_of(const std::string& tpl) const {
        for (const ItemInstance& i : hero->bag) {
            if (i.tpl == tpl) return i.uid;
        }
        return "";
    }
    ActResult act(const std::string& action, const Json& args, bool in_fight = false) {
        return actions->apply(*hero, action, args, in_fight);
    }
    const ItemBook& items() const { return catalogue->items(); }

    // Declared before `actions`, so it is destroyed after the object that was built from it.
    std::unique_ptr<Catalogue> catalogue;
    std::unique_ptr<HeroActions> actions;
    HeroBook book;
    HeroState* hero = nullptr;
};

}  // namespace

TEST_F(HeroActionsTest, WearingMovesTheItemAndRaisesPower) {
    const int before = hero->power(items());
    // The uid is taken while the club is still in the bag, since uid_of would not find it once it
    // is worn.
    const std::string club = uid_of("dubina");
    ASSERT_FALSE(club.empty());
    EXPECT_EQ(act("equipGo", Json{club}).error, "");
    EXPECT_EQ(hero->worn.at("weapon").uid, club);
    EXPECT_EQ(hero->bag_index(club), -1);
    EXPECT_GT(hero->power(items()), before);
}

TEST_F(HeroActionsTest, TwoHandedWeaponTakesTheOffhandOffAndTheViewMarksIt) {
    ASSERT_TRUE(actions->give_item(*hero, "shchit"));
    ASSERT_TRUE(actions->give_item(*hero, "topor"));
    act("equipGo", Json{uid_of("shchit")});
    ASSERT_TRUE(hero->worn.count("offhand"));
    act("equipGo", Json{uid_of("topor")});
    EXPECT_FALSE(hero->worn.count("offhand"));
    // The shield must land in the bag again and not get lost when the axe pushes it off.
    EXPECT_FALSE(uid_of("shchit").empty());
    const Json view = HeroView::build(*hero, *catalogue, 0);
    // The hero has no offhand entry now, yet the view still fills that slot with a mark that the
    // two-handed weapon occupies it.
    EXPECT_EQ(view["worn"]["offhand"]["dup"], "2h");
    // The shield goes back on only with the two-handed weapon off.
    act("equipGo", Json{uid_of("shchit")});
    EXPECT_TRUE(hero->worn.count("offhand"));
    EXPECT_FALSE(hero->worn.count("weapon"));
}

TEST_F(HeroActionsTest, TakingOffNeedsRoomInTheBag) {
    // The starting kit has no helmet on, so there is nothing to take off.
    EXPECT_EQ(act("unequipGo", Json{"helmet"}).error, "empty_slot");
    while (!hero->bag_full()) actions->give_item(*hero, "rubakha");
    // A full bag is not an error: the code stays empty, a toast tells the player, and the armour
    // stays on rather than vanishing.
    const ActResult full = act("unequipGo", Json{"armor"});
    EXPECT_EQ(full.error, "");
    ASSERT_EQ(full.toasts.size(), 1u);
    EXPECT_NE(full.toasts[0].find("нет места"), std::string::npos);
    EXPECT_TRUE(hero->worn.count("armor"));
}

TEST_F(HeroActionsTest, PutOnBestPicksTheStrongestOfEachSlot) {
    actions->give_item(*hero, "mech");
    actions->give_item(*hero, "kolchuga");
    const ActResult r = act("equipBestGo", Json::array());
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(hero->worn.at("weapon").tpl, "mech");
    EXPECT_EQ(hero->worn.at("armor").tpl, "kolchuga");
    // The weaker club is left in the bag, neither sold nor dropped.
    EXPECT_FALSE(uid_of("dubina").empty());
    // A second run finds nothing better and says so in a toast.
    EXPECT_EQ(act("equipBestGo", Json::array()).toasts.front(), "Лучшее уже надето");
}

TEST_F(HeroActionsTest, NothingIsMarkedStrongerOncePutOnBestHasRun) {
    for (const char* key : {"topor", "shchit", "kinzhal", "sapogi"}) ASSERT_TRUE(actions->give_item(*hero, key));
    // Builds the view again on each call, so the mark is judged against what the hero wears at
    // that moment.
    const auto any_up = [&] {
        const Json view = HeroView::build(*hero, *catalogue, 0);
        for (const Json& item : view["bag"])
            if (item["up"].get<bool>()) return true;
        return false;
    };
    ASSERT_TRUE(any_up());
    EXPECT_EQ(act("equipBestGo", Json::array()).error, "");
    EXPECT_EQ(hero->worn.at("weapon").tpl, "topor");
    // The offhand slot is empty, so a mark based on the empty slot alone would call the shield an
    // improvement. It must take the two-handed axe into account.
    EXPECT_FALSE(any_up()) << "the shield cannot go on beside the two-handed axe";
}

TEST_F(HeroActionsTest, SellingPaysThePrice) {
    const int64_t gold = hero->gold;
    const std::string club = uid_of("dubina");
    EXPECT_EQ(act("sellGo", Json{club}).error, "");
    EXPECT_EQ(hero->gold, gold + items().item("dubina")->price);
    // The uid is gone after the first sale, so repeating the request cannot pay twice.
    EXPECT_EQ(act("sellGo", Json{club}).error, "no_item");
}

TEST_F(HeroActionsTest, GearDoesNotChangeDuringAFight) {
    // The arguments are meaningless on purpose. Getting "in_fight" and not a complaint about them
    // shows that the fight is checked first.
    for (const char* action : {"equipGo", "unequipGo", "equipBestGo", "sellGo", "skillPickForGo"}) {
        EXPECT_EQ(act(action, Json{"x", "y", "z"}, true).error, "in_fight") << action;
    }
}

TEST_F(HeroActionsTest, BadArgumentsAndUnknownActionsGetClearCodes) {
    // Covers an empty list, a list with a number where a uid belongs, and an object instead of a
    // list.
    EXPECT_EQ(act("equipGo", Json::array()).error, "bad_args");
    EXPECT_EQ(act("equipGo", Json{42}).error, "bad_args");
    EXPECT_EQ(act("equipGo", Json::object()).error, "bad_args");
    EXPECT_EQ(act("onlinePulseGo", Json{"soon"}).error, "bad_args");
    EXPECT_EQ(act("flyGo", Json::array()).error, "unknown_action");
}

TEST_F(HeroActionsTest, OnlinePulseIsClamped) {
    // The huge value leaves 120000 ms, which is two minutes, and the negative one after it takes
    // nothing off.
    act("onlinePulseGo", Json{1e12});
    EXPECT_EQ(hero->online_ms, 120000);
    act("onlinePulseGo", Json{-5});
    EXPECT_EQ(hero->online_ms, 120000);
}

TEST_F(HeroActionsTest, BeltTakesOnlyStacksOfItsPlace) {
    // The berries are a food stack, so asking for them in the "pot" place finds no fitting item
    // even though the hero has them.
    EXPECT_EQ(act("consPickGo", Json{"pot", "yagody"}).error, "no_item");
    EXPECT_EQ(act("consPickGo", Json{"food", "yagody"}).error, "");
    EXPECT_EQ(hero->belt.at("food"), "yagody");
    // An empty key clears the place, and the entry is removed from the map instead of staying
    // there blank.
    EXPECT_EQ(act("consPickGo", Json{"food", ""}).error, "");
    EXPECT_FALSE(hero->belt.count("food"));
    EXPECT_EQ(act("consPickGo", Json{"hat", "yagody"}).error, "bad_args");
}

TEST_F(HeroActionsTest, TechniqueChoiceFollowsTheWeaponsSet) {
    actions->give_item(*hero, "mech");
    // The arguments are the button, the weapon and the technique. The sword is in the bag and not
    // worn, and the choice is accepted all the same.
    EXPECT_EQ(act("skillPickForGo", Json{"p1", "mech", "vikhr"}).error, "");
    EXPECT_EQ(hero->tech.at("p1"), "vikhr");
    // This technique is not in the sword's set for the button, so it is refused.
    EXPECT_EQ(act("skillPickForGo", Json{"p1", "mech", "raskol"}).error, "bad_args");
    EXPECT_EQ(act("skillPickForGo", Json{"p1", "topor", "raskol"}).error, "bad_args");
}

TEST_F(HeroActionsTest, TheTwelveTutorialStepsEachMoveOnByTheirOwnEvent) {
    ASSERT_EQ(hero->ftue, 1);
    ASSERT_EQ(catalogue->tutorial().size(), 12u);
    struct Step {
        const char* event;  // "" for "ftueGo" ["next"]
    };
    // Entry i belongs to step i + 1, so the third entry, "door:forge", is what step 3 waits for.
    const Step steps[] = {{""}, {"best"}, {"door:forge"}, {"train"}, {""}, {"scene:land:les"},
                          {"win"}, {""}, {"pick"}, {""}, {""}, {""}};
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(hero->ftue, i + 1);
        const std::string event = steps[i].event;
        if (event.empty()) {
            EXPECT_EQ(act("ftueGo", Json{"next"}).error, "") << "step " << i + 1;
            continue;
        }
        // A step that waits for an event cannot be passed with "next".
        EXPECT_EQ(act("ftueGo", Json{"next"}).error, "ftue_wait") << "step " << i + 1 << " waits for " << event;
        // Step 9 waits for "pick", so this longer event also proves that a shared beginning is not
        // enough to match.
        EXPECT_TRUE(actions->tutorial_event(*hero, "pick:other").empty());
        EXPECT_EQ(hero->ftue, i + 1) << "another event moves nothing";
        actions->tutorial_event(*hero, event);
    }
    // Zero stands for no tutorial: "next" on step 12 leads to 0 and not to 13.
    EXPECT_EQ(hero->ftue, 0) << "after the final step no tutorial";
    EXPECT_TRUE(HeroView::tutorial_record(*hero, *catalogue).is_null());
}

TEST_F(HeroActionsTest, TutorialStepsCarryTheirFightSceneGoalAndLiveMark) {
    // The step is set directly to avoid playing through the earlier ones.
    hero->ftue = 4;
    const Json four = HeroView::tutorial_record(*hero, *catalogue);
    EXPECT_EQ(four["fight"], "city");
    EXPECT_FALSE(four.contains("done"));
    EXPECT_FALSE(four.contains("goal")) << "the goal goes out as the view's own";
    EXPECT_EQ(HeroView::goal_record(*hero, *catalogue)["k"], "mon");
    hero->ftue = 3;
    EXPECT_EQ(HeroView::goal_record(*hero, *catalogue)["d"], "forge");
    hero->ftue = 9;
    EXPECT_EQ(HeroView::tutorial_record(*hero, *catalogue)["live"], 1);
    EXPECT_EQ(act("ftueGo", Json{"live"}).error, "");
    EXPECT_EQ(hero->ftue, 9) << "\"live\" is only recorded";
    EXPECT_TRUE(hero->ftue_live);
    hero->ftue = 12;
    EXPECT_EQ(HeroView::tutorial_record(*hero, *catalogue)["fin"], 1);
}

TEST_F(HeroActionsTest, SkippingEndsTheTutorialWithoutAToastOfItsOwn) {
    const ActResult r = act("ftueSkipGo", Json::array());
    EXPECT_EQ(r.error, "");
    EXPECT_TRUE(r.toasts.empty());
    EXPECT_EQ(hero->ftue, 0);
    // Once the tutorial is over, both skipping again and reporting "live" are refused with the
    // same code.
    EXPECT_EQ(act("ftueSkipGo", Json::array()).error, "no_ftue");
    EXPECT_EQ(act("ftueGo", Json{"live"}).error, "no_ftue");
}

TEST_F(HeroActionsTest, GoalsCountProgressAndPayOnce) {
    hero->goal = 0;  // gather berries, three times
    const int64_t gold = hero->gold;
    // An event of another kind neither counts nor produces a toast.
    EXPECT_TRUE(actions->progress(*hero, "upyr", 1).empty());
    EXPECT_EQ(hero->goal_count, 0);
    actions->progress(*hero, "plant", 1);
    actions->progress(*hero, "plant", 1);
    EXPECT_NE(HeroView::goal_record(*hero, *catalogue)["txt"].get<std::string>().find("(2/3)"), std::string::npos);
    // The third plant completes the goal: one toast, 10 gold, the next goal becomes current and
    // its count starts from 0.
    EXPECT_EQ(actions->progress(*hero, "plant", 1).size(), 1u);
    EXPECT_EQ(hero->gold, gold + 10);
    EXPECT_EQ(hero->goal, 1);
    EXPECT_EQ(hero->goal_count, 0);
}
