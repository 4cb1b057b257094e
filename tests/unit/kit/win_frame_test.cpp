/*
 * Tests the window frame that wraps a title, an icon and a content control, in its three forms:
 * "side", "sheet" and "center". The fixture's open() sets the viewport, configures a frame, adds
 * it to the layer and lets half a second pass; the tests then drag, click or press keys at points
 * read from the frame's own rectangles. Frames opened in one test share the fixture's closed
 * counter and clicks list, so counts add up across them. Tests that loop over cases free their
 * frame and run one more frame(), which keeps an old window from taking the next case's input.
 */
#include "ui/parts/win_frame.h"

#include <functional>
#include <vector>

#include "engine/io/image.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/font.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "tests/unit/kit/kit_fixture.h"
#include "tests/support/log_lines.h"
#include "ui/parts/item_dialog.h"
#include "ui/parts/modal.h"
#include "ui/parts/sheet.h"

namespace olg::ui {
namespace {

// The settings open() passes to a frame; a test names just the ones it changes.
struct Options {
    bool side = false;
    float land_w = 0.0f;
    // The first number is the panel's top and the second the height left free below it. A negative
    // top lets the form choose its own: {120, 70} in a view 800 high gives a panel from 120 with
    // height 610.
    glm::vec2 bounds{-1.0f, 0.0f};
    int slot = 0;
    float reserve = 0.0f;
    std::string title = "Сумка";
};

class WinFrameTest : public test::KitTest {
protected:
    // Slot, reserve and bounds are set before the frame joins the layer, so its first layout
    // already uses them. The layer owns the frame, and the returned pointer is valid until the
    // frame closes or is freed.
    WinFrame* open(const glm::vec2 view, const Options& o = {}, std::unique_ptr<Control> content = nullptr) {
        set_view(view);
        auto frame = std::make_unique<WinFrame>();
        frame->setup(o.title, nullptr, std::move(content), o.side);
        frame->land_w = o.land_w;
        frame->set_bounds(o.bounds);
        frame->set_slot(o.slot);
        frame->set_reserve(o.reserve);
        WinFrame* f = layer->add_child(std::move(frame));
        f->closed.connect([this] { ++closed; });
        run(0.5);
        return f;
    }
    // A scroll area of twenty buttons that note their clicks.
    std::unique_ptr<Control> list() {
        auto scroll = std::make_unique<ScrollContainer>("List");
        auto* col = scroll->make_child<VBoxContainer>();
        for (int i = 0; i < 20; ++i) {
            auto* b = col->make_child<Button>("Строка " + std::to_string(i));
            // Twenty rows of 48 px need at least 960 px, more than the 720 and 844 px views they
            // are shown in, so the area has something to scroll.
            b->set_custom_minimum_size({0, 48});
            b->pressed.connect([this, i] { clicks.push_back(i); });
        }
        return scroll;
    }
    // Reads the head's present place, so it has to be called again after the panel moves. Within
    // one drag() call both points are computed before the drag starts.
    static glm::vec2 head_point(const WinFrame* f) {
        const Rect2 r = f->head()->screen_rect();
        return {r.position.x + r.size.x * 0.5f, r.center().y};
    }
    int closed = 0;
    std::vector<int> clicks;
};

TEST_F(WinFrameTest, ThemeTintsTheFrameArtAndTheIconByWhereItsPictureCameFrom) {
    Image img;
    img.width = img.height = 2;
    // Two by two pixels of four bytes each make the 16 bytes, all at full value: opaque white.
    img.rgba.assign(16, 255);
    const struct {
        const char* what;
        std::shared_ptr<CanvasTexture> icon;
        Color tint;
    } cases[] = {
        {"a picture file", CanvasTexture::load("ui/icons/bag.png"), T::ART},
        {"a picture made in memory", CanvasTexture::from_image(std::move(img), "glyph"), T::GOLD},
        {"no picture", nullptr, T::GOLD},
    };
    for (const auto& c : cases) {
        set_view({1600, 900});
        // Built by hand because open() passes no icon to setup().
        auto made = std::make_unique<WinFrame>();
        made->setup("Сумка", c.icon, nullptr);
        WinFrame* f = layer->add_child(std::move(made));
        run(0.5);
        EXPECT_EQ(f->icon()->tint(), c.tint) << c.what;
        EXPECT_EQ(f->coin()->tint(), T::ART) << c.what;
        EXPECT_EQ(f->back()->color(), T::SHADE) << c.what;
        // Changed after the frame has opened, so the check below covers apply_theme() picking up a
        // new value.
        T::SKIN = Color(0.5f, 0.6f, 0.7f);
        f->apply_theme();
        EXPECT_EQ(f->medal()->tint(), T::SKIN) << c.what;
        // Called before the next case, so that the changed colour does not carry over into it.
        T::use();
        f->queue_free();
        frame();
    }
    // A landscape panel leaves the world in view: its backdrop is clear.
    WinFrame* land = open({800, 600});
    land->apply_theme();
    EXPECT_EQ(land->back()->color(), T::SHADE.with_alpha(0.0f));
}

TEST_F(WinFrameTest, LayoutRectanglesInEachForm) {
    const struct {
        const char* what;
        glm::vec2 view;
        Options o;
        // Insets in the order left, top, right, bottom. In the 844 by 390 case the panel's right
        // edge is 844 - 40 - 10 = 794 and its top is 20 + 10 = 30. Its bottom is 390 - 12 - 10 =
        // 368, so the inset of 12 and the bound of 12 count once, not twice.
        Margins safe;
        const char* mode;
        // The centred panel takes 0.88 of the height, 792 of 900, and a width that stops at 1100
        // although 0.7 of 1600 is 1120. A reserve of 482 leaves 1118, and 10 px at each side make
        // 1098. Side slots step by the same 482: 1118 - 482 = 636. Sheets without bounds start at
        // 0.12 of the height, 96 of 800 or 84 of 700.
        Rect2 panel;
        // False for the landscape panels and for the sheet held between bounds; the coin must
        // follow the same flag.
        bool gold;
    } cases[] = {
        {"landscape", {800, 600}, {}, {}, "side", {450, 10, 340, 580}, false},
        {"landscape bag", {800, 600}, {.land_w = T::LAND_WIN_BAG}, {}, "side", {294, 10, 496, 580}, false},
        {"landscape with insets", {844, 390}, {.bounds = {-1, 12}}, {30, 20, 40, 12}, "side", {454, 30, 340, 338}, false},
        {"portrait", {400, 800}, {}, {}, "sheet", {0, 96, 400, 704}, true},
        {"portrait between HUD parts", {400, 800}, {.bounds = {120, 70}}, {}, "sheet", {0, 120, 400, 610}, false},
        {"desktop centred", {1600, 900}, {}, {}, "center", {250, 54, 1100, 792}, true},
        {"desktop centred beside a side window", {1600, 900}, {.reserve = 482}, {}, "center", {10, 54, 1098, 792}, true},
        {"desktop side slot 0", {1600, 900}, {.side = true}, {}, "side", {1118, 10, 470, 880}, true},
        {"desktop side slot 1", {1600, 900}, {.side = true, .slot = 1}, {}, "side", {636, 10, 470, 880}, true},
        {"small desktop window is a phone", {700, 700}, {.side = true}, {}, "sheet", {0, 84, 700, 616}, true},
    };
    for (const auto& c : cases) {
        // Set before open(), because the layout reads the insets, and assigned in each case so
        // that one case's insets do not reach the next.
        T::SAFE = c.safe;
        WinFrame* f = open(c.view, c.o);
        EXPECT_EQ(f->mode(), c.mode) << c.what;
        EXPECT_EQ(f->rest(), c.panel) << c.what;
        EXPECT_EQ(f->panel()->rect(), c.panel) << c.what;
        EXPECT_EQ(f->gold()->is_visible(), c.gold) << c.what;
        EXPECT_EQ(f->coin()->is_visible(), c.gold) << c.what;
        EXPECT_EQ(f->grip()->is_visible(), std::string(c.mode) == "sheet") << c.what;
        // A side panel lets input through to what lies behind it, while the other two forms block
        // it.
        EXPECT_EQ(f->back()->mouse_filter(), std::string(c.mode) == "side" ? MouseFilter::ignore : MouseFilter::stop)
            << c.what;
        f->queue_free();
        frame();
    }
}

TEST_F(WinFrameTest, BoundsSetAfterTheStartLayOutAtOnce) {
    WinFrame* f = open({400, 800});
    f->set_bounds({120, 70});
    // No run() or layout call comes between, so set_bounds() itself must have updated the resting
    // place: 800 - 120 - 70 = 610.
    EXPECT_EQ(f->rest(), Rect2(0, 120, 400, 610));
}

TEST_F(WinFrameTest, APortraitSheetDraggedDown110SnapsBackAnd111Closes) {
    WinFrame* f = open({400, 800});
    drag(head_point(f), head_point(f) + glm::vec2(0, 110));
    run(0.5);
    EXPECT_FALSE(f->is_closing());
    EXPECT_EQ(f->panel()->rect(), f->rest());

    // The 30 px sideways are there to show that a sheet judges the downward distance.
    drag(head_point(f), head_point(f) + glm::vec2(30, 111));
    EXPECT_TRUE(f->is_closing());
    // is_closing() is already true on release, but the closed signal and the removal from the
    // layer are checked after the closing time has run.
    run(0.5);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(layer->find_child("WinFrame"), nullptr);
}

TEST_F(WinFrameTest, ALandscapePanelFollowsOnlyTowardClosing) {
    WinFrame* f = open({844, 390});
    const Rect2 rest = f->rest();
    // The last argument keeps the button held, so the panel is examined in the middle of the drag.
    // Left and down are both directions that do not close this panel.
    drag(head_point(f), head_point(f) + glm::vec2(-100, 40), false);
    EXPECT_EQ(f->panel()->rect(), rest);
    release(head_point(f));
    // To the right is the closing direction here, and 111 px is one past the distance at which a
    // sheet still snaps back.
    drag(head_point(f), head_point(f) + glm::vec2(111, 0));
    EXPECT_TRUE(f->is_closing());
}

TEST_F(WinFrameTest, ADesktopWindowStaysWhereItWasDraggedUntilADoubleClick) {
    WinFrame* f = open({1280, 720});
    const Rect2 home = f->rest();
    drag(head_point(f), head_point(f) + glm::vec2(60, 30));
    EXPECT_EQ(f->moved(), glm::vec2(60, 30));
    EXPECT_EQ(f->panel()->position(), home.position + glm::vec2(60, 30));

    set_view({1100, 700});
    // The offset is kept apart from the home position, so a resize moves the home and adds the
    // same offset again.
    EXPECT_EQ(f->moved(), glm::vec2(60, 30));
    const Rect2 resized_home(165, 42, 770, 616);  // 0.7 and 0.88 of the new viewport, centred
    EXPECT_EQ(f->panel()->position(), resized_home.position + glm::vec2(60, 30));

    const glm::vec2 p = head_point(f);
    // The fourth argument marks the press as a double click; the window is back home once both
    // events are through.
    button(p, MouseButton::left, true, true);
    button(p, MouseButton::left, false);
    EXPECT_EQ(f->moved(), glm::vec2(0.0f));
    EXPECT_EQ(f->panel()->position(), resized_home.position);
}

TEST_F(WinFrameTest, ADraggedWindowKeepsItsHeadOnScreenAfterTheDragAndAfterAResize) {
    WinFrame* f = open({1280, 720});
    // The head's whole height and WIN_KEEP of the panel's width stay on screen.
    const auto head_on_screen = [&](const glm::vec2 view) {
        const Rect2 head = f->head()->screen_rect();
        const Rect2 panel = f->panel()->screen_rect();
        EXPECT_GE(head.position.y, 0.0f);
        EXPECT_LE(head.end().y, view.y);
        // The nearer right edge minus the farther left edge is the width that is really visible. A
        // panel from -500 to 396 in a 1280 px view would show 396 px.
        EXPECT_GE(std::min(panel.end().x, view.x) - std::max(panel.position.x, 0.0f), T::WIN_KEEP);
    };
    // Aims far beyond the top left corner, then the next drag goes to within a few pixels of the
    // bottom right one, so each edge is tried.
    drag(head_point(f), {-900, -500});
    head_on_screen({1280, 720});
    drag(head_point(f), {1270, 715});
    head_on_screen({1280, 720});
    // A smaller view can leave a valid position outside, so the limit must be applied again
    // without a new drag.
    set_view({960, 640});
    run(0.1);
    head_on_screen({960, 640});
}

TEST_F(WinFrameTest, EscapeAndTheBackdropCloseUnlessSomebodyListensToAway) {
    WinFrame* f = open({1280, 720});
    int aways = 0;
    f->away.connect([&aways] { ++aways; });
    EXPECT_TRUE(key("Escape"));
    // The centred panel starts near x 192 and y 43 in this view, so the point lies on the
    // backdrop.
    click({5, 5});
    EXPECT_EQ(aways, 2);
    EXPECT_FALSE(f->is_closing());

    // Opened above the first frame, which is still there; the key must reach this one, and without
    // an away listener it closes.
    WinFrame* g = open({1280, 720});
    EXPECT_TRUE(key("Escape"));
    EXPECT_TRUE(g->is_closing());
    // A call while the frame is already closing must not emit closed a second time.
    g->close();
    run(0.5);
    EXPECT_EQ(closed, 1);
}

TEST_F(WinFrameTest, TheTitleKeepsTheMedalWhileItFitsBesideItAtSixteen) {
    // The room beside the medal in this form, from a short title.
    WinFrame* probe = open({400, 800});
    ASSERT_TRUE(probe->medal()->is_visible());
    const float room = probe->title()->size().x;
    // The width the title gains when the medal goes: the medal's own minimum and the 8 px gap.
    const float medal_room = probe->medal()->combined_minimum_size().x + 8.0f;
    const auto font = probe->title()->theme_font();
    probe->queue_free();
    frame();
    // The longest run of words that fits at 16 beside the medal, and one word more.
    std::string fits, longer;
    // Words are added one at a time. The last text within the room becomes fits, and the first
    // that needs the medal's space as well becomes longer. If one word jumped past both limits,
    // longer would stay empty and the assertion below would stop the test.
    for (int i = 1; i < 40; ++i) {
        std::string t;
        for (int j = 0; j < i; ++j) t += j ? " слово" : "Слово";
        if (font->width(t, 16) <= room) fits = t;
        else if (font->width(t, 16) <= room + medal_room) {
            longer = t;
            break;
        }
    }
    ASSERT_FALSE(fits.empty());
    ASSERT_FALSE(longer.empty());

    WinFrame* a = open({400, 800}, {.title = fits});
    EXPECT_TRUE(a->medal()->is_visible());
    EXPECT_LE(font->width(fits, a->title()->theme_font_size()), a->title()->size().x);
    a->queue_free();
    frame();

    WinFrame* b = open({400, 800}, {.title = longer});
    EXPECT_FALSE(b->medal()->is_visible());
    // Fitted again, into the room the medal left: the largest size that fits it.
    const float size = b->title()->theme_font_size();
    EXPECT_LE(font->width(longer, size), room + medal_room);
    // Below 21 the next whole size must be too wide, which proves the size is the largest that
    // fits. From 21 upwards no larger size is tried.
    if (size < 21.0f) {
        EXPECT_GT(font->width(longer, size + 1.0f), room + medal_room);
    }
}

TEST_F(WinFrameTest, ATouchDragScrollsOnlyBeyondTheDeadZoneAndItsReleaseClicksNothing) {
    WinFrame* f = open({1280, 720}, {}, list());
    auto* area = dynamic_cast<ScrollContainer*>(f->body());
    ASSERT_NE(area, nullptr);
    // Without this the scroll checks would say nothing about the dead zone, as a short list stays
    // at zero anyway.
    ASSERT_TRUE(area->can_scroll());
    const glm::vec2 p = area->screen_rect().center();

    drag(p, p + glm::vec2(0, -10));
    EXPECT_EQ(area->scroll_vertical(), 0.0f);
    // Ten pixels still count as a press on the row, so its button notes one click; the
    // eleven-pixel drag below must leave the count at one.
    EXPECT_EQ(clicks.size(), 1u);

    drag(p, p + glm::vec2(0, -11));
    EXPECT_GT(area->scroll_vertical(), 0.0f);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(WinFrameTest, AFrameHoldingAnOpenSheetLeavesTheDragToTheSheet) {
    auto content = std::make_unique<Control>("Content");
    content->add_child(list())->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    // The content owns the sheet, and this pointer stays usable after the content moves into the
    // frame.
    auto* sheet = content->make_child<Sheet>();
    WinFrame* f = open({390, 844}, {}, std::move(content));
    auto* area = dynamic_cast<ScrollContainer*>(f->body()->find_child("List"));
    ASSERT_NE(area, nullptr);
    auto card = std::make_unique<Label>("Карточка");
    card->set_custom_minimum_size({0, 60});
    sheet->open(std::move(card));
    run(0.5);
    const glm::vec2 p = area->screen_rect().position + glm::vec2(100, 60);
    // Forty pixels are well past the ten-pixel dead zone, so a scroll of zero means the frame gave
    // the drag up, not that it was too short.
    drag(p, p + glm::vec2(0, -40));
    EXPECT_EQ(area->scroll_vertical(), 0.0f);
}

TEST_F(WinFrameTest, OnlyTheTopmostOpenLayerScrolls) {
    const struct {
        const char* over;
        // Receives the layer and not the frame, so what it opens becomes a sibling above the
        // window.
        std::function<void(Node*)> open;
        bool scrolls;
    } cases[] = {
        {"nothing", [](Node*) {}, true},
        {"a modal", [](Node* layer) { layer->add_child(Modal::center(420)); }, false},
        {"an item dialog",
         [](Node* layer) { layer->make_child<ItemDialog>()->open({{"n", "Меч"}, {"on", {"onGo", {1}}}}); }, false},
    };
    for (const auto& c : cases) {
        WinFrame* f = open({390, 844}, {}, list());
        auto* area = dynamic_cast<ScrollContainer*>(f->body());
        ASSERT_NE(area, nullptr);
        c.open(layer);
        run(0.5);
        const glm::vec2 p = area->screen_rect().position + glm::vec2(40, 60);
        drag(p, p + glm::vec2(0, -60));
        EXPECT_EQ(area->scroll_vertical() > 0.0f, c.scrolls) << c.over << " " << area->scroll_vertical() << " " << area->screen_rect().position.y << " " << f->panel()->screen_rect().position.y;
        // The nodes are only queued here, because the loop is walking the list that holds them;
        // frame() then lets them go.
        for (const auto& child : layer->children()) child->queue_free();
        frame();
    }
}

TEST_F(WinFrameTest, HelpShowsOnlyForAHelpReferenceAndHandsItOn) {
    WinFrame* f = open({1280, 720});
    EXPECT_FALSE(f->help_button()->is_visible());
    f->set_help(nlohmann::json::array({"items", 3}));
    EXPECT_TRUE(f->help_button()->is_visible());
    // The page number comes out as a string although it went in as a number.
    EXPECT_EQ(f->help_ref(), (nlohmann::json{{"tab", "items"}, {"pg", "3"}}));
    nlohmann::json got;
    f->help.connect([&got](const nlohmann::json& r) { got = r; });
    // The button has just become visible and needs a place before its centre can be clicked.
    ui.layout();
    click(f->help_button()->screen_rect().center());
    EXPECT_EQ(got, f->help_ref());
    // One element is not a full reference, so the button hides and the earlier reference is
    // dropped instead of kept.
    f->set_help(nlohmann::json::array({"only one"}));
    EXPECT_FALSE(f->help_button()->is_visible());
    EXPECT_TRUE(f->help_ref().is_null());
}

TEST_F(WinFrameTest, TheCloseButtonClosesOnceAndTheFrameGoesWithItsContent) {
    auto content = std::make_unique<Label>("Тело");
    // Taken before the content is moved away, to see later whether the closing frame destroyed it.
    const Weak<Label> body(content.get());
    WinFrame* f = open({1280, 720}, {}, std::move(content));
    EXPECT_EQ(f->body(), body.get());
    click(f->close_button()->screen_rect().center());
    f->close();
    run(0.5);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(body.get(), nullptr);
}

TEST_F(WinFrameTest, PrintsItsPlacesForTheInputDriver) {
    // Must exist before the first frame opens, since the line with its rectangle is written during
    // opening.
    const olg::test::LogCapture log;
    WinFrame* land = open({800, 600});
    EXPECT_TRUE(log.has("LAND win 450 10 340 580"));
    land->set_help(nlohmann::json::array({"bag", "cells"}));
    run(1.0);
    const glm::vec2 c = land->help_button()->screen_rect().center();
    // Coordinates are logged as whole pixels, so the expected text rounds the centre in the same
    // way.
    EXPECT_TRUE(log.has(fmt::format("Sv1 help {} {} bag cells", int(std::lround(c.x)), int(std::lround(c.y)))));
    land->queue_free();
    frame();

    WinFrame* f = open({1280, 720}, {}, list());
    const glm::vec2 p = f->body()->screen_rect().center();
    drag(p, p + glm::vec2(0, -40));
    const auto* area = dynamic_cast<ScrollContainer*>(f->body());
    EXPECT_TRUE(log.has(fmt::format("Win scroll end {}", int(area->scroll_vertical()))));
}

TEST_F(WinFrameTest, GoldRollsFromTheLastValueShown) {
    WinFrame* f = open({1280, 720});
    f->set_gold(100);
    // The first amount shows at once, having no earlier one to roll from.
    EXPECT_EQ(f->gold()->text(), "100");
    f->set_gold(400);
    run(T::NUM_ROLL / 2);
    EXPECT_NE(f->gold()->text(), "100");
    EXPECT_NE(f->gold()->text(), "400");
    // One and a half roll times have now passed, so the text must have settled on the exact
    // amount.
    run(T::NUM_ROLL);
    EXPECT_EQ(f->gold()->text(), "400");
}

}  // namespace
}  // namespace olg::ui
