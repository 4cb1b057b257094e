/*
 * Runs a whole HUD on the fixture's interface layer and checks it from the outside. A test calls
 * start(), then feeds the HUD a new viewport, a fight or hero view, a key or a direct call, lets
 * game time pass where layout or a timer needs it, and reads back nodes, log lines or recorded
 * drawing. Fight and hero views arrive by signal, so several tests read their effect with no time
 * in between. The tables of cases reuse one HUD for all their rows, so a row must also undo what
 * the row before it left.
 */
#include "game/world/hud.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/recording_canvas.h"
#include "game/ui/threat.h"
#include "game/world/joystick.h"
#include "game/world/minimap.h"
#include "tests/unit/hud/hud_fixture.h"
#include "ui/parts/badge.h"
#include "ui/parts/dock.h"
#include "ui/parts/modal.h"

namespace olg::game {
namespace {

using nlohmann::json;
using ui::T;

// An empty "res" means the fight is still going on; once it holds a result such as "win", the HUD
// treats the fight as over.
const json kRunning{{"res", ""}, {"t0", 1}, {"me", {{"hp", 50}, {"hpMax", 100}}}};

Label* label(const Hud* h, const std::string& path) { return h->get_node_as<Label>(path); }

class HudShellTest : public test::HudTest {};

// The options come first in their own order and the launch string's window last. An empty --ui=
// adds nothing, and neither does the second launch string, where u follows s.
TEST_F(HudShellTest, StartWindowsAreEveryUiOptionThenTheLaunchString) {
    EXPECT_EQ(Hud::start_windows({"olgrima", "--ui=bag", "--size=1x1", "--ui=svod"}, "#u=hero&r=1"),
              (std::vector<std::string>{"bag", "svod", "hero"}));
    EXPECT_EQ(Hud::start_windows({"--ui="}, "#s=city&u=hero"), std::vector<std::string>{});
}

TEST_F(HudShellTest, EachFormShowsItsOwnParts) {
    const struct {
        glm::vec2 view;
        const char* form;
        bool top, head, dock, bar;
    } cases[] = {
        {{1280, 720}, "pc", true, false, false, true},
        {{390, 844}, "port", false, true, true, false},
        {{844, 390}, "land", false, true, true, false},
    };
    start({1280, 720});
    for (const auto& c : cases) {
        set_view(c.view);
        run(0.1);
        EXPECT_EQ(hud->form(), c.form);
        EXPECT_EQ(hud->part("Top")->is_visible(), c.top) << c.form;
        EXPECT_EQ(hud->part("Head")->is_visible(), c.head) << c.form;
        EXPECT_EQ(hud->part("Dock")->is_visible(), c.dock) << c.form;
        EXPECT_EQ(hud->part("Bar")->is_visible(), c.bar) << c.form;
    }
    // The loop ends on the sideways phone, so this step covers the way back from a phone form to
    // the desktop one.
    set_view({1280, 720});
    run(0.1);
    EXPECT_EQ(label(hud, "Right/Net/Fps")->parent()->name(), "Net") << "the frame rate goes back into its row";
}

TEST_F(HudShellTest, TheThreatArrowsAreTheFirstChildAndTakeNoPointer) {
    start({1280, 720});
    run(0.1);
    ASSERT_FALSE(hud->children().empty());
    const auto* threat = dynamic_cast<const Threat*>(hud->children().front().get());
    ASSERT_NE(threat, nullptr) << "drawn beneath every other control of the HUD";
    EXPECT_EQ(threat->mouse_filter(), MouseFilter::ignore);
    // With no fight there is nothing to point at, so the list must be empty and not hold leftovers
    // or defaults.
    EXPECT_TRUE(threat->arrows().empty());
    EXPECT_EQ(threat->reported(), 0);
}

TEST_F(HudShellTest, SafeInsetsAreWrittenFirstAndReportedInWindowPixels) {
    start({844, 390}, {"--safe=44,0,44,21"});
    // T::SAFE is shared static state that the placement of the parts depends on, so it has to be
    // set before they are laid out.
    EXPECT_EQ(T::SAFE, Margins(44, 0, 44, 21));
    // Together with the 0.1 s inside start() this passes the one-second mark at which the reports
    // are printed.
    run(1.1);
    EXPECT_TRUE(log.has("L13 safe 44 0 44 21"));
    const Rect2 head = hud->part("Head")->screen_rect();
    // The sideways form uses only part of the left inset: 0.4 * 44 = 17.6. The joystick takes all
    // of it: 44 + 110 = 154.
    EXPECT_FLOAT_EQ(head.position.x, 17.6f);
    EXPECT_FLOAT_EQ(head.position.y, 8.0f);
    EXPECT_FLOAT_EQ(hud->dock()->screen_rect().position.x, 17.6f);
    EXPECT_EQ(hud->joy_home(), glm::vec2(154, 269));
    EXPECT_TRUE(log.has("L11b joy off"));
    EXPECT_EQ(log.lines().count("L13 rect head "), 1);
}

TEST_F(HudShellTest, DesktopReportNamesEverySectionButton) {
    start({1280, 720});
    run(1.1);
    // The blank after the name keeps a longer name with the same beginning from being counted, and
    // a count of one shows that the report is not repeated.
    for (const char* name : {"Bag", "Hero", "Journal", "Book", "News", "Svod", "Map", "Menu"})
        EXPECT_EQ(log.lines().count(std::string("L11v sec ") + name + " "), 1) << name;
    EXPECT_EQ(log.lines().count("L11v mini "), 1);
}

TEST_F(HudShellTest, HeroViewFillsTheReadOutsAndBadgesAndLogsEachNewTitle) {
    start({1280, 720});
    EXPECT_EQ(label(hud, "Top/Row/Col/Name")->text(), "добрыня");
    // The medal shows the first letter of the name in upper case, which has to work for Cyrillic
    // and not just ASCII.
    EXPECT_EQ(label(hud, "Top/Row/Medal/Face")->text(), "Д");
    EXPECT_EQ(label(hud, "Top/Row/Col/Line/Gz")->text(), "Мощь 42");
    EXPECT_EQ(label(hud, "Head/Row/Ava/N")->text(), "42");
    EXPECT_EQ(label(hud, "Top/Row/Col/Line/Bag")->text(), "3/20");
    EXPECT_EQ(log.lines().count("L11e title"), 0) << "no title yet";

    json v = test::hero_view();
    v["title"] = "Страж";
    v["bag"] = json::array({{{"up", true}}, {{"up", false}}, {{"up", true}}});
    v["goal"] = {{"txt", "Награда ждёт"}};
    hero_changed(v);
    // The same view is sent twice on purpose: the title is logged when it differs from the last
    // one, not whenever a view arrives.
    hero_changed(v);
    EXPECT_EQ(log.lines().count("L11e title Страж"), 1);
    EXPECT_TRUE(label(hud, "Top/Row/Col/Ttl")->is_visible());
    const auto& btn = hud->dock()->_btn();
    // The bag's badge counts the items whose "up" is true, here two of three. The journal's badge
    // carries a negative number instead of a count while the goal's text announces a reward.
    EXPECT_EQ(dynamic_cast<ui::Badge*>(btn.at("bag")->find_child("Badge"))->n(), 2);
    EXPECT_LT(dynamic_cast<ui::Badge*>(btn.at("journal")->find_child("Badge"))->n(), 0);
    EXPECT_TRUE(hud->get_node("Side/Menu")->find_child("Badge"));
    v["goal"] = json::object();
    v["bag"] = json::array();
    v["title"] = "";
    hero_changed(v);
    EXPECT_FALSE(hud->get_node("Side/Menu")->find_child("Badge"));
    // This prefix also matches the line with "Страж", so two means that line plus one for the
    // empty title.
    EXPECT_EQ(log.lines().count("L11e title"), 2) << "the title went away: a change too";
}

TEST_F(HudShellTest, SetHeroNamesOnlyBeforeTheFirstView) {
    // This must come before start(), which copies view_ into the hero; with an empty object the
    // HUD has no name of its own yet.
    view_ = json::object();
    start({1280, 720});
    hud->set_hero("илья", 7);
    EXPECT_EQ(label(hud, "Top/Row/Col/Name")->text(), "илья");
    EXPECT_EQ(label(hud, "Head/Row/Ava/Face")->text(), "И");
    // Still no view has come, yet the second call changes nothing: the first name given stays
    // until a real view replaces it.
    hud->set_hero("алёша", 9);
    EXPECT_EQ(label(hud, "Top/Row/Col/Name")->text(), "илья");
    hero_changed(test::hero_view());
    hud->set_hero("алёша", 9);
    EXPECT_EQ(label(hud, "Top/Row/Col/Name")->text(), "добрыня");
}

TEST_F(HudShellTest, FrameRateTextChangesOnlyWithTheRoundedNumber) {
    start({1280, 720});
    int changes = 0;
    std::string last;
    // 59.6, 60.4 and 60.49 all round to 60 and give one text; 61.0 gives the second. Since last
    // starts out empty, the very first text counts as a change as well.
    for (const double f : {59.6, 60.4, 60.49, 61.0}) {
        hud->set_fps(f);
        const std::string now = label(hud, "Right/Net/Fps")->text();
        changes += now != last;
        last = now;
    }
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(last, "61 к/с · 0");
    hud->fps_show(false);
    EXPECT_FALSE(label(hud, "Right/Net/Fps")->is_visible());
}

// Only "pvp" 1 brings up the toggle; 0, 2 and a missing land hide it. A zone name the theme does
// not know falls back to ZONE_NONE, while its label is still shown.
TEST_F(HudShellTest, SceneNameShowsTheConsentToggleOnlyOnMutualConsentLands) {
    start({1280, 720});
    const struct {
        json land;
        bool pk, zone;
        Color zone_colour;
    } cases[] = {
        {{{"pvp", 1}, {"zn", "Синяя"}, {"zone", "blue"}}, true, true, T::zone("blue")},
        {{{"pvp", 2}, {"zn", "Алая"}, {"zone", "red"}}, false, true, T::zone("red")},
        {json(), false, false, T::ZONE_NONE},
        {{{"pvp", 0}, {"zn", "Тихая"}, {"zone", "пурпур"}}, false, true, T::ZONE_NONE},
    };
    for (const auto& c : cases) {
        hud->set_scene("Поле", c.land);
        EXPECT_EQ(label(hud, "Right/Scene")->text(), "Поле");
        EXPECT_EQ(hud->part("Right")->get_node_as<Control>("Pk")->is_visible(), c.pk) << c.land.dump();
        Label* zone = label(hud, "Right/Zone");
        EXPECT_EQ(zone->is_visible(), c.zone) << c.land.dump();
        // The row without a land holds a null json, on which value() would throw, so it must not
        // get in here.
        if (c.zone) {
            EXPECT_EQ(zone->text(), c.land.value("zn", "") + " земля");
            EXPECT_EQ(zone->theme_color("font_color"), c.zone_colour);
        }
    }
    auto* pk = hud->get_node_as<Button>("Right/Pk");
    pk->set_pressed(true);
    EXPECT_EQ(pk->text(), "Бой с героями: вкл");
}

TEST_F(HudShellTest, ConnectionDotStartsOffAndFollowsTheLink) {
    start({1280, 720});
    auto* dot = hud->get_node_as<ColorRect>("Right/Net/Dot");
    EXPECT_EQ(dot->color(), T::NET_OFF);
    hud->set_net(true);
    EXPECT_EQ(dot->color(), T::NET_ON);
}

TEST_F(HudShellTest, KeysByFormFightAndTextFocus) {
    give("bag");
    const struct {
        const char* what;
        glm::vec2 view;
        bool fight;
        bool focus;
        const char* key;
        bool taken;
        // The window kinds in the first and second slot, joined by a bar: "bag|" is a bag alone
        // and "|" means that nothing is open.
        const char* kinds;
    } cases[] = {
        {"I opens the bag", {1280, 720}, false, false, "I", true, "bag|"},
        {"I in a fight is taken and inert", {1280, 720}, true, false, "I", true, "|"},
        {"H in a fight opens the compendium", {1280, 720}, true, false, "H", true, "venue:svod|"},
        {"Escape opens settings on desktop", {1280, 720}, false, false, "Escape", true, "settings|"},
        {"Escape does nothing on a phone", {390, 844}, false, false, "Escape", true, "|"},
        {"C on a phone opens the hero window", {390, 844}, false, false, "C", true, "hero|"},
        {"typing I into a field opens nothing", {1280, 720}, false, true, "I", false, "|"},
        {"other keys pass", {1280, 720}, false, false, "K", false, "|"},
    };
    start({1280, 720});
    auto* field = hud->make_child<LineEdit>("Field");
    for (const auto& c : cases) {
        set_view(c.view);
        run(0.1);
        // Windows and fights outlast a row, so both are reset here; an empty fight view ends the
        // fight of the row before.
        hud->close_win();
        fight_view(c.fight ? kRunning : json::object());
        if (c.focus) {
            field->grab_focus();
        } else {
            field->release_focus();
        }
        const bool taken = key(c.key);
        // With the focus in the field, the field itself may take the key, so the return value says
        // nothing about the HUD. That row is judged by the windows alone.
        if (!c.focus) {
            EXPECT_EQ(taken, c.taken) << c.what;
        }
        run(0.05);
        EXPECT_EQ(kinds(), c.kinds) << c.what;
    }
}

TEST_F(HudShellTest, FightHidesTheSectionBarOnDesktopAndTheSideColumnOnPhones) {
    start({1280, 720});
    fight_view(kRunning);
    EXPECT_FALSE(hud->part("Bar")->is_visible());
    // The fight object is still there and only its result has changed, which is enough to bring
    // the bar back.
    fight_view({{"res", "win"}});
    EXPECT_TRUE(hud->part("Bar")->is_visible());
    set_view({390, 844});
    run(0.1);
    EXPECT_TRUE(hud->part("Side")->is_visible());
    fight_view(kRunning);
    EXPECT_FALSE(hud->part("Side")->is_visible());
}

TEST_F(HudShellTest, HeroCardHidesTheRightColumnOnPhonesOnly) {
    start({1280, 720});
    hud->card_shown(true);
    EXPECT_TRUE(hud->part("Right")->is_visible());
    EXPECT_TRUE(hud->mini()->is_visible());
    hud->card_shown(false);
    set_view({390, 844});
    run(0.1);
    // The map is made big first, so that the check below can tell that the card closed it.
    hud->mini()->toggle(true);
    hud->card_shown(true);
    EXPECT_FALSE(hud->part("Right")->is_visible());
    EXPECT_FALSE(hud->mini()->is_visible());
    EXPECT_FALSE(hud->part("Side")->is_visible());
    EXPECT_FALSE(hud->mini()->big()) << "the big map closes";
    hud->card_shown(false);
    EXPECT_TRUE(hud->part("Right")->is_visible());
}

TEST_F(HudShellTest, DockRefusesAllButWorldAndChatInAFight) {
    start({390, 844});
    fight_view(kRunning);
    hud->dock_pick("bag");
    // A refused pick must leave the marked entry alone as well as open no window, or the dock
    // would show a section that is not there.
    EXPECT_EQ(hud->dock()->current, "world");
    EXPECT_EQ(kinds(), "|");
}

TEST_F(HudShellTest, ActButtonRules) {
    const json door{{"id", "shop"}, {"x", 3}, {"y", 4}, {"n", "Лавка"}};
    // A bush index of 0 or more wins over a door, and -1 means no bush. With the first argument
    // false there is no action, whatever is near.
    EXPECT_EQ(Hud::act_of(true, 2, door), (json{{"k", "plant"}, {"i", 2}, {"n", "Собрать"}})) << "a bush first";
    EXPECT_EQ(Hud::act_of(true, -1, door), (json{{"k", "door"}, {"d", door}, {"n", "Войти"}}));
    EXPECT_EQ(Hud::act_of(false, 2, door), json::object());
    EXPECT_EQ(Hud::act_of(true, -1, json::object()), json::object());
    // A door is told apart by its id and a bush by its index, so the same target gives the same
    // signature; no action gives an empty string.
    EXPECT_EQ(Hud::act_signature(Hud::act_of(true, -1, door)), "door:shop");
    EXPECT_EQ(Hud::act_signature(Hud::act_of(true, 4, door)), "plant:4");
    EXPECT_EQ(Hud::act_signature(json::object()), "");
}

TEST_F(HudShellTest, JoystickDrawsTheBaseAtRestSidewaysAndFollowsTheTouch) {
    start({844, 390});
    // Draws the whole interface into a recorder and keeps the screen rectangles of textures under
    // ui/paper/, in drawing order. Here those are the joystick's base and then its knob.
    const auto drawn = [&] {
        RecordingCanvas canvas;
        ui.draw(canvas);
        std::vector<Rect2> out;
        for (const CanvasOp& op : canvas.ops())
            if (op.kind == CanvasOp::Kind::texture && op.texture_name.find("ui/paper/") == 0) out.push_back(op.screen_rect);
        return out;
    };
    auto rest = drawn();
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0], Rect2(110 - 77, 390 - 100 - 77, 154, 154));
    hud->joy(true, {300, 200}, {340, 210});
    auto on = drawn();
    ASSERT_EQ(on.size(), 2u);
    EXPECT_EQ(on[0], Rect2(300 - 77, 200 - 77, 154, 154));
    // The touch lies 40 right of and 10 below the base's centre, about 41 away and so inside its
    // radius of 77; the knob is centred on the touch itself.
    EXPECT_EQ(on[1], Rect2(340 - 35, 210 - 35, 70, 70));
    // The stick is let go before the window opens, so an empty list speaks for the resting base
    // and not for a stick in use.
    hud->joy(false);
    hud->open("settings");
    EXPECT_TRUE(drawn().empty()) << "a window hides the resting base";
    // Without this the open window would hide the base and the upright check below would prove
    // nothing.
    hud->close_win();
    set_view({390, 844});
    run(0.1);
    EXPECT_TRUE(drawn().empty()) << "upright there is no resting base";
}

// ---- the question ----

TEST_F(HudShellTest, QuestionButtonsTakeNoPressForHalfASecond) {
    start({1280, 720});
    // Three states are needed: no value while the question is open, then false or true. The
    // pointer is shared because the coroutine writes the answer long after asking() has returned.
    auto first = std::make_shared<std::optional<bool>>();
    auto second = std::make_shared<std::optional<bool>>();
    const auto asking = [this](std::shared_ptr<std::optional<bool>> out, const char* title) {
        // The coroutine takes everything as parameters by value and captures nothing. The lambda
        // object is gone once this statement ends, so a capture read after co_await would dangle,
        // while parameters live in the coroutine's own frame.
        spawn(hud, [](Hud* h, std::shared_ptr<std::optional<bool>> o, std::string t) -> Task<void> {
            Task<bool> q = h->ask(t, "Текст", "Принять");
            *o = co_await q;
        }(hud, out, title));
    };
    asking(first, "Вызов на бой");
    run(0.3);
    asking(second, "Вызов на бой");
    run(0.05);
    ASSERT_TRUE(first->has_value());
    EXPECT_FALSE(first->value()) << "the newer question answers the older with false";
    ui::Modal* m = nullptr;
    // The answered question may still be among the children, waiting to be deleted, so it is
    // passed over to reach the live one.
    for (const auto& c : hud->children())
        if (auto* mm = dynamic_cast<ui::Modal*>(c.get()); mm && !mm->is_queued_for_deletion()) m = mm;
    ASSERT_TRUE(m);
    Control* ok = m->box()->get_node_as<Control>("Buttons/Ok");
    run(0.05);
    const glm::vec2 at = ok->screen_rect().center();
    // About 0.1 s after the second question appeared, well inside its half second.
    click(at);
    run(0.05);
    EXPECT_FALSE(second->has_value()) << "a tap meant for the old question does not answer the new one";
    EXPECT_EQ(log.lines().count("G4 ask ok "), 0);
    // Now some 0.65 s have passed for the second question. The button's centre is reported only
    // from here on, and the same press at the same spot counts.
    run(0.5);
    EXPECT_EQ(log.lines().count("G4 ask ok "), 1);
    EXPECT_TRUE(log.has("G4 ask ok " + std::to_string(int(at.x)) + " " + std::to_string(int(at.y))));
    click(at);
    run(0.05);
    ASSERT_TRUE(second->has_value());
    EXPECT_TRUE(second->value());
}

}  // namespace
}  // namespace olg::game

namespace olg::game {
namespace {

TEST_F(HudShellTest, RightColumnGrowsLeftwardsFromTheRightEdge) {
    start({1280, 720});
    hud->set_scene("Ясноречье", json());
    run(0.1);
    // The right edge is the fixed side: a longer scene name or a new frame rate text changes the
    // column's width, and the growth must go to the left.
    const float right = hud->part("Right")->screen_rect().end().x;
    EXPECT_FLOAT_EQ(right, 1280 - T::GAP);
    hud->set_scene("Дальние Топи за Тремя Холмами и Сорока Болотами", json());
    run(0.1);
    EXPECT_FLOAT_EQ(hud->part("Right")->screen_rect().end().x, right);
    hud->set_fps(59.9);
    run(0.1);
    EXPECT_FLOAT_EQ(hud->part("Right")->screen_rect().end().x, right);
}

}  // namespace
}  // namespace olg::game
