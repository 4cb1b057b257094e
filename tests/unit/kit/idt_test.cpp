/*
 * Feeds a table of JSON items to IDT::of and compares the tier it returns, printing the item on a
 * mismatch.
 */
#include "ui/parts/idt.h"

#include <gtest/gtest.h>

namespace olg::ui {
namespace {

using nlohmann::json;

TEST(IdtTest, ThePowerBlockTierWinsWhenValidElseTheOwnTierElseNone) {
    // A tier must be a whole JSON number in range: 4.0 reads as 4, while 4.5, 7, -1 and true yield
    // 0.
    const struct {
        json e;
        int tier;
    } cases[] = {
        {{{"gz", {{"t", 4}}}, {"t", 3}}, 4},
        {{{"gz", {{"t", 0}}}, {"t", 3}}, 3},
        {{{"gz", {{"t", "4"}}}, {"t", 2}}, 2},
        {{{"gz", {{"t", 4.0}}}}, 4},
        {{{"gz", {{"t", 4.5}}}}, 0},
        {{{"t", 7}}, 0},
        {json::object(), 0},
        {{{"t", 5.0}}, 5},
        {{{"t", -1}}, 0},
        {{{"t", true}}, 0},
        {{{"gz", "4"}, {"t", 1}}, 1},
        {{{"gz", {{"t", 1e300}}}, {"t", 2}}, 2},
        {json::array({1, 2}), 0},
        {nullptr, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(IDT::of(c.e), c.tier) << c.e.dump();
}

}  // namespace
}  // namespace olg::ui
