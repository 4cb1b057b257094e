/*
 * Checks how text becomes quads and lines, without drawing anything. LabelFont::layout turns a
 * UTF-8 string, a font size and an outline size into a LabelLayout, measured from the baseline
 * with y upward. Label3D builds on that: it keeps the layout between calls, wraps it to a width
 * and places the block by alignment and offset. The fixture skips its tests when the main font
 * cannot be loaded.
 */
#include "engine/scene3d/label3d.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace olg {
namespace {

std::vector<uint8_t> read_font(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Loaded once, on the first call, and shared by the tests. A null result is kept as well, so a
// missing font stays missing for the whole run. The second argument lists the fallback fonts.
std::shared_ptr<LabelFont> pt_sans() {
    static std::shared_ptr<LabelFont> font = LabelFont::create(read_font("/usr/share/fonts/truetype/paratype/PTS55F.ttf"),
                                                               {read_font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")});
    return font;
}

class LabelTest : public testing::Test {
protected:
    void SetUp() override {
        if (!pt_sans()) GTEST_SKIP() << "PT Sans is not installed";
    }
};

TEST_F(LabelTest, CyrillicTextLaysOutOneQuadPerVisibleLetter) {
    // Seven characters less one space give six quads, and outline size 0 gives no outline quads.
    const LabelLayout l = pt_sans()->layout("Урон 34", 34, 0);
    EXPECT_EQ(l.fill.size(), 6u) << "the space draws nothing";
    EXPECT_TRUE(l.outline.empty());
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_GT(l.width, 34.0f * 2.5f);
    EXPECT_GT(l.ascent, 20.0f);
    EXPECT_GT(l.descent, 3.0f);
    // Letters run left to right on the baseline.
    for (size_t i = 1; i < l.fill.size(); ++i) EXPECT_GT(l.fill[i].low.x, l.fill[i - 1].low.x);
    EXPECT_LT(l.fill[0].low.y, 1.0f);
    EXPECT_GT(l.fill[0].high.y, 20.0f);
}

TEST_F(LabelTest, OutlineGlyphsReachHalfTheOutlineBeyondTheFill) {
    const LabelLayout l = pt_sans()->layout("Щ", 40, 10);
    ASSERT_EQ(l.fill.size(), 1u);
    ASSERT_EQ(l.outline.size(), 1u);
    // An outline of 10 straddles the letter's edge, so about 5 shows on each side: a fill starting
    // at x = 2 has its outline start near -3.
    EXPECT_NEAR(l.fill[0].low.x - l.outline[0].low.x, 5.0f, 1.5f);
    EXPECT_NEAR(l.outline[0].high.y - l.fill[0].high.y, 5.0f, 1.5f);
}

TEST_F(LabelTest, LinesStackDownwardOneLineHeightApart) {
    const LabelLayout l = pt_sans()->layout("Лисица\nстраж ворот", 20, 0);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_GT(l.lines[1].width, l.lines[0].width);
    EXPECT_FLOAT_EQ(l.width, l.lines[1].width);
    const LabelQuad& second_line_first = l.fill[l.lines[1].first_quad];
    // The slack of 6 is there because the two lines start with different letters, whose lower
    // edges need not sit at the same height.
    EXPECT_NEAR(second_line_first.low.y, l.fill[0].low.y - l.line_height, 6.0f);
}

TEST_F(LabelTest, BadUtf8AndMissingCharactersStillLayOut) {
    // 0xff is never valid in UTF-8. 0xc3 opens a two-byte character, but "(" cannot continue it,
    // so only 0xc3 is replaced and "(" is kept: a, mark, mark, (, b.
    const LabelLayout bad = pt_sans()->layout(std::string("a\xff\xc3(b", 5), 20, 0);
    EXPECT_EQ(bad.fill.size(), 5u) << "each broken byte a replacement mark";
    // A symbol PT Sans lacks comes from the fallback font.
    const LabelLayout arrow = pt_sans()->layout("\xe2\x87\x84", 20, 0);  // U+21C4
    EXPECT_EQ(arrow.fill.size(), 1u);
}

TEST_F(LabelTest, LabelAlignsItsBlockAndCachesTheLayout) {
    Label3D label;
    label.font = pt_sans();
    label.set_text("Страж");
    label.font_size = 30;
    label.vertical_alignment = LabelAlign::bottom;
    label.offset = {0, 27};
    const LabelLayout* first = label.layout();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(label.layout(), first);
    // Copied out now, because first points at the label's kept layout, which the new text below
    // replaces.
    const float short_width = first->width;
    EXPECT_NEAR(label.block_low().y, 27.0f, 0.01f) << "the bottom edge sits on the offset";
    EXPECT_NEAR(label.block_low().x, -label.block_high().x, 0.01f) << "centred";
    // The change of alignment must show in the block's edges at once, with no new text set.
    label.vertical_alignment = LabelAlign::top;
    EXPECT_NEAR(label.block_high().y, 27.0f, 0.01f);
    label.set_text("Страж ворот");
    EXPECT_GT(label.layout()->width, short_width + 30.0f) << "new text, new layout";
}

TEST_F(LabelTest, AWidthWrapsWordsOntoLinesNoWiderThanItAndKeepsALongWordWhole) {
    Label3D label;
    label.font = pt_sans();
    label.font_size = 26;
    label.set_text("Кто рано встаёт, тому Бог подаёт, а кто поздно — тому ничего не достаётся");
    const float one_line = label.layout()->width;
    label.width = 320;
    const LabelLayout* l = label.layout();
    // More than twice the width of 320, so the text cannot fit on two lines and at least three are
    // certain.
    ASSERT_GT(one_line, 640.0f);
    EXPECT_GE(l->lines.size(), 3u);
    for (const LabelLine& line : l->lines) EXPECT_LE(line.width, 320.0f);
    EXPECT_EQ(label.text(), "Кто рано встаёт, тому Бог подаёт, а кто поздно — тому ничего не достаётся");
    label.set_text("Превысокомногорассмотрительствующий\nда");
    label.width = 100;
    ASSERT_EQ(label.layout()->lines.size(), 2u);
    // A word is not broken to fit, so this line runs past 100. The second line comes from the
    // newline in the text.
    EXPECT_GT(label.layout()->lines[0].width, 100.0f);
    // Width 0 turns wrapping off.
    label.width = 0;
    label.set_text("Кто рано встаёт");
    EXPECT_EQ(label.layout()->lines.size(), 1u);
}

TEST_F(LabelTest, NoFontMeansNoLayout) {
    Label3D label;
    label.set_text("нет шрифта");
    // With a default font set, the label would have something to lay out with, so the check would
    // not apply.
    if (Label3D::default_font()) GTEST_SKIP();
    EXPECT_EQ(label.layout(), nullptr);
}

// A plain TEST, so it runs even where the fixture's font is not installed.
TEST(LabelFont, BytesThatAreNotAFontAreRefused) {
    EXPECT_EQ(LabelFont::create({}), nullptr);
    EXPECT_EQ(LabelFont::create({1, 2, 3, 4, 5}), nullptr);
}

}  // namespace
}  // namespace olg
