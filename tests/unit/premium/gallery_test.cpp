/*
 * Checks the premium gallery at two levels. Plain tests call its static rules (option parsing,
 * column counts, cell sides, texts) with values on both sides of each threshold. The fixture tests
 * build a whole gallery from command-line arguments, let it run for a moment and then inspect the
 * live nodes under its stage. Most expected contents come from the shared demo records in D, so a
 * change there can move results here. Theme and device switches matter throughout: a theme switch
 * builds a new stage, a device switch only refits the one that stands.
 */
#include "ui/premium/premium_gallery.h"

#include "engine/core/node_find.h"
#include "tests/support/log_lines.h"
#include "tests/unit/premium/premium_fixture.h"
#include "engine/core/weak.h"
#include "engine/ui/popup_menu.h"
#include "ui/parts/bar.h"
#include "ui/parts/cell.h"
#include "ui/premium/backdrop.h"
#include "ui/premium/d.h"
#include "ui/premium/p_bar.h"
#include "ui/premium/p_cell.h"
#include "ui/premium/parts.h"
#include "ui/t.h"

#include <set>

namespace olg::ui {
namespace {

// Each further column needs another 470 px: the steps lie at 964, 1434 and 1904, which is 470
// times the column count plus 24. Each step is tested one pixel below and exactly on it. The count
// stops at four, even at 3000 px, and a stage of zero width still gets one column, so the grid
// never has none.
TEST(GalleryGrid, TheStageTakesOneToFourWindowColumnsByItsWidth) {
    const struct {
        float w;
        int columns;
    } cases[] = {{390, 1}, {963, 1}, {964, 2}, {1433, 2}, {1434, 3}, {1903, 3}, {1904, 4}, {3000, 4}, {0, 1}};
    for (const auto& c : cases) EXPECT_EQ(PremiumGallery::columns(c.w), c.columns) << c.w;
}

// One table row is one command line. A refused value adds one warning and leaves the field as it
// was, which need not be the default: "--dev=390x844" followed by "--dev=1024" keeps 390 by 844.
// An inexact --sa is not refused but simply read as off, so those rows expect no warning.
TEST(GalleryOptions, OptionsAreReadInAnyOrderAndRefusedValuesWarnAndKeepTheDefault) {
    using O = PremiumGallery::Options;
    const struct {
        std::vector<std::string> args;
        std::string th;
        glm::ivec2 dev;
        bool safe;
        int scroll;
        size_t warnings;
        const char* what;
    } cases[] = {
        {{}, "premium", {0, 0}, false, 0, 0, "defaults"},
        {{"--th=night", "--th=forge"}, "forge", {0, 0}, false, 0, 0, "a later theme wins"},
        {{"--dev=500x700"}, "premium", {500, 700}, false, 0, 0, "a size not in the menu is used as given"},
        {{"--dev=390x844", "--dev=1024"}, "premium", {390, 844}, false, 0, 1, "no x: warned, the size kept"},
        {{"--sa=1"}, "premium", {0, 0}, true, 0, 0, "the overlay"},
        {{"--sa=10"}, "premium", {0, 0}, false, 0, 0, "only exactly --sa=1"},
        {{"--sa=true"}, "premium", {0, 0}, false, 0, 0, "only exactly --sa=1"},
        {{"--sa=1 "}, "premium", {0, 0}, false, 0, 0, "only exactly --sa=1"},
        {{"--scroll=300"}, "premium", {0, 0}, false, 300, 0, "a scroll"},
        {{"--scroll=-5"}, "premium", {0, 0}, false, -5, 0, "read, but it never scrolls up"},
        {{"--scroll=abc"}, "premium", {0, 0}, false, 0, 1, "not a number: warned"},
    };
    for (const auto& c : cases) {
        const O o = O::parse(c.args, 8192);
        EXPECT_EQ(o.th, c.th) << c.what;
        EXPECT_EQ(o.dev, c.dev) << c.what;
        EXPECT_EQ(o.safe, c.safe) << c.what;
        EXPECT_EQ(o.scroll, c.scroll) << c.what;
        EXPECT_EQ(o.warnings.size(), c.warnings) << c.what;
    }
    // The warning has to quote the argument as it was typed, so that whoever started the gallery
    // can see which one was refused.
    const O o = O::parse({"--dev=1024"}, 8192);
    ASSERT_EQ(o.warnings.size(), 1u);
    EXPECT_NE(o.warnings[0].find("--dev=1024"), std::string::npos) << o.warnings[0];
    EXPECT_TRUE(O::parse({"--dbg", "--shot=/tmp/a.png"}, 8192).dbg);
}

// The lookup has no failure result: an unknown or empty id gives the premium file. Note that
// "real" maps to the game's own ui/theme.json, so the id is not always part of the file name.
TEST(GalleryThemes, AnUnknownIdShowsThePremiumFile) {
    EXPECT_EQ(PremiumGallery::_th_file("premium"), "ui/premium/theme_premium.json");
    EXPECT_EQ(PremiumGallery::_th_file("real"), "ui/theme.json");
    EXPECT_EQ(PremiumGallery::_th_file("terem"), "ui/theme_terem.json");
    EXPECT_EQ(PremiumGallery::_th_file("verid"), "ui/premium/theme_premium.json");
    EXPECT_EQ(PremiumGallery::_th_file(""), "ui/premium/theme_premium.json");
    EXPECT_EQ(PremiumGallery::SAFE.top, 47);
    EXPECT_EQ(PremiumGallery::SAFE.bottom, 34);
}

// Groups are counted from the right, so 128450 becomes "128 450" and 1000000 gets two spaces,
// while 999 gets none. A negative number is shown as "0" and not with a sign.
TEST(GallerySamples, DigitGroupingJoinsThreesWithSpaces) {
    const struct {
        long long n;
        const char* text;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1 000"}, {128450, "128 450"}, {1000000, "1 000 000"}, {-5, "0"}};
    for (const auto& c : cases) EXPECT_EQ(PremiumGallery::_fmt(c.n), c.text) << c.n;
}

// The tier line needs a tier above zero and the quality line needs a "q" field; without them the
// whole line goes, not just its value. The stack size "k" does not appear in the text at all. Tier
// and quality words are taken from P, so rewording them there does not break this test.
TEST(GallerySamples, ACellsHoverTextLeavesOutAMissingTierAndQuality) {
    using nlohmann::json;
    const struct {
        json rec;
        std::string text;
    } cases[] = {
        {{{"n", "Колун-Ворчун"}, {"t", 4}, {"q", 4}},
         std::string("Колун-Ворчун\nТир ") + std::string(P::tier_roman(4)) + " · " + std::string(P::tier_name(4)) +
             "\nКачество: " + std::string(P::quality_name(4)) + "\n(демо)"},
        {{{"n", "Хворост"}, {"t", 0}, {"k", 999}}, "Хворост\n(демо)"},
        {{{"n", "Руда"}, {"t", 2}, {"k", 40}},
         std::string("Руда\nТир ") + std::string(P::tier_roman(2)) + " · " + std::string(P::tier_name(2)) + "\n(демо)"},
    };
    for (const auto& c : cases) EXPECT_EQ(PremiumGallery::_tip_text(c.rec), c.text) << c.rec.dump();
}

// The cell side switches from 64 to 74 at 900 px, so one more pixel of stage turns 11 columns into
// 10. The count does not simply grow with the width either: at 1920 the tray has only 5 columns,
// because by then the stage is split into four window columns and the tray no longer has its full
// width.
TEST(GallerySamples, TrayCellsAndColumnsFollowTheStageWidth) {
    const struct {
        float w;
        float side;
        int columns;
    } cases[] = {{390, 64, 4}, {768, 64, 9}, {899, 64, 11}, {900, 74, 10}, {1920, 74, 5}, {200, 64, 3}};
    for (const auto& c : cases) {
        const auto f = PremiumGallery::tray_fit(c.w);
        EXPECT_EQ(f.side, c.side) << c.w;
        EXPECT_EQ(f.columns, c.columns) << c.w;
    }
    EXPECT_EQ(PremiumGallery::tier_side(899), 72);
    EXPECT_EQ(PremiumGallery::tier_side(900), 88);
}

// Holds at most one gallery at a time. The tree owns it and the pointer here only watches, so both
// start() and the destructor free it through the tree. The log capture is a member, so it is in
// place before the first start() and outlives the gallery.
class GalleryTest : public test::PremiumTest {
protected:
    // Replaces any earlier gallery, which makes pointers taken from that one stale; look nodes up
    // again after each call. The window stays at 1280 by 720, so a test that needs a certain stage
    // size passes --dev. The short run lets the layout settle before the test measures anything.
    PremiumGallery* start(std::vector<std::string> args) {
        if (gallery) tree.free_now(gallery);
        ui.set_window_size({1280, 720});
        gallery = tree.root()->make_child<PremiumGallery>(PremiumGallery::Options::parse(args, 8192));
        run(0.2);
        return gallery;
    }
    ~GalleryTest() override {
        if (gallery) tree.free_now(gallery);
    }
    PremiumGallery* gallery = nullptr;
    olg::test::LogCapture log;
};

// The fallback comes back as the same object, so comparing pointers tells whether a file was
// really loaded. That is also why the second half expects a different pointer for a file that
// exists.
TEST_F(GalleryTest, AMissingThemeFileFallsBackToThePremiumThemeNamingTheFile) {
    const auto fallback = test::premium_theme();
    EXPECT_EQ(PremiumGallery::load_theme("ui/no_such_theme.json", fallback), fallback);
    EXPECT_TRUE(log.has("PG предупреждение: тема ui/no_such_theme.json не загружена; показана премиум-тема"));
    const auto game = PremiumGallery::load_theme("ui/theme.json", fallback);
    ASSERT_TRUE(game);
    EXPECT_NE(game, fallback);
}

// The screen and the stage inside it carry separate themes. With an unknown id the stage wears the
// premium theme too, but the list selects nothing (-1), so the fallback is not passed off as a
// choice of the user.
TEST_F(GalleryTest, TheToolbarKeepsThePremiumThemeWhileTheStageWearsTheChosenOne) {
    start({"--th=real"});
    ASSERT_TRUE(gallery->stage());
    EXPECT_EQ(gallery->screen()->theme(), gallery->premium_theme());
    EXPECT_NE(gallery->stage()->theme(), gallery->premium_theme());
    EXPECT_EQ(gallery->themes_list()->selected(), 1);
    EXPECT_EQ(gallery->devices_list()->selected(), 0);
    start({"--th=nonsense"});
    EXPECT_EQ(gallery->stage()->theme(), gallery->premium_theme());
    EXPECT_EQ(gallery->themes_list()->selected(), -1);
}

// The weak reference tells the two switches apart: it still points to the stage after a new device
// and is empty after a new theme. From then on the raw pointer dangles and must not be used.
TEST_F(GalleryTest, AThemeSwitchRebuildsTheStageADeviceSwitchOnlyRefits) {
    start({"--dev=390x844"});
    Control* first = gallery->stage();
    const Weak<Control> kept = first;
    EXPECT_EQ(gallery->_stage_w(), 390);
    EXPECT_EQ(gallery->grid()->columns(), 1);
    gallery->set_device({1920, 1080});
    run(0.1);
    EXPECT_EQ(kept.get(), first) << "a device switch keeps the stage";
    EXPECT_EQ(gallery->device()->last_fit().want, glm::ivec2(1920, 1080));
    EXPECT_EQ(gallery->grid()->columns(), 4) << "the grid follows the stage's size";
    gallery->themes_list()->select(2);
    // The signal is emitted here by hand, standing in for the user's choice in the list; index 2
    // is the "night" theme.
    gallery->themes_list()->item_selected.emit(2);
    run(0.1);
    EXPECT_EQ(kept.get(), nullptr) << "a theme switch throws the stage away";
    EXPECT_TRUE(gallery->stage());
    EXPECT_EQ(gallery->th_id(), "night");
    // The rebuilt stage takes the size of the device chosen before, not the 390 px the gallery was
    // started with.
    EXPECT_EQ(gallery->_stage_w(), 1920);
}

// Child order is drawing order, so the backdrop must be the first child and the overlay the last.
// The overlay covers the stage and therefore has to ignore the mouse, or no press would reach the
// controls beneath it.
TEST_F(GalleryTest, TheStageHoldsTheBackdropWithTheRoadUnderTheScrollAndTheOverlayOnTop) {
    start({"--sa=1"});
    const auto& kids = gallery->stage()->children();
    ASSERT_GE(kids.size(), 3u);
    const auto* bg = dynamic_cast<const Backdrop*>(kids.front().get());
    ASSERT_TRUE(bg);
    EXPECT_TRUE(bg->road);
    EXPECT_EQ(kids.back().get(), gallery->overlay());
    EXPECT_TRUE(gallery->overlay()->on());
    EXPECT_EQ(gallery->overlay()->mouse_filter(), MouseFilter::ignore);
    EXPECT_EQ(gallery->safe_box()->is_pressed(), true);
    // Changing the check box state is enough to switch off both the overlay and the option behind
    // it; no click is needed.
    gallery->safe_box()->set_pressed(false);
    EXPECT_FALSE(gallery->overlay()->on());
    EXPECT_FALSE(gallery->safe());
}

// The 17 cells are the 12 of the tray and the 5 tier samples. The game's own cells are of type
// Cell and not PCell, and the last check makes sure that they are on the stage and were left out
// on purpose. The second line is expected to hold one slash per window.
TEST_F(GalleryTest, TheReportCountsTheSeventeenPremiumCellsAndNotesFourWindows) {
    start({"--dev=1920x1080"});
    const auto lines = gallery->report();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "PG cells 17 перекрытий цифры тира и числа: 0") << "the game's three cells are not counted";
    EXPECT_TRUE(lines[1].starts_with("PG stage 1920 окна [")) << lines[1];
    EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), '/'), 4) << lines[1];
    std::vector<const Cell*> game;
    live_below(gallery->stage(), game);
    EXPECT_EQ(game.size(), 3u);
}

// Pins the layout of the demo records that other tests rely on by index. Records 0 to 7 are gear
// with power, comparison, quality and properties; 8 to 11 are stacks with a count and none of
// these. A record added or moved across that border fails here first.
TEST_F(GalleryTest, TheDemoRecordsHoldWhatTheWindowsShow) {
    ASSERT_EQ(D::ITEMS.size(), 12u);
    const auto& axe = D::ITEMS[0];
    EXPECT_EQ(axe["n"], "Колун-Ворчун");
    EXPECT_EQ(axe["t"], 4);
    EXPECT_EQ(axe["q"], 4);
    EXPECT_EQ(axe["img"], "demo_axe");
    EXPECT_TRUE(axe.value("sel", false));
    std::set<int> tiers, qualities;
    // These totals make sure that the samples cover each case the windows can draw: gains, losses
    // and an even comparison, a single selected and a single disabled cell, one stack without a
    // tier, and 999 as the largest count.
    int selected = 0, disabled = 0, gains = 0, losses = 0, evens = 0, untiered_stacks = 0, most = 0;
    for (size_t i = 0; i < D::ITEMS.size(); ++i) {
        const auto& r = D::ITEMS[i];
        EXPECT_TRUE(D::tex(r["img"].get<std::string>())) << r["img"] << " has a picture";
        selected += r.value("sel", false);
        disabled += r.value("dis", false);
        if (i < 8) {
            EXPECT_TRUE(r.contains("pw") && r.contains("cmp") && r.contains("q")) << r.dump();
            EXPECT_FALSE(r.contains("k"));
            EXPECT_FALSE(r["props"].empty());
            tiers.insert(r["t"].get<int>());
            qualities.insert(r["q"].get<int>());
            const int cmp = r["cmp"];
            (cmp > 0 ? gains : cmp < 0 ? losses : evens)++;
        } else {
            EXPECT_TRUE(r.contains("k") && !r.contains("pw") && !r.contains("q")) << r.dump();
            EXPECT_TRUE(r["props"].empty());
            untiered_stacks += r["t"] == 0;
            most = std::max(most, r["k"].get<int>());
        }
    }
    EXPECT_EQ(tiers, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(qualities, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(disabled, 1);
    EXPECT_GT(gains, 0);
    EXPECT_GT(losses, 0);
    EXPECT_GT(evens, 0);
    EXPECT_EQ(untiered_stacks, 1);
    EXPECT_EQ(most, 999);

    EXPECT_EQ(D::HERO["hp"], 412);
    EXPECT_EQ(D::HERO["hp_max"], 560);
    EXPECT_EQ(D::HERO["zd"], 64);
    EXPECT_EQ(D::HERO["zd_max"], 100);
    // Six digits, so between 100000 and 999999, which keeps a sample of a grouped number on show.
    EXPECT_EQ(std::to_string(D::HERO["xp"].get<int>()).size(), 6u);
    // A set drops repeats, so six keys here mean six different stats. Each must be known to
    // P::STAT.
    std::set<std::string> keys;
    for (const auto& s : D::HERO["stats"]) keys.insert(s[0].get<std::string>());
    EXPECT_EQ(keys.size(), 6u);
    for (const auto& k : keys) EXPECT_TRUE(P::STAT.contains(k)) << k;

    ASSERT_EQ(D::ORBS.size(), 6u);
    EXPECT_TRUE(D::ORBS[0].value("main", false));
    EXPECT_EQ(D::ORBS[1]["cd"], 0.62);
    EXPECT_EQ(D::ORBS[2]["cd"], 0.25);
    EXPECT_EQ(std::count_if(D::ORBS.begin(), D::ORBS.end(), [](const auto& o) { return o.value("zd", false); }), 1);
}

// Every label's text under a node, in tree order.
std::vector<std::string> texts(const Node* node) {
    std::vector<const Label*> labels;
    live_below(node, labels);
    std::vector<std::string> out;
    for (const Label* l : labels) out.push_back(l->text());
    return out;
}

// Compares whole label texts, so a text that is only part of a longer label does not count as
// shown.
bool holds(const std::vector<std::string>& all, const std::string& text) {
    return std::find(all.begin(), all.end(), text) != all.end();
}

// For labels that end in a number: "Мощь" finds "Мощь 128", which holds() would miss when given
// the bare word.
bool starts(const std::vector<std::string>& all, const std::string& prefix) {
    return std::any_of(all.begin(), all.end(), [&](const std::string& t) { return t.starts_with(prefix); });
}

// Each record lacks something else. A comparison of 0 hides the comparison text, tier 0 hides the
// tier row and a stack has neither quality nor power. A loss must be written with the plain hyphen
// of "-6"; the absent text looks almost the same but has the typographic minus sign, so take care
// not to unify the two when editing.
TEST_F(GalleryTest, TheSampleTipLeavesOutWhatARecordLacksAndKeepsTheHyphenOfALoss) {
    using nlohmann::json;
    const json gain = {{"n", "Колун"}, {"t", 4}, {"q", 4}, {"line", "Топор"}, {"pw", 128}, {"cmp", 14},
                       {"props", json::array({json::array({"Урон", "38–52"})})}};
    const json loss = {{"n", "Лук"}, {"t", 2}, {"q", 3}, {"line", "Лук"}, {"pw", 64}, {"cmp", -6}};
    const json even = {{"n", "Шлем"}, {"t", 3}, {"q", 1}, {"line", "Шлем"}, {"pw", 54}, {"cmp", 0}};
    const json plain = {{"n", "Палка"}, {"t", 0}, {"q", 2}, {"line", "Палка"}, {"pw", 5}, {"cmp", 1}};
    const json stack = {{"n", "Хворост"}, {"t", 0}, {"k", 999}, {"line", "Ресурс"}, {"props", json::array()}};
    const struct {
        json rec;
        std::vector<std::string> shown, absent;
        bool tier_ink;
    } cases[] = {
        {gain, {"Колун", "Топор", "Тир", "IV · Королевское", "Качество", "Отменное", "Мощь 128", "+14 к надетому", "Урон", "38–52"}, {}, true},
        {loss, {"Мощь 64", "-6 к надетому"}, {"−6 к надетому"}, true},
        {even, {"Мощь 54"}, {"0 к надетому", "+0 к надетому"}, true},
        {plain, {"Качество", "Мощь 5"}, {"Тир"}, false},
        {stack, {"Хворост", "Ресурс"}, {"Тир", "Качество"}, false},
    };
    for (const auto& c : cases) {
        Control* tip = layer->add_child(PremiumGallery::_tip(c.rec));
        run(0.05);
        const auto all = texts(tip);
        for (const auto& t : c.shown) EXPECT_TRUE(holds(all, t)) << c.rec.dump() << " shows " << t;
        for (const auto& t : c.absent) EXPECT_FALSE(holds(all, t)) << c.rec.dump() << " hides " << t;
        if (!c.rec.contains("pw")) {
            EXPECT_FALSE(starts(all, "Мощь")) << "a stack has no power row";
        }
        const auto* name = tip->get_node_as<Label>("Column/Name");
        ASSERT_TRUE(name);
        // The name takes the tier colour, lightened by 0.2, only when there is a tier. For tier 0
        // the record still yields a colour here, and the name must differ from it.
        const Color tier = P::tier_col(c.rec["t"].get<int>()).lightened(0.2f);
        EXPECT_EQ(name->theme_color("font_color") == tier, c.tier_ink) << c.rec.dump();
        tree.free_now(tip);
    }
    // This tip is left on the layer, because the label returned from the lambda belongs to it and
    // is read afterwards.
    const auto* compare = [&] {
        Control* tip = layer->add_child(PremiumGallery::_tip(loss));
        return tip->get_node_as<Label>("Column/Power/Compare");
    }();
    ASSERT_TRUE(compare);
    EXPECT_EQ(compare->theme_type_variation(), "Err");
}

TEST_F(GalleryTest, ATrayPressSelectsOnlyAnEnabledCellAndPutsItsTipInThePlaceOfTheOld) {
    start({"--dev=1920x1080"});
    const auto& cells = gallery->tray_cells();
    ASSERT_EQ(cells.size(), 12u);
    // Collects the indices of all pressed cells, so one comparison shows both that the right cell
    // is selected and that no other one is.
    const auto selected = [&] {
        std::vector<size_t> on;
        for (size_t i = 0; i < cells.size(); ++i)
            if (cells[i]->is_pressed()) on.push_back(i);
        return on;
    };
    const auto tip_name = [&] { return gallery->sample_tip()->get_node_as<Label>("Column/Name")->text(); };
    EXPECT_EQ(selected(), std::vector<size_t>{0});
    EXPECT_EQ(tip_name(), "Колун-Ворчун");
    // The parent is taken from the first tip but outlives it: a pick replaces only the tip inside.
    // place() then counts the children before the current tip, which shows whether the new one was
    // put back at the same position or merely appended at the end.
    Node* body = gallery->sample_tip()->parent();
    const auto place = [&] {
        size_t i = 0;
        while (body->child(i) != gallery->sample_tip()) ++i;
        return i;
    };
    const size_t at = place();
    // The disabled record is looked up rather than written as a number, so the demo records may be
    // reordered. Tray cells and records share their indices.
    const size_t dis = size_t(std::find_if(D::ITEMS.begin(), D::ITEMS.end(),
                                           [](const auto& r) { return r.value("dis", false); }) - D::ITEMS.begin());
    ASSERT_TRUE(cells[dis]->is_disabled());
    const Weak<Control> first_tip = gallery->sample_tip();

    gallery->pick(cells[dis]);
    EXPECT_EQ(selected(), std::vector<size_t>{0}) << "the disabled cell selects nothing";
    EXPECT_EQ(first_tip.get(), gallery->sample_tip()) << "and keeps the tip";

    cells[0]->set_pressed(false);  // a second press toggles the button itself
    // The button has already released itself by now, so pick() has to press it again, or the tray
    // would be left with nothing selected.
    gallery->pick(cells[0]);
    EXPECT_EQ(selected(), std::vector<size_t>{0}) << "the selected cell stays selected";

    // Record 9 is a stack, so this pick also swaps a tip for gear for one with fewer rows.
    gallery->pick(cells[9]);
    run(0.05);
    EXPECT_EQ(selected(), std::vector<size_t>{9});
    EXPECT_EQ(tip_name(), D::ITEMS[9]["n"]);
    EXPECT_EQ(place(), at) << "the new tip stands where the old one stood";
    EXPECT_EQ(first_tip.get(), nullptr);
    EXPECT_EQ(cells[9]->tooltip(), PremiumGallery::_tip_text(D::ITEMS[9]));
}

// Cells in the tray follow each refit, but the tier cells and the key caps on the orbs take their
// size or state when the stage is built. All of them change at 900 px, which is why 899 and 900
// are both tried.
TEST_F(GalleryTest, TheTrayFollowsTheStageWhileTierCellsAndKeyCapsWaitForTheNextBuild) {
    const auto caps = [&] {
        std::vector<const Parts::Orb*> orbs;
        live_below(gallery->stage(), orbs);
        EXPECT_EQ(orbs.size(), 6u);
        // An EXPECT does not stop the test, so the emptiness check is what keeps the index valid
        // when no orb was found.
        return !orbs.empty() && orbs[0]->show_key;
    };
    const struct {
        const char* dev;
        float tray_side;
        int tray_columns;
        float tier_side;
        bool caps;
    } cases[] = {{"--dev=390x844", 64, 4, 72, false},
                 {"--dev=768x1024", 64, 9, 72, false},
                 {"--dev=899x700", 64, 11, 72, false},
                 {"--dev=900x700", 74, 10, 88, true}};
    for (const auto& c : cases) {
        start({c.dev});
        for (const PCell* cell : gallery->tray_cells()) EXPECT_EQ(cell->custom_minimum_size().x, c.tray_side) << c.dev;
        std::vector<const GridContainer*> grids;
        live_below(gallery->stage(), grids);
        // The stage holds several grids; the tray is the one whose node is named "Cells", so
        // renaming that node breaks this search.
        const auto tray = std::find_if(grids.begin(), grids.end(), [](const auto* g) { return g->name() == "Cells"; });
        ASSERT_NE(tray, grids.end());
        EXPECT_EQ((*tray)->columns(), c.tray_columns) << c.dev;
        ASSERT_EQ(gallery->tier_cells().size(), 5u);
        for (const PCell* cell : gallery->tier_cells()) EXPECT_EQ(cell->custom_minimum_size().x, c.tier_side) << c.dev;
        EXPECT_EQ(caps(), c.caps) << c.dev;
    }
    // The gallery is still the one from the last row, built at 900 px. Going down to 390 therefore
    // shrinks the tray from 74 to 64 while the tier cells keep their 88.
    gallery->set_device({390, 844});
    run(0.1);
    EXPECT_EQ(gallery->tray_cells()[0]->custom_minimum_size().x, 64) << "the tray refits at once";
    EXPECT_EQ(gallery->tier_cells()[0]->custom_minimum_size().x, 88) << "the tier cells wait";
    EXPECT_TRUE(caps());
    // The theme is already "premium", yet setting it again still rebuilds the stage, and only that
    // brings the tier cells to 72 and hides the caps.
    gallery->set_theme_id("premium");
    run(0.1);
    EXPECT_EQ(gallery->tier_cells()[0]->custom_minimum_size().x, 72);
    EXPECT_FALSE(caps());
}

// The two widths are measured on different things: the stats follow their own window and the
// buttons the whole stage, as the next test shows on live nodes.
TEST(GallerySamples, StatAndButtonGridsDropAColumnBelowTheirWidths) {
    EXPECT_EQ(PremiumGallery::stat_columns(419), 2);
    EXPECT_EQ(PremiumGallery::stat_columns(420), 3);
    EXPECT_EQ(PremiumGallery::button_columns(479), 1);
    EXPECT_EQ(PremiumGallery::button_columns(480), 2);
}

TEST_F(GalleryTest, TheHeroAndButtonGridsFollowTheirWindowAndStage) {
    // Returns the first grid with that name in the current stage, or null. It searches anew at
    // each call, so it stays usable after start() has replaced the gallery.
    const auto grid = [&](const char* name) -> const GridContainer* {
        std::vector<const GridContainer*> grids;
        live_below(gallery->stage(), grids);
        for (const auto* g : grids)
            if (g->name() == name) return g;
        return nullptr;
    };
    const struct {
        const char* dev;
        int buttons;
    } cases[] = {{"--dev=479x800", 1}, {"--dev=480x800", 2}};
    for (const auto& c : cases) {
        start({c.dev});
        ASSERT_TRUE(grid("Buttons"));
        EXPECT_EQ(grid("Buttons")->columns(), c.buttons) << c.dev;
    }
    // The hero window is one column wide, less the stage's margins: 456 px at 480, 366 at 390.
    start({"--dev=480x800"});
    const auto* stats = grid("Stats");
    ASSERT_TRUE(stats);
    // Climbs to the nearest enclosing window, since its width and not that of the stage decides
    // the number of stat columns. A 480 px stage leaves 456, which is above the limit of 420 and
    // gives three; 390 leaves 366 and gives two.
    const auto* win = stats->parent();
    while (win && !dynamic_cast<const Parts::Window*>(win)) win = win->parent();
    ASSERT_TRUE(win);
    const float w = static_cast<const Control*>(win)->size().x;
    EXPECT_EQ(stats->columns(), PremiumGallery::stat_columns(w)) << w;
    EXPECT_EQ(stats->columns(), 3);
    start({"--dev=390x844"});
    EXPECT_EQ(grid("Stats")->columns(), 2);
}

// The game's controls and the premium ones stand side by side with the same values, so that they
// can be compared by eye: the single Bar and the first PBar both show 412 of 560, and the three
// game cells carry the first three demo records. The second PBar is the "zd" one.
TEST_F(GalleryTest, TheSamplesStartWithTheFocusSampleFocusedAndTheGameCellsFilled) {
    start({"--dev=1920x1080"});
    ASSERT_TRUE(gallery->focus_sample());
    EXPECT_TRUE(gallery->focus_sample()->has_focus());
    std::vector<const Cell*> game;
    live_below(gallery->stage(), game);
    ASSERT_EQ(game.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(game[i]->data().value("img", ""), D::ITEMS[i]["img"]);
        EXPECT_EQ(game[i]->tier(), D::ITEMS[i]["t"]);
        EXPECT_EQ(game[i]->custom_minimum_size().x, T::CELL_PHONE);
    }
    std::vector<const Bar*> bars;
    live_below(gallery->stage(), bars);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0]->shown(), 412);
    EXPECT_EQ(bars[0]->max_value(), 560);
    std::vector<const PBar*> pbars;
    live_below(gallery->stage(), pbars);
    ASSERT_EQ(pbars.size(), 2u);
    EXPECT_EQ(pbars[0]->shown, 412);
    EXPECT_EQ(pbars[0]->mx, 560);
    EXPECT_EQ(pbars[1]->kind, "zd");
    EXPECT_EQ(pbars[1]->shown, 64);
    EXPECT_EQ(pbars[1]->mx, 100);
}

// Presses do not replace an open dialog but stack up, so three presses give three layers. They are
// then closed in three different ways: by the cancel button, by the sell button and by a press on
// the shade.
TEST_F(GalleryTest, EachConfirmPressAddsOneModalLayerThatItsButtonsOrShadeRemove) {
    start({"--dev=1920x1080", "--sa=1"});
    EXPECT_TRUE(gallery->modal_layers().empty());
    std::vector<const Button*> buttons;
    live_below(gallery->stage(), buttons);
    const auto open = std::find_if(buttons.begin(), buttons.end(),
                                   [](const Button* b) { return b->text() == "Открыть окно подтверждения"; });
    ASSERT_NE(open, buttons.end());
    // live_below() hands out const pointers, hence the cast. Emitting the signal stands for a
    // click, and it also works while earlier layers already cover the button.
    for (int i = 0; i < 3; ++i) const_cast<Button*>(*open)->pressed.emit();
    run(0.05);
    auto layers = gallery->modal_layers();
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(gallery->stage()->children().back().get(), gallery->overlay()) << "the bands lie over the modal";
    EXPECT_EQ(texts(layers[0])[0], "Продать вещь?");

    const auto button_in = [](Control* layer, const std::string& text) {
        std::vector<const Button*> bs;
        live_below(layer, bs);
        for (const Button* b : bs)
            if (b->text() == text) return const_cast<Button*>(b);
        return static_cast<Button*>(nullptr);
    };
    // Closing a layer makes the pointers copied earlier unreliable, so from here on the list is
    // fetched again after each step.
    button_in(layers[2], "Отмена")->pressed.emit();
    run(0.05);
    ASSERT_EQ(gallery->modal_layers().size(), 2u);
    button_in(gallery->modal_layers()[1], "Продать")->pressed.emit();
    run(0.05);
    ASSERT_EQ(gallery->modal_layers().size(), 1u);
    auto* shade = gallery->modal_layers()[0]->get_node_as<Control>("Shade");
    ASSERT_TRUE(shade);
    // A wheel turn arrives as a pressed mouse button too, so the shade must look at which button
    // it was. Otherwise scrolling over the dialog would close it.
    InputEvent wheel;
    wheel.kind = InputEvent::Kind::mouse_button;
    wheel.button = MouseButton::wheel_down;
    wheel.pressed = true;
    shade->gui_event.emit(wheel);
    run(0.05);
    EXPECT_EQ(gallery->modal_layers().size(), 1u) << "a wheel turn is no press";
    InputEvent press;
    press.kind = InputEvent::Kind::mouse_button;
    // The right button closes as well, so the shade is not limited to the left one.
    press.button = MouseButton::right;
    press.pressed = true;
    shade->gui_event.emit(press);
    run(0.05);
    EXPECT_TRUE(gallery->modal_layers().empty());
    EXPECT_TRUE(gallery->overlay()->on());
}

// The emulated screen has a tree of its own. A popup opened in the tree of the gallery window
// would be placed by that window's 1280 px and could stick out of the 390 px device. The half
// pixel allows for rounding.
TEST_F(GalleryTest, TheStagesDropDownListOpensInsideTheEmulatedScreen) {
    start({"--dev=390x844"});
    std::vector<const OptionButton*> lists;
    live_below(gallery->stage(), lists);
    ASSERT_EQ(lists.size(), 1u);
    auto* quality = const_cast<OptionButton*>(lists[0]);
    EXPECT_EQ(quality->item_text(quality->selected()), "Качество: Авто");
    quality->show_popup();
    run(0.05);
    ASSERT_TRUE(quality->popup()->is_open());
    EXPECT_EQ(quality->popup()->tree(), &gallery->device()->view()->screen_tree()) << "not the gallery's own window";
    const Rect2 menu = quality->popup()->screen_rect();
    EXPECT_GE(menu.position.x, 0.0f);
    EXPECT_LE(menu.position.x + menu.size.x, 390.0f + 0.5f) << "kept inside the 390 px screen";
}

// The word may stand anywhere in the path, a folder name included, but the case has to match.
TEST(GalleryShot, OnlyAPathHoldingModalInSmallLettersOpensTheModal) {
    EXPECT_TRUE(PremiumGallery::wants_modal("/tmp/gallery_modal.png"));
    EXPECT_TRUE(PremiumGallery::wants_modal("/tmp/modal/a.png"));
    EXPECT_FALSE(PremiumGallery::wants_modal("/tmp/gallery.png"));
    EXPECT_FALSE(PremiumGallery::wants_modal("/tmp/MODAL.png"));
}

// The return value says whether a scroll was made, and the position is checked separately after
// another short run. The run before the call gives the layout time to settle, since how far the
// stage can scroll depends on the height of its content.
TEST_F(GalleryTest, OnlyAScrollAboveZeroMovesTheStage) {
    for (const auto& [arg, moved] : {std::pair{"--scroll=0", false}, std::pair{"--scroll=-5", false},
                                     std::pair{"--scroll=300", true}}) {
        start({"--dev=390x844", arg});
        run(0.1);
        EXPECT_EQ(gallery->scroll_for_shot(), moved) << arg;
        run(0.1);
        EXPECT_EQ(gallery->scroll()->scroll_vertical() > 0.0f, moved) << arg;
    }
}

// A theme that fails to load is quietly replaced by the fallback, so a non-null result alone
// proves nothing. The test therefore also compares pointers, except for the premium theme, and
// expects no warning in the log.
TEST_F(GalleryTest, EveryThemeFileLoadsAndTheThreeStageThemesCarryTheGallerysStyles) {
    const auto fallback = test::premium_theme();
    for (const auto& t : PremiumGallery::THEMES) {
        const auto theme = PremiumGallery::load_theme(t.file, fallback);
        EXPECT_TRUE(theme) << t.file;
        if (std::string_view(t.id) != "premium") {
            EXPECT_NE(theme, fallback) << t.file << " loads";
        }
    }
    EXPECT_EQ(log.lines().count("PG предупреждение"), 0);
    std::vector<std::vector<std::string>> seen;
    for (const char* file : {"ui/theme_night.json", "ui/theme_terem.json", "ui/theme_forge.json"}) {
        const auto theme = PremiumGallery::load_theme(file, fallback);
        for (const char* type : {"Dock", "Small", "Tray", "Muted", "GoldButton", "SecondButton", "DangerButton", "Frame",
                                 "Gap2", "Gap4", "Gap12", "H2", "H3", "Dim", "Num", "Good", "Err", "Row4", "Row12",
                                 "HudName", "Chip", "Title", "Toast", "Shade", "Modal", "Win", "Section", "WinX"})
            EXPECT_TRUE(theme->has_type(type)) << file << " " << type;
        const Color ink = theme->color_or("Label", "font_color", Color());
        const Color head = theme->color_or("H2", "font_color", Color());
        seen.push_back({ink.to_hex(), head.to_hex()});
        // The three channels add up to at most 3, so a sum above 1.5 means an ink brighter than
        // middle grey on average.
        EXPECT_GT(ink.r + ink.g + ink.b, 1.5f) << file << ": light ink on dark wood";
    }
    // Compared as pairs of label and heading colour: two themes may share one of the colours but
    // not both.
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
    EXPECT_NE(seen[0], seen[2]);
}

}  // namespace
}  // namespace olg::ui
