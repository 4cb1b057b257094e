/*
 * Feeds markup strings to a label in a 400 by 20 rectangle and checks what comes out at three
 * stages: the styled runs after parsing, the placed pieces after layout, and the recorded canvas
 * operations after drawing. The parsing tests read the runs straight after setting the markup,
 * while the wrapping test lets a frame pass first, because lines and pieces come from layout. The
 * fixture supplies the label that the tests share.
 */
#include "engine/ui/rich_label.h"

#include <string>
#include <vector>

#include "engine/ui/recording_canvas.h"
#include "engine/ui/theme.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

using test::UiTest;

class RichLabelTest : public UiTest {
protected:
    RichLabelTest() {
        label = layer->make_child<RichLabel>("Line");
        label->set_rect({0, 0, 400, 20});
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& r : label->runs()) out.push_back(r.text);
        return out;
    }

    RichLabel* label = nullptr;
};

TEST_F(RichLabelTest, MarkupMakesBoldAndColouredRunsNestedFreely) {
    label->set_markup("[b]Система:[/b] вы получили [color=#7fd65c]+120 [b]золота[/b][/color]!");
    // The spaces around a tag stay with the text on their own side, so the second run begins and
    // ends with one. Closing the inner bold tag leaves the colour in force, and "!" comes after
    // both have closed.
    EXPECT_EQ(texts(), (std::vector<std::string>{"Система:", " вы получили ", "+120 ", "золота", "!"}));
    const auto& runs = label->runs();
    EXPECT_TRUE(runs[0].style.bold);
    EXPECT_FALSE(runs[0].style.color.has_value());
    EXPECT_FALSE(runs[1].style.bold);
    ASSERT_TRUE(runs[2].style.color.has_value());
    // The green byte d6 is 214, so the parsed channel should be about 0.839.
    EXPECT_NEAR(runs[2].style.color->g, 0xd6 / 255.0f, 1e-3);
    EXPECT_TRUE(runs[3].style.bold);
    EXPECT_TRUE(runs[3].style.color.has_value());
    EXPECT_FALSE(runs[4].style.color.has_value());
}

TEST_F(RichLabelTest, UnknownOrStrayTagsStayAsTextAndEscapedTextNeverStylesItself) {
    struct Case {
        std::string markup;
        std::string plain;
    };
    const Case cases[] = {
        {"[i]курсив[/i]", "[i]курсив[/i]"},
        {"конец[/b] [/color]", "конец[/b] [/color]"},
        {"[color=нет]x[/color]", "[color=нет]x[/color]"},
        {"[lb]b] открыт [", "[b] открыт ["},
        {RichLabel::escape("[b]Вася[/b]"), "[b]Вася[/b]"},
    };
    for (const Case& c : cases) {
        label->set_markup(c.markup);
        EXPECT_EQ(label->plain_text(), c.plain) << c.markup;
        for (const auto& r : label->runs()) EXPECT_FALSE(r.style.bold) << c.markup;
    }
    label->clear();
    // Appended text skips the markup parser, so its brackets need no escaping and its style comes
    // from the argument alone.
    label->append_text("[b]ник[/b]", {.bold = false, .color = std::nullopt});
    EXPECT_EQ(label->plain_text(), "[b]ник[/b]");
}

TEST_F(RichLabelTest, WrapsAcrossRunsAtSpacesWithinItsWidth) {
    label->set_rect({0, 0, 150, 20});
    label->set_markup("Слово [b]жирное[/b] и [color=#ff0000]красное продолжение[/color] строки");
    frame();
    ASSERT_GT(label->line_count(), 1u);
    for (const auto& p : label->pieces()) {
        EXPECT_LE(p.x + p.width, 150.0f + 0.01f) << p.text;
        // A piece at x 0 starts a line, so the space at which the text was broken must not be
        // carried over to it.
        if (p.x == 0.0f) {
            EXPECT_NE(p.text.front(), ' ') << p.text;
        }
    }
    // The label grows past the 20 px it was given. The one pixel of slack absorbs rounding of the
    // line heights.
    EXPECT_GE(label->size().y, float(label->line_count()) * test::test_font()->line_height(16) - 1.0f);
}

TEST_F(RichLabelTest, DrawsEachRunInItsColourAndBoldWithTheThemesBoldFont) {
    label->set_markup("[b]A[/b][color=#ff0000]B[/color]C");
    RecordingCanvas canvas;
    ui.draw(canvas);
    ASSERT_EQ(canvas.texts(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_GT(canvas.find_text("A")->outline.size, 0.0f);  // no bold font: a thin outline
    EXPECT_FLOAT_EQ(canvas.find_text("B")->color.r, 1.0f);
    EXPECT_FLOAT_EQ(canvas.find_text("B")->color.g, 0.0f);
    EXPECT_GT(canvas.find_text("B")->screen_rect.position.x, canvas.find_text("A")->screen_rect.position.x);

    auto theme = test::plain_theme();
    auto bold = Font::from_files("/usr/share/fonts/truetype/paratype/PTS75F.ttf");
    theme->set_font("bold", bold);
    label->set_theme(theme);
    // Without clearing, the lookups could still find the "A" of the first drawing, with its
    // outline.
    canvas.clear();
    ui.draw(canvas);
    EXPECT_EQ(canvas.find_text("A")->font, bold.get());
    EXPECT_EQ(canvas.find_text("A")->outline.size, 0.0f);
}

}  // namespace
}  // namespace olg
