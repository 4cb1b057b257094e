/*
 * Buttons get a small theme made for these tests, and what they draw is captured on a recording
 * canvas, so colours and rectangles can be read back without a screen. State changes come from
 * simulated pointer moves and from setters, and each is followed by a fresh drawing. The size
 * tests compute the expected values from the same font the theme uses, so they don't depend on its
 * exact metrics.
 */
#include "engine/ui/button.h"

#include "engine/ui/line_edit.h"
#include "engine/ui/recording_canvas.h"
#include "engine/ui/style_box_flat.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

using test::UiTest;

// An opaque white image, as only its size matters here. Width and height are widened to size_t
// before multiplying, so the byte count isn't computed in int.
std::shared_ptr<CanvasTexture> picture(int w, int h, const std::string& name) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(size_t(w) * size_t(h) * 4, 255);
    return CanvasTexture::from_image(std::move(image), name);
}

class ButtonTest : public UiTest {
protected:
    ButtonTest() {
        // Each state has its own background and text colour, so a colour read back identifies the
        // state. The margins are the same throughout: 20 px in total across and 10 px down, the
        // constants in the size tests. GoldButton overrides just the normal text colour and takes
        // the rest from Button.
        auto theme = Theme::from_json(nlohmann::json{
            {"types",
             {{"Button",
               {{"styles",
                 {{"normal", {{"kind", "flat"}, {"bg", "#101010"}, {"margins", {10, 5, 10, 5}}}},
                  {"hover", {{"kind", "flat"}, {"bg", "#202020"}, {"margins", {10, 5, 10, 5}}}},
                  {"pressed", {{"kind", "flat"}, {"bg", "#303030"}, {"margins", {10, 5, 10, 5}}}},
                  {"disabled", {{"kind", "flat"}, {"bg", "#404040"}, {"margins", {10, 5, 10, 5}}}}}},
                {"colors", {{"font_color", "#ffffff"}, {"font_hover_color", "#ffff00"},
                            {"font_pressed_color", "#00ff00"}, {"font_disabled_color", "#808080"}}},
                {"constants", {{"h_separation", 6}, {"icon_max_width", 22}}}}},
              {"GoldButton", {{"base", "Button"}, {"colors", {{"font_color", "#c8962e"}}}}}}}});
        theme->set_font("default", test::test_font());
        // Set on the layer, so that buttons made beneath it find the theme through their parent.
        layer->set_theme(theme);
    }

    // The style box the last drawing used for the button, by its background.
    Color drawn_bg(RecordingCanvas& canvas) {
        // The canvas keeps earlier operations, so it is emptied first to leave those of one
        // drawing.
        canvas.clear();
        ui.draw(canvas);
        const auto boxes = canvas.of_kind(CanvasOp::Kind::style_box);
        if (boxes.empty()) return Color::transparent();
        // The cast relies on the theme above, where all the button boxes are flat. The last box
        // belongs to the button under test because that test makes just one.
        return static_cast<const StyleBoxFlat*>(boxes.back()->style_box)->bg_color;
    }
    Color drawn_ink(RecordingCanvas& canvas, const std::string& text) {
        canvas.clear();
        ui.draw(canvas);
        const CanvasOp* op = canvas.find_text(text);
        // Transparent stands for text that was not drawn, and it matches none of the theme's
        // colours.
        return op ? op->color : Color::transparent();
    }
};

TEST_F(ButtonTest, EveryStateHasItsBoxAndTextColour) {
    auto* b = layer->make_child<Button>("Войти");
    b->set_rect({0, 0, 120, 40});
    RecordingCanvas canvas;
    EXPECT_EQ(drawn_bg(canvas), Color::hex("#101010"));
    EXPECT_EQ(drawn_ink(canvas, "Войти"), Color::hex("#ffffff"));
    move({10, 10});
    EXPECT_EQ(drawn_bg(canvas), Color::hex("#202020"));
    EXPECT_EQ(drawn_ink(canvas, "Войти"), Color::hex("#ffff00"));
    press({10, 10});
    EXPECT_EQ(drawn_bg(canvas), Color::hex("#303030"));
    EXPECT_EQ(drawn_ink(canvas, "Войти"), Color::hex("#00ff00"));
    release({10, 10});
    b->set_toggle_mode(true);
    b->set_pressed(true);  // hovered and down: hover_pressed, which falls back to pressed
    EXPECT_EQ(drawn_bg(canvas), Color::hex("#303030"));
    EXPECT_EQ(drawn_ink(canvas, "Войти"), Color::hex("#00ff00"));
    b->set_disabled(true);
    EXPECT_EQ(drawn_bg(canvas), Color::hex("#404040"));
    EXPECT_EQ(drawn_ink(canvas, "Войти"), Color::hex("#808080"));
    b->set_disabled(false);
    b->set_theme_type_variation("GoldButton");
    // The variation changes the normal text colour alone, so the pointer must leave and the button
    // must be up before gold can show.
    move({300, 300});
    b->set_pressed(false);
    EXPECT_EQ(drawn_ink(canvas, "Войти"), Color::hex("#c8962e"));
}

TEST_F(ButtonTest, LeastSizeIsTheBoxAroundTextAndIconLimitedToItsMaximumWidth) {
    const Font& font = *test::test_font();
    const float text_w = std::ceil(font.width("Купить", 16));
    const float line = std::ceil(font.line_height(16));
    auto* plain = layer->make_child<Button>("Купить");
    EXPECT_EQ(plain->combined_minimum_size(), glm::vec2(20 + text_w, 10 + line));

    auto* with_icon = layer->make_child<Button>("Купить");
    with_icon->set_icon(picture(44, 44, "coin"));  // wider than icon_max_width 22: halved
    // The margins, the limited icon, the gap of 6 and the text add up across. Down, the taller of
    // the text line and the icon counts.
    EXPECT_EQ(with_icon->combined_minimum_size(), glm::vec2(20 + 22 + 6 + text_w, 10 + std::max(line, 22.0f)));

    with_icon->set_rect({0, 0, 200, 40});
    RecordingCanvas canvas;
    ui.draw(canvas);
    const auto textures = canvas.of_kind(CanvasOp::Kind::texture);
    ASSERT_EQ(textures.size(), 1u);
    // The left margin gives x 10. Between the margins the height is 30, so an icon of 22 has 4 px
    // above it and starts at 5 + 4 = 9.
    EXPECT_EQ(textures[0]->rect, Rect2(10, 9, 22, 22));  // left in the content box, centred vertically

    auto* icon_only = layer->make_child<Button>("");
    icon_only->set_icon(picture(16, 16, "x"));
    // With no text there is no gap either, so just the margins and the 16 px icon count; the icon
    // is under the width limit and keeps its size.
    EXPECT_EQ(icon_only->combined_minimum_size(), glm::vec2(20 + 16, 10 + 16));
}

TEST_F(ButtonTest, WrappedTextMakesTheButtonTallerWhenNarrow) {
    auto* b = layer->make_child<Button>("Купить за золото");
    b->set_autowrap(true);
    const Font& font = *test::test_font();
    EXPECT_EQ(b->least_height(1000), 10 + std::ceil(font.line_height(16)));
    // The width leaves room for the last word plus one pixel, which puts the three words on three
    // lines. The total is rounded up once, not line by line.
    EXPECT_EQ(b->least_height(20 + font.width("золото", 16) + 1), 10 + std::ceil(3 * font.line_height(16)));
}

TEST_F(ButtonTest, PressingAButtonLeavesTheFieldItSendsFocused) {
    auto* field = layer->make_child<LineEdit>();
    field->set_rect({0, 0, 200, 30});
    auto* send = layer->make_child<Button>("Отправить");
    send->set_rect({0, 40, 200, 30});
    int sent = 0;
    send->pressed.connect([&sent] { ++sent; });
    click({10, 10});
    ASSERT_TRUE(field->has_focus());
    // This lands on the button, whose rectangle starts at y 40. The click must send while the
    // keyboard focus stays in the field, so the user can go on typing.
    click({10, 50});
    EXPECT_EQ(sent, 1);
    EXPECT_TRUE(field->has_focus());
    EXPECT_FALSE(send->has_focus());
}

}  // namespace
}  // namespace olg
