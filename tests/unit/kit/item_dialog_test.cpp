/*
 * Drives the item dialog as a player would, with taps, drags, holds and Escape, and reads back its
 * labels, orbs, footer buttons and log lines. The fixture's open() builds a dialog, shows a JSON
 * item in it and counts its closings and picks; refresh() then swaps the item in the same dialog.
 * Time passes only when a test runs it, so gestures that close the dialog are followed by a run
 * before the count is read.
 */
#include "ui/parts/item_dialog.h"

#include <cmath>
#include <functional>

#include "engine/ui/rich_label.h"
#include "tests/support/log_lines.h"
#include "tests/unit/kit/kit_fixture.h"

namespace olg::ui {
namespace {

using nlohmann::json;

// Walks the tree depth first and passes over nodes queued for deletion along with all below them.
// Tests read the texts right after refresh(), without a frame in between, so rows of the previous
// item could otherwise still be counted.
void texts_under(const Node* n, std::vector<std::string>& out) {
    if (auto* l = dynamic_cast<const Label*>(n); l && !n->is_queued_for_deletion()) out.push_back(l->text());
    if (auto* r = dynamic_cast<const RichLabel*>(n); r && !n->is_queued_for_deletion()) out.push_back(r->plain_text());
    for (const auto& c : n->children())
        if (!c->is_queued_for_deletion()) texts_under(c.get(), out);
}

// Compares whole strings, so "Черта" is not found in "Черта вещи"; the row label test depends on
// that.
bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

class ItemDialogTest : public test::KitTest {
protected:
    // The signals are connected after open(), and closes and picks go on adding up if a test opens
    // a second dialog. Only techniques 7 and 9 are known, which leaves option 5 of block() without
    // a name on purpose.
    ItemDialog* open(const json& e, const glm::vec2 view = {390, 844}) {
        set_view(view);
        auto* d = layer->make_child<ItemDialog>();
        d->set_techniques({{"7", {"Рывок", "Вперёд", "8 с", ""}}, {"9", {"Щит", "Блок", "", ""}}});
        d->open(e);
        d->closed.connect([this] { ++closes; });
        d->pick.connect([this](const json& a) { picks.push_back(a); });
        run(0.5);
        ui.layout();
        return d;
    }
    std::vector<std::string> texts(const ItemDialog* d) {
        std::vector<std::string> out;
        texts_under(d->panel(), out);
        return out;
    }
    Orb* orb(const ItemDialog* d, size_t i) { return i < d->orbs().size() ? d->orbs()[i].get() : nullptr; }
    // Two rows with 2 + 1 options give three orbs, and 9 is a number among texts to cover mixed
    // ids. Keys of extra replace those of pr. A call with {} passes a null json, on which update
    // would throw, hence the is_object check.
    static json block(const json& extra) {
        json pr = {{"sc", 3}, {"rows", json::array({{{"sl", "p1"}, {"cur", "7"}, {"opts", json::array({"7", 9})}},
                                                    {{"sl", "cloak"}, {"cur", ""}, {"opts", json::array({"5"})}}})}};
        if (extra.is_object()) pr.update(extra);
        return {{"n", "Меч"}, {"pr", pr}, {"on", json::array({"onGo", {1}})}, {"off", json::array({"offGo", {1}})}};
    }
    int closes = 0;
    std::vector<json> picks;
};

// The panel is 20 narrower than the view: 640 gives 620 and 599 gives 579.
TEST_F(ItemDialogTest, TheScreenWidthChoosesOneOrTwoColumns) {
    ItemDialog* wide = open({{"n", "Меч"}}, {640, 800});
    EXPECT_TRUE(wide->wide());
    EXPECT_EQ(wide->panel()->size().x, 620.0f);
    wide->queue_free();
    // Carries out the deletion, so the second dialog is measured without the first in the layer.
    frame();
    ItemDialog* narrow = open({{"n", "Меч"}}, {599, 800});
    EXPECT_FALSE(narrow->wide());
    EXPECT_EQ(narrow->panel()->size().x, 579.0f);
}

TEST_F(ItemDialogTest, TurningThePhoneRebuildsWithTheNewChoice) {
    ItemDialog* d = open({{"n", "Меч"}}, {599, 900});
    EXPECT_FALSE(d->wide());
    // Only the view changes, with no open() or refresh(), so the dialog has to notice the new
    // width itself.
    set_view({900, 599});
    run(0.1);
    EXPECT_TRUE(d->wide());
}

TEST_F(ItemDialogTest, RowLabelsFollowTheBlockKind) {
    ItemDialog* d = open(block({}));
    auto t = texts(d);
    EXPECT_TRUE(has(t, "Черта"));
    EXPECT_TRUE(has(t, "Пассив"));
    // The same two rows now come with sg, which raises the orb count from three to four.
    d->refresh(block({{"sg", json::array({"Гнев", "Большой удар"})}}));
    t = texts(d);
    EXPECT_TRUE(has(t, "Приёмы"));
    EXPECT_TRUE(has(t, "Коронный"));
    EXPECT_TRUE(has(t, "Место 1"));
    EXPECT_TRUE(has(t, "Место 2"));
    EXPECT_EQ(d->orbs().size(), 4u);
    d->refresh(block({{"fixed", true}}));
    t = texts(d);
    EXPECT_TRUE(has(t, "Черта вещи"));
    EXPECT_FALSE(has(t, "Черта"));
    EXPECT_FALSE(has(t, "Пассив"));
    // A fixed block offers no choice, so no orb is dimmed to 0.62 as the unlit ones of an open
    // choice are.
    for (const auto& o : d->orbs()) EXPECT_FLOAT_EQ(o.get()->modulate().a, 1.0f);
}

TEST_F(ItemDialogTest, TappingAnotherOrbPicksItAndTheLitOneDoesNothing) {
    ItemDialog* d = open(block({}));
    ASSERT_EQ(d->orbs().size(), 3u);
    EXPECT_TRUE(orb(d, 0)->is_ready);
    EXPECT_FLOAT_EQ(orb(d, 1)->modulate().a, 0.62f);
    // The hint joins the technique's name, its cool-down and, on a new line, its description.
    // Option 5 is not in the table, so its id stands in for the name and the second line stays
    // empty.
    EXPECT_EQ(orb(d, 0)->hint, "Рывок  · откат 8 с\nВперёд");
    EXPECT_EQ(orb(d, 2)->hint, "5\n");
    click(orb(d, 0)->screen_rect().center());
    EXPECT_TRUE(picks.empty());
    click(orb(d, 1)->screen_rect().center());
    ASSERT_EQ(picks.size(), 1u);
    // The row's slot, the block's sc and the option are all sent as texts, although sc is the
    // number 3 and this option the number 9 in the item.
    EXPECT_EQ(picks[0], json::array({"skillPickForGo", json::array({"p1", "3", "9"})}));
}

TEST_F(ItemDialogTest, ADragThatEndsOnAnOrbPicksNothing) {
    ItemDialog* d = open(block({}));
    const glm::vec2 c = orb(d, 1)->screen_rect().center();
    // Twelve pixels of travel already make a drag, both when the finger leaves the orb's centre
    // and when it comes back to it.
    drag(c, c + glm::vec2(0, -12));
    drag(c + glm::vec2(0, -12), c);
    EXPECT_TRUE(picks.empty());
}

TEST_F(ItemDialogTest, SidewaysSwipesOf69SpringBackAnd70Close) {
    ItemDialog* d = open({{"n", "Меч"}});
    const glm::vec2 c = d->panel()->screen_rect().center();
    const glm::vec2 rest = d->panel()->position();
    drag(c, c + glm::vec2(69, 0));
    // Read before any more time runs, so the panel must be back at rest as soon as the finger
    // lifts; the run that follows would bring out a late close.
    EXPECT_EQ(d->panel()->position(), rest);
    run(0.5);
    EXPECT_EQ(closes, 0);
    // The limit counts in both directions: 69 to the right stays open, 70 to the left closes.
    drag(c, c + glm::vec2(-70, 0));
    run(0.5);
    EXPECT_EQ(closes, 1);
}

TEST_F(ItemDialogTest, APullDownFromTheTopCloses) {
    ItemDialog* d = open({{"n", "Меч"}});
    const glm::vec2 c = d->panel()->screen_rect().center();
    // The dialog frees itself once it has closed, so the test keeps a weak handle, which turns
    // null instead of dangling.
    const Weak<ItemDialog> w(d);
    drag(c, c + glm::vec2(0, 80));
    run(0.5);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(w.get(), nullptr);
}

TEST_F(ItemDialogTest, BusyDisablesTheFooterButNotTheCloseButton) {
    ItemDialog* d = open(block({}));
    const auto buttons = d->footer_buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->text(), "Надеть");
    EXPECT_EQ(buttons[1]->text(), "Снять");
    d->busy(true);
    for (auto* b : buttons) EXPECT_TRUE(b->is_disabled());
    EXPECT_FALSE(d->close_button()->is_disabled());
}

TEST_F(ItemDialogTest, TheFooterButtonsHandOnTheItemsOwnActionsAndOnlyListsMakeButtons) {
    ItemDialog* d = open(block({}));
    std::vector<json> acts;
    d->act.connect([&](const json& a) { acts.push_back(a); });
    const auto buttons = d->footer_buttons();
    ASSERT_EQ(buttons.size(), 2u);
    // Both clicks must arrive, so the first action may not close the dialog or disable the footer
    // by itself; that is left to busy().
    for (auto* b : buttons) click(b->screen_rect().center());
    ASSERT_EQ(acts.size(), 2u);
    EXPECT_EQ(acts[0], json::array({"onGo", {1}}));
    EXPECT_EQ(acts[1], json::array({"offGo", {1}}));

    // A plain text is no action, so the second button disappears, while the offhand slot changes
    // the caption of the first.
    json odd = block({});
    odd["off"] = "offGo";
    odd["s"] = "offhand";
    ItemDialog* e = open(odd);
    ASSERT_EQ(e->footer_buttons().size(), 1u);
    EXPECT_EQ(e->footer_buttons()[0]->text(), "Во вторую руку");
}

TEST_F(ItemDialogTest, AnItemWithoutPowerIsAPlainThingAndAnEmptySlotNameReadsItem) {
    ItemDialog* d = open({{"n", "Камень"}});
    auto t = texts(d);
    EXPECT_TRUE(has(t, "Предмет"));
    EXPECT_FALSE(has(t, "Качество: Добротный"));
    // There is a gz block but no s, so the slot line falls back to the general word for an item.
    d->refresh({{"n", "Меч"}, {"gz", {{"g", 12}, {"qn", "Добротный"}, {"tn", "Редкий"}}}});
    t = texts(d);
    EXPECT_TRUE(has(t, "Снаряжение"));
    EXPECT_TRUE(has(t, "Качество: Добротный"));
    EXPECT_TRUE(has(t, "Ячейка: Предмет"));
    EXPECT_FALSE(has(t, "Предмет")) << "the kind line of a thing with power";
    EXPECT_TRUE(has(t, "Ступень: Редкий"));
}

// Sixty property rows are far taller than the 844 high view, which forces the body to scroll.
json long_item() {
    json props = json::array();
    for (int i = 0; i < 60; ++i) props.push_back(json::array({"Свойство " + std::to_string(i), std::to_string(i)}));
    return {{"n", "Свиток"}, {"p", props}};
}

TEST_F(ItemDialogTest, ALongItemScrollsInsideAPanelOfTheScreenHeight) {
    ItemDialog* d = open(long_item());
    // The panel stops one GAP short of the screen at the top and at the bottom.
    EXPECT_EQ(d->panel()->size().y, 844 - 2 * T::GAP);
    ASSERT_GT(d->scroll()->max_scroll(), 0.0f);
    // A refresh rebuilds the body, yet the reader's place must survive it, layout pass included.
    d->scroll()->set_scroll_vertical(120);
    d->refresh(long_item());
    run(0.1);
    EXPECT_EQ(d->scroll()->scroll_vertical(), 120.0f);
}

TEST_F(ItemDialogTest, APullDownWithTheBodyScrolledOnlyScrolls) {
    ItemDialog* d = open(long_item());
    d->scroll()->set_scroll_vertical(100);
    const glm::vec2 c = d->panel()->screen_rect().center();
    const glm::vec2 rest = d->panel()->position();
    drag(c, c + glm::vec2(0, 80));
    run(0.5);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(d->panel()->position(), rest);
    // The pull of 80 is spent on the scroll offset, 100 − 80 = 20, and none of it moves the panel.
    EXPECT_EQ(d->scroll()->scroll_vertical(), 20.0f);
}

TEST_F(ItemDialogTest, HoldingAChoiceOrbShowsItsTextAboveIt) {
    ItemDialog* d = open(block({}));
    Orb* o = orb(d, 0);
    const glm::vec2 c = o->screen_rect().center();
    press(c);
    run(0.6);
    ASSERT_TRUE(d->hold_tip()->is_visible());
    // y grows downwards, so the tip's lower edge must not pass the orb's upper edge.
    EXPECT_LE(d->hold_tip()->screen_rect().end().y, o->screen_rect().position.y);
    release(c);
    EXPECT_FALSE(d->hold_tip()->is_visible());
    // Letting go after a hold hides the tip and does not count as a tap.
    EXPECT_TRUE(picks.empty());
}

TEST_F(ItemDialogTest, ASecondAfterOpeningItReportsItsPartsForTheDriver) {
    // Must exist before the dialog opens, or lines written early would be missed.
    olg::test::LogCapture log;
    ItemDialog* d = open(block({}));
    EXPECT_EQ(log.lines().count("L14 card rect"), 0);
    // open() has already used 0.5 s, so this run takes the dialog past its first second, when the
    // report is due.
    run(0.6);
    const Rect2 r = d->panel()->screen_rect();
    EXPECT_TRUE(log.has(fmt::format("L14 card rect {} {} {} {}", int(r.position.x), int(r.position.y), int(r.size.x),
                                    int(r.size.y))));
    EXPECT_EQ(log.lines().count("L14 orb "), 3);
    // Header, divider, scroll area and footer; then the header's cell, texts and close button.
    EXPECT_EQ(log.lines().count("L14 min "), 4);
    EXPECT_EQ(log.lines().count("L14 min HBoxContainer "), 2);
    EXPECT_EQ(log.lines().count("L14 min ScrollContainer "), 1);
    EXPECT_EQ(log.lines().count("L14 hd "), 3);
    EXPECT_EQ(log.lines().count("L14 card btn "), 2);
}

TEST_F(ItemDialogTest, AtInterfaceScaleTwoItsDriverLinesAreWindowPixels) {
    ui.set_interface_scale(2.0f);
    olg::test::LogCapture log;
    // At scale 2 these window pixels are the usual 390 by 844 logical view.
    ItemDialog* d = open(block({}), {780, 1688});
    run(0.6);
    // 390 logical pixels wide: a panel of 370, 10 from the left, in window pixels.
    const Rect2 r = d->panel()->screen_rect();
    EXPECT_TRUE(log.has(fmt::format("L14 card rect 20 {} 740 {}", std::lround(r.position.y * 2), std::lround(r.size.y * 2))));
    const auto button = test::printed_point(log.lines().lines(), "L14 card btn Снять ");
    ASSERT_TRUE(button);
    // The printed point goes to control_at unchanged and must hit the button named in its line, as
    // it would for a driver that clicks there.
    const Control* off = ui.control_at(*button).control;
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(dynamic_cast<const Button*>(off)->text(), "Снять");
    const auto orb_at = test::printed_point(log.lines().lines(), "L14 orb ");
    ASSERT_TRUE(orb_at);
    EXPECT_NE(dynamic_cast<const Orb*>(ui.control_at(*orb_at).control), nullptr);
    const int least = int(log.lines().count("L14 min "));
    EXPECT_EQ(least, 4);
    EXPECT_TRUE(log.has(fmt::format("L14 min HBoxContainer {}",
                                    std::lround(Control::cast(d->footer_buttons().front()->parent())->combined_minimum_size().x * 2))));
}

TEST_F(ItemDialogTest, EscapeClosesAndIsConsumed) {
    open({{"n", "Меч"}});
    // key() returns whether the press was consumed, so nothing behind the dialog also reacts to
    // it.
    EXPECT_TRUE(key("Escape"));
    run(0.5);
    EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace olg::ui
