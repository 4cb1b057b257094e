/*
 * Types, clicks, presses keys and turns the wheel on a 200 × 100 text edit, then checks its text,
 * caret, wrapping, clipboard use and scrolling. Typed text and keys need a focused control, which
 * is why the fixture ends with a click inside the edit. Clipboard and text input go to an
 * in-memory platform that is installed while a test runs. Caret positions and lengths count
 * characters, not bytes.
 */
#include "engine/ui/text_edit.h"

#include <string>
#include <vector>

#include "engine/ui/recording_canvas.h"
#include "engine/ui/text_platform.h"
#include "engine/ui/text_utf8.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

using test::UiTest;

const std::string kReport = "Персонаж застрял в текстурах возле северных ворот после прыжка с моста";

class TextEditTest : public UiTest {
protected:
    TextEditTest() {
        TextPlatform::install(&platform);
        edit = layer->make_child<TextEdit>("", "Report");
        edit->set_rect({0, 0, 200, 100});
        edit->text_changed.connect([this](const std::string&) { ++changes; });
        frame();
        click({5, 5});
    }
    // This body runs before the members are destroyed, so no pointer to a dead platform stays
    // installed.
    ~TextEditTest() override { TextPlatform::install(nullptr); }

    MemoryTextPlatform platform;
    TextEdit* edit = nullptr;
    int changes = 0;
};

TEST_F(TextEditTest, WrapsCyrillicAtSpacesWithinItsWidth) {
    ASSERT_TRUE(edit->has_focus());
    EXPECT_TRUE(platform.text_input_on());
    text_input(kReport);
    EXPECT_EQ(edit->text(), kReport);
    EXPECT_EQ(edit->length(), utf8_length(kReport));
    ASSERT_GT(edit->line_count(), 2u);
    std::string joined;
    for (size_t i = 0; i < edit->line_count(); ++i) {
        const std::string line = edit->line_text(i);
        EXPECT_LE(test::test_font()->width(line, 16), 200.0f) << line;
        EXPECT_TRUE(utf8_valid(line));
        // A wrapped line comes back without the space it broke at, so one space is put between
        // lines to rebuild the text.
        joined += (i ? " " : "") + line;
    }
    EXPECT_EQ(joined, kReport);  // broken only at the spaces
    EXPECT_EQ(edit->caret_line(), edit->line_count() - 1);
}

TEST_F(TextEditTest, CaretMovesAndErasesByCharactersNotBytes) {
    text_input("Ёжик");
    key("Left");
    EXPECT_EQ(edit->caret(), 3u);
    key("Backspace");
    EXPECT_EQ(edit->text(), "Ёжк");  // one character, two bytes
    // Left put the caret at 3, before "к". Backspace takes "и" and moves it to 2; Delete then
    // takes the "к" after it.
    EXPECT_EQ(edit->caret(), 2u);
    key("Delete");
    EXPECT_EQ(edit->text(), "Ёж");
    key("Home");
    // The true makes the move extend the selection, here from 0 to 1.
    key("Right", true);
    EXPECT_EQ(edit->selected_text(), "Ё");
    const Rect2 caret = edit->caret_rect();
    EXPECT_NEAR(caret.position.x, test::test_font()->width("Ё", 16), 0.5f);
}

TEST_F(TextEditTest, EnterBreaksLinesAndUpDownKeepTheColumn) {
    text_input("Первая строка");
    key("Return");
    text_input("Вто");
    ASSERT_EQ(edit->line_count(), 2u);
    EXPECT_EQ(edit->line_text(1), "Вто");
    EXPECT_EQ(edit->caret_line(), 1u);
    key("Up");
    EXPECT_EQ(edit->caret_line(), 0u);
    // The caret leaves "Вто" at column 3, which is 6 bytes in. Letter widths differ between the
    // lines, so 2 to 5 is accepted.
    EXPECT_LT(edit->caret(), 6u);  // near "Пер", not at byte 6
    EXPECT_GT(edit->caret(), 1u);
    key("Down");
    // Down returns to the end of the second line: 13 characters, the line break and 3 more make
    // 17.
    EXPECT_EQ(edit->caret(), utf8_length("Первая строка\nВто"));
    // With the last argument set, Home and End go to the ends of the whole text, not of the line.
    key("Home", false, true);
    EXPECT_EQ(edit->caret(), 0u);
    key("End", false, true);
    EXPECT_EQ(edit->caret(), edit->length());
}

TEST_F(TextEditTest, ClipboardCopiesCutsAndPastesCleanText) {
    text_input("Привет, мир");
    key("A", false, true);
    key("C", false, true);
    EXPECT_EQ(platform.clipboard(), "Привет, мир");
    edit->select(0, 8);
    key("X", false, true);
    EXPECT_EQ(platform.clipboard(), "Привет, ");
    EXPECT_EQ(edit->text(), "мир");
    // "\r\n" and a lone "\r" each turn into one "\n", and the two control characters at the end
    // are dropped.
    platform.set_clipboard("раз\r\nдва\rтри\x01\x7f");
    key("End", false, true);
    key("V", false, true);
    EXPECT_EQ(edit->text(), "мирраз\nдва\nтри");
    EXPECT_EQ(edit->line_count(), 3u);
}

TEST_F(TextEditTest, MaxLengthCountsCharacters) {
    edit->set_max_length(5);
    text_input("Щёлк!ещё");
    EXPECT_EQ(edit->text(), "Щёлк!");
    EXPECT_FALSE(edit->insert_text_at_caret("а"));
    edit->select(0, 2);
    // Replacing characters 0 and 1 leaves 3 of the 5 allowed, so "Оп" gets in and the rest is cut.
    text_input("Оп-па");  // two characters freed, two fit
    EXPECT_EQ(edit->text(), "Оплк!");
    // Lowering the limit also shortens text that is already there.
    edit->set_max_length(3);
    EXPECT_EQ(edit->text(), "Опл");
}

TEST_F(TextEditTest, ScrollsToTheCaretAndWithTheWheelWithinBounds) {
    for (int i = 0; i < 12; ++i) {
        text_input("Строка " + std::to_string(i));
        key("Return");
    }
    ASSERT_GT(edit->max_scroll(), 0.0f);
    // The last Return left the caret on an empty line after the twelve, and the view followed it
    // to the bottom.
    EXPECT_FLOAT_EQ(edit->scroll(), edit->max_scroll());
    const Rect2 caret = edit->caret_rect();
    EXPECT_LE(caret.end().y, 100.0f + 0.01f);
    EXPECT_GE(caret.position.y, 0.0f);

    wheel({50, 50}, false);
    EXPECT_LT(edit->scroll(), edit->max_scroll());
    // More turns than the text needs: the scroll stops at 0 and does not go negative.
    for (int i = 0; i < 20; ++i) wheel({50, 50}, false);
    EXPECT_EQ(edit->scroll(), 0.0f);

    RecordingCanvas canvas;
    ui.draw(canvas);
    EXPECT_NE(canvas.find_text("Строка 0"), nullptr);
    EXPECT_EQ(canvas.find_text("Строка 11"), nullptr);  // below the view: not drawn
}

TEST_F(TextEditTest, ClickPutsTheCaretOnTheCharacterUnderThePointer) {
    text_input("Один\nДва");
    const float line_h = edit->caret_rect().size.y;
    // One and a half line heights down is the middle of the second line. "Один" takes 0 to 3 and
    // the break is 4, so "Два" starts at 5.
    click({1, line_h * 1.5f});
    EXPECT_EQ(edit->caret(), 5u);  // the start of "Два"
    click({199, line_h * 0.5f});
    EXPECT_EQ(edit->caret(), 4u);  // the end of "Один"
}

}  // namespace
}  // namespace olg
