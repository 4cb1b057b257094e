#include "engine/ui/text_buffer.h"

#include <gtest/gtest.h>

namespace olg {
namespace {

TEST(TextBuffer, WordAtPicksTheRunOfLettersAroundACharacter) {
    struct Case {
        const char* text;
        size_t at;
        size_t from, to;
    };
    const Case cases[] = {
        {"Ясный день, тихо", 2, 0, 5},     // inside a Cyrillic word
        {"Ясный день, тихо", 5, 0, 5},     // the stop right after a word
        {"Ясный день, тихо", 11, 11, 12},  // a space after punctuation is its own pick
        {"Ясный день, тихо", 10, 6, 10},   // the comma follows a word: that word
        {"Ясный день, тихо", 99, 12, 16},  // past the end: the last word
        {"a_b2 — c", 5, 5, 6},             // a dash is no word
        {"a_b2 — c", 1, 0, 4},
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        TextBuffer b(TextBuffer::Lines::one);
        b.set_text(c.text);
        EXPECT_EQ(b.word_at(c.at), std::make_pair(c.from, c.to)) << c.text << " @" << c.at;
    }
}

TEST(TextBuffer, InsertReplacesTheSelectionWithinTheLimit) {
    TextBuffer b(TextBuffer::Lines::one);
    b.set_max_length(5);
    b.set_text("абвгд");
    b.select(1, 3);
    // Two characters freed, three typed: two fit.
    const TextBuffer::Insert typed = b.insert("ЖЗИ");
    EXPECT_TRUE(typed.changed);
    EXPECT_TRUE(typed.fit);
    EXPECT_EQ(b.text(), "аЖЗгд");
    EXPECT_EQ(b.caret(), 3u);
    // A full buffer takes nothing, and nothing changed.
    const TextBuffer::Insert more = b.insert("x");
    EXPECT_FALSE(more.changed);
    EXPECT_FALSE(more.fit);
    // A selection replaced by nothing that fits still changes the text.
    b.select(0, 1);
    b.set_max_length(4);
    const TextBuffer::Insert cut = b.insert("");
    EXPECT_TRUE(cut.changed);
    EXPECT_FALSE(cut.fit);
}

TEST(TextBuffer, CleaningKeepsLineBreaksOnlyInAMultiLineBuffer) {
    const TextBuffer one(TextBuffer::Lines::one), many(TextBuffer::Lines::many);
    EXPECT_EQ(one.clean("a\r\nb\tc\x7f" "d"), "abcd");
    EXPECT_EQ(many.clean("a\r\nb\rc\nd\te"), "a\nb\nc\nde");
    EXPECT_EQ(one.clean("\xff"), "\xEF\xBF\xBD");
}

TEST(TextBuffer, EraseTakesTheSelectionElseOneCharacterAndStopsAtTheEnds) {
    TextBuffer b(TextBuffer::Lines::one);
    b.set_text("Ёжик");
    EXPECT_FALSE(b.erase(false));
    EXPECT_TRUE(b.erase(true));
    EXPECT_EQ(b.text(), "Ёжи");
    b.move_caret(0, false);
    EXPECT_FALSE(b.erase(true));
    b.move_caret(2, true);
    EXPECT_TRUE(b.erase(false));
    EXPECT_EQ(b.text(), "и");
}

}  // namespace
}  // namespace olg
