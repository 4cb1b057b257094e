/*
 * Checks the menu window in two steps: first the static rules that decide what it shows and what a
 * card does, then the live window opened through the HUD. The live tests find cards by id, press
 * them by emitting their signal, and read the outcome from toasts, log lines, badges and the open
 * windows. Hero data set before start() fills the first display, and later views arrive by signal.
 */
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/world/menu_win.h"
#include "game/world/minimap.h"
#include "tests/unit/hud/hud_fixture.h"
#include "ui/parts/badge.h"

namespace olg::game {
namespace {

using nlohmann::json;

// Only the scene "city" counts as town, so an empty scene is treated like open country. The
// sideways flag drops the sections and has no say in the heading, hint or dimming.
TEST(MenuWinPlan, TownAndOrientationDecideHeadingHintDimmingAndSections) {
    struct Case {
        const char* scene;
        bool land;
        bool sections;
        const char* heading;
        const char* hint;
        float alpha;
    };
    const Case cases[] = {
        {"city", false, true, "Здания Ясноречья", "Нажмите — герой дойдёт до двери сам и войдёт.", 1.0f},
        {"land:les", false, true, "Здания — в Ясноречье", "Вернитесь в город, чтобы войти в здание.", 0.7f},
        {"city", true, false, "Здания Ясноречья", "Нажмите — герой дойдёт до двери сам и войдёт.", 1.0f},
        {"", true, false, "Здания — в Ясноречье", "Вернитесь в город, чтобы войти в здание.", 0.7f},
    };
    for (const Case& c : cases) {
        const MenuWin::Plan p = MenuWin::plan(c.scene, c.land);
        EXPECT_EQ(p.town, std::string(c.scene) == "city") << c.scene;
        EXPECT_EQ(p.sections, c.sections) << c.scene << " " << c.land;
        EXPECT_EQ(p.heading, c.heading) << c.scene;
        EXPECT_EQ(p.hint, c.hint) << c.scene;
        EXPECT_FLOAT_EQ(p.building_alpha, c.alpha) << c.scene;
    }
}

// The "go:" prefix is what makes a card a door: "go:forge" leads to one, while a bare "forge" is
// no card and does nothing.
TEST(MenuWinPlan, EachCardActsByItsKind) {
    using Act = MenuWin::Act;
    const std::pair<const char*, Act> cases[] = {
        {"go:forge", Act::door}, {"go:shop", Act::door},      {"journal", Act::section}, {"book", Act::section},
        {"news", Act::section},  {"svod", Act::section},      {"map", Act::map},         {"hero", Act::screen},
        {"bag", Act::screen},    {"chat", Act::screen},       {"settings", Act::screen}, {"forge", Act::none},
    };
    for (const auto& [id, act] : cases) EXPECT_EQ(MenuWin::act_of(id), act) << id;
}

class MenuWinTest : public test::HudTest {
protected:
    // Null both when no window is open and when the first slot holds something else, so tests also
    // use it to ask whether the menu is still there.
    MenuWin* menu() const {
        const ui::WinFrame* w = wins()->win();
        return w ? dynamic_cast<MenuWin*>(w->body()) : nullptr;
    }
    // Builds a hero view with seven items, of which the first ups are marked: with_ups(5, ...)
    // marks i0 to i4. An empty goal text leaves the goal out altogether.
    static json with_ups(const int ups, const std::string& goal_text) {
        json v = test::hero_view();
        for (int i = 0; i < 7; ++i) v["bag"].push_back(json{{"id", "i" + std::to_string(i)}, {"up", i < ups}});
        if (!goal_text.empty()) v["goal"] = json{{"k", "door"}, {"s", "city"}, {"d", "shop"}, {"txt", goal_text}};
        return v;
    }
    // Gives 0 for a missing card as well as for a missing badge, so a 0 alone does not prove that
    // the card exists. A negative number comes from the badge itself.
    static int badge(const Button* b) {
        const auto* badge = b ? b->get_node_as<ui::Badge>(ui::Badge::NODE_NAME) : nullptr;
        return badge ? badge->n() : 0;
    }
};

TEST_F(MenuWinTest, OutsideTownTheBuildingsAreDimmedAndAPressSaysWhereTheyAre) {
    // No scene is set here, so the menu takes the hero to be outside town.
    start({1280, 720});
    hud->open("menu");
    run(0.1);
    MenuWin* m = menu();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(log.has("L13 menu 15"));
    EXPECT_EQ(m->get_node_as<Label>("Scroll/Pad/Col/Heading")->text(), "Здания — в Ясноречье");
    Button* forge = m->card("go:forge");
    ASSERT_NE(forge, nullptr);
    EXPECT_FLOAT_EQ(forge->modulate().a, 0.7f);
    forge->pressed.emit();
    // The toast is read with no time passing, so it must appear within the press itself.
    EXPECT_EQ(toasts(), std::vector<std::string>{"Кузня — в Ясноречье"});
    EXPECT_NE(menu(), nullptr) << "nothing walks, nothing closes";
}

TEST_F(MenuWinTest, EveryCardReportsItsCentreASecondLater) {
    start({1280, 720});
    hud->open("menu");
    // The cards are reported a second after opening, so 0.1 s as elsewhere would find no lines.
    run(1.2);
    int cards = 0;
    for (const std::string& l : log.lines().lines()) {
        if (!l.starts_with("L13 card ")) continue;
        ++cards;
        EXPECT_TRUE(l.ends_with(" 88")) << l << ": a card is 88 high at scale 1";
    }
    EXPECT_EQ(cards, 15);
}

TEST_F(MenuWinTest, BadgesFollowEveryHeroViewWhileTheScreenIsOpen) {
    view_ = with_ups(5, "Награда: забрать у Глашатая");
    start({1280, 720});
    hud->open("menu");
    run(0.1);
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(badge(menu()->card("bag")), 5);
    EXPECT_EQ(badge(menu()->card("journal")), -1);
    // The menu is not reopened, so the new numbers can only come from the open window following
    // the hero's signal. The bag falls from 5 to 2, and a goal that promises no reward clears the
    // journal's mark.
    hero_changed(with_ups(2, "Дойти до кузни"));
    EXPECT_EQ(badge(menu()->card("bag")), 2);
    EXPECT_EQ(badge(menu()->card("journal")), 0);
}

TEST_F(MenuWinTest, SidewaysOnlyTheBuildingsShowAndNoBadgesAreSet) {
    view_ = with_ups(5, "Награда: забрать");
    start({844, 390});
    hud->open("menu");
    run(0.1);
    MenuWin* m = menu();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->shown().sections);
    // A section card is not built at all in this form, rather than built and hidden, so code that
    // asks for one must expect null.
    EXPECT_EQ(m->card("bag"), nullptr);
    EXPECT_EQ(m->get_node("Scroll/Pad/Col/Sections"), nullptr);
    EXPECT_NE(m->card("go:dungeons"), nullptr);
    EXPECT_TRUE(log.has("L13 menu 15")) << "the count holds whatever is shown";
}

TEST_F(MenuWinTest, SectionsAndScreensOpenInPlaceOfTheMenuAndTheMapOpensBig) {
    // Plain content stands in for the journal, while the bag and settings open with their own.
    give("venue:journal");
    start({1280, 720});
    struct Case {
        const char* card;
        const char* kind;
    };
    for (const Case c : {Case{"journal", "venue:journal"}, Case{"bag", "bag"}, Case{"settings", "settings"}}) {
        hud->open("menu");
        run(0.1);
        ASSERT_NE(menu(), nullptr) << c.card;
        menu()->card(c.card)->pressed.emit();
        run(0.2);
        EXPECT_EQ(wins()->win_kind(), c.kind) << c.card;
        hud->close_win();
        run(0.2);
    }
    hud->open("menu");
    run(0.1);
    menu()->card("map")->pressed.emit();
    run(0.2);
    // The map card opens no window: the menu closes and the minimap grows instead.
    EXPECT_EQ(wins()->win(), nullptr);
    EXPECT_TRUE(hud->mini()->big());
}

}  // namespace
}  // namespace olg::game
