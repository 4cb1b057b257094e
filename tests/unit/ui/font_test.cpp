/*
 * Checks text measuring, font fallback, caret positions, ellipsis, wrapping and glyph quads
 * against real font files, so the expected widths hold only for those faces. Most tests share one
 * font, loaded once for the suite, and with it whatever it has cached. Positions in text are byte
 * offsets into UTF-8, and the Cyrillic samples, at two bytes a letter, would expose a cut inside a
 * character.
 */
#include "engine/ui/font.h"

#include <gtest/gtest.h>

#include "engine/ui/glyph_atlas.h"
#include "engine/ui/text_utf8.h"

namespace olg {
namespace {

constexpr const char* kPtSans = "/usr/share/fonts/truetype/paratype/PTS55F.ttf";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kPangram = "Съешь же ещё этих мягких французских булок";

// The font is loaded once and shared by the suite's tests, so text shaped in one test may already
// be cached in the next. It is released when the suite ends, before static objects are destroyed.
class FontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { font_ = Font::from_files(kPtSans, {kDejaVu}); }
    static void TearDownTestSuite() { font_.reset(); }
    const Font& font() const { return *font_; }
    static std::shared_ptr<Font> font_;
};
std::shared_ptr<Font> FontTest::font_;

TEST_F(FontTest, MeasuresCyrillicWithTheRealFace) {
    ASSERT_TRUE(font().valid());
    // The same word is listed at sizes 16 and 32 because its width must double exactly, 67.472 to
    // 134.944: advances are not rounded to whole pixels.
    struct Case {
        const char* text;
        float size;
        float width;
    };
    // PT Sans advances (with its kerning) in font units, scaled: stable for this font file.
    const Case cases[] = {
        {"Войти в игру", 16.0f, 88.848f},
        {"Ольгрима", 16.0f, 67.472f},
        {"Ольгрима", 32.0f, 134.944f},
        {kPangram, 13.0f, 263.237f},
        {"", 16.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(font().width(c.text, c.size), c.width, 0.01f);
    }
}

TEST_F(FontTest, MetricsScaleWithTheSize) {
    const FontMetrics m16 = font().metrics(16);
    EXPECT_NEAR(m16.ascent, 16.288f, 0.001f);
    EXPECT_NEAR(m16.descent, 4.416f, 0.001f);
    // The line height is the sum of the two above: 16.288 + 4.416 = 20.704, with no extra gap.
    EXPECT_NEAR(m16.line_height, 20.704f, 0.001f);
    const FontMetrics m32 = font().metrics(32);
    EXPECT_FLOAT_EQ(m32.line_height, 2 * m16.line_height);
    EXPECT_EQ(font().measure("Ольгрима", 16), glm::vec2(font().width("Ольгрима", 16), m16.line_height));
}

TEST_F(FontTest, MissingGlyphsComeFromTheFallbackFace) {
    // U+2605 BLACK STAR is not in PT Sans but is in DejaVu Sans.
    const ShapedText& shaped = font().shape("Звезда \u2605");
    ASSERT_FALSE(shaped.glyphs.empty());
    EXPECT_EQ(shaped.glyphs.front().face, 0);
    // face is the index in the list of files: 0 for the main face, 1 for the first fallback.
    EXPECT_EQ(shaped.glyphs.back().face, 1);
    // Glyph 0 is a font's "missing character" glyph, so any other index means the star was really
    // found.
    EXPECT_NE(shaped.glyphs.back().glyph, 0u);
    EXPECT_TRUE(font().has_glyphs("Звезда \u2605"));

    const auto alone = Font::from_files(kPtSans);
    EXPECT_FALSE(alone->has_glyphs("\u2605"));
    EXPECT_TRUE(alone->has_glyphs("Ёжик"));
}

// from_files() returns an object even when the file cannot be read, so callers can go on measuring
// and get zeros. With zero widths even "а б" fits in 10 pixels, and wrap() still gives one line.
TEST_F(FontTest, UnreadableFontMeasuresNothingAndDoesNotCrash) {
    const auto missing = Font::from_files("/nonexistent/font.ttf");
    EXPECT_FALSE(missing->valid());
    EXPECT_EQ(missing->width("Текст", 16), 0.0f);
    EXPECT_EQ(missing->metrics(16).line_height, 0.0f);
    EXPECT_EQ(missing->wrap("а б", 16, 10).size(), 1u);
}

TEST_F(FontTest, OverlongTextIsShapedOnlyUpToTheLimitAndOnACharacterBoundary) {
    std::string huge;
    while (huge.size() < 64 * 1024 + 5) huge += "ж";
    // With one leading byte, each two-byte letter starts at an odd offset, and the limit of 65536
    // cuts the letter starting at 65535. That letter is dropped, leaving the "a" and 65535 / 2 =
    // 32767 whole letters.
    huge = "a" + huge;  // the limit falls inside a two-byte character
    const ShapedText& shaped = font().shape(huge);
    ASSERT_FALSE(shaped.glyphs.empty());
    // cluster is the byte offset of the glyph's character in the source text.
    EXPECT_LE(shaped.glyphs.back().cluster, 64u * 1024u);
    EXPECT_EQ(shaped.glyphs.size(), 1u + (64 * 1024 - 1) / 2);
    EXPECT_GT(font().width(huge, 1), 0.0f);
}

TEST_F(FontTest, CaretStopsSitAtEveryCharacterBoundary) {
    const std::string text = "Ёж и ёлка";
    const auto stops = font().caret_stops(text, 16);
    // Stops are counted in characters, not bytes: nine characters give ten stops, one before each
    // and one at the end.
    ASSERT_EQ(stops.size(), utf8_length(text) + 1);
    EXPECT_EQ(stops.front(), 0.0f);
    EXPECT_NEAR(stops.back(), font().width(text, 16), 1e-4f);
    for (size_t i = 1; i < stops.size(); ++i) EXPECT_GT(stops[i], stops[i - 1]) << i;
    // The caret before "и" (byte 5, after the two-byte "Ё" and "ж" and a space) is where "Ёж " ends.
    EXPECT_NEAR(font().caret_x(text, 16, 5), stops[3], 1e-4f);
    // A point slightly past a stop still belongs to that stop. The two checks below show that
    // points outside the text clamp to its start and its end.
    EXPECT_EQ(font().offset_at(text, 16, stops[3] + 0.4f), 5u);
    EXPECT_EQ(font().offset_at(text, 16, -50.0f), 0u);
    EXPECT_EQ(font().offset_at(text, 16, 5000.0f), text.size());
}

TEST_F(FontTest, EllipsisCutsOnWholeCharactersAndFits) {
    const std::string text = "Длинное название предмета";
    const float full = font().width(text, 14);
    EXPECT_EQ(font().ellipsize(text, 14, full), text);
    // A width too small even for the ellipsis gives an empty string, not a bare or cut ellipsis.
    EXPECT_EQ(font().ellipsize(text, 14, 1.0f), "");
    const float dots = font().width("\u2026", 14);
    EXPECT_EQ(font().ellipsize(text, 14, dots), "\u2026");
    // Tries widths a pixel apart between the bare ellipsis and the full text, so cuts fall all
    // along the string.
    for (float w = dots; w < full; w += 1.0f) {
        const std::string cut = font().ellipsize(text, 14, w);
        SCOPED_TRACE(cut);
        ASSERT_TRUE(utf8_valid(cut));
        // The ellipsis takes three bytes in UTF-8. This has to stop the test on failure, since
        // size() - 3 would wrap round on a shorter string.
        ASSERT_GE(cut.size(), 3u);
        EXPECT_EQ(cut.substr(cut.size() - 3), "\u2026");
        const std::string head = cut.substr(0, cut.size() - 3);
        EXPECT_EQ(text.compare(0, head.size(), head), 0);
        EXPECT_LE(font().width(cut, 14), w + 1e-3f);
    }
    EXPECT_EQ(font().ellipsize(text, 14, font().width("Длинное…", 14)), "Длинное…");
    // No blank before the ellipsis: the cut after "Длинное " drops the space.
    EXPECT_EQ(font().ellipsize(text, 14, font().width("Длинное н…", 14) - 0.5f), "Длинное…");
}

TEST_F(FontTest, WrapsAtSpacesForAWidth) {
    struct Case {
        float width;
        size_t lines;
    };
    // 263.3 is just above the sentence's full width of 263.237, so it stays on one line. A width
    // of 0 means no limit, not a line per word.
    const Case cases[] = {{1000.0f, 1}, {263.3f, 1}, {200.0f, 2}, {120.0f, 3}, {60.0f, 5}, {0.0f, 1}};
    const float line = font().line_height(13);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const auto lines = font().wrap(kPangram, 13, c.width);
        EXPECT_EQ(lines.size(), c.lines);
        EXPECT_FLOAT_EQ(font().wrapped_height(kPangram, 13, c.width), static_cast<float>(c.lines) * line);
        for (const TextLine& l : lines) {
            // begin and end are byte offsets, end exclusive. The space at a break belongs to
            // neither line, hence the two checks below.
            const std::string_view part = std::string_view(kPangram).substr(l.begin, l.end - l.begin);
            if (c.width > 0.0f) {
                EXPECT_LE(l.width, c.width) << part;
            }
            EXPECT_FALSE(part.starts_with(" ")) << part;
            EXPECT_FALSE(part.ends_with(" ")) << part;
        }
    }
    // Extra spacing goes between lines only: three lines have two gaps.
    EXPECT_FLOAT_EQ(font().wrapped_height(kPangram, 13, 120.0f, 2.0f), 3 * line + 2 * 2.0f);
}

TEST_F(FontTest, WrapBreaksLinesAndOverlongWords) {
    const std::string text = "Первая\nвторая строка";
    // Width 0 turns off wrapping by width, but a newline still breaks the line and is left out of
    // both parts.
    const auto lines = font().wrap(text, 16, 0.0f);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(text.substr(lines[0].begin, lines[0].end - lines[0].begin), "Первая");
    EXPECT_EQ(text.substr(lines[1].begin, lines[1].end - lines[1].begin), "вторая строка");

    const std::string word = "Превысокомногорассмотрительствующий";
    const auto parts = font().wrap(word, 16, 80.0f);
    ASSERT_GT(parts.size(), 1u);
    std::string joined;
    for (const TextLine& l : parts) {
        const std::string piece = word.substr(l.begin, l.end - l.begin);
        EXPECT_TRUE(utf8_valid(piece)) << piece;
        EXPECT_LE(l.width, 80.0f);
        joined += piece;
    }
    // The pieces join back into the same word, so breaking it neither loses letters nor adds a
    // hyphen.
    EXPECT_EQ(joined, word);
    // Empty text still counts as one line.
    EXPECT_EQ(font().wrap("", 16, 100.0f).size(), 1u);
}

TEST_F(FontTest, UnchangedTextIsShapedAndRasterisedOnce) {
    GlyphAtlas atlas(256);
    // Keep this text unique in the suite: the font is shared, and if another test had shaped it
    // already, the counts below would come out too low.
    const std::string text = "Кэш строки 123";
    // The counters are running totals that other tests add to, so only differences are compared.
    const Font::Stats before = Font::stats();
    for (int frame = 0; frame < 10; ++frame) {
        font().width(text, 16);
        font().glyph_quads(text, 16, 2.0f, 0.0f, atlas);
        font().glyph_quads(text, 16, 2.0f, 2.0f, atlas);
    }
    const Font::Stats after = Font::stats();
    EXPECT_EQ(after.shaped - before.shaped, 1u);
    // One build per outline width, 0 and 2; the other 18 calls reuse them.
    EXPECT_EQ(after.quad_builds - before.quad_builds, 2u);
    // Distinct glyphs of the line (the space is blank), once plain and once outlined.
    const uint64_t rasterised = after.rasterised - before.rasterised;
    // "К" and "к" are different glyphs, which makes 12 visible ones; the space is counted too,
    // giving 13.
    EXPECT_EQ(rasterised, 2u * 13u);
}

TEST_F(FontTest, GlyphQuadsAreInLogicalPixelsAtAnyScale) {
    GlyphAtlas atlas(512);
    // at1 stays a reference and is read again after two more glyph_quads() calls, so quads already
    // built must stay in place when others are added.
    const auto& at1 = font().glyph_quads("Ж", 20, 1.0f, 0.0f, atlas);
    const auto& at3 = font().glyph_quads("Ж", 20, 3.0f, 0.0f, atlas);
    ASSERT_EQ(at1.size(), 1u);
    ASSERT_EQ(at3.size(), 1u);
    // Rasterised three times as large, drawn at the same logical size (within a pixel).
    EXPECT_NEAR(at3[0].rect.size.x, at1[0].rect.size.x, 1.5f);
    EXPECT_NEAR(at3[0].rect.size.y, at1[0].rect.size.y, 1.5f);
    // A capital sits on the baseline, above it.
    EXPECT_LT(at1[0].rect.position.y, -10.0f);
    // y grows downwards from the baseline at 0, so the letter's top is negative and its bottom is
    // near 0.
    EXPECT_NEAR(at1[0].rect.end().y, 0.0f, 1.0f);
    const auto& outlined = font().glyph_quads("Ж", 20, 1.0f, 2.0f, atlas);
    ASSERT_EQ(outlined.size(), 1u);
    // An outline of 2 adds 2 on both sides, hence 4 to the width.
    EXPECT_NEAR(outlined[0].rect.size.x, at1[0].rect.size.x + 4.0f, 1.0f);
}

}  // namespace
}  // namespace olg
