/*
 * Drives a focused LineEdit with text events, keys and clicks, and checks its text, caret,
 * selection, signals and drawing. Columns, lengths and limits count characters, not bytes, which
 * is why most strings are Cyrillic, with two bytes to a letter. The clipboard and the text input
 * switch live in a MemoryTextPlatform that the fixture installs for each test, so both can be
 * inspected. The fixture's click gives the field its focus before a test body starts.
 */
#include "engine/ui/line_edit.h"

#include <string>
#include <vector>

#include "engine/ui/recording_canvas.h"
#include "engine/ui/text_platform.h"
#include "engine/ui/text_utf8.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

using test::UiTest;

class LineEditTest : public UiTest {
protected:
    // The platform has to be installed before the click, because taking the focus is what turns
    // text input on.
    LineEditTest() {
        TextPlatform::install(&platform);
        field = layer->make_child<LineEdit>("", "Edit");
        field->set_rect({0, 0, 300, 32});
        field->text_changed.connect([this](const std::string& t) { changes.push_back(t); });
        field->text_submitted.connect([this](const std::string& t) { submitted.push_back(t); });
        click({5, 10});
    }
    // Clears the installed pointer while the platform member still exists; members are destroyed
    // only after this body.
    ~LineEditTest() override { TextPlatform::install(nullptr); }

    // What the input driver's "type" sends: a pressed key carrying each character.
    void type(const std::string& text) {
        size_t at = 0;
        while (at < text.size()) {
            const size_t start = at;
            // Moves at past one whole character, so the substring below is never half a letter:
            // for "Ё" it spans two bytes.
            utf8_next(text, at);
            InputEvent e;
            e.kind = InputEvent::Kind::key;
            e.pressed = true;
            e.text = text.substr(start, at - start);
            send(e);
        }
    }

    MemoryTextPlatform platform;
    LineEdit* field = nullptr;
    // The full text after each change, in the order of the signals.
    std::vector<std::string> changes;
    std::vector<std::string> submitted;
};

TEST_F(LineEditTest, TypingCyrillicThroughTextEventsCountsCharacters) {
    ASSERT_TRUE(field->has_focus());
    EXPECT_TRUE(platform.text_input_on());  // the on-screen keyboard was asked for
    EXPECT_TRUE(text_input("При"));
    EXPECT_TRUE(text_input("вет"));
    EXPECT_EQ(field->text(), "Привет");
    EXPECT_EQ(field->length(), 6u);
    EXPECT_EQ(field->caret_column(), 6u);
    // One signal for each text event, not for each letter.
    EXPECT_EQ(changes, (std::vector<std::string>{"При", "Привет"}));
    key("Backspace");
    EXPECT_EQ(field->text(), "Приве");  // one character, two bytes
    key("Left");
    key("Left");
    text_input("ё");
    EXPECT_EQ(field->text(), "Приёве");
    // After Backspace the caret was at 5, two steps left put it at 3, and the inserted letter
    // moved it to 4.
    EXPECT_EQ(field->caret_column(), 4u);
}

TEST_F(LineEditTest, KeysCarryingTextTypeAsTheInputDriverSendsThem) {
    type("Ёж, ёлка");
    EXPECT_EQ(field->text(), "Ёж, ёлка");
    EXPECT_TRUE(key("Enter"));
    EXPECT_EQ(submitted, (std::vector<std::string>{"Ёж, ёлка"}));
}

TEST_F(LineEditTest, SelectionAndEditingKeysWorkOnCharacters) {
    text_input("Ёлочка");
    key("Home");
    key("Right", true);
    key("Right", true);
    EXPECT_EQ(field->selected_text(), "Ёл");
    // Typing replaces the selection: "Ёл" goes and "Ё" takes its place.
    text_input("Ё");
    EXPECT_EQ(field->text(), "Ёочка");
    key("End");
    key("Left", true);
    key("Delete");
    EXPECT_EQ(field->text(), "Ёочк");
    // The third argument is Ctrl: select all here, then cut and paste below.
    key("A", false, true);
    EXPECT_EQ(field->selection_from(), 0u);
    EXPECT_EQ(field->selection_to(), 4u);
    key("X", false, true);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(platform.clipboard(), "Ёочк");
    key("V", false, true);
    // The caret stands after the first paste, so the second is appended.
    key("V", false, true);
    EXPECT_EQ(field->text(), "ЁочкЁочк");
}

TEST_F(LineEditTest, TheLengthLimitCountsCharacters) {
    field->set_max_length(5);
    text_input("Ёлочка");
    EXPECT_EQ(field->text(), "Ёлочк");
    // A full field with nothing selected takes nothing and reports it by false.
    EXPECT_FALSE(field->insert_text_at_caret("а"));
    key("Home");
    // Selecting one of the five letters frees one place, so a single letter of the three gets in.
    key("Right", true);
    text_input("ЖЖЖ");  // replaces the selection, only one fits
    EXPECT_EQ(field->text(), "Жлочк");
    field->set_text("абвгдеёжз");
    EXPECT_EQ(field->text(), "абвгд");
    // Lowering the limit also cuts the text already there.
    field->set_max_length(3);
    EXPECT_EQ(field->text(), "абв");
}

TEST_F(LineEditTest, OutsideTextIsCleanedBeforeItEntersTheField) {
    // Line breaks, tabs and control characters are dropped, not turned into spaces; the pasted
    // words below are joined for the same reason.
    text_input("а\nб\tв\x1b");
    EXPECT_EQ(field->text(), "абв");
    platform.set_clipboard("строка\r\nвторая");
    key("V", false, true);
    EXPECT_EQ(field->text(), "абвстрокавторая");
    // A byte that is not valid UTF-8 is replaced by U+FFFD and not dropped.
    field->set_text("ok\xff");
    EXPECT_EQ(field->text(), "ok\uFFFD");
}

TEST_F(LineEditTest, SecretModeShowsMasksAndNeverCopies) {
    field->set_secret(true);
    text_input("пароль");
    EXPECT_EQ(field->display_text(), "••••••");
    key("A", false, true);
    key("C", false, true);
    key("X", false, true);
    EXPECT_EQ(platform.clipboard(), "");
    // Cut did not remove the text either, so nothing is lost to a cut that copies nothing.
    EXPECT_EQ(field->text(), "пароль");
    RecordingCanvas canvas;
    ui.draw(canvas);
    EXPECT_EQ(canvas.find_text("пароль"), nullptr);
    EXPECT_NE(canvas.find_text("••••••"), nullptr);
}

TEST_F(LineEditTest, APressPutsTheCaretAtTheNearestCharacterBoundary) {
    text_input("Ёжик");
    const Font& font = *test::test_font();
    const float after_two = font.width("Ёж", 16);
    // One pixel past the boundary after two letters is nearer to it than to the next one, so the
    // caret goes to column 2.
    click({4 + after_two + 1, 10});  // margins 4: just right of the second character
    EXPECT_EQ(field->caret_column(), 2u);
    button({4 + after_two + 1, 10}, MouseButton::left, true, true);  // a double click selects all
    release({4 + after_two + 1, 10});
    EXPECT_EQ(field->selected_text(), "Ёжик");
}

TEST_F(LineEditTest, ADoubleClickSelectsAWordButTheWholeOfAPassword) {
    text_input("Ёжик в тумане");
    const float inside_last = 4 + test::test_font()->width("Ёжик в ту", 16);
    button({inside_last, 10}, MouseButton::left, true, true);
    release({inside_last, 10});
    EXPECT_EQ(field->selected_text(), "тумане");
    // The same spot that selected one word now selects from the first character to the last.
    field->set_secret(true);
    button({inside_last, 10}, MouseButton::left, true, true);
    release({inside_last, 10});
    EXPECT_EQ(field->selection_from(), 0u);
    EXPECT_EQ(field->selection_to(), field->length());
}

TEST_F(LineEditTest, DeselectingIsDrawnAtTheNextFrame) {
    text_input("Ёжик");
    field->select_all();
    // Draws into a fresh canvas on every call, so the count covers just one drawing.
    const auto rects = [this] {
        RecordingCanvas canvas;
        ui.draw(canvas);
        return canvas.count(CanvasOp::Kind::rect);
    };
    EXPECT_EQ(rects(), 2u) << "the selection and the caret";
    field->deselect();
    EXPECT_EQ(rects(), 1u) << "the caret only";
}

TEST_F(LineEditTest, PlaceholderShowsWhileEmptyAndTypingNeedsTheFocus) {
    field->set_placeholder("Сказать… (Enter)");
    RecordingCanvas canvas;
    ui.draw(canvas);
    EXPECT_NE(canvas.find_text("Сказать… (Enter)"), nullptr);
    // Giving up the focus also turns text input off, and what is typed afterwards is not taken.
    field->release_focus();
    EXPECT_FALSE(platform.text_input_on());
    EXPECT_FALSE(text_input("а"));  // not focused: goes on
    EXPECT_FALSE(key("Escape"));
    EXPECT_EQ(field->text(), "");
}

TEST_F(LineEditTest, EscapeAndUnknownKeysAreLeftToOthersWhileFocused) {
    EXPECT_FALSE(key("Escape"));
    EXPECT_FALSE(key("F5"));
    // Left is a key the field handles, so it is kept even though the empty field has nowhere to
    // move the caret.
    EXPECT_TRUE(key("Left"));
}

}  // namespace
}  // namespace olg
