/*
 * Checks how a Control gets its rectangle, its place on screen and its theme values. Layout works
 * from anchors, which are fractions of the parent's size, plus offsets in pixels, with the least
 * size as a lower bound; scale and pivot come in afterwards, when points are turned into screen
 * ones. Theme lookups go from the control's own overrides up through its ancestors to the
 * interface's default. Some tests read a rectangle straight after a change, while those that alter
 * a least size or a font call ui.layout() first.
 */
#include "engine/ui/control.h"

#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

using test::UiTest;

class ControlTest : public UiTest {
protected:
    // The layer is the parent's own parent, so the tests can resize it freely without touching the
    // window.
    Control* make_parent(glm::vec2 size) {
        auto* parent = layer->make_child<Control>("Parent");
        parent->set_size(size);
        return parent;
    }
};

TEST_F(ControlTest, AnchorPresetsFollowTheParentWhenItResizes) {
    struct Case {
        const char* what;
        LayoutPreset preset;
        // Zero on an axis means that the preset stretches the control along it, so the parent
        // decides that length.
        glm::vec2 least;
        float margin;
        // Bottom right, for example, has a least size of 50 by 20 and a margin of 10: x = 400 - 50
        // - 10 = 340 and y = 300 - 20 - 10 = 270.
        Rect2 at_400x300;
        Rect2 at_600x400;
    };
    const Case cases[] = {
        {"full rect with a margin", LayoutPreset::full_rect, {0, 0}, 10, {10, 10, 380, 280}, {10, 10, 580, 380}},
        {"centre", LayoutPreset::center, {100, 50}, 0, {150, 125, 100, 50}, {250, 175, 100, 50}},
        {"top left", LayoutPreset::top_left, {30, 20}, 5, {5, 5, 30, 20}, {5, 5, 30, 20}},
        {"top right", LayoutPreset::top_right, {50, 20}, 5, {345, 5, 50, 20}, {545, 5, 50, 20}},
        {"bottom left", LayoutPreset::bottom_left, {50, 20}, 0, {0, 280, 50, 20}, {0, 380, 50, 20}},
        {"bottom right", LayoutPreset::bottom_right, {50, 20}, 10, {340, 270, 50, 20}, {540, 370, 50, 20}},
        {"centre left", LayoutPreset::center_left, {50, 20}, 0, {0, 140, 50, 20}, {0, 190, 50, 20}},
        {"centre top", LayoutPreset::center_top, {50, 20}, 0, {175, 0, 50, 20}, {275, 0, 50, 20}},
        {"centre right", LayoutPreset::center_right, {50, 20}, 0, {350, 140, 50, 20}, {550, 190, 50, 20}},
        {"centre bottom", LayoutPreset::center_bottom, {50, 20}, 0, {175, 280, 50, 20}, {275, 380, 50, 20}},
        {"top wide", LayoutPreset::top_wide, {0, 30}, 0, {0, 0, 400, 30}, {0, 0, 600, 30}},
        {"bottom wide", LayoutPreset::bottom_wide, {0, 40}, 0, {0, 260, 400, 40}, {0, 360, 600, 40}},
        {"left wide", LayoutPreset::left_wide, {60, 0}, 0, {0, 0, 60, 300}, {0, 0, 60, 400}},
        {"right wide", LayoutPreset::right_wide, {60, 0}, 0, {340, 0, 60, 300}, {540, 0, 60, 400}},
        {"vertical centre, wide", LayoutPreset::vcenter_wide, {0, 20}, 0, {0, 140, 400, 20}, {0, 190, 600, 20}},
        {"horizontal centre, tall", LayoutPreset::hcenter_wide, {20, 0}, 0, {190, 0, 20, 300}, {290, 0, 20, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Control* parent = make_parent({400, 300});
        auto* child = parent->make_child<Control>();
        child->set_custom_minimum_size(c.least);
        // minsize takes the size from the least size set just before, so these two calls must stay
        // in this order.
        child->set_anchors_and_offsets_preset(c.preset, PresetMode::minsize, c.margin);
        EXPECT_EQ(child->rect(), c.at_400x300);
        parent->set_size({600, 400});
        // No layout pass comes between the resize and this check: the child's rectangle must be up
        // to date at once.
        EXPECT_EQ(child->rect(), c.at_600x400);
        parent->queue_free();
        // queue_free() waits for the end of a frame, so one is run here to clear this case's
        // parent away before the next.
        frame();
    }
}

TEST_F(ControlTest, FreeChildrenHidesThemAtOnceAndFreesThemAtTheEndOfTheFrame) {
    auto* box = layer->make_child<VBoxContainer>("Box");
    auto* a = box->make_child<Label>("a");
    // A plain Node is not a Control and has nothing to hide, yet it has to be freed with the rest.
    box->make_child<Node>("Plain");
    // Watches the label without keeping it alive. After the frame a is dangling, so the last check
    // must go through this.
    const Weak<Label> kept(a);
    box->free_children();
    EXPECT_FALSE(a->is_visible());
    ASSERT_EQ(box->child_count(), 2u);
    frame();
    EXPECT_EQ(box->child_count(), 0u);
    EXPECT_EQ(kept.get(), nullptr);
}

TEST_F(ControlTest, GrowsFromItsAnchorWhenTheLeastSizeGrows) {
    Control* parent = make_parent({400, 300});
    auto* centred = parent->make_child<Control>();
    centred->set_custom_minimum_size({100, 40});
    centred->set_anchors_and_offsets_preset(LayoutPreset::center);
    auto* corner = parent->make_child<Control>();
    corner->set_custom_minimum_size({50, 20});
    corner->set_anchors_and_offsets_preset(LayoutPreset::bottom_right);

    // The rectangles now have to outgrow the size the presets gave them. The centred one spreads
    // to both sides, x = (400 - 200) / 2 = 100, while the corner one keeps its right and bottom
    // edges, x = 400 - 80 = 320.
    centred->set_custom_minimum_size({200, 60});
    corner->set_custom_minimum_size({80, 30});
    ui.layout();
    EXPECT_EQ(centred->rect(), Rect2(100, 120, 200, 60));  // both ways: still centred
    EXPECT_EQ(corner->rect(), Rect2(320, 270, 80, 30));    // towards the top left
}

TEST_F(ControlTest, PositionAndSizeRewriteTheOffsetsAndMovingAnAnchorKeepsTheRect) {
    Control* parent = make_parent({400, 300});
    auto* c = parent->make_child<Control>();
    c->set_anchors_preset(LayoutPreset::full_rect);
    c->set_position({20, 30});
    c->set_size({100, 50});
    EXPECT_EQ(c->rect(), Rect2(20, 30, 100, 50));
    EXPECT_EQ(c->offset(Side::right), -280);  // 400 × 1 − 280 = the right edge at 120
    // The left offset is rewritten to make up for the new anchor: 20 - 400 * 0.5 = -180.
    c->set_anchor(Side::left, 0.5f);
    EXPECT_EQ(c->rect(), Rect2(20, 30, 100, 50));
    parent->set_size({600, 300});
    // Left is 600 * 0.5 - 180 = 120 and right is 600 - 280 = 320, which makes the width 200.
    EXPECT_EQ(c->rect(), Rect2(120, 30, 200, 50));  // the left edge follows the middle, the right the edge
}

TEST_F(ControlTest, TopControlsFollowTheWindowInLogicalPixels) {
    auto* hud = layer->make_child<Control>("Hud");
    hud->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    EXPECT_EQ(hud->size(), glm::vec2(800, 600));
    ui.set_window_size({1280, 720});
    EXPECT_EQ(hud->size(), glm::vec2(1280, 720));
    ui.set_interface_scale(2);
    // Logical size is the window divided by the scale: 1280 / 2 by 720 / 2.
    EXPECT_EQ(hud->size(), glm::vec2(640, 360));
}

TEST_F(ControlTest, InterfaceScaleIsClampedToOneToFour) {
    // A value out of range is moved to the nearest limit, not ignored.
    ui.set_interface_scale(7);
    EXPECT_EQ(ui.interface_scale(), 4);
    ui.set_interface_scale(0.5f);
    EXPECT_EQ(ui.interface_scale(), 1);
}

TEST_F(ControlTest, ScreenPointsHonourScaleAndPivot) {
    Control* parent = make_parent({200, 100});
    parent->set_position({100, 50});
    auto* c = parent->make_child<Control>();
    c->set_rect({10, 10, 40, 20});
    // The pivot is in the control's own units. On screen it lies at 100 + 10 + 20 = 130 by 50 + 10
    // + 10 = 70.
    c->set_pivot_offset({20, 10});
    c->set_scale({2, 2});
    // The centre stays put, the corners go out by the scale.
    EXPECT_EQ(c->to_screen({20, 10}), glm::vec2(130, 70));
    // 20 units left of the pivot and 10 above it, doubled: 130 - 40 = 90 and 70 - 20 = 50.
    EXPECT_EQ(c->to_screen({0, 0}), glm::vec2(90, 50));
    EXPECT_EQ(c->to_local({90, 50}), glm::vec2(0, 0));
    EXPECT_EQ(c->screen_rect(), Rect2(90, 50, 80, 40));
    EXPECT_EQ(c->rect(), Rect2(10, 10, 40, 20));  // layout never sees the scale
}

TEST_F(ControlTest, ThemeComesFromTheNearestAncestorAndOverridesComeFirst) {
    auto gold = Theme::from_json({{"types", {{"Label", {{"colors", {{"font_color", "#c8962e"}}}}},
                                             {"H3", {{"base", "Label"}, {"font_size", 21}}}}}});
    Control* parent = make_parent({100, 100});
    auto* plain = parent->make_child<Label>("a");
    // Set after plain was added and before nested exists, so the lookup must work in either order.
    parent->set_theme(gold);
    auto* nested = parent->make_child<Control>()->make_child<Label>("b");
    EXPECT_EQ(plain->theme_color("font_color"), Color::hex("#c8962e"));
    EXPECT_EQ(nested->theme_color("font_color"), Color::hex("#c8962e"));

    // H3 has a font size of its own but no colour, so the colour has to come from its base, Label.
    nested->set_theme_type_variation("H3");
    EXPECT_EQ(nested->theme_font_size(), 21);
    EXPECT_EQ(nested->theme_color("font_color"), Color::hex("#c8962e"));  // through the base
    nested->set_font_color(Color::white());
    EXPECT_EQ(nested->theme_color("font_color"), Color::white());
    // Without a theme of its own or above, the interface's default theme.
    auto* outside = layer->make_child<Label>("c");
    EXPECT_EQ(outside->theme_color("font_color"), Color::hex("#ffffff"));
}

TEST_F(ControlTest, AThemeChangeReachesTheControlsThatReadIt) {
    auto theme = Theme::from_json({{"types", {{"Label", {{"font_size", 16}}}}}});
    // The JSON gives just a font size, so the font itself is added here.
    theme->set_font("default", test::test_font());
    Control* parent = make_parent({400, 100});
    parent->set_theme(theme);
    auto* label = parent->make_child<Label>("Ольгрима");
    int changes = 0;
    // Connected after the theme was set on the parent, so the count starts with the change made
    // below.
    label->theme_changed_signal.connect([&changes] { ++changes; });
    ui.layout();
    const float before = label->size().y;
    // Changes the shared theme in place, without another set_theme(); the label must hear of it
    // once, before any layout pass.
    theme->set_font_size("Label", 32);
    EXPECT_EQ(changes, 1);
    ui.layout();
    // The font size doubles; asking for just over 1.5 times the height leaves room for rounding
    // and spacing.
    EXPECT_GT(label->size().y, before * 1.5f);
}

TEST_F(ControlTest, LeastHeightOfASubtreeFollowsTheWidthWithoutLayingOut) {
    auto* label = layer->make_child<Label>("Ёжик Ёжик Ёжик Ёжик");
    label->set_autowrap(true);
    const Font& font = *test::test_font();
    const float word = font.width("Ёжик", 16);
    const float line = font.line_height(16);
    EXPECT_EQ(label->least_height(1000), std::ceil(line));
    // One word and a pixel leave no room for a second word, so the text takes four lines. The sum
    // is rounded up, not each line: at 19.2 a line that is 77, not 80.
    EXPECT_EQ(label->least_height(word + 1), std::ceil(4 * line));
    label->set_custom_minimum_size({0, 200});
    // The custom minimum is a floor under the text's own height, which is a single line at this
    // width.
    EXPECT_EQ(label->least_height(1000), 200);
}

}  // namespace
}  // namespace olg
