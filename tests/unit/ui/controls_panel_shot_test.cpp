// A screenshot of one panel holding each of the further controls (check box, spin box, tab
// container, drop-down open, multi-line edit, rich label, tooltip, a phone screen with its own
// drop-down open), drawn by the GL canvas, to look at: build/test_output/ui_controls_panel.png.
#include <filesystem>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/gfx/pixels.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/check_box.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/label.h"
#include "engine/ui/option_button.h"
#include "engine/ui/panel.h"
#include "engine/ui/popup_menu.h"
#include "engine/ui/rich_label.h"
#include "engine/ui/spin_box.h"
#include "engine/ui/sub_viewport.h"
#include "engine/ui/tab_container.h"
#include "engine/ui/text_edit.h"
#include "engine/ui/theme.h"
#include "engine/ui/tooltips.h"
#include "engine/ui/ui_root.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/image_check.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

// Builds the theme for the screenshot. The hover, field, selected-tab and popup styles start as
// copies of box and change a few keys, so a change to box's radius, border or margins reaches all
// of them. menu_hover is written out on its own and has no border or margins. The fonts are added
// in code after the JSON has been parsed.
std::shared_ptr<Theme> panel_theme() {
    const nlohmann::json box = {{"kind", "flat"}, {"bg", "#3a2a1c"}, {"radius", 6}, {"border", 1},
                                {"border_color", "#7a5a30"}, {"margins", {8, 4, 8, 4}}};
    nlohmann::json hover = box;
    hover["bg"] = "#4a3624";
    nlohmann::json field = box;
    field["bg"] = "#140e09";
    nlohmann::json tab_on = box;
    tab_on["bg"] = "#c8962e";
    nlohmann::json popup = box;
    popup["bg"] = "#20160e";
    popup["shadow_color"] = "#000a";
    popup["shadow_size"] = 6;
    nlohmann::json menu_hover = {{"kind", "flat"}, {"bg", "#c8962e60"}, {"radius", 4}};
    auto theme = Theme::from_json(nlohmann::json{
        {"default_font_size", 15},
        {"types",
         {{"Panel", {{"styles", {{"panel", {{"kind", "flat"}, {"bg", "#24180f"}, {"radius", 12}, {"border", 2},
                                             {"border_color", "#c8962e"}}}}}}},
          {"Button", {{"styles", {{"normal", box}, {"hover", hover}, {"pressed", hover}, {"disabled", box}}},
                      {"colors", {{"font_color", "#f2e6c8"}}}}},
          {"OptionButton", {{"base", "Button"}}},
          {"CheckBox", {{"colors", {{"font_color", "#f2e6c8"}, {"check_color", "#e8b04a"}}}}},
          {"LineEdit", {{"styles", {{"normal", field}}}, {"colors", {{"font_color", "#f2e6c8"}}}}},
          {"SpinBox", {{"colors", {{"arrow_color", "#e8b04a"}}}}},
          {"TextEdit", {{"styles", {{"normal", field}}}, {"colors", {{"font_color", "#f2e6c8"}}}}},
          {"TabBar", {{"styles", {{"tab_selected", tab_on}, {"tab_unselected", box}}},
                      {"colors", {{"font_color", "#f2e6c8"}, {"font_selected_color", "#2a1d12"}}},
                      {"constants", {{"h_separation", 2}}}}},
          {"TabContainer", {{"styles", {{"panel", field}}}}},
          {"PopupMenu", {{"styles", {{"panel", popup}, {"hover", menu_hover}}},
                         {"colors", {{"font_color", "#f2e6c8"}}}}},
          {"RichLabel", {{"colors", {{"font_color", "#f2e6c8"}}}}},
          {"TooltipPanel", {{"base", "PanelContainer"}, {"styles", {{"panel", popup}}}}},
          {"TooltipLabel", {{"base", "Label"}, {"colors", {{"font_color", "#ffe6a8"}}}, {"font_size", 13}}}}}});
    theme->set_font("default", test::test_font());
    // The path is absolute, so the bold face comes from the fonts installed on the machine that
    // runs the test.
    theme->set_font("bold", Font::from_files("/usr/share/fonts/truetype/paratype/PTS75F.ttf"));
    return theme;
}

// Fixes the window at 720 x 400, the same size the test gives to UiRoot. The two must stay equal:
// the border check reads image pixel (11, 200) as if it were a UI position, the panel's left
// border being 2 wide and starting at x = 10.
class ControlsPanelShotTest : public test::GlTest {
protected:
    int width() const override { return 720; }
    int height() const override { return 400; }
};

// Builds the whole tree first, then opens the menus and the tooltip through input and clock steps,
// and draws only at the end, so the one picture holds all the open states together. The checks
// after the drawing are few; the picture itself is meant for the eye.
TEST_F(ControlsPanelShotTest, PanelWithEachControl) {
    ManualClock clock;
    // Time seen through the scope moves only when advance_ms() is called. The clock and scope are
    // declared before the tree, so they are destroyed after it.
    ClockScope scope(clock);
    SceneTree tree;
    UiRoot ui(tree);
    ui.set_window_size({720, 400});
    ui.set_default_theme(panel_theme());
    auto* layer = tree.root()->make_child<CanvasLayer>("Ui");
    auto* panel = layer->make_child<Panel>("Panel");
    panel->set_rect({10, 10, 700, 380});

    auto* sound = panel->make_child<CheckBox>("Звук", "Sound");
    sound->set_position({20, 20});
    // One box is ticked and the other left clear, so the picture shows both states.
    sound->set_pressed_no_signal(true);
    auto* music = panel->make_child<CheckBox>("Музыка", "Music");
    music->set_position({20, 50});

    auto* count = panel->make_child<SpinBox>("Count");
    count->set_rect({150, 20, 110, 30});
    // The range is set before the value, so 12 already lies within 1 to 99 when it arrives.
    count->set_range(1, 99);
    count->set_value(12);

    auto* quality = panel->make_child<OptionButton>("Quality");
    quality->set_position({290, 20});
    for (const char* t : {"Низкое", "Среднее", "Высокое"}) quality->add_item(t);
    quality->set_tooltip("Качество графики");

    auto* tabs = panel->make_child<TabContainer>("Tabs");
    tabs->set_rect({20, 90, 250, 140});
    auto* general = tabs->make_child<RichLabel>("Общий");
    general->set_markup("[b]Система:[/b] вы получили [color=#7fd65c]+120 золота[/color] и [color=#ef5b4c]"
                        "[b]редкий[/b] меч[/color].");
    // Two empty pages, there to give the tab bar unselected tabs beside the selected one.
    tabs->make_child<Control>("Клан");
    tabs->make_child<Control>("Торговля");

    auto* report = panel->make_child<TextEdit>("", "Report");
    report->set_rect({290, 130, 230, 100});
    report->set_text("Персонаж застрял в текстурах возле северных ворот после прыжка с моста.");
    report->select(10, 17);

    auto* chat = panel->make_child<RichLabel>("Chat");
    chat->set_rect({20, 250, 500, 40});
    // The item name carries its own square brackets inside a colour tag, so the picture also shows
    // what the markup parser does with brackets that are not a tag.
    chat->set_markup("[color=#8ab4ff][b]Вася:[/b][/color] кто идёт в подземелье? [color=#e8b04a]"
                     "[Клинок зари][/color]");

    // A 390 x 844 phone screen at 0.4, its drop-down near the bottom kept inside it.
    auto* phone = panel->make_child<SubViewport>(glm::ivec2{390, 844}, "Phone");
    // The size follows from the scale: 390 x 0.4 = 156 and 844 x 0.4 = 337.6, rounded up to 338.
    // Change the screen size and this rectangle together or the phone looks stretched.
    phone->set_rect({532, 20, 156, 338});
    phone->set_background(Color::hex("#140e09"));
    auto* stage = phone->screen()->make_child<Panel>("Stage");
    stage->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    auto* title = stage->make_child<Label>("Телефон 390×844", "Title");
    // Sizes inside the phone are in its own pixels and shrink with it: 40 comes out as 16 in the
    // picture, and 36 as 14.4.
    title->add_theme_font_size_override(40);
    title->set_position({30, 40});
    auto* enter = stage->make_child<Button>("Войти", "Enter");
    enter->add_theme_font_size_override(36);
    enter->set_rect({30, 360, 330, 80});
    auto* city = stage->make_child<OptionButton>("City");
    city->add_theme_font_size_override(36);
    // The button ends at y = 810 of 844. The 34 pixels left below cannot hold three rows of
    // 36-pixel text, which forces the menu to open upwards.
    city->set_rect({30, 740, 330, 70});
    for (const char* t : {"Северград", "Озёрск", "Ладога"}) city->add_item(t);
    // The menu is a control of its own with its own override, set to the same size as its button.
    city->popup()->add_theme_font_size_override(36);

    // A frame runs before anything opens so that the controls have been laid out. The drop-down
    // was given only a position, and its screen_rect() is read below to aim the mouse.
    tree.frame(1.0 / 60.0);
    report->grab_focus();
    city->show_popup();
    // Both menus are opened in turn and both must still be open at the end: the one inside the
    // phone must not be closed by the one outside it.
    quality->show_popup();
    InputEvent hover;
    hover.kind = InputEvent::Kind::mouse_motion;
    hover.position = {quality->screen_rect().center().x, 380};
    tree.dispatch_input(hover);
    // Highlights a row by index, so the picture does not depend on how tall the rows are or where
    // the mouse would have to point.
    quality->popup()->set_highlighted(1);
    // A tooltip over the spin box, the drop-down being open elsewhere.
    count->set_tooltip("Сколько купить");
    // Copies the motion event, so only the position differs: the mouse now rests on the centre of
    // the spin box.
    InputEvent over_count = hover;
    over_count.position = count->screen_rect().center();
    tree.dispatch_input(over_count);
    // The wait passes on the manual clock, with no real delay. The frame has to come after it, so
    // that the UI sees the 600 ms gone and shows the tooltip.
    clock.advance_ms(600);
    tree.frame(1.0 / 60.0);

    // The canvas keeps a pointer to the atlas, so the atlas is declared first and outlives it.
    GlyphAtlas atlas(1024);
    CanvasRenderer canvas(&atlas);
    ASSERT_TRUE(canvas.valid());
    // Drawing goes to the window's own framebuffer, the one read_frame() reads back. Binding comes
    // before the clear, which acts on whichever target is bound.
    RenderTarget::bind_default(window().drawable_size());
    clear_colour({0.06f, 0.06f, 0.06f, 1.0f});
    canvas.begin_frame(window().drawable_size(), ui.interface_scale());
    ui.draw(canvas);
    // The frame must be ended before it is read back, so that everything drawn is in the image.
    canvas.end_frame();
    const Image shot = window().read_frame();
    const std::filesystem::path dir = std::filesystem::path(OLG_BUILD_DIR) / "test_output";
    // Does nothing when the directory is already there, so repeated runs work.
    std::filesystem::create_directories(dir);
    // The file is written before the checks on its content, so a failed check still leaves a
    // picture to look at.
    ASSERT_TRUE(write_png_file(shot, (dir / "ui_controls_panel.png").string()));

    // The panel's gold border and the open menu's body are where they were put.
    EXPECT_TRUE(test::pixel_near(shot, 11, 200, Color::hex("#c8962e").to_rgba8(), 40));
    const Rect2 menu = quality->popup()->screen_rect();
    EXPECT_TRUE(quality->popup()->is_open());
    // Three rows of 15-pixel text need more than 20 pixels each here; a menu that opened without
    // its items would be lower.
    EXPECT_GT(menu.size.y, 60.0f);
    // The drop-down has a tooltip text too, so this also shows that the tooltip follows the mouse
    // and not the open menu.
    EXPECT_EQ(ui.tooltips().shown_for(), count);
    const Rect2 inner_menu = city->popup()->screen_rect();
    EXPECT_TRUE(city->popup()->is_open());
    // 740 is the top of the City button in the phone's pixels, so the menu has to end at or above
    // it.
    EXPECT_LE(inner_menu.end().y, 740.0f) << "flipped above the drop-down, inside the screen";
    EXPECT_GE(inner_menu.position.y, 0.0f);
}

}  // namespace
}  // namespace olg
