/*
 * Checks when a tooltip appears, when it goes and where its panel lies, by steering a pointer over
 * three buttons under a virtual clock. The fixture sends motion and clicks through the scene tree.
 * A frame then lets the interface notice that enough time has passed, and the tests read the
 * result from ui.tooltips() or from a recorded drawing. A move has to come before the wait,
 * because the delay counts from the pointer's arrival on a control.
 */
#include "engine/ui/tooltips.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/recording_canvas.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

using test::UiTest;

class TooltipsTest : public UiTest {
protected:
    // The bag covers x 100–180 and y 100–140, the map x 700–800 and y 540–600 against the window's
    // bottom right corner, and plain x 300–380 with no tooltip set. The pointer positions in the
    // tests are picked from these ranges.
    TooltipsTest() {
        bag = layer->make_child<Button>("Bag", "Bag");
        bag->set_rect({100, 100, 80, 40});
        bag->set_tooltip("Сумка");
        map = layer->make_child<Button>("Map", "Map");
        map->set_rect({700, 540, 100, 60});
        map->set_tooltip("Карта мира и её окрестности");
        plain = layer->make_child<Button>("Plain", "Plain");
        plain->set_rect({300, 100, 80, 40});
        frame();
    }

    // Frames while the virtual clock runs on.
    void wait_ms(int64_t ms) {
        // The clock moves first so that the frame already sees the new time; in the other order
        // the checks that follow would still describe the earlier moment.
        clock_.advance_ms(ms);
        frame();
    }

    Button* bag = nullptr;
    Button* map = nullptr;
    Button* plain = nullptr;
};

TEST_F(TooltipsTest, AppearsOnlyAfterTheDelayAndGoesWhenThePointerLeaves) {
    move({120, 120});
    wait_ms(Tooltips::default_delay_ms - 1);
    EXPECT_EQ(ui.tooltips().shown_for(), nullptr);
    wait_ms(1);
    ASSERT_EQ(ui.tooltips().shown_for(), bag);
    EXPECT_EQ(ui.tooltips().shown_text(), "Сумка");
    RecordingCanvas canvas;
    ui.draw(canvas);
    ASSERT_NE(canvas.find_text("Сумка"), nullptr);

    move({320, 120});  // a control without a tooltip
    frame();
    EXPECT_EQ(ui.tooltips().shown_for(), nullptr);
    canvas.clear();
    ui.draw(canvas);
    EXPECT_EQ(canvas.find_text("Сумка"), nullptr);
}

TEST_F(TooltipsTest, NeverShownOnPhoneSizedViewportsOrWhenSwitchedOff) {
    ui.set_window_size({390, 844});
    move({120, 120});
    wait_ms(5000);
    EXPECT_EQ(ui.tooltips().shown_for(), nullptr);

    ui.set_window_size({1600, 900});
    ui.set_interface_scale(3);  // 533 logical pixels wide: a phone-sized viewport all the same
    // At scale 3 the window pixel (360, 360) is the logical point (120, 120), inside the bag.
    move({360, 360});           // on the bag, in window pixels
    ASSERT_EQ(ui.router().hovered(), bag);
    wait_ms(5000);
    EXPECT_EQ(ui.tooltips().shown_for(), nullptr);

    ui.set_interface_scale(1);
    move({120, 120});
    wait_ms(5000);
    EXPECT_EQ(ui.tooltips().shown_for(), bag);
    // Switching off takes a visible tooltip away at once: the next check runs with no frame in
    // between.
    ui.tooltips().set_enabled(false);
    EXPECT_EQ(ui.tooltips().shown_for(), nullptr);
    wait_ms(5000);
    EXPECT_EQ(ui.tooltips().shown_for(), nullptr);
}

TEST_F(TooltipsTest, AnotherControlStartsTheDelayAgainAndAPressHidesIt) {
    move({120, 120});
    wait_ms(400);
    move({720, 560});
    // 800 ms have passed since the first move but only 400 over the map, so nothing may show yet.
    // The next 100 ms bring the map to 500, which is enough.
    wait_ms(400);
    EXPECT_EQ(ui.tooltips().shown_for(), nullptr);
    wait_ms(100);
    EXPECT_EQ(ui.tooltips().shown_for(), map);
    click({720, 560});
    wait_ms(5000);
    EXPECT_EQ(ui.tooltips().shown_for(), nullptr);  // not back until the pointer moves on
}

TEST_F(TooltipsTest, ControlsInsideOneWithATooltipShowItsText) {
    auto* inner = bag->make_child<Label>("x", "Inner");
    // The pointer at (110, 110) is at (10, 10) inside the bag, within this label. The label has no
    // tooltip text of its own, so the bag must be named as the owner.
    inner->set_rect({0, 0, 40, 40});
    inner->set_mouse_filter(MouseFilter::pass);
    frame();
    move({110, 110});
    wait_ms(600);
    EXPECT_EQ(ui.tooltips().shown_for(), bag);
}

TEST_F(TooltipsTest, PanelStaysInsideTheWindowNearItsCorner) {
    move({790, 590});
    wait_ms(600);
    const PanelContainer* panel = ui.tooltips().panel();
    ASSERT_NE(panel, nullptr);
    const Rect2 r = panel->screen_rect();
    EXPECT_GE(r.position.x, 0.0f);
    EXPECT_GE(r.position.y, 0.0f);
    EXPECT_LE(r.end().x, 800.0f);
    EXPECT_LE(r.end().y, 600.0f);
    EXPECT_LT(r.end().y, 590.0f);  // above the pointer, not under it
    // A panel squeezed to nothing would also fit the window, so it must be wider than part of its
    // text.
    EXPECT_GT(r.size.x, test::test_font()->width("Карта мира", 16));
}

}  // namespace
}  // namespace olg
