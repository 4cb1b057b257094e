/*
 * Tests the screen where a player picks a hero and enters the game. The layout is a pure function
 * of screen size, insets, measured content and scale, so its edges are tabled without building any
 * widget. The fixture tests add the screen over a running HUD and give it a feed with the hero,
 * the connection, the HUD and a callback for the player's own record. Through that they check what
 * the card shows once, what is read again while the screen is open, and that input and HUD
 * visibility return when it goes.
 */
#include "game/ui/hero_pick.h"

#include <gtest/gtest.h>

#include "engine/scene3d/sub_view3d.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "game/net/world_net.h"
#include "game/ui/hero_stage.h"
#include "game/world/actor.h"
#include "tests/unit/hud/hud_fixture.h"
#include "ui/parts/gold_button.h"

namespace olg::game {
namespace {

using nlohmann::json;
using ui::T;

TEST(HeroPickLayout, FormsAndClampsAtTheEdges) {
    struct Case {
        const char* what;
        glm::vec2 screen;
        // Without a value the content has not been measured yet, and portrait falls back to 0.4 of
        // the height.
        std::optional<float> measured;
        float scale;
        bool portrait;
        Rect2 panel;
        float stage_h;
        glm::ivec2 viewport;
    };
    // In landscape the panel takes 0.36 of the width, held to 300..380: 1280 gives 460.8 and so
    // 380, 700 gives 252 and so 300. In portrait it takes the measured height, held to 0.3..0.64
    // of the screen, so at 844 high 700 becomes 540.16. The stage gets the rest less the button
    // and its gaps, but at least 120. The viewport is the stage times the scale, rounded and held
    // to 64..4096: a 10 wide stage at scale 2 gives 20 and so 64.
    const Case cases[] = {
        {"exactly 1.1 wide is portrait", {1100, 1000}, std::nullopt, 1, true, {10, 590, 1080, 400}, 506, {1100, 506}},
        {"wider is landscape", {1101, 1000}, std::nullopt, 1, false, {10, 10, 380, 980}, 896, {711, 896}},
        {"desktop: the width clamps to 380", {1280, 720}, std::nullopt, 1, false, {10, 10, 380, 700}, 616, {890, 616}},
        {"narrow landscape: the width clamps to 300", {700, 600}, std::nullopt, 1, false, {10, 10, 300, 580}, 496,
         {390, 496}},
        {"sideways phone: 0.36 of the width", {844, 390}, std::nullopt, 1, false, {10, 10, 303.84f, 370}, 286,
         {530, 286}},
        {"portrait before the measurement: 0.4", {390, 844}, std::nullopt, 1, true, {10, 496.4f, 370, 337.6f},
         412.4f, {390, 412}},
        {"a tall content clamps to 0.64", {390, 844}, 700.0f, 1, true, {10, 293.84f, 370, 540.16f}, 209.84f,
         {390, 210}},
        {"a short content clamps to 0.3", {390, 844}, 100.0f, 1, true, {10, 580.8f, 370, 253.2f}, 496.8f, {390, 497}},
        {"the stage keeps 120 in portrait", {300, 300}, std::nullopt, 1, true, {10, 170, 280, 120}, 120, {300, 120}},
        {"the stage keeps 120 in landscape", {1280, 150}, std::nullopt, 1, false, {10, 10, 380, 130}, 120,
         {890, 120}},
        {"content scale 2 doubles the viewport", {1280, 720}, std::nullopt, 2, false, {10, 10, 380, 700}, 616,
         {1780, 1232}},
        {"at most 4096", {5000, 1000}, std::nullopt, 2, false, {10, 10, 380, 980}, 896, {4096, 1792}},
        {"at least 64", {320, 200}, std::nullopt, 2, false, {10, 10, 300, 180}, 120, {64, 240}},
        {"a scale under 1 counts as 1", {1280, 720}, std::nullopt, 0.5f, false, {10, 10, 380, 700}, 616, {890, 616}},
    };
    for (const Case& c : cases) {
        const HeroPick::Layout l = HeroPick::layout_for(c.screen, Margins(), c.measured, c.scale);
        EXPECT_EQ(l.portrait, c.portrait) << c.what;
        EXPECT_NEAR(l.panel.position.x, c.panel.position.x, 0.01f) << c.what;
        EXPECT_NEAR(l.panel.position.y, c.panel.position.y, 0.01f) << c.what;
        EXPECT_NEAR(l.panel.size.x, c.panel.size.x, 0.01f) << c.what;
        EXPECT_NEAR(l.panel.size.y, c.panel.size.y, 0.01f) << c.what;
        EXPECT_NEAR(l.stage.size.y, c.stage_h, 0.01f) << c.what;
        EXPECT_EQ(l.viewport, c.viewport) << c.what;
    }
}

TEST(HeroPickLayout, ButtonSitsBesideThePanelOrAboveIt) {
    // Four different insets, in the order left, top, right, bottom, so that a swapped side changes
    // a result.
    const Margins safe(20, 30, 40, 50);
    const HeroPick::Layout land = HeroPick::layout_for({1280, 720}, safe, std::nullopt, 1);
    EXPECT_EQ(land.panel.position, glm::vec2(30, 40));
    EXPECT_FLOAT_EQ(land.panel.size.y, 720 - 30 - 50 - 20);
    // The button is 280 wide, hence the 140. The panel ends at 30 + 380 = 410 and the right inset
    // begins at 1280 - 40 = 1240, which puts the centre at 825.
    EXPECT_FLOAT_EQ(land.button.position.x + 140, (410 + 1240) / 2.0f) << "centred between the panel and the inset";
    EXPECT_FLOAT_EQ(land.button.end().y, 720 - 50 - 30);
    EXPECT_FLOAT_EQ(land.stage.position.x, 410);
    // The right inset holds back the button but not the stage, which is a backdrop and may run
    // under it.
    EXPECT_FLOAT_EQ(land.stage.end().x, 1280) << "to the screen's right edge";
    EXPECT_FLOAT_EQ(land.stage.end().y, land.button.position.y - 10);

    const HeroPick::Layout port = HeroPick::layout_for({390, 844}, safe, std::nullopt, 1);
    EXPECT_FLOAT_EQ(port.panel.position.x, 30);
    EXPECT_FLOAT_EQ(port.panel.size.x, 390 - 20 - 40 - 20);
    EXPECT_FLOAT_EQ(port.panel.end().y, 844 - 50 - 10);
    EXPECT_FLOAT_EQ(port.button.end().y, port.panel.position.y - 10);
    // In portrait the button is centred on the whole screen, giving 55, and the unequal left and
    // right insets do not shift it.
    EXPECT_FLOAT_EQ(port.button.position.x, (390 - 280) / 2.0f);
    EXPECT_FLOAT_EQ(port.stage.size.x, 390);
}

TEST(HeroPickTexts, PingAndLook) {
    // Zero and negative times both mean that no pong has been measured yet.
    EXPECT_EQ(HeroPick::ping_text(0), "Сервер: связь…");
    EXPECT_EQ(HeroPick::ping_text(-3), "Сервер: связь…");
    EXPECT_EQ(HeroPick::ping_text(42), "Сервер: 42 мс");
    const json rogue = {{"body", "rogue"}};
    EXPECT_EQ(HeroPick::look_of(json::object()), rogue);
    // The record is used only when w is a non-empty object; a missing, empty or string value falls
    // back to the rogue.
    EXPECT_EQ(HeroPick::look_of({{"w", json::object()}}), rogue);
    EXPECT_EQ(HeroPick::look_of({{"w", "fox_f"}}), rogue);
    EXPECT_EQ(HeroPick::look_of({{"w", {{"bd", "fox_f"}}}}), (json{{"bd", "fox_f"}}));
}

class HeroPickTest : public test::HudTest {
protected:
    HeroPick::Feed feed(bool with_hud = true) {
        HeroPick::Feed f;
        f.hero = hero;
        f.net = main->net;
        if (with_hud) f.hud = hud;
        // The callback reads me_ at the time of each call, so a test can change the record while
        // the screen is open.
        f.me = [this] { return me_; };
        return f;
    }
    HeroPick* show(HeroPick::Feed f) {
        // The theme is set before the node joins the tree, and the short run lets it be built and
        // laid out before a test looks at it.
        auto pick = std::make_unique<HeroPick>(std::move(f));
        pick->set_theme(theme);
        HeroPick* shown = main->ui->add_child(std::move(pick));
        run(0.05);
        return shown;
    }
    static std::string text(const HeroPick* p, const std::string& path) {
        const auto* l = p->get_node_as<Label>(path);
        return l && l->is_visible_in_tree() ? l->text() : "<none>";
    }
    json me_ = json::object();
};

TEST_F(HeroPickTest, CardShowsTheHeroViewAndTheLockedSlot) {
    view_ = test::hero_view();
    view_["kit"] = "Меч и щит";
    view_["title"] = "Новичок";
    start({1280, 720});
    HeroPick* p = show(feed());
    // The letter is the name's first character in upper case. It takes two bytes in UTF-8, so
    // cutting off one byte or using a plain ASCII conversion would not give "Д".
    EXPECT_EQ(text(p, "Panel/Box/Card/Row/Medal/Letter"), "Д");
    EXPECT_EQ(text(p, "Panel/Box/Card/Row/Medal/Power/Num"), "42");
    EXPECT_EQ(text(p, "Panel/Box/Card/Row/Column/Name"), "добрыня");
    EXPECT_EQ(text(p, "Panel/Box/Card/Row/Column/Power"), "Мощь 42 · Новичок");
    EXPECT_EQ(text(p, "Panel/Box/Card/Row/Column/Kit"), "Меч и щит");
    EXPECT_EQ(text(p, "Panel/Box/Locked/Text"), "Второй герой — откроется в магазине");
    EXPECT_FLOAT_EQ(p->get_node_as<Control>("Panel/Box/Locked")->modulate().a, 0.65f);
    EXPECT_EQ(text(p, "Panel/Box/Subtitle"), "<none>") << "no subtitle in landscape";
    EXPECT_EQ(p->button()->text(), "ВОЙТИ В ИГРУ");
    EXPECT_TRUE(log.has("L14 pick добрыня"));
}

TEST_F(HeroPickTest, ViewWithoutANameShowsAQuestionMarkAndPowerZero) {
    // No name, power or kit at all: each gap needs its own fallback, and the kit line is not shown
    // rather than left blank.
    view_ = json{{"title", ""}};
    start({1280, 720});
    HeroPick* p = show(feed());
    EXPECT_EQ(text(p, "Panel/Box/Card/Row/Medal/Letter"), "?");
    EXPECT_EQ(text(p, "Panel/Box/Card/Row/Medal/Power/Num"), "0");
    EXPECT_EQ(text(p, "Panel/Box/Card/Row/Column/Kit"), "<none>");
}

TEST_F(HeroPickTest, PortraitMeasuresItsPanelOnceAFrameLater) {
    start({390, 844});
    HeroPick* p = show(feed());
    EXPECT_EQ(text(p, "Panel/Box/Subtitle"), "Небылицы Ясноречья");
    const float content = p->panel()->minimum_size().y;
    // The first layout has to guess at 0.4 of the height; the real content height is known only
    // after the widgets are laid out. By now that second pass has run, so the panel follows its
    // content between 253.2 and 540.16 pixels.
    EXPECT_NEAR(p->panel()->size().y, std::clamp(content, 0.3f * 844, 0.64f * 844), 0.5f);
    EXPECT_NEAR(p->panel()->screen_rect().end().y, 844 - 10, 0.5f);
}

TEST_F(HeroPickTest, PingPillReadsTheLinkBeforeAndAfterTheFirstPong) {
    // The server answers each ping with a fixed rtt of 37, so the expected text does not depend on
    // how fast the machine is. Text that is not JSON is parsed without exceptions.
    server_.set_ws_handlers({.on_text = [](olg::test::WsPeer& peer, const std::string& t) {
        if (json::parse(t, nullptr, false).value("t", "") == "ping") peer.send_text(R"({"t":"pong","rtt":37})");
    }});
    start({1280, 720});
    HeroPick* p = show(feed());
    EXPECT_EQ(p->ping()->text(), "Сервер: связь…");
    main->net->open();
    ASSERT_TRUE(until([&] { return main->net->rtt() > 0; }, 12.0));
    // The pill does not follow the link on every frame, so it gets a little over a second to show
    // the new time.
    run(1.05);
    EXPECT_EQ(p->ping()->text(), "Сервер: 37 мс");
    const Rect2 pill = p->get_node_as<Control>("Ping")->screen_rect();
    EXPECT_NEAR(pill.end().x, 1280 - 10, 0.5f);
    EXPECT_NEAR(pill.position.y, 10, 0.5f);
}

TEST_F(HeroPickTest, DragOverTheStageTurnsTheHeroAndNowhereElse) {
    start({1280, 720});
    HeroPick* p = show(feed());
    Actor* a = p->stage()->actor();
    const float before = a->rotation().y;
    const Rect2 stage = p->stage()->screen_rect();
    const glm::vec2 mid = stage.position + stage.size * 0.5f;
    drag(mid, mid + glm::vec2(100, 0));
    // 100 pixels turn the hero by 1.2 radians, which is 0.012 for each pixel.
    EXPECT_NEAR(a->rotation().y - before, 1.2f, 1e-3f);
    const glm::vec2 on_panel = p->panel()->screen_rect().position + glm::vec2(20, 200);
    drag(on_panel, on_panel + glm::vec2(100, 0));
    // Compared with the angle from the start, so 1.2 here means the second drag added nothing.
    EXPECT_NEAR(a->rotation().y - before, 1.2f, 1e-3f) << "a drag over the panel turns nothing";
}

TEST_F(HeroPickTest, StageWearsTheOwnRecordWhenItArrivesAndWhenItChanges) {
    start({1280, 720});
    HeroPick* p = show(feed());
    Actor* a = p->stage()->actor();
    EXPECT_EQ(a->look(), (json{{"body", "rogue"}})) << "before the room has answered";
    // Nothing signals the change; the screen has to read the callback again by itself, and does so
    // within the few frames run below.
    me_ = {{"name", "добрыня"}, {"w", {{"bd", "fox_f"}}}};
    run(0.05);
    EXPECT_EQ(a->look(), (json{{"bd", "fox_f"}}));
    me_["w"] = {{"bd", "fox_f"}, {"hr", "kosa"}};
    run(0.05);
    EXPECT_EQ(a->look(), (json{{"bd", "fox_f"}, {"hr", "kosa"}}));
    // An empty record would read as the rogue, so a screen that applied it blindly would undress
    // the hero for as long as the data is gone.
    me_["w"] = json::object();
    run(0.05);
    EXPECT_EQ(a->look(), (json{{"bd", "fox_f"}, {"hr", "kosa"}})) << "an emptied record keeps the last look";
    EXPECT_EQ(text(p, "Panel/Box/Card/Row/Column/Name"), "добрыня") << "the card stays as built";
}

TEST_F(HeroPickTest, KeysReachNeitherTheHudNorTheWorldWhileItShows) {
    give("bag");
    start({1280, 720});
    HeroPick* p = show(feed());
    // Key events are consumed even when they do nothing here; otherwise "I" would open the bag
    // behind the screen and "W" would reach the world.
    EXPECT_TRUE(key("I")) << "taken";
    EXPECT_TRUE(key("W"));
    EXPECT_TRUE(text_input("w"));
    run(0.05);
    EXPECT_EQ(kinds(), "|");
    EXPECT_TRUE(click({640, 360})) << "a click lands on the pick";
    // The same key is pressed again after the screen is freed, which shows that the screen was
    // what held it back, and not a missing bag.
    tree.free_now(p);
    key("I");
    run(0.05);
    EXPECT_EQ(kinds(), "bag|") << "once it has gone, keys reach the HUD again";
}

TEST_F(HeroPickTest, HudVisibilityIsRestoredWhenItLeaves) {
    const struct {
        const char* what;
        bool visible_before;
        bool free_hud_first;
    } cases[] = {
        {"a shown HUD is shown again", true, false},
        {"a hidden HUD stays hidden", false, false},
        {"a HUD freed first is left alone", true, true},
    };
    for (const auto& c : cases) {
        start({1280, 720});
        // Set before the screen opens, because the screen hides the HUD and has to remember the
        // state it found.
        hud->set_visible(c.visible_before);
        HeroPick* p = show(feed());
        EXPECT_FALSE(hud->is_visible()) << c.what;
        // In this case the screen outlives the HUD it hid, so on leaving it must find out that the
        // HUD is gone instead of using the old pointer. The fixture's own pointer is cleared for
        // the same reason.
        if (c.free_hud_first) {
            tree.free_now(hud);
            hud = nullptr;
        }
        tree.free_now(p);
        if (hud) {
            EXPECT_EQ(hud->is_visible(), c.visible_before) << c.what;
            tree.free_now(hud);
        }
    }
}

TEST_F(HeroPickTest, EnterButtonAndDriverLines) {
    start({1280, 720});
    HeroPick* p = show(feed());
    int entered = 0;
    p->enter.connect(p, [&entered] { ++entered; });
    // The button's place is not printed right after opening but within the next second, so a
    // driver reading the log has to wait for the line.
    EXPECT_EQ(log.lines().count("L14 pick btn"), 0);
    run(1.0);
    const auto btn = ui::test::printed_point(log.lines().lines(), "L14 pick btn");
    ASSERT_TRUE(btn);
    // The printed point is the middle of the button in screen coordinates, rounded to within a
    // pixel, so it can be clicked as it stands.
    const Rect2 b = p->button()->screen_rect();
    EXPECT_NEAR(btn->x, b.position.x + b.size.x / 2, 1.0f);
    // The line repeats the landscape panel rectangle and appears once, not on every frame.
    EXPECT_EQ(log.lines().count("L14 pick panel 10 10 380 700"), 1);
    click(*btn);
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(log.has("L14 pick enter"));
}

}  // namespace
}  // namespace olg::game
