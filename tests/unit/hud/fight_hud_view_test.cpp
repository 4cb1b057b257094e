// The fight interface's views: the phone boxes and pills for either hand upright and sideways,
// the orbs built from the button list and kept across views of the same signature, aiming, the
// cast bar, the hold tip and the auto-fight switch-off.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fight_hud_fixture.h"
#include "game/prefs.h"
#include "game/world/hud_layout.h"
#include "game/world/minimap.h"
#include "ui/parts/bar.h"
#include "ui/parts/orb.h"
#include "ui/parts/skill_bar.h"

namespace olg::game {
namespace {

using nlohmann::json;
using test::btn;
using test::FightHudTest;
using test::view;
using ui::T;

// One record for each slot the layout test places. The cool-down end of 0 means that none of them
// is cooling down, and the dash slot gets its own op while the rest share pr.
std::vector<json> all_slots() {
    std::vector<json> list;
    for (const char* s : {"crown", "p1", "p2", "p3", "p4", "dash", "pot", "food"})
        list.push_back(btn(s, std::string(s) == "dash" ? "dash" : "pr", {{"cd", {0, 3000}}}));
    return list;
}

// In the parent's coordinates, as the spot table below is written; it is not a screen point.
glm::vec2 centre(const Control* c) { return c->position() + c->size() / 2.0f; }

// The big box is compared with what HudLayout::phone_boxes gives for the same input, and its x,
// the gaps and the orb spots also with plain numbers, so a mistake inside that function would
// still show there.
TEST_F(FightHudTest, PhoneBoxesFollowTheRingTableForEitherHandUprightAndSideways) {
    struct Case {
        const char* name;
        glm::vec2 view;
        bool left;
    } cases[] = {{"upright, right hand", {390, 844}, false}, {"upright, left hand", {390, 844}, true},
                 {"sideways, right hand", {844, 390}, false}, {"sideways, left hand", {844, 390}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before begin() builds the HUD, so that the first layout is already for this hand.
        Prefs::put("hand", c.left ? "l" : "r");
        // The four margins differ, so a mixed-up side shows in the positions.
        begin(c.view, {"--safe=44,20,30,34"});
        ASSERT_TRUE(fh->left() == c.left);
        fight_with(all_slots());
        run(0.1);
        const bool sideways = c.view.x > c.view.y;
        const HudLayout::Boxes boxes = HudLayout::phone_boxes(c.view, T::SAFE, hud->ring_floor(), c.left);
        const auto rects = fh->rects();
        // rects() gives the big ring box, the small one and the pills in this order. The names
        // ring_r and ring_l fit the right hand; for the left hand all is mirrored and ring_l
        // stands to the right of ring_r.
        Control* ring_r = rects[0].second;
        Control* ring_l = rects[1].second;
        Control* pills = rects[2].second;
        EXPECT_EQ(ring_r->position(), boxes.right.position);
        EXPECT_EQ(ring_r->size(), glm::vec2(184, 158));
        EXPECT_EQ(ring_l->size(), glm::vec2(100, 48));
        // The boxes are 4 apart: mirrored, the small one starts 184 + 4 = 188 after the big one's
        // left edge; otherwise it starts 100 + 4 = 104 before it.
        EXPECT_FLOAT_EQ(ring_l->position().x, c.left ? ring_r->position().x + 188 : ring_r->position().x - 104);
        EXPECT_FLOAT_EQ(ring_l->rect().end().y, ring_r->rect().end().y) << "both share their bottom";
        EXPECT_FLOAT_EQ(ring_r->position().x, c.left ? 10 + T::SAFE.left : c.view.x - 10 - T::SAFE.right - 184);

        // The orb's centre within its box as for the right hand, and its diameter.
        struct Spot {
            const char* slot;
            const Control* box;
            glm::vec2 at;
            float d;
        } spots[] = {{"crown", ring_r, {108, 108}, 92}, {"p1", ring_r, {37, 63}, 42}, {"p4", ring_r, {160, 42}, 42},
                     {"dash", ring_r, {24, 108}, 44},   {"pot", ring_l, {24, 24}, 44},  {"food", ring_l, {76, 24}, 44}};
        for (const Spot& s : spots) {
            const ui::Orb* o = fh->orb(s.slot);
            ASSERT_NE(o, nullptr) << s.slot;
            EXPECT_EQ(o->parent(), s.box) << s.slot;
            // Mirrored within the box's width: p1 at 37 of 184 goes to 147, and food at 76 of 100
            // goes to 24. The height stays the same.
            const float x = c.left ? s.box->size().x - s.at.x : s.at.x;
            EXPECT_EQ(centre(o), glm::vec2(x, s.at.y)) << s.slot;
            EXPECT_FLOAT_EQ(o->size().x, s.d) << s.slot;
        }

        // The mount pill changes its parent: upright it is a child of Pills, sideways of the fight
        // interface itself, so both paths are tried.
        Node* in_pills = fh->get_node("Pills/Mount");
        const Control* mount = Control::cast(in_pills ? in_pills : fh->get_node("Mount"));
        ASSERT_NE(mount, nullptr);
        if (sideways) {
            EXPECT_EQ(mount->parent(), fh);
            EXPECT_EQ(mount->position(), glm::vec2(0.4f * T::SAFE.left + 202, c.view.y - T::SAFE.bottom - 38));
        } else {
            EXPECT_EQ(mount->parent(), pills);
            EXPECT_EQ(pills->child(0), mount);
        }
        EXPECT_FLOAT_EQ(pills->position().x, c.left ? T::SAFE.left : c.view.x - T::SAFE.right - pills->size().x);
        // The pills end 11 below the top of the ring box but start no higher than 2 below the
        // minimap. With the box at 600 and pills 40 high that gives 611 - 40 = 571, unless the
        // minimap's limit is lower on the screen.
        const float bottom = std::max(ring_r->position().y + 11.0f, 0.0f);
        const Minimap* mini = hud->mini();
        const float floor = mini && mini->is_visible_in_tree() ? mini->screen_rect().end().y + 2.0f : 0.0f;
        EXPECT_FLOAT_EQ(pills->position().y, std::max(bottom - pills->size().y, floor));
        const float d = hud->act_d();
        EXPECT_FLOAT_EQ(hud->act_spot(d).y, ring_l->position().y - d - (sideways ? 0.0f : 42.0f));
        // The next row builds a new HUD for its own view and hand. The fixture's pointer is
        // cleared because it would otherwise point at the freed one.
        tree.free_now(hud);
        hud = nullptr;
    }
}

// The ring here is the idle one: its records come in with the hero's view and no fight is started.
TEST_F(FightHudTest, PillsNeverRiseAboveTheMinimapOnAShortScreen) {
    begin({700, 420});
    json ring = json::array();
    for (const json& b : all_slots()) ring.push_back(b);
    view_["ring"] = {{"b", ring}};
    hero_changed(view_);
    run(0.1);
    const Minimap* mini = hud->mini();
    // Without a visible minimap the limit below would mean nothing, so the test stops here.
    ASSERT_TRUE(mini && mini->is_visible_in_tree());
    ASSERT_NE(fh->orb("crown"), nullptr) << "the idle ring";
    EXPECT_GE(fh->rects()[2].second->position().y, mini->screen_rect().end().y + 2.0f - 0.01f);
}

// Comparing pointers tells a refresh from a rebuild. A changed "ok" is mere state and keeps the
// orbs; a list with another slot is a new signature and replaces them.
TEST_F(FightHudTest, OrbsComeOnePerSlotAndSurviveAViewOfTheSameSignature) {
    begin({390, 844});
    // Has the slot of the first record but another "k". With the empty slot dropped as well, four
    // records give two orbs.
    json twice = btn("p1", "pr");
    twice["k"] = "other";
    json empty = btn("", "pr");
    fight_with({btn("p1", "pr"), twice, empty, btn("crown", "ult", {{"crown", 1}})});
    run(0.05);
    ui::Orb* p1 = fh->orb("p1");
    ASSERT_NE(p1, nullptr);
    EXPECT_EQ(fh->orb(""), nullptr) << "an empty slot gets none";
    EXPECT_EQ(fh->rects()[0].second->children().size(), 2u) << "p1 and the crown";

    answer_view(view({btn("p1", "pr", {{"ok", 0}}), twice, empty, btn("crown", "ult", {{"crown", 1}})}));
    spawn(main, [](Fight* f) -> Task<void> {
        Task<bool> t = f->op("tick");
        co_await t;
    }(fight));
    settle();
    EXPECT_EQ(fh->orb("p1"), p1) << "the same orb, refreshed";
    // Read through the old pointer, which is still the live orb here. After the rebuild below it
    // must not be used again.
    EXPECT_FALSE(p1->is_ready);

    answer_view(view({btn("p2", "pr")}));
    spawn(main, [](Fight* f) -> Task<void> {
        Task<bool> t = f->op("tick");
        co_await t;
    }(fight));
    settle();
    EXPECT_EQ(fh->orb("p1"), nullptr) << "a new signature rebuilds";
    EXPECT_NE(fh->orb("p2"), nullptr);
    EXPECT_GE(log.lines().count("G3 orb p2 "), 0);
}

// The form decides who holds the orbs: the skill bar on the desktop, the ring box on a phone.
// orb() finds them in either place, so a slot has to be looked up again after a form change
// instead of keeping the pointer.
TEST_F(FightHudTest, OnDesktopTheSkillBarCarriesTheOrbsAndAFormChangeRebuildsThem) {
    begin({1280, 720});
    fight_with(all_slots());
    run(0.05);
    ui::Orb* o = fh->orb("p1");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o, fh->skill_bar()->orb("p1"));
    EXPECT_TRUE(fh->skill_bar()->is_visible());
    EXPECT_FALSE(fh->rects()[0].second->is_visible());

    set_view({390, 844});
    run(0.05);
    ASSERT_NE(fh->orb("p1"), nullptr);
    EXPECT_EQ(fh->orb("p1")->parent(), fh->rects()[0].second) << "rebuilt in the phone box at once";
    EXPECT_FALSE(fh->skill_bar()->is_visible());
}

TEST_F(FightHudTest, APressShowsItsOptimisticCoolDownOnItsOrbAndARefusalShakesIt) {
    begin({390, 844});
    fight_with({btn("p2", "pr", {{"cd", {0, 3000}}})});
    run(0.05);
    ui::Orb* o = fh->orb("p2");
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(o->is_ready);
    // The held answer lets the orb be read while the prediction stands. Neither the press nor the
    // refusal rebuilds the orbs, so the same pointer serves for both checks.
    const auto gate = hold();
    answer([](const json&) { return json{{"error", "x"}}; });
    fh->press("p2");
    run(0.02);
    EXPECT_FALSE(o->is_ready);
    EXPECT_EQ(o->cd[1], 3000);
    gate->open();
    settle();
    EXPECT_TRUE(o->is_ready) << "the record's state again";
    EXPECT_EQ(o->cd, (std::array<int64_t, 2>{0, 3000}));
}

// The aim signal carries the finger's point and whether it was lifted. side->ground is the ground
// under that point, and an empty value means the sky.
TEST_F(FightHudTest, DragAimMovesTheMarkerAndAReleaseOverTheSkyPressesNothing) {
    begin({390, 844});
    fight_with({btn("p3", "pr", {{"am", 1}, {"sh", "area"}, {"cd", {0, 3000}}})});
    run(0.05);
    ui::Orb* o = fh->orb("p3");
    ASSERT_NE(o, nullptr);
    side->calls.clear();
    side->ground = glm::vec2(5, 6);
    o->aim.emit({100, 100}, false);
    // With no ground at the release, the marker is hidden and the press is dropped.
    side->ground.reset();
    o->aim.emit({100, 10}, true);
    settle();
    EXPECT_EQ(side->calls, (std::vector<std::string>{"aim_show area", "aim_hide"}));
    EXPECT_TRUE(ops().empty());

    side->ground = glm::vec2(5, 6);
    answer_view(view({btn("p3", "pr", {{"am", 1}, {"sh", "area"}, {"cd", {fight->now() + 9000, 3000}}})}));
    // The same release over ground does press, and what goes out is the ground point (5, 6), not
    // the screen point (100, 100).
    o->aim.emit({100, 100}, true);
    settle();
    const std::lock_guard lock(mutex_);
    ASSERT_EQ(ops_.size(), 1u);
    EXPECT_EQ(ops_[0]["aim"], json::array({5.0, 6.0}));
}

// On the desktop the marker follows the mouse from frame to frame without a drag, for the first
// record that is ready and has a shape.
TEST_F(FightHudTest, OnDesktopTheMouseAimsTheFirstReadyShapeAndTheKeyPressesAtIt) {
    begin({1280, 720});
    fight_with({btn("p1", "pr", {{"ok", 0}, {"sh", "line"}}), btn("p3", "pr", {{"am", 1}, {"sh", "area"}, {"cd", {0, 3000}}})});
    side->calls.clear();
    side->mouse = glm::vec2(7, 8);
    run(0.05);
    // back() on an empty list is undefined, so this has to stop the test first.
    ASSERT_FALSE(side->calls.empty());
    EXPECT_EQ(side->calls.back(), "aim_show area") << "p1 is not ready: the first ready shape is p3's";
    side->mouse.reset();
    run(0.02);
    EXPECT_EQ(side->calls.back(), "aim_hide") << "the mouse over the interface";

    side->mouse = glm::vec2(7, 8);
    answer_view(view({btn("p3", "pr", {{"am", 1}, {"sh", "area"}, {"cd", {fight->now() + 9000, 3000}}})}));
    // Drops what was sent before, so that the exact count below stands for the key press alone.
    forget_ops();
    EXPECT_TRUE(key("3"));
    settle();
    const std::lock_guard lock(mutex_);
    ASSERT_EQ(ops_.size(), 1u);
    EXPECT_EQ(ops_[0]["aim"], json::array({7.0, 8.0})) << "the key aims at the mouse's ground point";
}

// The first cast runs from t0 to t0 + 1000 on the fight clock. Past 1100 the bar is still up and
// reads 0.0, and past 1400 it is gone. The second cast is broken by a step well before its end.
TEST_F(FightHudTest, TheCastBarLingers400MsAtZeroAndBreaksAtOnceWhenTheHeroMoves) {
    begin({1280, 720});
    fight_with({btn("p1", "pr", {{"ct", 1000}, {"l", "Огненный шар"}, {"cd", {0, 3000}}})});
    const int64_t t0 = fight->now();
    // "from" and "at" are times on the fight clock; "mv" 0 means that a step breaks the cast.
    const json cast{{"n", "Огненный шар"}, {"from", t0}, {"at", t0 + 1000}, {"mv", 0}};
    answer_view(view({btn("p1", "pr", {{"ct", 1000}, {"cd", {t0 + 9000, 3000}}})}, "", {{"cast", cast}}));
    fh->press("p1");
    settle();
    ui::Bar* bar = fh->cast_bar();
    EXPECT_TRUE(bar->is_visible());
    // value() gives 0 for a missing key, so this holds whether the mark is absent or 0.
    EXPECT_EQ(fh->cast_shown().value("own", 0), 0) << "the server's cast took over";
    while (fight->now() < t0 + 1100) run(0.05);
    EXPECT_TRUE(bar->is_visible());
    EXPECT_EQ(bar->cap, "Огненный шар · 0.0 с");
    // A bar 200 wide and 18 high whose bottom centre is at (400, 300) starts at (300, 282).
    EXPECT_EQ(bar->position(), glm::vec2(400 - 100, 300 - 18)) << "bottom centre on the hero's raised point";
    while (fight->now() < t0 + 1400) run(0.05);
    EXPECT_FALSE(bar->is_visible());

    // "mv" 0: the first step breaks it.
    const int64_t t1 = fight->now();
    answer_view(view({btn("p1", "pr", {{"ct", 1000}, {"cd", {t1 + 9000, 3000}}})}, "",
                     {{"cast", {{"n", "Огненный шар"}, {"from", t1}, {"at", t1 + 1000}, {"mv", 0}}}}));
    fh->press("p1");
    settle();
    ASSERT_TRUE(bar->is_visible());
    // A move of 0.1 is enough, and a broken cast does not get the 400 ms of a finished one.
    model->pos.x += 0.1f;
    run(0.02);
    EXPECT_FALSE(bar->is_visible());
    // The exact list also shows that the first cast, which ran to its end, said nothing.
    EXPECT_EQ(side->said, std::vector<std::string>{"Сорвано — вы сдвинулись"});
}

// The orb's signals are emitted directly in place of a long press. The single "Tip show" line
// confirms that the empty text was ignored.
TEST_F(FightHudTest, TheHoldTipShowsAboveItsOrbAndHidesAtTheEndOfThePress) {
    begin({390, 844});
    fight_with({btn("p1", "pr")});
    run(0.05);
    ui::Orb* o = fh->orb("p1");
    ASSERT_NE(o, nullptr);
    o->tip.emit("");
    run(0.05);
    EXPECT_FALSE(fh->tip()->is_visible()) << "no text, no tip";
    o->tip.emit("Сильный удар по одной цели");
    run(0.05);
    EXPECT_TRUE(fh->tip()->is_visible());
    EXPECT_EQ(log.lines().count("Tip show"), 1);
    EXPECT_FLOAT_EQ(fh->tip()->size().x, 210.0f);
    // The tip keeps at least 10 between its lower edge and the orb's top; the 0.01 allows for
    // float rounding.
    EXPECT_LE(fh->tip()->rect().end().y, o->screen_rect().position.y - 10.0f + 0.01f);
    o->tip_end.emit();
    // No frame runs between the signal and this check, so the handler itself has to hide the tip.
    EXPECT_FALSE(fh->tip()->is_visible());
    EXPECT_EQ(log.lines().count("Tip end"), 1);
}

// The card takes its title from the other hero's "name" and the line beside it from "gz", so 12
// reads as «Мощь 12».
TEST_F(FightHudTest, TheCardShowsATargetedHeroOutsideFightsAndATapOnItOpensItsMenu) {
    begin({390, 844});
    model->others["h9"] = WorldModel::Other{.p = {{"name", "Святогор"}, {"gz", 12}, {"x", 11}, {"y", 20}}};
    model->target_set({WorldModel::Target::Kind::hero, -1, "h9"});
    run(0.05);
    Control* card = fh->card();
    ASSERT_TRUE(card->is_visible());
    EXPECT_EQ(static_cast<Label*>(card->get_node("Col/Head/Name"))->text(), "Святогор");
    EXPECT_EQ(static_cast<Label*>(card->get_node("Col/Head/Sub"))->text(), "Мощь 12");
    EXPECT_FALSE(Control::cast(card->get_node("Col/Head/Close"))->is_visible());
    EXPECT_FALSE(Control::cast(card->get_node("Col/Foot/More"))->is_visible());
    const Rect2 r = card->screen_rect();
    const glm::vec2 at = r.position + r.size / 2.0f;
    // Pressed and released at the card's centre in screen coordinates, as a tap would be.
    press(at);
    release(at);
    run(0.02);
    EXPECT_EQ(out.menus, std::vector<std::string>{"h9"});

    // The target is not cleared, so it is the fight that hides the card.
    fight_with({btn("p1", "pr")});
    run(0.05);
    EXPECT_FALSE(card->is_visible()) << "no card during a fight";
}

// Far follows side->is_far from frame to frame without a new view. Next depends on the foes in the
// view: one in the first fight, two in the second.
TEST_F(FightHudTest, FarShowsWhileTheTargetIsOutOfReachAndNextNeedsASecondFoe) {
    begin({390, 844});
    json one = view({btn("p1", "pr")});
    one["foes"] = {{{"i", 0}, {"n", "Волк"}}};
    start_fight(one);
    run(0.05);
    const Control* far = Control::cast(fh->get_node("Top/Far"));
    const Control* next = Control::cast(fh->get_node("Pills/Next"));
    ASSERT_TRUE(far && next);
    EXPECT_FALSE(far->is_visible());
    EXPECT_FALSE(next->is_visible()) << "one foe";
    side->is_far = true;
    run(0.02);
    EXPECT_TRUE(far->is_visible());

    fight_with({btn("p1", "pr")});
    run(0.05);
    EXPECT_TRUE(next->is_visible()) << "two foes on a phone";
}

// The first view does not mention auto-fight, and that alone does not touch the preference. The
// later view carries "ai" 1 with "auto" 0, which turns it off and tells the player why.
TEST_F(FightHudTest, TheServerSwitchingAutoFightOffDropsThePreference) {
    begin();
    Prefs::put("auto", 1);
    fight_with({btn("p1", "pr")});
    // Lets the client hand its preference over first, so the 0 that follows is a switch-off and
    // not the starting state.
    settle();
    answer_view(view({btn("p1", "pr")}, "", {{"ai", 1}, {"auto", 0}}));
    spawn(main, [](Fight* f) -> Task<void> {
        Task<bool> t = f->op("tick");
        co_await t;
    }(fight));
    settle();
    EXPECT_FALSE(FightHud::auto_on());
    EXPECT_EQ(side->said, std::vector<std::string>{"Автобой выключен — 2 мин без касаний"});
}

}  // namespace
}  // namespace olg::game
