/*
 * Opens a PBag over sample data and checks how selection, tabs, the detail cards and the wear and
 * sell actions react to input. A test calls open() with a view and a window size, acts through
 * tap(), alt(), move() or an emitted signal, and lets pending work proceed with run() before
 * reading state. The hero object records the actions sent and decides their answers, while the
 * host records sale questions and toasts. A test that opens a second bag first removes the earlier
 * one from the layer, because bag, cell() and pressed_keys() serve one bag at a time.
 */
#include "game/ui/bag.h"
#include "ui/premium/p_bag.h"

#include "tests/unit/premium/bag_fixture.h"
#include "ui/premium/p.h"

namespace olg::ui {
namespace {

using nlohmann::json;
using test::PBagTest;

// Returns the label texts in child order. Children queued for deletion are skipped, since rows of
// a previous item can still hang in the grid until they are freed. The static_cast is unchecked,
// so the grid may hold nothing but Labels.
std::vector<std::string> texts(const GridContainer* grid) {
    std::vector<std::string> out;
    for (const auto& c : grid->children())
        if (!c->is_queued_for_deletion()) out.push_back(static_cast<Label*>(c.get())->text());
    return out;
}

TEST_F(PBagTest, ThePhoneTestIsTheWidthAloneAndAPhoneAlwaysShowsTheFirstEntryOnTop) {
    // The pair 899 and 900 pins the boundary: 899 wide is a phone, 900 is not. The 915x412 case is
    // low but wide and still counts as a desktop, so height plays no part.
    const struct {
        glm::vec2 view;
        bool phone;
    } cases[] = {{{899, 1600}, true}, {{390, 844}, true}, {{900, 600}, false}, {{915, 412}, false}};
    for (const auto& c : cases) {
        open(Data::view(), c.view);
        EXPECT_EQ(bag->phone(), c.phone) << c.view.x << "x" << c.view.y;
        EXPECT_EQ(bag->_cells().size(), 14u);
        // An empty sel means that nothing is selected, which is how a desktop bag starts; a phone
        // bag starts on the first entry, w1.
        EXPECT_EQ(bag->sel, c.phone ? "w1" : "");
        EXPECT_EQ(bag->_top()->is_visible(), c.phone);
        EXPECT_FALSE(bag->_side()->is_visible());
        if (c.phone) {
            EXPECT_EQ(bag->_top()->name_label()->text(), "Колун-Ворчун");
            EXPECT_EQ(pressed_keys(), std::vector<std::string>{"w1"});
            EXPECT_EQ(bag->_sel_e.value("id", ""), "w1");
        }
        layer->remove_child(bag);
    }
}

TEST_F(PBagTest, TappingTheSelectedCellKeepsItOnAPhoneAndClearsItOnADesktop) {
    open(Data::view(), {390, 844});
    tap(cell(0));
    EXPECT_EQ(pressed_keys(), std::vector<std::string>{"w1"});
    EXPECT_EQ(bag->sel, "w1");
    EXPECT_TRUE(bag->_top()->is_visible());
    // Another cell replaces the selection, so exactly one key stays pressed and the top card
    // follows it.
    tap(cell(2));
    EXPECT_EQ(pressed_keys(), std::vector<std::string>{"w3"});
    EXPECT_EQ(bag->_top()->name_label()->text(), "Посох-Стекляшка");
    layer->remove_child(bag);

    open(Data::view(), {1280, 720});
    tap(cell(2));
    EXPECT_EQ(bag->sel, "w3");
    EXPECT_TRUE(bag->_side()->is_visible());
    EXPECT_EQ(bag->_card()->name_label()->text(), "Посох-Стекляшка");
    EXPECT_EQ(bag->_card()->_tier()->text(), "Оружие · Тир V · Легендарное");
    // The second tap on the same desktop cell acts as a toggle: sel empties, no cell stays pressed
    // and the side card hides.
    tap(cell(2));
    EXPECT_EQ(bag->sel, "");
    EXPECT_TRUE(pressed_keys().empty());
    EXPECT_FALSE(bag->_side()->is_visible());
}

TEST_F(PBagTest, MoreOpensTheFullCardInTheSheetAndClosingItKeepsThePhoneSelection) {
    open(Data::view(), {390, 844});
    bag->_top()->more_button()->pressed.emit();
    run(0.5);
    EXPECT_TRUE(bag->_sheet()->shown());
    // There is one full card with two homes. It becomes the sheet's content here and is a child of
    // _side() again once the sheet has closed, so code must not assume a fixed parent.
    EXPECT_EQ(bag->_sheet()->content(), bag->_card());
    EXPECT_EQ(bag->_card()->name_label()->text(), "Колун-Ворчун");
    bag->_sheet()->close();
    run(0.5);
    EXPECT_FALSE(bag->_sheet()->shown());
    EXPECT_EQ(bag->_card()->parent(), bag->_side());
    EXPECT_EQ(bag->sel, "w1");
    EXPECT_TRUE(bag->_top()->is_visible());
    EXPECT_EQ(pressed_keys(), std::vector<std::string>{"w1"});
}

TEST_F(PBagTest, ANarrowDesktopBagOpensTheSheetAndWideningMovesTheCardBesideTheTray) {
    // The window is 1280 wide, so this is no phone, but the bag itself gets only 725 by 600. That
    // leaves the card to the sheet until the bag grows to 900.
    open(Data::view(), {1280, 720}, {725, 600});
    tap(cell(4));
    EXPECT_TRUE(bag->_sheet()->shown());
    EXPECT_FALSE(bag->_side()->is_visible());
    resize({900, 600});
    EXPECT_FALSE(bag->_sheet()->shown());
    EXPECT_TRUE(bag->_side()->is_visible());
    EXPECT_EQ(bag->_card()->parent(), bag->_side());
    EXPECT_EQ(bag->sel, "a1") << "widening keeps the selection";
    EXPECT_EQ(pressed_keys(), std::vector<std::string>{"a1"});
}

TEST_F(PBagTest, PutOnBestShowsForAnUpgradeOnPhonesTooAndNeverOnAStackTab) {
    for (const glm::vec2 view : {glm::vec2(1280, 720), glm::vec2(390, 844)}) {
        open(Data::view(), view);
        EXPECT_TRUE(bag->_best()->is_visible());
        // Drops whatever was recorded before, so that the comparison below sees the button's
        // action alone.
        hero.acts.clear();
        bag->_best()->pressed.emit();
        run(0.05);
        EXPECT_EQ(hero.acts, (std::vector<json>{{"equipBestGo", json::array()}}));
        bag->_tabs()->_pick(1);
        run(0.05);
        EXPECT_FALSE(bag->_best()->is_visible());
        layer->remove_child(bag);
    }
    json v = Data::view();
    // With no entry marked "up" there is nothing better to wear, and the button stays hidden even
    // on the desktop's item tab.
    for (auto& e : v["bag"]) e.erase("up");
    open(v, {1280, 720});
    EXPECT_FALSE(bag->_best()->is_visible());
}

TEST_F(PBagTest, TheRightButtonSellsInAShopAskingFromTierThreeElseWears) {
    json v = Data::view();
    v["bag"][3]["sell"] = {"sellItemGo", {"w4"}};  // w4: own tier 2
    v["bag"][3]["sp"] = 60;
    v["bag"][5].erase("on");  // h1: neither sells nor wears
    // In a shop, cell 0 asks first and then sells for 340, cell 3 sells at once for 60, and cell 1
    // is worn. Outside a shop cell 0 is worn, and cell 5 does nothing in the last row. An expected
    // question joins its title, text and button caption with bars.
    const struct {
        bool shop;
        size_t cell;
        // The rows spell out json::array because nlohmann::json reads a braced list of string-led
        // pairs as an object, so a plain {{"sellItemGo", {"w1"}}} would not be a list of actions.
        json acts;
        std::vector<std::string> asks, toasts;
    } cases[] = {
        {true, 0, json::array({{"sellItemGo", {"w1"}}}), {"Продать?|Колун-Ворчун — за 340 золота.|Продать"},
         {"Продано: Колун-Ворчун +340"}},
        {true, 3, json::array({{"sellItemGo", {"w4"}}}), {}, {"Продано: Ножик-Шептун +60"}},
        {true, 1, json::array({{"equipGearItem", {"w2"}}}), {}, {}},
        {false, 0, json::array({{"equipGearItem", {"w1"}}}), {}, {}},
        {false, 5, json::array(), {}, {}},
    };
    for (const auto& c : cases) {
        open(v, {1280, 720});
        // The shop flag changes after the bag is open, so the bag has to read it at the moment of
        // the press and not keep a value from its construction.
        host->shop = c.shop;
        host->asks.clear();
        host->toasts.clear();
        hero.acts.clear();
        alt(cell(c.cell));
        EXPECT_EQ(json(hero.acts), c.acts) << c.shop << " " << c.cell;
        EXPECT_EQ(host->asks, c.asks) << c.cell;
        EXPECT_EQ(host->toasts, c.toasts) << c.cell;
        layer->remove_child(bag);
    }
}

TEST_F(PBagTest, TheRightButtonDoesNothingOnPhonesAndStackTabsAndWearsWithoutAHud) {
    open(Data::view(), {390, 844});
    // Being in a shop makes a sale possible for cell 0, so the empty action list shows that the
    // phone layout is what stops the press.
    host->shop = true;
    alt(cell(0));
    EXPECT_TRUE(hero.acts.empty());
    layer->remove_child(bag);

    open(Data::view(), {1280, 720});
    bag->_tabs()->_pick(1);
    run(0.05);
    alt(cell(0));
    EXPECT_TRUE(hero.acts.empty());
    bag->_tabs()->_pick(0);
    run(0.05);
    // The host goes away while the bag is already open, so the press itself has to cope with a
    // null host. It falls back to wearing w1.
    services->host = nullptr;
    alt(cell(0));
    EXPECT_EQ(hero.acts, (std::vector<json>{{"equipGearItem", {"w1"}}})) << "without a HUD it never sells";
}

TEST_F(PBagTest, ARefusedActionKeepsTheSelectionAndASuccessfulOneClearsIt) {
    open(Data::view(), {1280, 720});
    tap(cell(0));
    // The next action is answered with a refusal. The selection, the side card and an enabled
    // button must survive it, so the player can try again.
    hero.answers = {false};
    bag->_card()->_on()->pressed.emit();
    run(0.05);
    EXPECT_EQ(bag->sel, "w1");
    EXPECT_TRUE(bag->_side()->is_visible());
    EXPECT_FALSE(bag->_card()->_on()->is_disabled());
    // While hold is set the action stays pending until let_go(), which gives the test a moment to
    // look at the busy state.
    hero.hold = true;
    bag->_card()->_on()->pressed.emit();
    run(0.05);
    EXPECT_TRUE(bag->_card()->_on()->is_disabled()) << "busy while the action runs";
    // Busy covers the top card too, although the action started from the full card; otherwise the
    // same item could be sent twice through the other button.
    EXPECT_TRUE(bag->_top()->_on()->is_disabled());
    hero.let_go(true);
    run(0.05);
    EXPECT_EQ(bag->sel, "");
    EXPECT_FALSE(bag->_side()->is_visible());
    EXPECT_FALSE(bag->_card()->_on()->is_disabled());
}

// A HUD whose sale question waits for the test.
class WaitingHost : public game::test::StubHost {
public:
    // The texts are ignored; the returned task stays suspended until the test completes the gate
    // with an answer.
    Task<bool> ask(std::string, std::string, std::string) override { return wait(gate); }
    std::shared_ptr<Completion<bool>> gate = std::make_shared<Completion<bool>>();

private:
    // Being static and taking the pointer by value, the coroutine keeps its own share of the gate
    // in its frame and does not depend on the host object while it waits.
    static Task<bool> wait(std::shared_ptr<Completion<bool>> g) { co_return co_await *g; }
};

TEST_F(PBagTest, ABagFreedDuringTheSaleQuestionSellsNothing) {
    auto* waiting = layer->make_child<WaitingHost>();
    services->host = waiting;
    waiting->shop = true;
    open(Data::view(), {1280, 720});
    // Awaited by a task that is not the bag's, as the bench does.
    auto* outside = layer->make_child<Control>("Outside");
    // The task belongs to a control that stays in the layer, so it outlives the bag and resumes
    // after the question. The code behind the await must then notice that the bag is gone before
    // using any of its members.
    spawn(outside, bag->_alt(cell(0)));
    // Lets the task reach the question; removing the bag earlier would not exercise the wait.
    run(0.05);
    layer->remove_child(bag);
    // The removed bag must not be reached through the fixture's pointer any more.
    bag = nullptr;
    // The answer is yes, the one that leads to a sale when the bag still exists, so an empty
    // action list is meaningful.
    waiting->gate->complete(true);
    run(0.1);
    EXPECT_TRUE(hero.acts.empty());
    EXPECT_TRUE(waiting->toasts.empty());
}

TEST_F(PBagTest, StackTabsShowTheirCountsAndTheCardSaysWhatAStackGives) {
    open(Data::view(), {1280, 720});
    bag->_tabs()->_pick(1);
    run(0.05);
    ASSERT_EQ(bag->_cells().size(), 3u);
    EXPECT_EQ(cell(0)->count, 37);
    EXPECT_EQ(cell(1)->count, 120);
    EXPECT_EQ(cell(2)->count, 999);
    EXPECT_EQ(cell(2)->tier, 3);
    EXPECT_FALSE(cell(0)->overlap());
    tap(cell(0));
    // The property grid holds a name label followed by its value label, so two properties read
    // back as four texts.
    EXPECT_EQ(texts(bag->_card()->props()),
              (std::vector<std::string>{"Что даёт", "Для ковки в Кузне", "Сколько", "37"}));

    // An entry without picture, tier or effect gets an empty "img", tier 0 and a single property
    // row, in which the number 4 has become the text "4".
    EXPECT_EQ(game::Bag::stack_record({{"n", "Руда"}, {"k", 4}}),
              (json{{"n", "Руда"}, {"img", ""}, {"t", 0}, {"p", json::array({json::array({"Сколько", "4"})})}}));
}

TEST_F(PBagTest, EmptyListsSayWhyAndHideTheTray) {
    json v = Data::view();
    v["bag"] = json::array();
    open(v, {1280, 720});
    EXPECT_TRUE(bag->_empty()->is_visible());
    // The items tab and the stack tabs explain their emptiness with different texts, hence the
    // second check after the tab change.
    EXPECT_EQ(bag->_empty()->text(), PBag::EMPTY_ITEMS);
    EXPECT_FALSE(bag->split()->is_visible());
    bag->_tabs()->_pick(2);  // runes: none
    run(0.05);
    EXPECT_EQ(bag->_empty()->text(), PBag::EMPTY_STACKS);
    EXPECT_TRUE(bag->_cells().empty());
}

TEST_F(PBagTest, EntriesWithoutIdAreKeyedByNameAndShareTheirSelection) {
    // Keys are strings, so a numeric id 17 becomes "17". The id wins over the name, and an entry
    // with neither gets the empty key, the same value sel has when nothing is selected.
    EXPECT_EQ(game::Bag::key_of({{"id", 17}, {"n", "Меч"}}), "17");
    EXPECT_EQ(game::Bag::key_of({{"id", "w1"}, {"n", "Меч"}}), "w1");
    EXPECT_EQ(game::Bag::key_of({{"n", "Меч"}}), "Меч");
    EXPECT_EQ(game::Bag::key_of(json::object()), "");
    json v = Data::view();
    // Two entries differ in tier but share a name and have no id, so they share one key and cannot
    // be selected apart.
    v["bag"] = json::array({json{{"n", "Камень"}, {"t", 1}}, json{{"n", "Камень"}, {"t", 2}}, json{{"n", "Перо"}}});
    open(v, {1280, 720});
    tap(cell(0));
    EXPECT_EQ(bag->sel, "Камень");
    hero.show(v);  // a redraw presses every cell of the key
    run(0.05);
    EXPECT_EQ(pressed_keys(), (std::vector<std::string>{"Камень", "Камень"}));
}

TEST_F(PBagTest, EachTabKeepsTheCategoryItWasBuiltWithWhateverLaterViewsList) {
    open(Data::view(), {1280, 720});
    bag->_tabs()->_pick(1);
    run(0.05);
    json v = Data::view();
    // The new list puts potions first. A tab that looked its category up by position would now
    // show potions on tab 1 instead of resources.
    v["stackCats"] = json::array({json::array({"potion", "Зелья"}), json::array({"resource", "Ресурсы"})});  // two dropped
    hero.show(v);
    run(0.05);
    ASSERT_EQ(bag->_cells().size(), 3u) << "tab 1 stays the resources";
    EXPECT_EQ(cell(0)->count, 37);
    bag->_tabs()->_pick(2);  // runes, no longer listed
    run(0.05);
    EXPECT_TRUE(bag->_cells().empty());
    EXPECT_EQ(bag->_empty()->text(), PBag::EMPTY_STACKS);
    v["stackCats"] = json::array();
    hero.show(v);
    bag->_tabs()->_pick(1);
    run(0.05);
    EXPECT_EQ(bag->_empty()->text(), PBag::EMPTY_STACKS) << "a lost category shows nothing of another";
}

TEST_F(PBagTest, HoverShowsTheOwnTipComparedWithTheWornPieceOnDesktopsOnly) {
    open(Data::view(), {1280, 720});
    // Cells have valid screen rectangles only after a layout pass, and the pointer position below
    // is computed from one.
    ui.layout();
    move(ui.to_window(cell(0)->screen_rect().center()));
    run(0.05);
    EXPECT_TRUE(bag->_tip()->is_visible());
    EXPECT_EQ(bag->_tip()->name_label()->text(), "Колун-Ворчун");
    EXPECT_EQ(bag->_tip()->cmp_label()->text(), "+31") << "43 against the worn 12";
    // A point near the window's corner lies off the cells, so the tip has to hide.
    move({5, 5});
    run(0.05);
    EXPECT_FALSE(bag->_tip()->is_visible());
    EXPECT_TRUE(host->tips.empty()) << "the HUD's tip is not used";
    layer->remove_child(bag);

    open(Data::view(), {390, 844});
    ui.layout();
    move(ui.to_window(cell(1)->screen_rect().center()));
    run(0.05);
    EXPECT_FALSE(bag->_tip()->is_visible());
}

TEST_F(PBagTest, PhoneCellsFillTheRowWithAtLeastFiveColumns) {
    // A phone row loses pad and the gaps between cells, and the rest is divided and rounded down.
    // Width 350 gives (350 - 20 - 4*8) / 5 = 59.6, so 59; 500 fits six at 73.3, so 73; 800 fits
    // ten at 70.8, so 70. A phone width of 0 falls back to P::CELL, as does a desktop.
    const struct {
        bool phone;
        float w, pad, gap, side;
    } cases[] = {
        {false, 800, 20, 8, P::CELL}, {true, 0, 20, 8, P::CELL}, {true, 350, 20, 8, 59},
        {true, 500, 20, 8, 73},       {true, 800, 20, 8, 70},
    };
    for (const auto& c : cases) EXPECT_EQ(PBag::cell_side(c.phone, c.w, c.pad, c.gap), c.side) << c.w;
    open(Data::view(), {390, 844});
    const float side = cell(0)->size().x;
    EXPECT_LT(side, P::CELL);
    // With the table's pad of 20 and four gaps of 8 a row loses 52, and rounding down costs five
    // cells less than 5 more, which stays within the slack of 60.
    EXPECT_GE(side * 5, bag->_tray()->size().x - 60) << "five cells span the tray";
}

}  // namespace
}  // namespace olg::ui
