/*
 * Drives a venue window with scripted answers and checks what it requests, draws and sends. The
 * first tests call its static rules directly; the others put the widget on the fixture's layer,
 * where its REST reads land in a recorder that keeps each path and replies from a queue, while its
 * actions go to the stub hero session. The usual order is to queue a view, open the window,
 * advance the test clock by 0.05 so pending coroutines finish, then look at the widgets, the
 * recorded paths or the log. Reads are numbered from 0, the one made by opening the window.
 */
#include "game/ui/venue.h"

#include <deque>
#include <memory>

#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "game/launch_options.h"
#include "tests/unit/windows/win_fixture.h"
#include "ui/parts/card.h"
#include "ui/parts/cell.h"
#include "ui/parts/chips.h"
#include "ui/parts/gold_button.h"
#include "ui/parts/sheet.h"
#include "ui/parts/shop_row.h"
#include "ui/parts/tabs.h"
#include "ui/parts/tray.h"
#include "ui/t.h"

namespace olg::game {
namespace {

using nlohmann::json;
using test::WinTest;

// The view has to sit under "venue": a 200 body without that key counts as a failed read.
ApiResult answer(const json& venue) { return ApiResult{true, 200, json{{"ok", true}, {"venue", venue}}}; }
// The code in "error" is what the window writes to its log, so refused("forbidden", 403) ends up
// as "G2 view fail shop forbidden".
ApiResult refused(const std::string& code, const int status = 409) {
    return ApiResult{false, status, json{{"ok", false}, {"error", code}}};
}
// Status 0 with the code "net" is the failure that the window retries; the "forbidden" refusal
// fails at once.
ApiResult no_link() { return ApiResult{false, 0, json{{"error", "net"}}}; }

json buy_button(const json& extra = json::object()) {
    json b{{"n", "Купить"}, {"k", "gold"}, {"a", json::array({"buyGo", json::array({"mech", "$q"})})}};
    // update() overwrites whole top-level keys, so {"n": "Забрать"} changes the caption and leaves
    // the action with its "$q" in place.
    b.update(extra);
    return b;
}

json tile(const std::string& id, const json& extra = json::object()) {
    json e{{"id", id}, {"n", "Меч " + id}, {"t", 2}, {"s", "weapon"}, {"pr", 30}, {"btns", json::array({buy_button()})}};
    // Extra keys replace the defaults whole: passing "btns" drops the default buy button instead
    // of adding a second one.
    e.update(extra);
    return e;
}

json shop_view() {
    // Besides filling the lists, this view sets the selection: after it is drawn, sel is {"tab":
    // "buy", "kind": "all"}, taken from "tab" and from the bar's "k" and "cur".
    return json{{"tabs", json::array({json::array({"buy", "Купить", "Куп."}), json::array({"sell", "Продать"})})},
                {"tab", "buy"},
                {"bars", json::array({json{{"k", "kind"}, {"cur", "all"},
                                           {"items", json::array({json::array({"all", "Всё"}), json::array({"pot", "Зелья"})})}}})},
                {"groups", json::array({json{{"h", "Товары"}, {"items", json::array({tile("1"), tile("2")})}}})}};
}

// The server of the venue's reads: each read takes the next answer (the last one stays); with
// `hold` on it waits until the test lets it go.
struct Reads {
    // paths, gates and held grow together, one entry per read, so index i means the same read in
    // all three.
    std::vector<std::string> paths;
    std::deque<ApiResult> answers;
    bool hold = false;
    std::vector<std::shared_ptr<Completion<ApiResult>>> gates;

    // The answer is chosen when the read starts, not when it is let go. Reads released out of
    // order therefore still get their own answers.
    Task<ApiResult> call(const std::string& path) {
        paths.push_back(path);
        // An empty queue answers like a lost connection, so a test that forgets to queue a view
        // sees retries, not a crash.
        ApiResult r = answers.empty() ? no_link() : answers.front();
        if (answers.size() > 1) answers.pop_front();
        // The gate is shared: the list keeps it for let_go and the waiting coroutine keeps it for
        // itself, so it lives as long as either needs it.
        auto gate = std::make_shared<Completion<ApiResult>>();
        gates.push_back(gate);
        held.push_back(r);
        // With hold off the gate is complete before anyone waits on it, so let_go is meant for
        // reads started while hold is on.
        if (!hold) gate->complete(r);
        return wait_for(gate);
    }
    void let_go(const size_t i) { gates.at(i)->complete(held.at(i)); }
    // The selection sent with read i.
    json sel(const size_t i) const {
        // Takes everything after "&s=", which works because the selection is the last parameter of
        // the path.
        const std::string& p = paths.at(i);
        return json::parse(LaunchDecode(p.substr(p.find("&s=") + 3)));
    }
    std::vector<ApiResult> held;

private:
    // Undoes percent encoding byte by byte: "%7B" gives 0x7B, an opening brace, and the two bytes
    // of "%D0%B1" join up again as one UTF-8 letter. A percent sign in the last two places has no
    // full pair after it and is copied as it is.
    static std::string LaunchDecode(const std::string& s) {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i] == '%' && i + 2 < s.size()) {
                out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
                // Skips the two hex digits; the loop's own step skips the percent sign.
                i += 2;
            } else {
                out += s[i];
            }
        return out;
    }
    // A static coroutine that takes the pointer by value: its frame owns a share of the gate and
    // does not touch Reads.
    static Task<ApiResult> wait_for(std::shared_ptr<Completion<ApiResult>> gate) { co_return co_await *gate; }
};

class VenueTest : public WinTest {
protected:
    VenueTest() {
        // The HTTP method is dropped here, so tests can check paths but not verbs.
        services->api = [this](std::string, std::string path) { return reads.call(path); };
    }
    Venue* open_venue(const std::string& id, const json& first, const glm::vec2 size = {1000, 640},
                      const json& sel = json::object()) {
        // Added behind whatever is queued. A second open in the same test first takes the answer
        // left from the earlier one, because the last answer is never popped.
        reads.answers.push_back(answer(first));
        auto w = std::make_unique<Venue>();
        // The id and the selection are set before the window joins the tree, so that the first
        // read already carries them.
        w->venue = id;
        w->sel = sel;
        venue = layer->add_child(std::move(w));
        venue->set_position({0, 0});
        venue->set_size(size);
        run(0.05);
        return venue;
    }
    void next(const json& view) {
        // Clearing first makes this the sole answer, and it stays for each later read until a test
        // replaces it.
        reads.answers.clear();
        reads.answers.push_back(answer(view));
    }
    // Looks in the first group's tray. On the phone shop there are rows and no trays, so at()
    // throws there.
    ui::Cell* cell(const size_t i) const { return venue->trays().at(0)->cells().at(i); }
    void press_cell(const size_t i) {
        ui::Cell* c = cell(i);
        // The state is flipped before _pick, as a click on a toggle would leave it, so a second
        // press on the same index hands over a released cell.
        c->set_pressed(!c->is_pressed());
        venue->_pick(c);
    }
    // The card has two homes, beside the list or in the sheet, depending on width; tests that
    // don't care which use this.
    bool card_open() const { return venue->side()->is_visible() || venue->sheet()->shown(); }
    std::vector<ui::GoldButton*> group_buttons() const {
        std::vector<ui::GoldButton*> out;
        for (const auto& c : venue->groups()->children())
            if (auto* b = dynamic_cast<ui::GoldButton*>(c.get()); b && !b->is_queued_for_deletion()) out.push_back(b);
        return out;
    }

    Reads reads;
    // Owned by the layer and only borrowed here. After layer->remove_all_children() it is stale
    // until the next open_venue.
    Venue* venue = nullptr;
};

// ---- the rules ----

TEST(VenueRules, DollarTIsReplacedOnlyWhereATextIsExactlyIt) {
    // The cases cover nesting in arrays and objects, texts that merely contain "$t" (with a
    // prefix, doubled, or after a space), and an object key "$t", which stays while its value is
    // replaced.
    struct Case {
        json action;
        json sent;
    } cases[] = {
        {json::array({"@guild", json::array({"create", {{"name", "$t"}}})}),
         json::array({"@guild", json::array({"create", {{"name", "Дружина"}}})})},
        {json::array({"mailGo", json::array({json::array({{{"to", json::array({"$t", 1})}}}), "$t"})}),
         json::array({"mailGo", json::array({json::array({{{"to", json::array({"Дружина", 1})}}}), "Дружина"})})},
        {json::array({"sayGo", json::array({"имя: $t", "$t$t", " $t"})}),
         json::array({"sayGo", json::array({"имя: $t", "$t$t", " $t"})})},
        {json{{"$t", "$t"}}, json{{"$t", "Дружина"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Venue::fill_t(c.action, "Дружина"), c.sent) << c.action.dump();
}

TEST(VenueRules, TheViewRequestEncodesTheHeroTheVenueAndTheSelection) {
    // The space, ampersand and equals sign of the ids must be escaped, or "shop&x=1" would add a
    // parameter of its own. The Cyrillic letter goes out as its two UTF-8 bytes.
    EXPECT_EQ(Venue::view_path("h 1", "shop&x=1", json{{"tab", "б"}}),
              "/venue/view?charId=h%201&v=shop%26x%3D1&s=%7B%22tab%22%3A%22%D0%B1%22%7D");
    // A null selection is sent as an empty object, not as "null".
    EXPECT_EQ(Venue::view_path("h1", "shop", json()), "/venue/view?charId=h1&v=shop&s=%7B%7D");
}

TEST(VenueRules, TheLaunchStringPresetsAnObjectAfterTheFirstAmpersandS) {
    // What can't be used gives an empty object instead of an error: an array, broken JSON, or no
    // selection in the string at all.
    const struct {
        const char* hash;
        json sel;
    } cases[] = {
        {"#u=svod&s=%7B%22tab%22%3A%22world%22%2C%22pg%22%3A%22beasts%22%7D", json{{"tab", "world"}, {"pg", "beasts"}}},
        {"&s=%7B%22tab%22%3A1%7D", json::object()},
        {"#u=svod&s=%5B1%5D", json::object()},
        {"#u=svod&s=%7Bbroken", json::object()},
        {"#u=svod", json::object()},
    };
    for (const auto& c : cases) EXPECT_EQ(Venue::launch_selection(c.hash), c.sel) << c.hash;
}

TEST(VenueRules, TheCharacterPictureIsBuiltInContentOfAPlainKeyOrTheMedal) {
    ui::test::game_theme();  // mounts the build's content
    // An empty result means the medal is drawn. "kuznets" is a plain key without a picture, and a
    // key with path parts gives none even when it ends in "trader".
    const struct {
        const char* img;
        const char* picture;
    } cases[] = {
        {"trader", "ui/l15/npc_trader.png"},
        {"kuznets", ""},
        {"../x", ""},
        {"slot/../../trader", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Venue::npc_picture(c.img), c.picture) << c.img;
}

TEST(VenueRules, ShopRowsShowThePriceTheCaptionOrADisabledDash) {
    // A row without "btn" shows its price on the button. The caption takes over when the price is
    // 0 or when it differs from "Купить"; without buttons the item's "cn" or a dash is shown and
    // the row is off.
    const struct {
        const char* name;
        json e;
        json row;  // the keys that must match
        bool absent_btn;
    } cases[] = {
        {"price 30 with the coin", tile("1"), json{{"price", 30}, {"why", ""}, {"cn", ""}}, true},
        {"price 0 reads Купить", tile("1", {{"pr", 0}}), json{{"price", 0}, {"btn", "Купить"}}, false},
        {"no buttons", tile("1", {{"btns", json::array()}}), json{{"btn", "—"}, {"off", true}}, false},
        {"no buttons, own note", tile("1", {{"btns", json::array()}, {"cn", "нет"}}), json{{"btn", "нет"}, {"off", true}}, false},
        {"another caption", tile("1", {{"btns", json::array({buy_button({{"n", "Забрать"}})})}}), json{{"btn", "Забрать"}}, false},
        {"refused", tile("1", {{"btns", json::array({buy_button({{"off", "Мало золота"}})})}}), json{{"why", "Мало золота"}}, true},
        {"asks", tile("1", {{"btns", json::array({buy_button({{"ask", "Точно?"}})})}}), json{{"ask", "Точно?"}}, true},
        {"power block", tile("1", {{"gz", {{"tn", "Редкое"}, {"qn", "Доброе"}}}}), json{{"sub", "Редкое · Доброе"}}, true},
        {"text", tile("1", {{"txt", "Лечит 30"}}), json{{"sub", "Лечит 30"}}, true},
    };
    for (const auto& c : cases) {
        const json row = Venue::shop_row(c.e);
        // value() gives null for a missing key, so a key the row lacks fails the comparison
        // instead of throwing.
        for (const auto& [k, want] : c.row.items()) EXPECT_EQ(row.value(k, json()), want) << c.name << " " << k;
        if (c.absent_btn) {
            EXPECT_FALSE(row.contains("btn")) << c.name;
        }
    }
}

// ---- reading the view ----

TEST_F(VenueTest, AViewThatFailsTwiceWithNetIsDrawnAfterAboutThreeSeconds) {
    reads.answers = {no_link(), no_link(), answer(shop_view())};
    // Built by hand because the queue is already complete; open_venue would add a fourth answer.
    auto w = std::make_unique<Venue>();
    w->venue = "shop";
    venue = layer->add_child(std::move(w));
    venue->set_size({1000, 640});
    // The waits before the second and third read add up to about 3 seconds: nothing is drawn at
    // 2.9, and the view is there by 3.2.
    run(2.9);
    EXPECT_TRUE(venue->v.is_null());
    run(0.3);
    EXPECT_EQ(reads.paths.size(), 3u);
    EXPECT_EQ(venue->v, shop_view());
    EXPECT_FALSE(venue->sub()->is_visible());
    EXPECT_TRUE(log.has("G2 view shop buy groups=1"));
}

TEST_F(VenueTest, ThreeNetFailuresOrAnotherCodeShowTheConnectionTextAndKeepTheView) {
    open_venue("shop", shop_view());
    // A single queued answer repeats, so all tries of this refresh fail. The count of 4 below is
    // the opening read plus these three.
    reads.answers = {no_link()};
    venue->refresh();
    run(2.9);
    EXPECT_FALSE(venue->sub()->is_visible());
    run(0.3);
    EXPECT_EQ(reads.paths.size(), 4u) << "three tries in all";
    EXPECT_TRUE(venue->sub()->is_visible());
    EXPECT_EQ(venue->sub()->text(), Venue::NO_LINK);
    EXPECT_TRUE(log.has("G2 view fail shop net"));
    EXPECT_EQ(venue->v, shop_view()) << "the previous view stays";

    reads.answers = {refused("forbidden", 403)};
    venue->refresh();
    run(0.05);
    EXPECT_EQ(reads.paths.size(), 5u) << "another code fails at once";
    EXPECT_TRUE(log.has("G2 view fail shop forbidden"));
    // With neither a venue nor an error code in the body, the log falls back to the HTTP status,
    // here 200.
    reads.answers = {ApiResult{true, 200, json{{"ok", true}}}};
    venue->refresh();
    run(0.05);
    EXPECT_TRUE(log.has("G2 view fail shop 200")) << "no venue object";
}

TEST_F(VenueTest, OfTwoQuickRequestsOnlyTheSecondIsDrawnAndTheFirstIsLate) {
    open_venue("shop", shop_view());
    // Switched on after opening, so read 0 is done and the two refreshes are reads 1 and 2.
    reads.hold = true;
    json first = shop_view(), second = shop_view();
    first["sub"] = "первый";
    second["sub"] = "второй";
    reads.answers = {answer(first), answer(second)};
    venue->refresh();
    venue->refresh();
    run(0.05);
    // The newer answer arrives first. When read 1 follows, it must be dropped and logged as late,
    // or the older view would overwrite the newer one.
    reads.let_go(2);
    run(0.05);
    EXPECT_EQ(venue->sub()->text(), "второй");
    reads.let_go(1);
    run(0.05);
    EXPECT_EQ(venue->sub()->text(), "второй");
    EXPECT_TRUE(log.has("G2 view late shop"));
}

TEST_F(VenueTest, APollWaitsWhileAFieldHoldsTextOrFocus) {
    json view = shop_view();
    // A poll of 5 makes the next read due after 5 seconds, so each run of 5.1 passes one due time.
    view["poll"] = 5;
    view["groups"][0]["inp"] = json{{"l", "Название"}, {"n", "Основать"}, {"a", json::array({"x", json::array({"$t"})})}};
    open_venue("guild", view);
    ASSERT_EQ(venue->inputs().size(), 1u);
    LineEdit* field = venue->inputs()[0].get();
    field->set_text("Дру");
    run(5.1);
    EXPECT_EQ(reads.paths.size(), 1u) << "typing holds the poll";
    // The text is cleared before focus is taken, so that each of the two reasons to wait is
    // checked alone.
    field->set_text("");
    field->grab_focus();
    run(5.1);
    EXPECT_EQ(reads.paths.size(), 1u) << "focus holds the poll";
    field->release_focus();
    run(5.1);
    EXPECT_EQ(reads.paths.size(), 2u);
}

// ---- selections ----

TEST_F(VenueTest, ATabKeepsOnlyTabAChipSetsItsKeyAndSelMergesKeepingBoth) {
    open_venue("shop", shop_view());
    // The opening read sends an empty selection; the tab and the chip below come from the view it
    // brought.
    EXPECT_EQ(reads.sel(0), json::object());
    EXPECT_EQ(venue->sel, (json{{"tab", "buy"}, {"kind", "all"}}));

    ASSERT_EQ(venue->bars()->children().size(), 1u);
    auto* chips = dynamic_cast<ui::Chips*>(venue->bars()->children()[0].get());
    ASSERT_TRUE(chips);
    // The queued view still says "all", so drawing it puts the chip's key back. That is why read 2
    // carries "all" again and not "pot".
    chips->changed.emit("pot");
    run(0.05);
    EXPECT_EQ(reads.sel(1), (json{{"tab", "buy"}, {"kind", "pot"}}));

    // venue->run performs an action, while the bare run on the next line advances the test clock.
    spawn(venue, venue->run(json::array({"@sel", json::array({json{{"pg", "beasts"}}})})));
    run(0.05);
    EXPECT_EQ(reads.sel(2), (json{{"tab", "buy"}, {"kind", "all"}, {"pg", "beasts"}}))
        << "the view set the chip back to all";

    // Changing the tab drops "kind" and "pg", which belonged to the tab being left.
    venue->tabs()->_pick(1);
    run(0.05);
    EXPECT_EQ(reads.sel(3), (json{{"tab", "sell"}}));
}

TEST_F(VenueTest, ALaunchSelectionPresetsOnlyAnEmptySelection) {
    // Launch options are shared by the whole process, so the old ones are kept and put back at the
    // end; otherwise later tests would open with this preset.
    const LaunchOptions kept = launch_options();
    LaunchOptions with_hash = kept;
    with_hash.hash = "#u=svod&s=%7B%22pg%22%3A%22beasts%22%7D";
    set_launch_options(with_hash);
    open_venue("svod", json::object());
    EXPECT_EQ(reads.sel(0), (json{{"pg", "beasts"}}));
    EXPECT_TRUE(log.has("Sv1 page  beasts"));
    layer->remove_all_children();
    // The launch string still names "beasts" here, but a selection that already has a key is sent
    // unchanged.
    open_venue("svod", json::object(), {1000, 640}, json{{"tab", "items"}});
    EXPECT_EQ(reads.sel(1), (json{{"tab", "items"}}));
    set_launch_options(kept);
}

TEST_F(VenueTest, UnchangedTabsFollowTheViewsTabWithoutAPressOrARebuild) {
    open_venue("shop", shop_view());
    // Comparing the button pointers later shows that the same buttons were kept, not equal ones
    // built anew.
    const std::vector<Button*> before = venue->tabs()->_btns();
    int changes = 0;
    venue->tabs()->changed.connect(venue, [&](int) { ++changes; });
    json other = shop_view();
    other["tab"] = "sell";
    next(other);
    venue->refresh();
    run(0.05);
    EXPECT_EQ(venue->tabs()->current, 1);
    EXPECT_TRUE(venue->tabs()->_btns()[1]->is_pressed());
    EXPECT_FALSE(venue->tabs()->_btns()[0]->is_pressed());
    EXPECT_EQ(venue->tabs()->_btns(), before) << "not rebuilt";
    // Had the tabs announced this change, the window would have taken it for a press and read the
    // view again.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(reads.paths.size(), 2u) << "no read of its own";
}

// ---- tiles and the card ----

TEST_F(VenueTest, TheCardStandsBesideTheListFrom726AndInTheSheetBelow) {
    // 726 is the narrowest width with the card at the side; 725 below moves it to the sheet.
    open_venue("forge", shop_view(), {726, 640});
    press_cell(0);
    EXPECT_EQ(venue->item, "1");
    EXPECT_TRUE(venue->side()->is_visible());
    EXPECT_FALSE(venue->sheet()->shown());
    press_cell(0);
    EXPECT_FALSE(card_open()) << "a second press releases the tile";
    EXPECT_EQ(venue->item, "");

    venue->set_size({725, 640});
    press_cell(1);
    EXPECT_FALSE(venue->side()->is_visible());
    EXPECT_TRUE(venue->sheet()->shown());
    EXPECT_EQ(venue->card()->item().value("id", ""), "2");
    // No clock step follows these resizes: the card has to move within set_size itself, keeping
    // its item and the pressed cell.
    venue->set_size({900, 640});
    EXPECT_TRUE(venue->side()->is_visible()) << "widened, the card goes back beside the list";
    EXPECT_FALSE(venue->sheet()->shown());
    venue->set_size({725, 640});
    EXPECT_TRUE(venue->sheet()->shown()) << "narrowed, the card moves into the sheet";
    EXPECT_EQ(venue->card()->item().value("id", ""), "2");
    EXPECT_TRUE(cell(1)->is_pressed());
}

TEST_F(VenueTest, ASelectedTileComesBackAfterARedrawAndAReleasedOneDoesNot) {
    open_venue("forge", shop_view());
    press_cell(1);
    venue->refresh();
    run(0.05);
    EXPECT_TRUE(cell(1)->is_pressed());
    EXPECT_TRUE(card_open());
    press_cell(1);
    venue->refresh();
    run(0.05);
    EXPECT_FALSE(card_open());
    // The group shrinks from two tiles to one while tile 1 is selected, so the selection has to be
    // found again by id among different cells.
    json gone = shop_view();
    gone["groups"][0]["items"] = json::array({tile("1")});
    press_cell(0);
    next(gone);
    venue->refresh();
    run(0.05);
    EXPECT_TRUE(card_open()) << "tile 1 is still there";
}

TEST_F(VenueTest, ARedrawFillsTheSameTilesInPlaceAndRebuildsAnotherCount) {
    open_venue("forge", shop_view());
    ui::Tray* tray = venue->trays().at(0);
    // The same tray and cell pointers after the redraw prove an in-place fill; the new name proves
    // that the data did change.
    const ui::Cell* first = cell(0);
    json priced = shop_view();
    priced["groups"][0]["items"][0]["pr"] = 99;
    priced["groups"][0]["items"][0]["n"] = "Новый меч";
    next(priced);
    venue->refresh();
    run(0.05);
    EXPECT_EQ(venue->trays().at(0), tray);
    EXPECT_EQ(cell(0), first);
    EXPECT_EQ(cell(0)->data().value("n", ""), "Новый меч");
    json more = priced;
    more["groups"][0]["items"].push_back(tile("3"));
    next(more);
    venue->refresh();
    run(0.05);
    // The tray is looked up again because the earlier pointer may not outlive a change in the
    // number of tiles.
    ASSERT_EQ(venue->trays().at(0)->cells().size(), 3u);
    EXPECT_EQ(venue->trays().at(0)->cells()[2]->data().value("id", ""), "3");
}

TEST_F(VenueTest, OnlyATileWithAPowerBlockShowsATooltip) {
    json view = shop_view();
    view["groups"][0]["items"][0]["gz"] = json{{"g", 12}, {"tn", "Редкое"}, {"qn", "Доброе"}};
    open_venue("shop", view);
    ui::Tray* tray = venue->trays().at(0);
    // Both cells are hovered but one tip is recorded: tile 2 has no "gz". The "cmp" ending shows
    // that the tip was asked for with comparison on.
    tray->hovered.emit(cell(0), true);
    tray->hovered.emit(cell(1), true);
    EXPECT_EQ(host->tips, std::vector<std::string>{"Меч 1 cmp"});
    // Compared as a difference, since the hovers above may have hidden tips too.
    const int hides = host->tip_hides;
    tray->hovered.emit(cell(0), false);
    EXPECT_EQ(host->tip_hides, hides + 1);
}

// ---- phone shop rows ----

TEST_F(VenueTest, PhoneShopRowsAskFirstFillQuantityAndOpenTheCardForAForm) {
    // Must come before opening: the window built afterwards lists the shop as rows instead of
    // trays.
    phone();
    json view = shop_view();
    // One tile for each path of the row's button: buy at once, ask first, and a quantity form that
    // needs the card.
    view["groups"][0]["items"] = json::array({
        tile("1"),
        tile("2", {{"pr", 200}, {"btns", json::array({buy_button({{"ask", "Точно купить?"}})})}}),
        tile("3", {{"in", {{"q", json::array({1, 5, 1})}}}}),
    });
    open_venue("shop", view, {390, 700});
    ASSERT_EQ(venue->rows().size(), 3u);
    EXPECT_TRUE(venue->trays().empty());
    // Every taken action draws the view again: the rows are new after each.
    const auto row = [this](const size_t i) { return venue->rows().at(i); };

    // Tile 1 has no quantity field, so "$q" becomes 1 and the action goes out as ["buyGo",
    // ["mech", 1]].
    row(0)->buy_button()->pressed.emit();
    run(0.05);
    ASSERT_EQ(hero.acts.size(), 1u);
    EXPECT_EQ(hero.acts[0], json::array({"buyGo", json::array({"mech", 1})})) << "$q filled as the card does";

    // The first press swaps the caption for the question and sends nothing; the second press on
    // the same row confirms it.
    row(1)->buy_button()->pressed.emit();
    run(0.05);
    EXPECT_EQ(hero.acts.size(), 1u) << "the first press asks";
    EXPECT_EQ(row(1)->buy_button()->text(), "Точно купить?");
    row(1)->buy_button()->pressed.emit();
    run(0.05);
    EXPECT_EQ(hero.acts.size(), 2u);

    const ui::ShopRow* kept = row(1);
    row(2)->buy_button()->pressed.emit();
    run(0.05);
    EXPECT_EQ(hero.acts.size(), 2u) << "a form is the card's";
    EXPECT_EQ(venue->item, "3");
    EXPECT_TRUE(venue->sheet()->shown());

    json fewer = view;
    // Three rows become two with new ids. The press below checks that a reused row opens its new
    // item, not the one it was built with.
    fewer["groups"][0]["items"] = json::array({tile("7"), tile("8")});
    next(fewer);
    venue->refresh();
    run(0.05);
    ASSERT_EQ(venue->rows().size(), 2u) << "a row left over goes";
    EXPECT_EQ(venue->rows()[1], kept) << "the rows are filled again in place";
    row(1)->cell()->pressed.emit();
    EXPECT_EQ(venue->item, "8") << "a refilled row opens the card of its new item";
}

// ---- actions ----

TEST_F(VenueTest, GuildAndClientActionsGoWhereTheyBelong) {
    open_venue("guild", shop_view());
    std::vector<json> specials;
    venue->special.connect(venue, [&](const json& a) { specials.push_back(a); });
    const struct {
        json action;
        json guild;  // null: no guild request
    } cases[] = {
        {json::array({"@guild", json::array({"create", {{"name", "Дружина"}}})}), json::array({"create", {{"name", "Дружина"}}})},
        {json::array({"@guild", json::array({"leave", "x"})}), json::array({"leave", json::object()})},
    };
    for (const auto& c : cases) {
        // Cleared for each case so that the size check counts this action alone.
        hero.guilds.clear();
        spawn(venue, venue->run(c.action));
        run(0.05);
        ASSERT_EQ(hero.guilds.size(), 1u);
        EXPECT_EQ(hero.guilds[0], c.guild);
    }
    // Counted from here, because the guild actions above were taken and a taken action reads the
    // view again.
    const size_t reads_before = reads.paths.size();
    spawn(venue, venue->run(json::array({"@cave", json::array({"zmei", "", 0})})));
    run(0.05);
    ASSERT_EQ(specials.size(), 1u);
    EXPECT_EQ(specials[0][0], "@cave");
    EXPECT_EQ(reads.paths.size(), reads_before) << "nothing sent from here";
}

TEST_F(VenueTest, AnInputRowSendsTheTrimmedTextAndRefusesBlanksOrOff) {
    json view = shop_view();
    view["groups"][0]["inp"] =
        json{{"l", "Название"}, {"max", 24}, {"n", "Основать"}, {"a", json::array({"@guild", json::array({"create", {{"name", "$t"}}})})}};
    open_venue("guild", view);
    LineEdit* field = venue->inputs().at(0).get();
    field->set_text("   ");
    // Emitting the signal stands for pressing Enter in the field.
    field->text_submitted.emit(field->text());
    run(0.05);
    EXPECT_TRUE(hero.guilds.empty()) << "blanks are not sent";
    field->set_text("  Дружина ");
    field->text_submitted.emit(field->text());
    run(0.05);
    ASSERT_EQ(hero.guilds.size(), 1u);
    EXPECT_EQ(hero.guilds[0], json::array({"create", {{"name", "Дружина"}}}));

    // The text and the action stay valid, so "off" is the one thing that can stop the sending.
    view["groups"][0]["inp"]["off"] = "Нужно 100 золота";
    next(view);
    venue->refresh();
    run(0.05);
    field = venue->inputs().at(0).get();
    field->set_text("Дружина");
    field->text_submitted.emit(field->text());
    run(0.05);
    EXPECT_EQ(hero.guilds.size(), 1u) << "a row with off sends nothing";
}

TEST_F(VenueTest, ARefusedActionShakesTheCardAndReadsNothing) {
    open_venue("forge", shop_view());
    // Queues one refusal for the next action; with an empty queue the stub session says yes.
    hero.answers = {false};
    const size_t before = reads.paths.size();
    spawn(venue, venue->run(json::array({"buyGo", json::array({"mech", 1})})));
    run(0.05);
    EXPECT_EQ(reads.paths.size(), before);
    hero.answers = {true};
    spawn(venue, venue->run(json::array({"buyGo", json::array({"mech", 1})})));
    run(0.05);
    EXPECT_EQ(reads.paths.size(), before + 1) << "a taken action reads the view again";
}

TEST_F(VenueTest, BadlyShapedTabsGroupsAndBarsAreSkipped) {
    // Of the four tabs only "ok" is a pair of texts. The others are a bare text, a list that is
    // too short and a pair of numbers, and each is dropped without losing its neighbour.
    json view{{"tabs", json::array({"x", json::array({"a"}), json::array({"ok", "Годный"}), json::array({1, 2})})},
              {"tab", "ok"},
              {"bars", json::array({7, json{{"items", json::array()}}})},
              {"groups", json::array({5, "x", json{{"h", "Годная"}, {"bar", json::array({1})}, {"items", json::array({3, tile("1")})}}})},
              {"npc", "Аким"}};
    open_venue("news", view);
    EXPECT_EQ(venue->tabs()->_btns().size(), 1u);
    EXPECT_TRUE(venue->bars()->children().empty());
    EXPECT_FALSE(venue->npc()->is_visible());
    EXPECT_FALSE(venue->empty_label()->is_visible()) << "the list has groups";
    ASSERT_EQ(venue->trays().size(), 1u);
    EXPECT_EQ(venue->trays()[0]->cells().size(), 1u) << "an item that is no record is skipped";
    // A view with no keys at all is valid: it draws an empty list with its text.
    json none = json::object();
    next(none);
    venue->refresh();
    run(0.05);
    EXPECT_TRUE(venue->empty_label()->is_visible());
    EXPECT_EQ(venue->empty_label()->text(), Venue::EMPTY);
}

TEST_F(VenueTest, TheCharacterShowsItsPictureOrTheTintedMedalWithALetter) {
    json view = shop_view();
    view["npc"] = json{{"img", "kuznets"}, {"n", "Микула"}, {"say", "Здравствуй"}};
    open_venue("forge", view);
    EXPECT_TRUE(venue->npc()->is_visible());
    // The letter is the first character of the name, not its first byte: "М" takes two bytes in
    // UTF-8.
    EXPECT_EQ(venue->letter()->text(), "М");
    EXPECT_EQ(venue->say()->text(), "«Здравствуй»");
    // This key has a picture, so the letter must be cleared, or it would show on top of it.
    view["npc"]["img"] = "trader";
    next(view);
    venue->refresh();
    run(0.05);
    EXPECT_EQ(venue->letter()->text(), "");
}

}  // namespace
}  // namespace olg::game
