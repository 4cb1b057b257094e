/*
 * Checks the readers that turn an item's loose JSON into forms, power blocks and property rows.
 * Wrong types lead to an empty result or a default, and numbers out of range are pulled back into
 * it.
 */
#include "ui/parts/item_record.h"

#include <gtest/gtest.h>

namespace olg::ui {
namespace {

using nlohmann::json;

// The fee is a share held to 0..1 and the result is rounded down: 750 at 0.05 leaves 712.5, so
// 712. Plain doubles would turn 10 × (1 − 0.9) into just under 1 and lose the last coin.
TEST(ItemRecordTest, ProceedsAreWholeNumbersWithoutFloatingPointLoss) {
    const struct {
        int64_t sum;
        double fee;
        int64_t received;
    } cases[] = {
        {10, 0.9, 1},    {100, 0.07, 93}, {750, 0.05, 712}, {200, 0.1, 180},        {0, 0.3, 0},
        {999, 0.0, 999}, {999, 1.0, 0},   {50, -2.0, 50},   {50, 7.0, 0},           {3, 0.5, 1},
        {int64_t(1'000'000'000) * 1'000'000'000, 0.07, int64_t(930'000'000) * 1'000'000'000},
    };
    for (const auto& c : cases) EXPECT_EQ(ItemForm::received(c.sum, c.fee), c.received) << c.sum << " " << c.fee;
}

TEST(ItemRecordTest, FormsReadWithDefaultsAndAMinimumAboveTheMaximumIsClamped) {
    EXPECT_FALSE(ItemForm::of({{"in", 5}}));
    auto f = ItemForm::of({{"in", json::object()}});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->q_min, 1);
    EXPECT_EQ(f->q_max, 1);
    EXPECT_EQ(f->q_start, 1);
    EXPECT_FALSE(f->has_price);
    // q holds minimum, maximum and start: 8 lifts both the maximum 3 and the start 1, and a price
    // of 0 becomes 1.
    f = ItemForm::of(json{{"in", {{"q", {8, 3, 1}}, {"p", 0}}}});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->q_min, 8);
    EXPECT_EQ(f->q_max, 8);
    EXPECT_EQ(f->q_start, 8);
    EXPECT_TRUE(f->has_price);
    EXPECT_EQ(f->price, 1);
    f = ItemForm::of(json{{"in", {{"q", {1, 10, 30}}, {"p", 5e12}, {"fee", 0.05}, {"l", "Выручка"}}}});
    EXPECT_EQ(f->q_start, 10);
    EXPECT_EQ(f->price, ItemForm::PRICE_MAX);
    EXPECT_DOUBLE_EQ(f->fee, 0.05);
    EXPECT_EQ(f->l, "Выручка");
}

TEST(ItemRecordTest, PowerBlocksOnlyFromDictionariesAndWornNotesInAnyCase) {
    EXPECT_FALSE(ItemPower::of({{"gz", 40}}));
    const auto p = ItemPower::of({{"gz", {{"g", 43.7}, {"tn", "Редкий"}}}});
    ASSERT_TRUE(p);
    // The fraction is cut off, not rounded, and a missing q reads as 1.
    EXPECT_EQ(p->g, 43);
    EXPECT_EQ(p->q, 1);
    EXPECT_EQ(p->r, 0);
    EXPECT_TRUE(ItemRecords::worn_note("НаДеТо"));
    EXPECT_FALSE(ItemRecords::worn_note("надето!"));
}

TEST(ItemRecordTest, PropertyRowsSkipShortOnesAndWriteOutValuesThatAreNoText) {
    const json e = {{"p", json::array({json::array({"Урон", "12–18"}), json::array({"Вес", 3}), json::array({"Один"}),
                                       "не строка", json::array({7, true})})}};
    // A row needs two entries; a name that is no text becomes empty, but its row stays.
    const std::vector<std::pair<std::string, std::string>> want = {{"Урон", "12–18"}, {"Вес", "3"}, {"", "true"}};
    EXPECT_EQ(ItemRecords::props(e), want);
    EXPECT_TRUE(ItemRecords::props(json{{"p", "нет"}}).empty());
    EXPECT_TRUE(ItemRecords::props(json::array()).empty());
}

}  // namespace
}  // namespace olg::ui
