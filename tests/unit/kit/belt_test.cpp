/*
 * Feeds the Belt JSON for its two slots, food in cell 0 and potion in cell 1, then reads back
 * labels, counts and tiers. Clicking a cell emits the slot's key through pick.
 */
#include "ui/parts/belt.h"

#include "tests/unit/kit/kit_fixture.h"

namespace olg::ui {
namespace {

using nlohmann::json;

class BeltTest : public test::KitTest {
protected:
    BeltTest() {
        belt = layer->make_child<Belt>();
        belt->set_rect({10, 10, 400, 120});
        ui.layout();
    }
    Belt* belt = nullptr;
};

TEST_F(BeltTest, EmptySlotsSayWhatIsMissing) {
    // The last case has both keys but with a text and a number where an object belongs; such a
    // slot counts as empty.
    const json cases[] = {json::object(), json::array(), {{"food", "хлеб"}, {"pot", 3}}};
    for (const auto& b : cases) {
        belt->set_belt(b);
        EXPECT_EQ(belt->name_label(0)->text(), "Еда — пусто") << b.dump();
        EXPECT_EQ(belt->name_label(1)->text(), "Зелье — пусто") << b.dump();
        EXPECT_TRUE(belt->cell(0)->data().is_null());
        EXPECT_EQ(belt->cell(1)->custom_minimum_size(), glm::vec2(T::BELT_CELL));
    }
}

TEST_F(BeltTest, StacksShowTheirNameOrTheSlotLabel) {
    // The food stack has no "n", so its slot label stands in; "k" becomes the corner count and "t"
    // the tier.
    belt->set_belt({{"food", {{"k", 4}}}, {"pot", {{"n", "Зелье силы"}, {"k", 2}, {"t", 3}}}});
    EXPECT_EQ(belt->name_label(0)->text(), "Еда");
    EXPECT_EQ(belt->name_label(1)->text(), "Зелье силы");
    EXPECT_EQ(belt->cell(0)->corner_label()->text(), "4");
    EXPECT_EQ(belt->cell(1)->tier(), 3);
}

TEST_F(BeltTest, PressingASlotAsksForItsPicker) {
    belt->set_belt(json::object());
    // The clicks below aim at screen rectangles, which layout has to settle first.
    ui.layout();
    std::vector<std::string> asked;
    belt->pick.connect([&](const std::string& s) { asked.push_back(s); });
    // The potion is clicked first, so the recorded order must follow the clicks rather than the
    // slot order.
    click(belt->cell(1)->screen_rect().center());
    click(belt->cell(0)->screen_rect().center());
    EXPECT_EQ(asked, (std::vector<std::string>{"pot", "food"}));
}

}  // namespace
}  // namespace olg::ui
