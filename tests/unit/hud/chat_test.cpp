/*
 * Drives the HUD's chat panel, the separate chat window and the phone's strip button, and checks
 * what they show. Views made by fight_with feed the fight tab, chat_add feeds the nearby tab, and
 * texts reads the rows back from either list. The HUD tests call start with the screen size that
 * picks the desktop or phone layout, and set stored preferences before it. The last test calls
 * ChatStrip's placement functions directly, without a HUD.
 */
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "game/prefs.h"
#include "game/world/chat_box.h"
#include "game/world/chat_strip.h"
#include "game/world/chat_win.h"
#include "game/world/win_manager.h"
#include "tests/unit/hud/hud_fixture.h"
#include "ui/parts/tabs.h"

namespace olg::game {
namespace {

using nlohmann::json;
using ui::T;

// An empty res is a fight still going on; "win" or "lose" ends it. Entries count from 1, so
// fight_with(2) logs [1, 1, "me", "удар 1"] and [2, 2, "me", "удар 2"], and 0 gives an empty
// array, not null.
json fight_with(const int entries, const std::string& res = "") {
    json log = json::array();
    for (int i = 1; i <= entries; ++i) log.push_back({i, i, "me", "удар " + std::to_string(i)});
    return {{"res", res}, {"t0", 1}, {"me", {{"hp", 50}, {"hpMax", 100}}}, {"log", log}};
}

// The panel's rows are labels themselves, while the window's rows hold theirs in a child named
// Text. A row with neither is left out, so the size counts rows with text, not children.
std::vector<std::string> texts(const VBoxContainer* list) {
    std::vector<std::string> out;
    for (const auto& c : list->children()) {
        if (const auto* l = dynamic_cast<const Label*>(c.get())) out.push_back(l->text());
        else if (const auto* n = c->find_child("Text"); n && dynamic_cast<const Label*>(n))
            out.push_back(static_cast<const Label*>(n)->text());
    }
    return out;
}

class ChatTest : public test::HudTest {
protected:
    ChatBox* box() const { return hud->chatbox(); }
    // The grip's centre, with the main node's note about the unreachable catalogue out of the way
    // (it may come up in any frame and would take the press).
    glm::vec2 grip_at() const {
        if (Control* note = main->screen.get()) note->hide();
        return box()->grip()->screen_rect().center();
    }
};

TEST_F(ChatTest, AFightSwitchesTheTabOnceAndThePlayersChoiceStands) {
    start({1280, 720});
    EXPECT_EQ(box()->tab(), 0) << "the panel starts on Рядом";
    fight_view(fight_with(3));
    EXPECT_EQ(box()->tab(), 1);
    EXPECT_TRUE(log.has("L11v chat tab 1"));
    box()->pick_tab(0);
    fight_view(fight_with(4));
    EXPECT_EQ(box()->tab(), 0) << "the player's Рядом stands during the fight";
    fight_view(fight_with(5, "win"));
    EXPECT_EQ(box()->tab(), 0);
    // The prefix matches either tab number. Three views came in, with 3, 4 and 5 entries, and the
    // middle one logged nothing; the winning one logged its switch although the tab was already 0.
    EXPECT_EQ(log.lines().count("L11v chat tab "), 2) << "one line for the start, one for the end";
    fight_view(fight_with(1));
    // Picking the fight tab by hand shows that the end of a fight overrides even the player's own
    // choice.
    box()->pick_tab(1);
    fight_view(fight_with(6, "lose"));
    EXPECT_EQ(box()->tab(), 0) << "the end switches back";
}

TEST_F(ChatTest, TheFightTabShowsTheLast30EntriesAndTheWindowOpensOnIt) {
    start({1280, 720});
    fight_view(fight_with(45));
    ASSERT_EQ(box()->tab(), 1);
    const auto shown = texts(box()->list());
    ASSERT_EQ(shown.size(), 30u);
    // Of 45 entries the last 30 stay, so the first one shown is 45 - 30 + 1 = 16.
    EXPECT_EQ(shown.front(), "16 с · удар 16");
    EXPECT_EQ(shown.back(), "45 с · удар 45");

    auto* win = hud->add_child(std::make_unique<ChatWin>());
    run(0.05);
    EXPECT_EQ(win->tabs()->current, 1) << "a window opened in a fight opens on Бой";
    EXPECT_TRUE(log.has("L11g chat tab 1"));
    EXPECT_EQ(texts(win->list()).size(), 30u);
    // The same ending view that sends the panel back to tab 0 leaves the window on tab 1, now with
    // an empty log and so with the empty text showing.
    fight_view(fight_with(0, "win"));
    EXPECT_EQ(win->tabs()->current, 1) << "the window never switches by itself";
    EXPECT_EQ(win->empty_label()->text(), ChatBox::FIGHT_EMPTY);
}

TEST_F(ChatTest, TheNearbyTabShowsEveryStoredLineOwnOnesInGold) {
    start({1280, 720});
    // With nothing said yet the list still holds one label, the empty text, so a size of 1 does
    // not mean one message.
    EXPECT_EQ(texts(box()->list()), std::vector<std::string>{ChatBox::NEAR_EMPTY});
    for (int i = 1; i <= 41; ++i) hud->chat_add("Вася", std::to_string(i), false);
    hud->chat_add("Добрыня", "[b]привет[/b]\nСтража: стой", true);
    const auto shown = texts(box()->list());
    ASSERT_EQ(shown.size(), 40u);
    // 41 lines and the hero's own make 42; 40 are kept, so "1" and "2" have gone and "3" comes
    // first.
    EXPECT_EQ(shown.front(), "Вася: 3");
    // Markup stays as plain text and the line break becomes a space, so a message cannot style
    // itself or pass its second half off as a line from someone else.
    EXPECT_EQ(shown.back(), "Добрыня: [b]привет[/b] Стража: стой");
    const auto* own = dynamic_cast<Label*>(box()->list()->child(39));
    EXPECT_EQ(own->theme_color("font_color"), T::GOLD_L);

    auto* win = hud->add_child(std::make_unique<ChatWin>());
    run(0.05);
    EXPECT_EQ(win->tabs()->current, 0);
    const auto* row = win->list()->child(39);
    EXPECT_EQ(static_cast<const Label*>(row->find_child("Text"))->horizontal_alignment(), HAlign::right)
        << "own lines on the right";
    EXPECT_FALSE(win->empty_label()->is_visible());
}

TEST_F(ChatTest, AFieldKeepsALineTheLinkCouldNotTakeAndDropsABlankOne) {
    start({1280, 720});
    LineEdit* edit = box()->edit();
    edit->set_text("привет");
    // Emitting the signal submits the line as the field would, passing the text it holds.
    edit->text_submitted.emit(edit->text());
    EXPECT_EQ(edit->text(), "привет") << "no link: the line stays to be sent again";
    edit->set_text("   ");
    edit->text_submitted.emit(edit->text());
    EXPECT_EQ(edit->text(), "") << "the panel drops a blank line";

    auto* win = hud->add_child(std::make_unique<ChatWin>());
    run(0.05);
    win->edit()->set_text("   ");
    win->send_button()->pressed.emit();
    // The two fields differ on purpose in this check: the panel empties itself on a blank line,
    // the window leaves the blanks standing.
    EXPECT_EQ(win->edit()->text(), "   ") << "the window keeps what it holds";
    win->edit()->set_text("привет");
    win->send_button()->pressed.emit();
    EXPECT_EQ(win->edit()->text(), "привет");
    EXPECT_EQ(edit->max_length(), 120u);
    EXPECT_EQ(win->edit()->max_length(), 120u);
}

TEST_F(ChatTest, TheGripResizesWithinItsLimitsAndTheSizeIsKept) {
    // The size has to be stored before start, since the panel is expected to come up with it.
    Prefs::put("chat", json::array({500, 300}));
    start({1280, 720});
    EXPECT_EQ(box()->wh(), glm::vec2(500, 300)) << "the stored size";
    const glm::vec2 from = grip_at();
    drag(from, from + glm::vec2(400, -400));
    run(0.05);
    // Dragging up makes the panel taller. The drag asks for 500 + 400 = 900 by 300 + 400 = 700,
    // and both are cut to the upper limits, 640 by 520.
    EXPECT_EQ(box()->wh(), glm::vec2(640, 520));
    EXPECT_EQ(Prefs::get_v("chat"), json::array({640, 520}));
    EXPECT_EQ(box()->size(), glm::vec2(640, 520)) << "the layout took the new size at once";
    // The bottom edge stays 10 above the screen's, so a taller panel must move its top: 720 - 10 -
    // 520 = 190.
    EXPECT_FLOAT_EQ(box()->position().y, 720 - 10 - 520);
    // The grip moves with every resize, so its place is asked for again before the next press.
    const glm::vec2 top = grip_at();
    drag(top, top + glm::vec2(-900, 900));
    run(0.05);
    EXPECT_EQ(box()->wh(), glm::vec2(240, 96));
    const glm::vec2 small = grip_at();
    button(small, MouseButton::left, true, true);
    release(small);
    run(0.05);
    EXPECT_EQ(box()->wh(), glm::vec2(360, 200)) << "a double click restores the default";
    EXPECT_EQ(Prefs::get_v("chat"), json::array({360, 200}));
}

TEST_F(ChatTest, EnterPutsTheKeysIntoTheFieldAndTheHudsKeysWait) {
    give("bag");
    start({1280, 720});
    key("Enter");
    EXPECT_TRUE(box()->busy());
    key("I", false, false, "i");
    run(0.05);
    EXPECT_EQ(kinds(), "|") << "typing I into the chat opens no bag";
    EXPECT_EQ(box()->edit()->text(), "i");
}

TEST_F(ChatTest, OnAPhoneTheButtonSlidesTheStripAndAWindowClosesIt) {
    give("bag");
    start({390, 844});
    ChatStrip* strip = hud->chat_strip();
    ASSERT_TRUE(strip->is_visible());
    EXPECT_FALSE(box()->is_visible());
    EXPECT_FALSE(box()->grip()->is_visible());
    const glm::vec2 at = strip->position();
    EXPECT_EQ(at, ChatStrip::place({390, 844}, T::SAFE, false, ChatStrip::fallback_box({390, 844}, hud->dock_top())));
    strip->pressed.emit();
    // Long enough for the slide to end; the position checked below is the resting one, not a point
    // on the way.
    run(0.7);
    EXPECT_TRUE(box()->is_visible());
    EXPECT_EQ(box()->size(), glm::vec2(320, 190));
    EXPECT_EQ(box()->position(), ChatStrip::open_at(at, {320, 190}, {390, 844}));
    // The strip rests above its button: its own height of 190 and a gap of 4.
    EXPECT_EQ(box()->position().y, at.y - 190 - 4);
    EXPECT_EQ(log.lines().count("L11b chat write "), 1);
    EXPECT_FLOAT_EQ(box()->self_modulate().a, T::LAND_CHAT_ALPHA);

    hud->open("bag");
    run(0.05);
    EXPECT_FALSE(strip->is_visible()) << "a window hides the button";
    EXPECT_FALSE(box()->is_visible()) << "and closes the strip at once";
    hud->close_win();
    run(0.05);
    EXPECT_TRUE(strip->is_visible());
    EXPECT_FALSE(box()->is_visible()) << "the strip stays closed";

    set_view({1280, 720});
    run(0.1);
    EXPECT_FALSE(strip->is_visible()) << "desktop hides the button";
    EXPECT_TRUE(box()->is_visible());
    EXPECT_TRUE(box()->grip()->is_visible());
    EXPECT_FLOAT_EQ(box()->self_modulate().a, 1.0f);
    // The phone's 320 by 190 must not replace the panel's own size, which is back to the default
    // on the desktop.
    EXPECT_EQ(box()->size(), glm::vec2(360, 200));
}

TEST(ChatStripPlace, SidewaysCentredAtTheBottomUprightOverTheLeftBox) {
    EXPECT_EQ(ChatStrip::place({844, 390}, Margins(44, 0, 44, 21), true, {}), glm::vec2(404, 331));
    // The button's top lies 40 above the box's top: 700 - 40 = 660.
    EXPECT_EQ(ChatStrip::place({390, 844}, Margins(), false, Rect2(100, 700, 120, 80)), glm::vec2(132, 660));
    // The fallback is a point, not an area: half the width, 390 / 2 = 195, and 36 above the given
    // dock top, 780 - 36 = 744.
    EXPECT_EQ(ChatStrip::fallback_box({390, 844}, 780), Rect2(195, 744, 0, 0));
    // The panel keeps 10 from both edges.
    EXPECT_EQ(ChatStrip::open_at({354, 700}, {320, 190}, {390, 844}).x, 60);
    // On the right the limit is 390 - 320 - 10 = 60, which holds back the button at 354; here the
    // button at 0 is pushed in to 10.
    EXPECT_EQ(ChatStrip::open_at({0, 700}, {320, 190}, {390, 844}).x, 10);
    // Closed, the panel's top is 4 below the bottom of the 844 high screen, so no part of it
    // shows.
    EXPECT_EQ(ChatStrip::closed_at({0, 700}, {320, 190}, {390, 844}).y, 848);
}

}  // namespace
}  // namespace olg::game
