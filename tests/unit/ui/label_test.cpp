/*
 * Checks how a Label measures, wraps, cuts and draws its text. Expected sizes are computed from
 * the test font instead of being written as numbers, so they follow the font. A size change needs
 * ui.layout() before wrapped lines and container heights are read, and drawing is read back from a
 * RecordingCanvas.
 */
#include "engine/ui/label.h"

#include "engine/ui/box_container.h"
#include "engine/ui/recording_canvas.h"
#include "engine/ui/text_utf8.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

using test::UiTest;

class LabelTest : public UiTest {
protected:
    const Font& font() const { return *test::test_font(); }
    // Left unrounded on purpose of the sums: callers multiply first and round up once. A height of
    // 18.4 gives 37 for two lines, where rounding each line would give 38.
    float line() const { return font().line_height(16); }
};

TEST_F(LabelTest, WrappedHeightFollowsTheWidthItIsGiven) {
    auto* column = layer->make_child<VBoxContainer>();
    auto* text = column->make_child<Label>("Ёжик Ёжик Ёжик Ёжик");
    text->set_autowrap(true);
    const float word = font().width("Ёжик", 16);
    // Width of one space, as what remains of a pair after both words are taken off.
    const float space = font().width("Ёжик Ёжик", 16) - 2 * word;
    struct Step {
        float width;
        int lines;
    };
    // Widths lie a pixel on either side of a break: with room for two words four words take 2
    // lines, and a pixel less leaves one word to a line. The last step is wide again, so the
    // height must also shrink back.
    const Step steps[] = {
        {4 * word + 3 * space + 1, 1},
        {3 * word + 2 * space + 1, 2},
        {2 * word + space + 1, 2},
        {2 * word + space - 1, 4},
        {word + 1, 4},
        {1000, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.width);
        column->set_size({s.width, 0});
        ui.layout();
        EXPECT_EQ(text->visible_lines().size(), size_t(s.lines));
        EXPECT_EQ(text->size().y, std::ceil(s.lines * line()));
        EXPECT_EQ(column->size().y, std::ceil(s.lines * line()));  // the container follows
    }
}

TEST_F(LabelTest, LeastSizeOfWholeCutAndWrappedText) {
    auto* whole = layer->make_child<Label>("Войти в игру\nВыход");
    EXPECT_EQ(whole->combined_minimum_size(),
              glm::vec2(std::ceil(font().width("Войти в игру", 16)), std::ceil(2 * line())));
    auto* cut = layer->make_child<Label>("Войти в игру");
    cut->set_ellipsis(true);
    // Text that may be cut puts no lower bound on the width.
    EXPECT_EQ(cut->combined_minimum_size().x, 0);
    auto* empty = layer->make_child<Label>("");
    EXPECT_EQ(empty->combined_minimum_size().y, std::ceil(line()));  // a line even when empty
}

TEST_F(LabelTest, EllipsisCutsWholeCharacters) {
    auto* name = layer->make_child<Label>("Длинное название предмета");
    name->set_ellipsis(true);
    name->set_size({90, 30});
    const std::vector<std::string> lines = name->visible_lines();
    ASSERT_EQ(lines.size(), 1u);
    const std::string& shown = lines[0];
    EXPECT_TRUE(utf8_valid(shown));
    EXPECT_TRUE(shown.ends_with("\u2026"));
    // The ellipsis is one character but three bytes in UTF-8; what precedes it must be an
    // unaltered start of the name.
    EXPECT_TRUE(std::string("Длинное название предмета").starts_with(shown.substr(0, shown.size() - 3)));
    EXPECT_LE(font().width(shown, 16), 90);
}

TEST_F(LabelTest, DrawsAlignedTextInItsColourSizeAndOutline) {
    auto* caption = layer->make_child<Label>("Ольгрима");
    caption->set_rect({100, 50, 300, 60});
    caption->set_horizontal_alignment(HAlign::right);
    caption->set_vertical_alignment(VAlign::bottom);
    caption->set_font_size(20);
    caption->set_font_color(Color::hex("#ffe6a8"));
    caption->set_outline(3, Color(0, 0, 0, 0.85f));
    RecordingCanvas canvas;
    ui.draw(canvas);
    const CanvasOp* op = canvas.find_text("Ольгрима");
    ASSERT_NE(op, nullptr);
    const FontMetrics m = font().metrics(20);
    EXPECT_EQ(op->size, 20);
    EXPECT_EQ(op->color, Color::hex("#ffe6a8"));
    EXPECT_EQ(op->outline.size, 3);
    EXPECT_NEAR(op->screen_rect.end().x, 400, 0.5f);  // right edge of the label
    ASSERT_EQ(op->points.size(), 1u);  // the baseline, local: the line box ends at the bottom
    // With a line height of 24 and an ascent of 18 this would be 60 - 24 + 18 = 54.
    EXPECT_NEAR(op->points[0].y, 60 - m.line_height + m.ascent, 0.5f);
}

}  // namespace
}  // namespace olg
