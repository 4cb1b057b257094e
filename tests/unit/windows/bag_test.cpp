/*
 * Drives the bag window through its public parts and its press handlers, and checks what it shows,
 * what it sends and what it tells its host. A test builds a JSON view, opens the bag on it and
 * then picks tabs, presses cells or emits signals. Actions end up in hero.acts, while toasts,
 * questions, tips and dialogs are noted on host. Actions and animations need run() to let time
 * pass before their results are read. Answers, held replies and the follow-up view have to be set
 * on hero before the action starts.
 */
#include "game/ui/bag.h"

#include <algorithm>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/ui/equip_panel.h"
#include "tests/unit/windows/win_fixture.h"
#include "ui/parts/card.h"
#include "ui/parts/cell.h"
#include "ui/parts/sheet.h"
#include "ui/parts/tabs.h"
#include "ui/parts/tray.h"

namespace olg::game {
namespace {

using nlohmann::json;
using test::WinTest;

// An action is a pair of a command name and its argument list: wear(7) is ["equipGo", [7]]. Items
// carry such pairs under "on" and "sell", so a test can compare what was sent with the same
// helper.
json wear(int id) { return json::array({"equipGo", json::array({id})}); }
json sell(int id) { return json::array({"sellGo", json::array({id})}); }

json item(int id, const std::string& name, const json& extra = json::object()) {
    json e{{"id", id}, {"n", name}, {"s", "weapon"}, {"t", 2}, {"img", ""}, {"on", wear(id)}};
    // Keys in extra replace the defaults or are added to them: a "t" of 3 overrides the 2 above,
    // while "sell" is new.
    e.update(extra);
    return e;
}

// A full view, built afresh on each call so that a test can change its copy freely. The tests lean
// on its details: the items come as 7, 3, 5, which is not sorted by id; only item 7 has "up"; the
// shield has no "sell"; each stack category holds one entry; and the worn slots show an item, a
// hand marked "dup" and an empty place.
json view() {
    return json{
        {"name", "Добрыня"},
        {"gold", 250},
        {"gz", 37},
        {"bagUsed", 3},
        {"bagCap", 30},
        {"bag", json::array({item(7, "Секира", {{"up", true}, {"t", 3}, {"sell", sell(7)}, {"sp", 90}}),
                             item(3, "Кинжалы", {{"sell", sell(3)}, {"sp", 12}}),
                             item(5, "Щит", {{"s", "offhand"}})})},
        {"stackCats", json::array({json::array({"res", "Ресурсы"}), json::array({"pot", "Зелья"})})},
        {"stacks", {{"res", json::array({json{{"n", "Руда"}, {"k", 4}, {"t", 1}, {"fx", ""}}})},
                    {"pot", json::array({json{{"n", "Отвар"}, {"k", 2}, {"fx", "+30 здоровья"}}})}}},
        {"worn", {{"weapon", item(1, "Ратный меч")}, {"offhand", {{"dup", "2h"}}}, {"helmet", nullptr}}},
        {"slots", json::array({json::array({"weapon", "Оружие"}), json::array({"offhand", "Левая рука"}),
                               json::array({"helmet", "Шлем"})})},
    };
}

// Names in tray order, so a comparison checks both the contents and the sorting; an entry without
// a name shows up as an empty string.
std::vector<std::string> names(const ui::Tray* tray) {
    std::vector<std::string> out;
    for (const ui::Cell* c : tray->cells()) out.push_back(c->data().value("n", std::string()));
    return out;
}

class BagTest : public WinTest {
protected:
    Bag* open_bag(const json& v = view(), const glm::vec2 size = {800, 600}) { return bag = open<Bag>(v, size); }
    // Looked up anew each time, because a redraw replaces the cells and a pointer kept across one
    // would be stale. An index past the end throws instead of reading beyond the list.
    ui::Cell* cell(const int i) const { return bag->tray()->cells().at(size_t(i)); }
    // A left press as the tray hands it over: the toggle flips, then the bag hears of it.
    void press(const int i) {
        ui::Cell* c = cell(i);
        c->set_pressed(!c->is_pressed());
        bag->_pick(c);
    }
    // The card has two homes, the side column in a wide bag and the sheet in a narrow one; either
    // counts as open.
    bool card_open() const { return bag->side()->is_visible() || bag->sheet()->shown(); }

    // Not an owner: once a test frees the bag from the tree, this points at nothing usable until
    // open_bag sets it again.
    Bag* bag = nullptr;
};

TEST_F(BagTest, RedrawShowsTheCountTheServersOrderAndBestOnlyForItemsOnDesktop) {
    open_bag();
    EXPECT_EQ(bag->count()->text(), "Вещей 3 / 30");
    EXPECT_EQ(names(bag->tray()), (std::vector<std::string>{"Секира", "Кинжалы", "Щит"}));
    EXPECT_TRUE(bag->best()->is_visible()) << "an item carries \"up\"";
    EXPECT_EQ(bag->tabs()->_btns().size(), 3u);

    // Tab 0 holds the items and the stack categories follow in the order of "stackCats", so 2 is
    // "pot".
    bag->tabs()->_pick(2);
    EXPECT_EQ(bag->cat, 2);
    EXPECT_EQ(names(bag->tray()), (std::vector<std::string>{"Отвар"}));
    EXPECT_FALSE(bag->best()->is_visible()) << "no put-on-best on a stack tab";

    json no_up = view();
    for (auto& e : no_up["bag"]) e.erase("up");
    // Back on the items tab first, so that the button can only be hidden for want of an "up" item
    // and not because of a stack tab.
    bag->tabs()->_pick(0);
    hero.show(no_up);
    EXPECT_FALSE(bag->best()->is_visible());
}

TEST_F(BagTest, EmptyListsSayWhyPerTab) {
    json v = view();
    v["bag"] = json::array();
    // Only the potions keep an entry, so the last tab shows the label giving way to the list
    // again.
    v["stacks"]["res"] = json::array();
    open_bag(v);
    EXPECT_TRUE(bag->empty_label()->is_visible());
    EXPECT_FALSE(bag->split()->is_visible());
    EXPECT_EQ(bag->empty_label()->text(), Bag::EMPTY_ITEMS);
    bag->tabs()->_pick(1);
    EXPECT_EQ(bag->empty_label()->text(), "Пока пусто.");
    bag->tabs()->_pick(2);
    EXPECT_FALSE(bag->empty_label()->is_visible());
    EXPECT_TRUE(bag->split()->is_visible());
}

TEST_F(BagTest, ReadsBadRecordsAsEmptyAndKeysByName) {
    json v = view();
    // Of the five entries two survive. The plain string and the one-element list are no pairs, and
    // [1, 2] has the right length but holds no strings.
    v["stackCats"] = json::array({json::array({"res", "Ресурсы"}), "junk", json::array({"x"}), json::array({1, 2}),
                                  json::array({"pot", "Зелья"})});
    v["worn"] = "everything";
    v["slots"] = 5;
    // Text where a number belongs reads as 0. The label then says 0 although the list holds five
    // entries, so the count comes from this field and not from the list.
    v["bagUsed"] = "many";
    v["bag"].push_back(json{{"n", "Кольцо"}});
    v["bag"].push_back(json{{"n", "Кольцо"}, {"t", 1}});
    open_bag(v);
    EXPECT_EQ(bag->tab_keys(), (std::vector<std::string>{"res", "pot"})) << "entries that are not pairs are skipped";
    EXPECT_EQ(bag->count()->text(), "Вещей 0 / 30");
    EXPECT_EQ(Bag::key_of(v["bag"][0]), "7");
    EXPECT_EQ(Bag::key_of(json{{"id", "a1"}, {"n", "x"}}), "a1");
    // Neither ring has an id, so the name serves as the key. The second one's "t" makes no
    // difference to it.
    EXPECT_EQ(Bag::key_of(v["bag"][3]), Bag::key_of(v["bag"][4])) << "two nameless rings share one key";
    EXPECT_EQ(HeroView(v).slot_label("weapon"), "");
}

TEST_F(BagTest, StackRecordGivesEffectThenCount) {
    // The effect becomes the first property row and the count the second, written as text. Without
    // "fx" only the count row is left, a count that is not a number reads as "0", and a missing
    // "t" becomes 0.
    EXPECT_EQ(Bag::stack_record(json{{"n", "Отвар"}, {"img", "p.png"}, {"k", 2}, {"fx", "+30"}, {"t", 2}}),
              (json{{"n", "Отвар"}, {"img", "p.png"}, {"t", 2}, {"p", json::array({json::array({"Что даёт", "+30"}),
                                                                                  json::array({"Сколько", "2"})})}}));
    EXPECT_EQ(Bag::stack_record(json{{"n", "Руда"}, {"k", "x"}})["p"], json::array({json::array({"Сколько", "0"})}));
    EXPECT_EQ(Bag::stack_record(json{{"n", "Руда"}})["t"], 0);
}

TEST_F(BagTest, SelectionClosesOnSecondPressTabChangeSuccessAndVanishedEntry) {
    open_bag();
    press(0);
    EXPECT_EQ(bag->sel, "7");
    EXPECT_TRUE(bag->side()->is_visible());
    EXPECT_EQ(bag->card()->item().value("n", std::string()), "Секира");
    EXPECT_EQ(bag->card()->slot_label()->text().find("Оружие") != std::string::npos, true);
    press(0);
    EXPECT_EQ(bag->sel, "");
    EXPECT_FALSE(card_open()) << "a second press";

    press(1);
    bag->tabs()->_pick(1);
    EXPECT_EQ(bag->sel, "");
    EXPECT_FALSE(card_open()) << "a tab change";
    bag->tabs()->_pick(0);

    press(1);
    json gone = view();
    // Index 1 is item 3, the one just selected. A redraw that no longer finds the selected key has
    // to close the card.
    gone["bag"].erase(1);
    hero.show(gone);
    EXPECT_EQ(bag->sel, "");
    EXPECT_FALSE(card_open()) << "the entry left the list";

    press(0);
    json after = view();
    after["bag"].erase(0);
    // Set before the signal, so that the list arriving with the successful answer already lacks
    // the axe, as it would once the axe is worn.
    hero.after = after;
    bag->card()->act.emit(wear(7));
    run(0.05);
    ASSERT_EQ(hero.acts.size(), 1u);
    EXPECT_EQ(hero.acts[0], wear(7));
    EXPECT_EQ(bag->sel, "");
    EXPECT_FALSE(card_open()) << "a successful action";
    EXPECT_EQ(names(bag->tray()), (std::vector<std::string>{"Кинжалы", "Щит"}));
    const std::vector<ui::Cell*> cells = bag->tray()->cells();
    // The cells are new after the redraw, and none of them may take over the pressed look of the
    // old first cell.
    EXPECT_TRUE(std::none_of(cells.begin(), cells.end(), [](const ui::Cell* c) { return c->is_pressed(); }));
}

TEST_F(BagTest, ANarrowBagUsesTheSheetAndWideningMovesTheCardBackWithTheSelection) {
    open_bag(view(), {470, 600});
    ASSERT_TRUE(bag->narrow());
    press(1);
    run(0.4);
    EXPECT_TRUE(bag->sheet()->shown());
    EXPECT_EQ(bag->sheet()->content(), bag->card());
    EXPECT_FALSE(bag->side()->is_visible());

    bag->set_size({725, 600});
    EXPECT_TRUE(bag->sheet()->shown()) << "725 is still narrow";
    // One unit past 725 the bag counts as wide. The card has to be back in the side column
    // straight away, since no time runs between the resize and these checks, and both the key and
    // the pressed cell must survive the move.
    bag->set_size({726, 600});
    EXPECT_FALSE(bag->sheet()->shown());
    EXPECT_TRUE(bag->side()->is_visible());
    EXPECT_EQ(bag->card()->parent(), bag->side());
    EXPECT_EQ(bag->sel, "3") << "the selection is kept";
    EXPECT_TRUE(cell(1)->is_pressed());

    bag->set_size({470, 600});
    run(0.4);
    EXPECT_TRUE(bag->sheet()->shown()) << "narrowed again, the card goes back into the sheet";
    EXPECT_EQ(bag->sheet()->content(), bag->card());
    EXPECT_EQ(bag->sel, "3");
}

TEST_F(BagTest, ClosingTheSheetUnpicksAndBringsTheCardHome) {
    open_bag(view(), {470, 600});
    press(0);
    run(0.4);
    // Here the sheet is closed from its own side, not by a second press on the cell. The bag must
    // still clear its key, release the toggle and take the card back.
    bag->sheet()->close();
    run(0.5);
    EXPECT_EQ(bag->sel, "");
    EXPECT_FALSE(cell(0)->is_pressed());
    EXPECT_EQ(bag->card()->parent(), bag->side());
}

TEST_F(BagTest, ARefusedActionShakesTheOpenCardAndLeavesTheList) {
    open_bag();
    press(0);
    // The next action will be refused. The resting position is read before it is sent, so that 0.1
    // s later the card can be caught off its place in the middle of the shake.
    hero.answers = {false};
    const glm::vec2 rest = bag->card()->position();
    bag->card()->act.emit(wear(7));
    run(0.1);
    EXPECT_NE(bag->card()->position(), rest) << "shaking";
    run(0.5);
    EXPECT_EQ(bag->sel, "7");
    EXPECT_TRUE(card_open());
    EXPECT_FALSE(bag->card()->on_button()->is_disabled()) << "no longer busy";
    EXPECT_EQ(names(bag->tray()), (std::vector<std::string>{"Секира", "Кинжалы", "Щит"}));
}

TEST_F(BagTest, ABagClosedBeforeTheAnswerDoesNothingMore) {
    open_bag();
    press(0);
    // The answer is kept back, so the action is still waiting when the bag is freed. Letting it go
    // afterwards resumes work whose window no longer exists; it must stop there without touching
    // the bag or sending anything else.
    hero.hold = true;
    bag->card()->act.emit(wear(7));
    run(0.05);
    EXPECT_TRUE(bag->card()->on_button()->is_disabled()) << "busy while the server answers";
    tree.free_now(bag);
    hero.let_go(true);
    run(0.1);
    EXPECT_EQ(hero.acts.size(), 1u);
}

TEST_F(BagTest, BestRunsPutOnBest) {
    open_bag();
    bag->best()->pressed.emit();
    run(0.05);
    ASSERT_EQ(hero.acts.size(), 1u);
    EXPECT_EQ(hero.acts[0], json::array({"equipBestGo", json::array()}));
}

struct AltCase {
    const char* name;
    bool shop;
    json extra;  // merged into the first item
    bool answer;  // to the sale question
    int asks;
    json act;  // what went to the server; null: nothing
    // A null line is not checked. A null toast is: then the host must have no toasts and no venue
    // refresh, while a toast goes together with exactly one refresh.
    const char* line;
    const char* toast;
    bool shakes;
};

TEST_F(BagTest, SecondaryPressSellsInAShopAsksForValuableItemsAndElseWears) {
    // Each row changes the axe from view(), which starts with "t" 3, a "sell" action and a price
    // of 90. The question begins at "t" 3: 2 sells directly, 3 and 4 ask. With "t" 4 and a refusal
    // the question is counted, but nothing is sent, toasted or shaken.
    const AltCase cases[] = {
        {"t 2 sells at once", true, {{"t", 2}}, true, 0, sell(7), "L11v sell Секира", "Продано: Секира +90", false},
        {"t 3 asks first", true, {{"t", 3}}, true, 1, sell(7), "L11v sell Секира", "Продано: Секира +90", false},
        {"a declined question does nothing", true, {{"t", 4}}, false, 1, nullptr, nullptr, nullptr, false},
        {"no t never asks", true, {{"t", nullptr}}, true, 0, sell(7), "L11v sell Секира", "Продано: Секира +90", false},
        {"no sell wears", true, {{"sell", nullptr}}, true, 0, wear(7), "L11v wear Секира", nullptr, false},
        {"neither shakes", true, {{"sell", nullptr}, {"on", nullptr}}, true, 0, nullptr, nullptr, nullptr, true},
        {"the forge wears", false, {{"t", 2}}, true, 0, wear(7), "L11v wear Секира", nullptr, false},
    };
    for (const AltCase& c : cases) {
        SCOPED_TRACE(c.name);
        json v = view();
        for (const auto& [k, val] : c.extra.items()) {
            // Null in a row means the key is absent from the item, so it is erased rather than
            // stored as null.
            if (val.is_null())
                v["bag"][0].erase(k);
            else
                v["bag"][0][k] = val;
        }
        // hero and host outlive the turns of the loop, so their records are emptied before the
        // next bag opens.
        hero.acts.clear();
        host->toasts.clear();
        host->asks.clear();
        host->shop = c.shop;
        host->ask_answer = c.answer;
        host->venue_refreshes = 0;
        open_bag(v);
        const glm::vec2 rest = cell(0)->position();
        // The secondary press may wait for the question and then for the server, so it is started
        // as a task, and the run gives it time to finish.
        spawn(bag, bag->_alt(cell(0)));
        run(0.1);
        EXPECT_EQ(int(host->asks.size()), c.asks);
        if (c.asks) {
            EXPECT_EQ(host->asks[0], "Продать?|Секира — за 90 золота.|Продать");
        }
        EXPECT_EQ(hero.acts, c.act.is_null() ? std::vector<json>{} : std::vector<json>{c.act});
        if (c.line) {
            EXPECT_TRUE(log.has(c.line));
        }
        EXPECT_EQ(host->toasts, c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
        EXPECT_EQ(host->venue_refreshes, c.toast ? 1 : 0);
        EXPECT_EQ(cell(0)->position() != rest, c.shakes);
        // Freed at the end of the turn so that the next one starts without an older bag in the
        // tree.
        tree.free_now(bag);
    }
}

TEST_F(BagTest, ARefusedSaleSaysNothingMore) {
    host->shop = true;
    // Item 3 has "t" 2 and is sold without a question, so this answer is the server's. After a
    // refusal the player must not read of a sale, and the venue has nothing to refresh.
    hero.answers = {false};
    open_bag();
    spawn(bag, bag->_alt(cell(1)));
    run(0.1);
    EXPECT_EQ(hero.acts, std::vector<json>{sell(3)});
    EXPECT_TRUE(host->toasts.empty());
    EXPECT_EQ(host->venue_refreshes, 0);
}

TEST_F(BagTest, SecondaryPressOnAStackTabOrAPhoneOnlyHidesTheTip) {
    host->shop = true;
    open_bag();
    bag->tabs()->_pick(1);
    // Reset after the tab change, because the redraw it causes can hide a tip as well. The shop is
    // on, so a sale would be possible if the tab did not forbid it.
    host->tip_hides = 0;
    spawn(bag, bag->_alt(cell(0)));
    run(0.05);
    EXPECT_EQ(host->tip_hides, 1);
    EXPECT_TRUE(hero.acts.empty());
    tree.free_now(bag);

    phone();
    open_bag(view(), {390, 700});
    host->tip_hides = 0;
    spawn(bag, bag->_alt(cell(0)));
    run(0.05);
    EXPECT_EQ(host->tip_hides, 1);
    EXPECT_TRUE(hero.acts.empty());
}

TEST_F(BagTest, HoverComparesOnlyOnTheItemsTabAndARedrawTakesTheTipAway) {
    open_bag();
    host->tip_hides = 0;
    bag->tray()->hovered.emit(cell(0), true);
    bag->tray()->hovered.emit(cell(0), false);
    EXPECT_EQ(host->tip_hides, 1);
    bag->tabs()->_pick(2);
    bag->tray()->hovered.emit(cell(0), true);
    EXPECT_EQ(host->tips, (std::vector<std::string>{"Секира cmp", "Отвар"}));
    host->tip_hides = 0;
    // The pointer has not left the cell, so no leave signal would come for the old one; the redraw
    // itself has to hide the tip.
    hero.show(view());
    EXPECT_EQ(host->tip_hides, 1) << "the hovered cell was replaced";
}

TEST_F(BagTest, WithoutAHudTheBagStillWorks) {
    // The host goes before the bag opens, so opening, hovering and the secondary press all have to
    // do without one. The axe has a "sell" action and still gets worn.
    services->host = Weak<test::StubHost>();
    open_bag();
    bag->tray()->hovered.emit(cell(0), true);
    spawn(bag, bag->_alt(cell(0)));
    run(0.05);
    EXPECT_EQ(hero.acts, std::vector<json>{wear(7)}) << "no shop without a HUD: the right press wears";
}

TEST_F(BagTest, StackTabsKeepTheCategoryTheyWereBuiltWith) {
    open_bag();
    bag->tabs()->_pick(2);
    ASSERT_EQ(names(bag->tray()), (std::vector<std::string>{"Отвар"}));
    json reordered = view();
    // Potions move from the second category to the first. A tab that remembered its position would
    // now show the ore; this one keeps the key "pot".
    reordered["stackCats"] = json::array({json::array({"pot", "Зелья"}), json::array({"res", "Ресурсы"})});
    hero.show(reordered);
    EXPECT_EQ(names(bag->tray()), (std::vector<std::string>{"Отвар"})) << "the tab still shows potions";
    json dropped = view();
    // "stacks" still holds the potions, but their category is no longer listed, so the open tab
    // has to show the empty text.
    dropped["stackCats"] = json::array({json::array({"res", "Ресурсы"})});
    hero.show(dropped);
    EXPECT_TRUE(bag->empty_label()->is_visible());
    EXPECT_EQ(bag->empty_label()->text(), "Пока пусто.");
}

TEST_F(BagTest, FirstCellIsReportedOnceItSettles) {
    open_bag();
    // The report is due at 0.6 + 0.3 = 0.9 s: not yet at 0.8, there at 1.0. The 4 s that follow
    // make sure it is not repeated.
    run(0.8);
    EXPECT_EQ(log.lines().count("G1 cell"), 0) << "looked at 0.6 s, then 0.3 s later";
    run(0.2);
    ASSERT_EQ(log.lines().count("G1 cell"), 1);
    const ui::Cell* c = cell(0);
    // Rounded before the conversion to integers, which would otherwise cut the fraction off and
    // could miss the logged point by one.
    const glm::ivec2 centre = glm::ivec2(glm::round(c->screen_rect().center()));
    EXPECT_TRUE(log.has(fmt::format("G1 cell {} {}", centre.x, centre.y)));
    run(4.0);
    EXPECT_EQ(log.lines().count("G1 cell"), 1);
}

TEST_F(BagTest, PhoneOpensTheDialogAndKeepsNoSelection) {
    phone();
    open_bag(view(), {390, 700});
    ASSERT_NE(bag->panel(), nullptr);
    EXPECT_FALSE(bag->info()->is_visible()) << "the upright panel carries the count";
    EXPECT_EQ(bag->box()->child(0), bag->panel());
    EXPECT_FALSE(bag->best()->is_visible());
    press(0);
    // The press helper has already switched the toggle on, so the bag must switch it off again: on
    // a phone the dialog shows the item and no cell stays selected.
    EXPECT_FALSE(cell(0)->is_pressed());
    EXPECT_EQ(bag->sel, "");
    ASSERT_NE(host->dialog.get(), nullptr);
    EXPECT_EQ(host->dialog.get()->item().value("n", std::string()), "Секира");
    EXPECT_EQ(host->dialog_slots.back(), "Оружие");

    hero.answers = {false};
    host->dialog.get()->act.emit(wear(7));
    run(0.1);
    ASSERT_NE(host->dialog.get(), nullptr) << "a refusal leaves the dialog open";

    hero.hold = true;
    host->dialog.get()->act.emit(wear(7));
    run(0.05);
    // The dialog goes away while its action is still waiting. The late success must find it gone
    // and do nothing with it; the two acts counted are the refused one and this one.
    tree.free_now(host->dialog.get());
    hero.let_go(true);
    run(0.1);
    EXPECT_EQ(hero.acts.size(), 2u) << "a dialog gone before the answer is left alone";
}

TEST_F(BagTest, PhoneWornSlotsToastOrOpenTheDialog) {
    phone();
    open_bag(view(), {390, 700});
    // The three slots are unavailable for different reasons. The off hand holds only "dup": "2h"
    // and gets its own message; the helmet is null and boots are not in the view at all, and both
    // count as an empty place.
    bag->panel()->slot.emit("offhand");
    bag->panel()->slot.emit("helmet");
    bag->panel()->slot.emit("boots");
    EXPECT_EQ(host->toasts, (std::vector<std::string>{"Вторая рука занята двуручным или парным оружием",
                                                      "Место пусто — наденьте вещь из Котомки",
                                                      "Место пусто — наденьте вещь из Котомки"}));
    bag->panel()->slot.emit("weapon");
    ASSERT_NE(host->dialog.get(), nullptr);
    EXPECT_EQ(host->dialog.get()->item().value("n", std::string()), "Ратный меч");
    EXPECT_EQ(host->dialog_slots.back(), "Оружие");
    bag->panel()->belt.emit("food");
    EXPECT_EQ(host->belt_picks, std::vector<std::string>{"food"});
    bag->panel()->best.emit();
    run(0.05);
    EXPECT_EQ(hero.acts, std::vector<json>{json::array({"equipBestGo", json::array()})});
}

TEST_F(BagTest, SidewaysPhonePutsThePanelInTheLeftColumn) {
    mobile = true;
    // Wider than high, unlike the 390-wide phone bags above. The equipment panel then takes a
    // fixed column on the left and the rest of the bag starts one gap after it, with its own count
    // visible again.
    set_view({844, 390});
    open_bag(view(), {700, 360});
    ASSERT_NE(bag->panel(), nullptr);
    run(0.1);
    EXPECT_TRUE(bag->info()->is_visible());
    EXPECT_FLOAT_EQ(bag->panel()->size().x, ui::T::EQ_COL_W);
    EXPECT_FLOAT_EQ(bag->box()->position().x, ui::T::EQ_COL_W + ui::T::GAP);
    EXPECT_EQ(bag->panel()->count(), nullptr) << "no count in the column";
}

TEST_F(BagTest, PhoneTabsShowTheirPicturesAndALabelOutsideTheTableKeepsItsName) {
    json v = view();
    // A fourth tab whose label has no picture in the table, for which tab_picture gives null. The
    // tab falls back to its name, since without either it would be blank.
    v["stackCats"].push_back(json::array({"food", "Еда"}));
    open_bag(v);
    for (const Button* b : bag->tabs()->_btns()) EXPECT_FALSE(b->text().empty()) << "desktop tabs carry names";
    tree.free_now(bag);

    phone();
    open_bag(v, {390, 700});
    const std::vector<Button*>& tabs = bag->tabs()->_btns();
    ASSERT_EQ(tabs.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(tabs[size_t(i)]->text().empty()) << "tab " << i << " shows its picture";
    EXPECT_EQ(tabs[3]->text(), "Еда");
    EXPECT_STREQ(Bag::tab_picture("Зелья"), "ui/icons/ic_t_potion.png");
    EXPECT_EQ(Bag::tab_picture("Еда"), nullptr);
}


}  // namespace
}  // namespace olg::game
