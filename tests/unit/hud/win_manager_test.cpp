/*
 * Checks which windows may stand together and what opens, closes, hides or refuses them. The tests
 * call the HUD the way its buttons and views do and read the result from kinds(), written as
 * primary|second, such as "bag|hero". A window's content comes from a maker registered for its
 * kind, so makers are set or cleared before the call that opens it. Closing takes time, hence the
 * half second before several counts of the frames left in the tree.
 */
#include "game/world/win_manager.h"

#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "tests/unit/hud/hud_fixture.h"
#include "ui/parts/dock.h"
#include "ui/parts/item_tip.h"
#include "ui/parts/modal.h"

namespace olg::game {
namespace {

using nlohmann::json;
using ui::WinFrame;

class WinManagerTest : public test::HudTest {
protected:
    void SetUp() override {
        // Gives these kinds a content in advance, because the manager refuses to open a kind that
        // has none.
        for (const char* k : {"bag", "hero", "chat", "menu", "venue:svod", "venue:journal", "venue:book"}) give(k);
    }
    // Counts frames among the manager's children and leaves out those on their way out. It does
    // not rely on the two slots, so a frame that belongs to neither is still found.
    int frames() const {
        int n = 0;
        for (const auto& c : wins()->children()) n += dynamic_cast<WinFrame*>(c.get()) && !static_cast<WinFrame*>(c.get())->is_closing();
        return n;
    }
};

TEST_F(WinManagerTest, DesktopSideWindowsKeepTheBagAtTheRightEdge) {
    start({1600, 900});
    hud->open("bag");
    EXPECT_EQ(kinds(), "bag|");
    EXPECT_EQ(wins()->win()->slot(), 0);
    hud->open("hero");
    EXPECT_EQ(kinds(), "bag|hero");
    EXPECT_EQ(wins()->win()->slot(), 0) << "the bag keeps slot 0";
    EXPECT_EQ(wins()->win2()->slot(), 1);
    EXPECT_TRUE(log.has("L11v slots bag 0 hero 1"));
    // Opening a kind that is already open closes it. The hero window then becomes the primary and
    // moves from slot 1 to slot 0.
    hud->open("bag");
    EXPECT_EQ(kinds(), "hero|");
    EXPECT_EQ(wins()->win()->slot(), 0) << "the hero window moves to the edge";
}

TEST_F(WinManagerTest, ShopIsCentredLeftOfItsBagAndTakesItAlong) {
    start({1600, 900});
    hud->open_venue("shop", "Лавка");
    ASSERT_EQ(kinds(), "venue:shop|bag");
    // The reserve is the width the shop leaves free for the bag beside it. It drops to 0 once the
    // bag is closed, and the shop is centred again.
    EXPECT_FLOAT_EQ(wins()->win()->reserve(), 482.0f);
    EXPECT_EQ(wins()->win()->title()->text(), "Лавка");
    EXPECT_TRUE(hud->selling());
    hud->open("bag");
    EXPECT_EQ(kinds(), "venue:shop|");
    EXPECT_FLOAT_EQ(wins()->win()->reserve(), 0.0f) << "re-centred over the full width";
    hud->open("bag");
    ASSERT_EQ(kinds(), "venue:shop|bag");
    // Closing goes one way: the bag can go while the shop stays, but the shop takes the bag with
    // it.
    wins()->win()->close();
    run(0.5);
    EXPECT_EQ(kinds(), "|") << "closing the shop also closes its bag";
    EXPECT_EQ(frames(), 0);
}

TEST_F(WinManagerTest, ScreenEdgeCases) {
    start({1600, 900});
    hud->open("settings");
    hud->open("bag");
    EXPECT_EQ(kinds(), "bag|") << "settings close and the bag opens alone";
    run(0.5);
    EXPECT_EQ(frames(), 1);

    set_view({390, 844});
    run(0.2);
    // Starts the phone part without the bag left from the desktop part; otherwise the next call
    // would toggle it shut.
    hud->close_win();
    hud->open("bag");
    hud->open("hero");
    EXPECT_EQ(kinds(), "hero|") << "a phone never shows a second window";
    run(0.5);
    EXPECT_EQ(frames(), 1);
}

TEST_F(WinManagerTest, SectionsToggleAndHelpLinksReopenAtTheirPage) {
    json sel_seen;
    // The maker stores the selection it is given, which shows that the window was built again for
    // the new page and not just left open.
    WinManager::set_maker("venue:svod", [&sel_seen](const json& sel) {
        sel_seen = sel;
        return std::make_unique<Control>("Svod");
    });
    start({1600, 900});
    hud->open_section("svod");
    EXPECT_EQ(kinds(), "venue:svod|");
    hud->open_section("svod");
    EXPECT_EQ(kinds(), "|") << "a second call closes it";
    hud->open_section("svod");
    // With a selection the call does not toggle. The open section is rebuilt at the page asked
    // for, so a help link works from inside the same window.
    hud->open_section("svod", {{"tab", "world"}, {"pg", "beasts"}});
    EXPECT_EQ(kinds(), "venue:svod|");
    EXPECT_EQ(sel_seen, (json{{"tab", "world"}, {"pg", "beasts"}}));
}

TEST_F(WinManagerTest, DockJournalStaysOpenAndBookToggles) {
    start({390, 844});
    hud->dock_pick("journal");
    EXPECT_EQ(kinds(), "venue:journal|");
    // A second tap on the journal changes nothing, whereas a second tap on the book closes it and
    // returns the dock to "world".
    hud->dock_pick("journal");
    EXPECT_EQ(kinds(), "venue:journal|");
    EXPECT_EQ(hud->dock()->current, "journal");
    hud->dock_pick("book");
    EXPECT_EQ(kinds(), "venue:book|");
    hud->dock_pick("book");
    EXPECT_EQ(kinds(), "|");
    EXPECT_EQ(hud->dock()->current, "world");
}

TEST_F(WinManagerTest, KindsWithoutContentAreRefusedAndUnknownOnesIgnored) {
    start({1600, 900});
    WinManager::clear_maker("gallery");
    // Venue kinds can also get content from this shared maker, so it has to be emptied for "news"
    // to count as having none.
    WinManager::set_venue_maker({});  // the fixture brings it back
    hud->open("settings");
    // The content is checked before any window is closed, so a refused or unknown kind leaves the
    // settings open.
    hud->open("gallery");
    EXPECT_EQ(kinds(), "settings|") << "nothing closes for a refused window";
    EXPECT_TRUE(log.has("G1 win refused gallery: no content yet"));
    hud->open_section("news");
    EXPECT_TRUE(log.has("G1 win refused venue:news: no content yet"));
    hud->open("ларец");
    hud->open_section("склад");
    EXPECT_EQ(kinds(), "settings|");
    EXPECT_TRUE(log.has("G1 win unknown ларец"));
    hud->close_win();
    WinManager::clear_maker("bag");
    // The dock must not keep marking an entry whose window was refused.
    hud->dock_pick("bag");
    EXPECT_EQ(hud->dock()->current, "world") << "the dock snaps back";
    EXPECT_EQ(frames(), 0);
}

TEST_F(WinManagerTest, ArenaQueueMessageFillsItsDefaults) {
    // The list holds on, k and duo in that order; a missing k becomes 1 and a missing duo 0. The
    // text "1" is not the number 1 and gives on 0, while 2.0 is accepted as 2.
    EXPECT_EQ(WinManager::rq_message(json::array({1})), (json{{"t", "rq"}, {"on", 1}, {"k", 1}, {"duo", 0}}));
    EXPECT_EQ(WinManager::rq_message(json::array({0, 2, 1})), (json{{"t", "rq"}, {"on", 0}, {"k", 2}, {"duo", 1}}));
    EXPECT_EQ(WinManager::rq_message(json::array({"1", 2.0})), (json{{"t", "rq"}, {"on", 0}, {"k", 2}, {"duo", 0}}));
}

TEST_F(WinManagerTest, EmptyPotionPickerShowsTheHeadingTheLineAndClose) {
    start({1600, 900});
    hud->belt_pick("pot");
    ui::Modal* m = wins()->belt_win();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->box()->get_node_as<Label>("Title")->text(), "Пояс: зелье");
    EXPECT_EQ(m->box()->get_node_as<Label>("Empty")->text(),
              "Нет зелий — купите в Лавке или сварите в Кузне («Ремесло» — Алхимия).");
    EXPECT_TRUE(m->box()->find_child("Close"));
    EXPECT_TRUE(m->box()->find_child("Options")->children().empty());
    EXPECT_TRUE(log.has("L11b belt pot"));
}

TEST_F(WinManagerTest, BeltPickerWaitsForTheChoiceClosesOnSuccessAndShakesOnRefusal) {
    // The second dish carries on, so it is the one worn now and its button offers to take it off.
    view_["belt"] = {{"opt", {{"food", json::array({{{"id", "s1"}, {"n", "Пирог"}, {"k", 3}, {"fx", "+30"}},
                                                     {{"id", "s2"}, {"n", "Уха"}, {"k", 1}, {"on", 1}}})}}}};
    start({1600, 900});
    act_ok_ = false;
    hud->belt_pick("food");
    ui::Modal* m = wins()->belt_win();
    ASSERT_TRUE(m);
    auto* options = m->box()->find_child("Options");
    auto* pie = dynamic_cast<Button*>(options->children()[0].get());
    // Child 1 lies between the two choices, so the second button is child 2. A change in how the
    // options are laid out moves these indexes.
    auto* off = dynamic_cast<Button*>(options->children()[2].get());
    ASSERT_TRUE(pie && off);
    EXPECT_EQ(pie->text(), "Пирог · 3");
    EXPECT_EQ(off->text(), "Убрать: Уха · 1");
    // The buttons stay disabled until the reply arrives, which keeps a second press from sending
    // another action. A refusal enables them again in the same picker.
    pie->pressed.emit();
    EXPECT_TRUE(pie->is_disabled()) << "disabled while the action runs";
    ASSERT_TRUE(until([&] { return !pie->is_disabled(); }));
    EXPECT_EQ(wins()->belt_win(), m) << "a refused choice keeps the picker";
    act_ok_ = true;
    off->pressed.emit();
    ASSERT_TRUE(until([&] { return !wins()->belt_win(); }));
    bool sent = false;
    // Taking off the current dish sends an empty id as the second argument, after the slot name.
    for (const std::string& s : seen()) sent |= s.find(R"("action":"consPickGo","args":["food",""])") != std::string::npos;
    EXPECT_TRUE(sent);
}

TEST_F(WinManagerTest, TooltipComparesWithTheWornItemOnDesktopOnly) {
    view_["worn"] = {{"weapon", {{"n", "Меч"}, {"gz", {{"g", 30}}}}}};
    start({1600, 900});
    // The slot in s, "weapon", is what finds the worn item to compare with, here 45 against 30.
    const json sword{{"n", "Клинок"}, {"s", "weapon"}, {"gz", {{"g", 45}, {"t", 2}}}};
    hud->tip_item(sword, {400, 300});
    ASSERT_TRUE(wins()->tip()->is_visible());
    EXPECT_FALSE(wins()->tip()->compare_label()->text().empty());
    EXPECT_TRUE(log.has("L11v tip Клинок"));
    // The last argument turns the comparison off for this call, while the worn item is still
    // there.
    hud->tip_item(sword, {400, 300}, false);
    EXPECT_TRUE(wins()->tip()->compare_label()->text().empty() || !wins()->tip()->compare_label()->is_visible());
    // Hides the desktop tooltip first, so the check on the phone sees just what the next call
    // does.
    hud->tip_hide();
    set_view({390, 844});
    run(0.1);
    hud->tip_item(sword, {100, 100});
    EXPECT_FALSE(wins()->tip()->is_visible());
}

// ---- mends ----

TEST_F(WinManagerTest, OpensWhileTheViewLoadsPlaceOnlyTheLatest) {
    view_ = json::object();
    start({1600, 900});
    view_ = test::hero_view();
    // Empties the loaded view, so both calls below have to wait for a load. When it arrives, the
    // earlier request for the bag must not be placed as well.
    hero->v = HeroView();
    hud->open("bag");
    hud->open("settings");
    ASSERT_TRUE(until([&] { return !wins()->win_kind().empty(); }));
    run(0.5);
    EXPECT_EQ(kinds(), "settings|");
    EXPECT_EQ(frames(), 1) << "no frame outside both slots";
}

TEST_F(WinManagerTest, ChangeOfFormClosesTheSecondAndReopensAScreenPrimary) {
    start({1600, 900});
    hud->open("bag");
    hud->open("hero");
    set_view({390, 844});
    // Short enough to catch the moment between closing and reopening, when both slots are empty.
    run(0.02);
    EXPECT_EQ(kinds(), "|");
    run(0.1);
    EXPECT_TRUE(log.has("L13d reopen bag"));
    EXPECT_EQ(kinds(), "bag|") << "the primary's own kind comes back";
    run(0.5);
    EXPECT_EQ(frames(), 1);

    set_view({1600, 900});
    run(0.2);
    hud->open_venue("shop", "Лавка");
    ASSERT_EQ(kinds(), "venue:shop|bag");
    // A building stays open through the change of form and just loses its second window, so no
    // reopening may be logged for it.
    set_view({390, 844});
    run(0.3);
    EXPECT_EQ(kinds(), "venue:shop|") << "the building stays, its bag goes";
    EXPECT_FALSE(log.has("L13d reopen venue:shop"));
}

TEST_F(WinManagerTest, FightViewsCloseWindowsButSpareTheCompendiumAndTheChat) {
    start({1600, 900});
    const json running{{"res", ""}, {"t0", 1}, {"me", {{"hp", 50}, {"hpMax", 100}}}};
    hud->open_section("svod");
    // The first view of a running fight is its start and closes even the compendium. The views
    // after it belong to the same fight and follow the milder rule checked below.
    fight_view(running);
    EXPECT_EQ(kinds(), "|") << "a fight's start closes every window";
    EXPECT_TRUE(log.has("G3 win shut venue:svod"));
    for (const char* k : {"svod", "chat"}) {
        if (std::string(k) == "svod") {
            hud->open_section(k);
        } else {
            hud->open(k);
        }
        fight_view(running);
        EXPECT_NE(kinds(), "|") << k << " stays through later views";
        hud->close_win();
    }
    hud->open("settings");
    // The settings are not spared, so a later view of the fight closes them too.
    fight_view(running);
    EXPECT_EQ(kinds(), "|");
}

}  // namespace
}  // namespace olg::game

namespace olg::game {
namespace {

// A content that counts its refreshes.
class Counting : public Control, public WinContent {
public:
    // The counter belongs to the test and is not owned here; it has to outlive the window that
    // holds this content.
    explicit Counting(int* n) : Control("Counting"), n_(n) {}
    void refresh() override { ++*n_; }

private:
    int* n_;
};

TEST_F(WinManagerTest, FightStartedFromAVenueHidesItsWindowsAndARefusedStartShowsThemAgain) {
    int refreshed = 0;
    WinManager::set_maker("venue:svod", [&refreshed](const json&) { return std::make_unique<Counting>(&refreshed); });
    start({1600, 900});
    hud->open_section("svod");
    // Starting a fight hides the window without closing it, so it can come back. A hidden window
    // no longer counts as covering the HUD.
    wins()->special(json::array({"@fight", json::array({"duel:h2"})}));
    EXPECT_TRUE(log.has("G4 pvp fight duel:h2"));
    EXPECT_FALSE(wins()->win()->is_visible());
    EXPECT_FALSE(hud->covered());
    ASSERT_TRUE(until([&] { return wins()->win()->is_visible(); })) << "the refused start shows them again";
    // Coming back from a refused start is no return from a fight, so the content is not refreshed.
    EXPECT_EQ(refreshed, 0);

    wins()->special(json::array({"@fight", json::array({"duel:h2"})}));
    // Hidden by hand so that the next call has something to bring back, whatever the start's reply
    // has done by then.
    wins()->win()->hide();
    hud->after_fight();
    EXPECT_TRUE(wins()->win()->is_visible());
    EXPECT_EQ(refreshed, 1) << "a window back from a fight refreshes";
    // Each of the two calls refreshes the open content once, which takes the count from 1 to 3.
    hud->refresh_wins();
    hud->venue_refresh();
    EXPECT_EQ(refreshed, 3);
    hud->close_win();
    // There is no window left to start from, so the count of fight lines in the log stays at the
    // two from above.
    wins()->special(json::array({"@fight", json::array({"duel:h2"})}));
    EXPECT_EQ(log.lines().count("G4 pvp fight"), 2) << "without a window it is ignored";
}

}  // namespace
}  // namespace olg::game
