/*
 * Feeds Card item descriptions in JSON and checks the fields, captions and buttons it builds from
 * them. Pressing a button emits its action through act with the placeholders $q, $p and $u filled
 * in, and the fixture collects these in acts. Later tests cover the picture size per screen form
 * and the log lines that name a button's position in window pixels. Layout and frames have to run
 * before a click, since clicks aim at screen rectangles.
 */
#include "ui/parts/card.h"

#include <cmath>

#include <fmt/format.h>

#include "tests/unit/kit/kit_fixture.h"
#include "tests/support/log_lines.h"

namespace olg::ui {
namespace {

using nlohmann::json;

class CardTest : public test::KitTest {
protected:
    CardTest() {
        card = layer->make_child<Card>();
        card->set_rect({20, 20, 420, 600});
        card->act.connect([this](const json& a) { acts.push_back(a); });
        ui.layout();
    }
    // Builds one server button whose action is the pair of name and arguments. A non-empty off
    // marks it as refused. Calling it with {} passes null instead of an empty list, which
    // Card::fill treats as no arguments.
    json button(const json& args, const std::string& off = "") {
        json b = {{"n", "Продать"}, {"k", "gold"}, {"a", json::array({"sellGo", args})}};
        if (!off.empty()) b["off"] = off;
        return b;
    }
    void press_first_server_button() {
        ui.layout();
        frame();
        // Buttons from an earlier show_item can still be among the children while they wait for
        // deletion, so those are skipped.
        for (const auto& c : card->acts()->children())
            if (auto* b = dynamic_cast<GoldButton*>(c.get()); b && !c->is_queued_for_deletion()) {
                click(b->screen_rect().center());
                return;
            }
        ADD_FAILURE() << "no server button";
    }
    Card* card = nullptr;
    std::vector<json> acts;
};

TEST_F(CardTest, TheProceedsLineIsWholeNumbersAndNeverOneTooLow) {
    // In binary arithmetic 1 - 0.9 falls just short of 0.1, so plain truncation of 10 * (1 - 0.9)
    // would show 0 instead of 1. Real fractions still round down: 750 less 5 % is 712.5 and shows
    // as 712. A given label replaces the two-part text with the proceeds alone, as in 5 * 40 less
    // 10 % = 180.
    const struct {
        int64_t q, unit;
        const char* label;
        double fee;
        const char* line;
    } cases[] = {
        {1, 10, "", 0.9, "Лот 10 · вы получите 1"},
        {1, 100, "", 0.07, "Лот 100 · вы получите 93"},
        {3, 250, "", 0.05, "Лот 750 · вы получите 712"},
        {5, 40, "Выручка", 0.1, "Выручка 180"},
        {1000000, 1000000000, "", 0.0, "Лот 1000000000000000 · вы получите 1000000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(Card::proceeds(c.q, c.unit, c.label, c.fee), c.line);
}

TEST_F(CardTest, AFormWithPriceFillsQuantityTotalAndUnit) {
    // "q" holds minimum, maximum and starting quantity, and "p" the starting unit price. In the
    // action, however, $p stands for the total, 3 * 250 = 750, while $u is the unit price of 250.
    card->show_item({{"n", "Руда"}, {"in", {{"q", {1, 10, 3}}, {"p", 250}, {"fee", 0.05}}},
                     {"btns", json::array({button({"$q", "$p", "$u", "x", json::array({"$q"})})})}},
                    {}, "", Card::MODE_TILE);
    ASSERT_NE(card->quantity_field(), nullptr);
    ASSERT_NE(card->price_field(), nullptr);
    EXPECT_EQ(card->quantity_field()->value(), 3);
    EXPECT_EQ(card->price_field()->value(), 250);
    EXPECT_EQ(card->proceeds_label()->text(), "Лот 750 · вы получите 712");
    press_first_server_button();
    ASSERT_EQ(acts.size(), 1u);
    // A placeholder inside a nested list is not replaced.
    EXPECT_EQ(acts[0], json::array({"sellGo", json::array({3, 750, 250, "x", json::array({"$q"})})}));
    // Editing the field refreshes the line without another show_item: 4 * 250 = 1000, less 5 % is
    // 950.
    card->quantity_field()->set_value(4);
    EXPECT_EQ(card->proceeds_label()->text(), "Лот 1000 · вы получите 950");
}

TEST_F(CardTest, FillReadsMalformedActionsAsAnEmptyNameOrNoArguments) {
    const struct {
        const char* what;
        json action, filled;
    } cases[] = {
        {"null", nullptr, json::array({"", json::array()})},
        {"name only", json::array({"buyGo"}), json::array({"buyGo", json::array()})},
        {"arguments not a list", json::array({"buyGo", "$q"}), json::array({"buyGo", json::array()})},
        {"name not a text", json::array({7, json::array({"$u", 1})}), json::array({"", json::array({5, 1})})},
        {"placeholders only as whole texts", json::array({"b", json::array({"$q!", "$p", 2.5})}),
         json::array({"b", json::array({"$q!", 12, 2.5})})},
    };
    // Quantity, total and unit are passed separately. 12 is not 3 * 5, so a total recomputed from
    // the other two would be noticed.
    for (const auto& c : cases) EXPECT_EQ(Card::fill(c.action, 3, 12, 5), c.filled) << c.what;
}

TEST_F(CardTest, AFixedUnitPriceHasNoPriceFieldAndGivesNoTotal) {
    // "u" fixes the unit price, so the buyer has just a quantity to choose, starting at 5: 5 * 40
    // = 200, less 10 % is 180.
    card->show_item({{"n", "Руда"}, {"in", {{"u", 40}, {"q", {1, 5, 5}}, {"fee", 0.1}, {"l", "Получите"}}},
                     {"btns", json::array({button({"$q", "$p", "$u"})})}},
                    {}, "", Card::MODE_TILE);
    EXPECT_EQ(card->price_field(), nullptr);
    EXPECT_EQ(card->proceeds_label()->text(), "Получите 180");
    press_first_server_button();
    ASSERT_EQ(acts.size(), 1u);
    // With no price entered, $p is filled with 0, while $u still carries the fixed 40.
    EXPECT_EQ(acts[0][1], json::array({5, 0, 40}));
}

TEST_F(CardTest, NoQuantityRangeMeansOneAndPricesStayInTheirRange) {
    // A range from 1 to 1 leaves nothing to choose, so no quantity field appears and $q becomes 1.
    // The starting price of 0 is raised to the minimum of 1.
    card->show_item({{"in", {{"q", {1, 1, 1}}, {"p", 0}}}, {"btns", json::array({button({"$q"})})}});
    EXPECT_EQ(card->quantity_field(), nullptr);
    ASSERT_NE(card->price_field(), nullptr);
    EXPECT_EQ(card->price_field()->value(), 1);
    // Five billion does not fit in 32 bits, so the value must arrive in a wider type before it is
    // cut to one billion.
    card->price_field()->set_value(5'000'000'000LL);
    EXPECT_EQ(card->price_field()->value(), 1'000'000'000);
    card->price_field()->set_value(-3);
    EXPECT_EQ(card->price_field()->value(), 1);
    press_first_server_button();
    ASSERT_EQ(acts.size(), 1u);
    EXPECT_EQ(acts[0][1], json::array({1}));
}

TEST_F(CardTest, AQuantityRangeUpsideDownClosesOnItsMinimum) {
    // The maximum of 2 is below the minimum of 7 and is lifted to it; the starting value of 1 then
    // has to become 7 too.
    card->show_item({{"in", {{"q", {7, 2, 1}}}}});
    ASSERT_NE(card->quantity_field(), nullptr);
    EXPECT_EQ(card->quantity_field()->minimum(), 7);
    EXPECT_EQ(card->quantity_field()->maximum(), 7);
    EXPECT_EQ(card->quantity_field()->value(), 7);
    // A unit price of 3 gives a total of 3, so the quantity is 1 even though the given minimum is
    // 0. A missing fee deducts nothing.
    card->show_item({{"in", {{"q", {0, -4, 1}}, {"u", 3}}}});
    EXPECT_EQ(card->proceeds_label()->text(), "Лот 3 · вы получите 3");
}

TEST_F(CardTest, AShopEntryHidesRecipeSourcesAndOwnButtons) {
    // The source pair is wrapped in json::array because nlohmann would read a bare list of one
    // text pair as an object with one member.
    card->show_item({{"n", "Меч"}, {"on", json::array({"onGo", {1}})}, {"rc", json::array({json::array({"", "Сталь", 1, 2})})},
                     {"src", json::array({json::array({"Кузня", "ковать"})})}, {"btns", json::array({button({})})}},
                    {}, "", Card::MODE_TILE);
    EXPECT_FALSE(card->recipe()->is_visible());
    EXPECT_FALSE(card->on_button()->is_visible());
    // The default mode shows the recipe. The other two stay hidden for lack of data: there is no
    // "on" action and no "btns" list.
    card->show_item({{"n", "Меч"}, {"rc", json::array({json::array({"", "Сталь", 2, 2})})},
                     {"src", json::array({json::array({"Кузня", "ковать"})})}});
    EXPECT_TRUE(card->recipe()->is_visible());
    EXPECT_FALSE(card->on_button()->is_visible());
    EXPECT_FALSE(card->acts()->is_visible());
}

TEST_F(CardTest, ARefusedServerButtonStaysDisabledAfterBusy) {
    card->show_item({{"btns", json::array({button({}, "Нет места"), button({})})}});
    std::vector<GoldButton*> buttons;
    for (const auto& c : card->acts()->children())
        if (auto* b = dynamic_cast<GoldButton*>(c.get())) buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 2u);
    // Busy disables both buttons, but ending it must re-enable only the second, because the first
    // carries a refusal text.
    card->busy(true);
    EXPECT_TRUE(buttons[0]->is_disabled());
    EXPECT_TRUE(buttons[1]->is_disabled());
    card->busy(false);
    EXPECT_TRUE(buttons[0]->is_disabled());
    EXPECT_FALSE(buttons[1]->is_disabled());
}

TEST_F(CardTest, CaptionsAndThePowerLine) {
    // The item is both an off-hand one and an upgrade; the caption for an upgrade wins over the
    // off-hand caption seen further down.
    card->show_item({{"n", "Кинжал"}, {"s", "offhand"}, {"up", true}, {"on", json::array({"onGo", {1}})},
                     {"gz", {{"g", 43}, {"tn", "Редкий"}, {"qn", "Добротный"}, {"r", 1}}}, {"wt", 5}, {"wk", ""}},
                    {}, "Вторая рука");
    EXPECT_EQ(card->on_button()->text(), "Надеть — сильнее");
    EXPECT_EQ(card->power_label()->text(), "Мощь 43   ·   Вес 5");
    EXPECT_EQ(card->slot_label()->text(), "Вторая рука · Добротный · рун: 1");
    EXPECT_EQ(card->tier_label()->text(), "Редкий");
    // Without "gz" the power row and tier label must disappear instead of keeping the previous
    // item's values.
    card->show_item({{"s", "offhand"}, {"on", json::array({"onGo", {1}})}, {"off", json::array({"offGo", {1}})}});
    EXPECT_EQ(card->on_button()->text(), "Во вторую руку");
    EXPECT_FALSE(card->power_row()->is_visible());
    EXPECT_FALSE(card->tier_label()->is_visible());
    ui.layout();
    frame();
    click(card->off_button()->screen_rect().center());
    ASSERT_EQ(acts.size(), 1u);
    EXPECT_EQ(acts[0], json::array({"offGo", {1}}));
}

TEST_F(CardTest, ThePictureCellIsSizedByTheFormNotByTheParent) {
    // Taken from the theme, so the expected position of the picture follows any change to the
    // panel's padding.
    const Margins margins = card->theme_style_box("panel").content_margins();
    const struct {
        const char* form;
        glm::vec2 view;
        glm::vec2 parent;  // zero: the card stands on the layer itself
        float side;
    } cases[] = {
        {"desktop", {1280, 720}, {}, T::CARD_IMG},
        {"desktop, in a wide short strip", {1280, 720}, {600, 200}, T::CARD_IMG},
        {"upright phone", {390, 844}, {}, T::CARD_IMG},
        {"sideways phone", {844, 390}, {}, T::LAND_CARD_IMG},
        {"sideways phone, in a narrow column", {844, 390}, {300, 390}, T::LAND_CARD_IMG},
    };
    for (const auto& c : cases) {
        set_view(c.view);
        Control* holder = nullptr;
        if (c.parent.x > 0) {
            holder = layer->make_child<Control>("Column");
            holder->set_rect({{0, 0}, c.parent});
        }
        Card* shown = holder ? holder->make_child<Card>() : layer->make_child<Card>();
        // The width is at most 380 and leaves 20 free in a narrow view: 370 on the upright phone.
        // The height starts at 0.
        shown->set_rect({10, 10, std::min(380.0f, c.view.x - 20), 0});
        shown->show_item({{"n", "Меч"}, {"gz", {{"g", 12}}}});
        ui.layout();
        // Top left inside the card's frame, square, at the form's side.
        EXPECT_EQ(shown->pic()->screen_rect(), Rect2(10 + margins.left, 10 + margins.top, c.side, c.side)) << c.form;
        // Removing the holder takes its card along. The frame below carries out the deletion, so
        // the next case starts without the old card.
        if (holder)
            holder->queue_free();
        else
            shown->queue_free();
        frame();
    }
}

TEST_F(CardTest, AtInterfaceScaleTwoTheDriverLineNamesAWindowPointOnTheButton) {
    ui.set_interface_scale(2.0f);
    set_view({1600, 1200});
    // Capturing starts before show_item, so a line logged at any point after it is caught.
    olg::test::LogCapture lines;
    card->show_item({{"on", json::array({"onGo", {1}})}});
    ui.layout();
    run(0.8);
    const auto at = test::printed_point(lines.lines().lines(), "G1 card Надеть ");
    ASSERT_TRUE(at);
    // Scaling comes before rounding: 100.3 becomes 200.6 and then 201, whereas rounding first
    // would give 200.
    EXPECT_EQ(*at, glm::round(card->on_button()->screen_rect().center() * 2.0f));
    // The reverse trip: the printed window point, looked up as a pointer position, must hit the
    // same button.
    EXPECT_EQ(ui.control_at(*at).control, card->on_button());

    card->show_item({{"btns", json::array({button({})})}});
    ui.layout();
    run(0.8);
    const auto server = test::printed_point(lines.lines().lines(), "G2 card Продать|");
    ASSERT_TRUE(server);
    const Control* sell = nullptr;
    // Skips buttons already queued for deletion, so the pointer refers to the one just shown.
    for (const auto& c : card->acts()->children())
        if (auto* b = dynamic_cast<GoldButton*>(c.get()); b && !c->is_queued_for_deletion()) sell = b;
    ASSERT_NE(sell, nullptr);
    EXPECT_EQ(ui.control_at(*server).control, sell);
}

TEST_F(CardTest, TheDriverLineNamesTheFirstEnabledServerButtonElseTheOwnOne) {
    olg::test::LogCapture lines;
    // The first button is refused, so the line must name the second. Both have the same caption,
    // and the coordinates alone tell them apart.
    card->show_item({{"btns", json::array({button({}, "Нет места"), button({})})}});
    ui.layout();
    run(0.8);
    GoldButton* second = nullptr;
    for (const auto& c : card->acts()->children())
        if (auto* b = dynamic_cast<GoldButton*>(c.get()); b && !b->is_disabled()) second = b;
    ASSERT_NE(second, nullptr);
    const glm::vec2 p = second->screen_rect().center();
    EXPECT_TRUE(lines.has(fmt::format("G2 card Продать|{} {}", std::lround(p.x), std::lround(p.y))));
    // With no server buttons left, the line switches to the card's own button and to the G1
    // prefix.
    card->show_item({{"on", json::array({"onGo", {1}})}});
    ui.layout();
    run(0.8);
    const glm::vec2 q = card->on_button()->screen_rect().center();
    EXPECT_TRUE(lines.has(fmt::format("G1 card Надеть {} {}", std::lround(q.x), std::lround(q.y))));
}

TEST_F(CardTest, AVenueEntryShowsItsCornerNoteOnTheCard) {
    // In tile mode the note belongs to the card's own label, and the picture's corner stays empty
    // so the text does not appear twice.
    card->show_item({{"n", "Меч"}, {"cn", "Уровень 5"}}, {}, "", Card::MODE_TILE);
    EXPECT_EQ(card->note_label()->text(), "Уровень 5");
    EXPECT_TRUE(card->note_label()->is_visible());
    EXPECT_EQ(card->pic()->corner_label()->text(), "");
    // The same item in the default mode: the change of mode alone must hide the note.
    card->show_item({{"n", "Меч"}, {"cn", "Уровень 5"}});
    EXPECT_FALSE(card->note_label()->is_visible());
}

}  // namespace
}  // namespace olg::ui
