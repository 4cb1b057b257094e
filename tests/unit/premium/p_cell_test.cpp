/*
 * Checks how a PCell looks and how it fits its tier badge and count into the square. look() and
 * rects() return the computed appearance and geometry as values, so most tests need no drawing;
 * the last one draws to confirm the texts and colours. add() builds a laid-out cell of a given
 * tier and side, and the tests then change it through set_item(), set_pressed() and
 * set_disabled().
 */
#include "ui/premium/p_cell.h"

#include "tests/unit/premium/premium_fixture.h"
#include "ui/premium/p.h"

namespace olg::ui {
namespace {

class PCellTest : public test::PremiumTest {
protected:
    PCell* add(const int tier, const float side = P::CELL) {
        auto* cell = layer->make_child<PCell>();
        cell->set_position({10, 10});
        cell->size_to(side);
        cell->set_item(nullptr, tier);
        ui.layout();
        return cell;
    }
};

TEST_F(PCellTest, SelectionShowsAsRingsFillAndGlowNeverAsATieredBorder) {
    for (int tier = 0; tier <= 5; ++tier) {
        for (const bool off : {false, true}) {
            PCell* cell = add(tier);
            cell->set_disabled(off);
            const float dim = off ? 0.45f : 1.0f;
            const Color tc = P::tier_col(tier);
            for (const int hov : {0, 1}) {
                // A disabled cell ignores the pointer, so its expected look is the unhovered one
                // even when hov is 1.
                const bool hovered = hov == 1 && !off;
                cell->set_pressed(false);
                const PCell::Look before = cell->look(hov);
                cell->set_pressed(true);
                const PCell::Look sel = cell->look(hov);
                const std::string what = "tier " + std::to_string(tier) + (off ? " off" : "") + (hov ? " hov" : "");

                // A tiered border is opaque; an untiered one has alpha 0.45, or 0.7 under the
                // pointer. Disabling multiplies that by 0.45, so an untiered disabled border ends
                // at about 0.2.
                const Color border = (hovered ? tc.lightened(0.15f) : tc)
                                         .with_alpha((tier > 0 ? 1.0f : (hovered ? 0.7f : 0.45f)) * dim);
                EXPECT_EQ(before.border, border) << what;
                EXPECT_EQ(sel.border, before.border) << what;
                EXPECT_EQ(before.border_w, tier > 0 ? 2.0f : 1.0f) << what;
                // Selecting widens an untiered border from 1 to 2 but keeps its colour, so the
                // border goes on telling the tier.
                EXPECT_EQ(sel.border_w, 2.0f) << what;
                EXPECT_EQ(before.hover, hovered) << what;
                EXPECT_FLOAT_EQ(before.fill.a, hovered ? 0.05f : 0.0f) << what;
                EXPECT_FLOAT_EQ(sel.fill.a, hovered ? 0.13f : 0.1f) << what;
                EXPECT_EQ(before.ring_w, 0.0f) << what;
                EXPECT_EQ(sel.ring_w, 2.0f) << what;
                EXPECT_EQ(sel.ring_at, P::BW) << what;
                EXPECT_EQ(sel.ring_light, P::INK) << what;
                EXPECT_EQ(sel.ring_dark, Color(0, 0, 0, 0.6f)) << what;
                EXPECT_EQ(before.ring_dark.a, 0.0f) << what;
                // The glow takes the tier colour, with P::SEL standing in for tier 0, and is not
                // dimmed on a disabled cell.
                EXPECT_EQ(sel.glow, (tier == 0 ? P::SEL : tc).with_alpha(0.35f)) << what;
                EXPECT_EQ(sel.glow_size, 6.0f) << what;
                EXPECT_EQ(before.glow_size, 0.0f) << what;

                cell->set_pressed(false);
                // Comparing the whole Look catches any field that selection changed and did not
                // put back.
                EXPECT_EQ(cell->look(hov), before) << what << ": deselecting restores the look";
            }
        }
    }
}

TEST_F(PCellTest, SetItemClampsTierAndQualityAndKeepsTheCount) {
    PCell* cell = add(0);
    cell->set_tooltip("старая подсказка");
    // Tier 9 is clamped to 5 and quality -2 to 0, while 37 passes through. The old tooltip is
    // cleared by the same call.
    cell->set_item(nullptr, 9, 37, -2);
    EXPECT_EQ(cell->tier, 5);
    EXPECT_EQ(cell->quality, 0);
    EXPECT_EQ(cell->count, 37);
    EXPECT_EQ(cell->tooltip(), "");
}

TEST_F(PCellTest, CountsFromAThousandAreWrittenInWholeThousands) {
    // Thousands are cut, not rounded: 1999 gives 1к and 12345 gives 12к. The short form starts at
    // exactly 1000.
    const std::pair<int, std::string> cases[] = {{37, "37"},     {999, "999"},       {1000, "1к"},   {1999, "1к"},
                                                 {12345, "12к"}, {125000, "125к"}};
    for (const auto& [k, text] : cases) EXPECT_EQ(PCell::count_text(k), text) << k;
}

TEST_F(PCellTest, ACountOfOneDrawsNothingAndBadgeAndCountNeverOverlapAtBagSizes) {
    ui.layout();
    PCell* one = add(3);
    one->set_item(nullptr, 3, 1);
    // An empty rectangle means that the part is not drawn. A single item hides its count but keeps
    // the badge, and tier 0 below hides the badge.
    EXPECT_TRUE(one->rects().count.empty());
    EXPECT_FALSE(one->rects().tier.empty());
    // Both bag sizes are tried with texts of one to four characters, since the smaller cell leaves
    // the least room between badge and count.
    for (const float side : {P::CELL_PHONE, P::CELL})
        for (const int k : {2, 37, 999, 1000, 12345, 125000}) {
            PCell* cell = add(5, side);
            cell->set_item(nullptr, 3, k);
            const PCell::Rects r = cell->rects();
            EXPECT_FALSE(r.count.empty()) << side << " " << k;
            EXPECT_FALSE(cell->overlap()) << side << " " << k;
            // The count must also end inside the cell, not merely miss the badge.
            EXPECT_LE(r.count.end().x, side) << side << " " << k;
        }
    PCell* none = add(0);
    EXPECT_TRUE(none->rects().tier.empty());
}

TEST_F(PCellTest, DrawsTheBadgeNumeralAndTheCountWithTheirFont) {
    ui.layout();
    PCell* cell = add(4);
    // 1250 is written as 1к, the text searched for below.
    cell->set_item(nullptr, 4, 1250);
    RecordingCanvas canvas;
    ui.draw(canvas);
    const CanvasOp* roman = canvas.find_text("IV");
    ASSERT_NE(roman, nullptr);
    EXPECT_EQ(roman->color, P::tier_col(4).lightened(0.25f));
    const CanvasOp* count = canvas.find_text("1к");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->outline.size, 5.0f);
}

}  // namespace
}  // namespace olg::ui
