/*
 * Checks the target card against JSON descriptions: name and health alone, then with power, marks
 * and a hint. Parts whose keys are missing are hidden, so each set_target call describes the whole
 * card and a later, poorer one clears what the earlier one showed.
 */
#include "ui/parts/target.h"

#include "tests/unit/kit/kit_fixture.h"

namespace olg::ui {
namespace {

using nlohmann::json;

class TargetTest : public test::KitTest {
protected:
    TargetTest() {
        target = layer->make_child<Target>();
        ui.layout();
    }
    Target* target = nullptr;
};

TEST_F(TargetTest, ANameAndHealthAloneShowOnlyTheBar) {
    target->set_target({{"n", "Волк"}, {"hp", 140}, {"mx", 200}});
    EXPECT_EQ(target->name_label()->text(), "Волк");
    EXPECT_FALSE(target->power_label()->is_visible());
    EXPECT_EQ(target->bar()->shown(), 140);
    EXPECT_EQ(target->bar()->max_value(), 200);
    EXPECT_FALSE(target->marks()->is_visible());
    EXPECT_FALSE(target->hint_label()->is_visible());
    EXPECT_GE(target->combined_minimum_size().x, T::FIGHT_CARD_W);
}

TEST_F(TargetTest, MarksTakeTheirPictureOrColourAndShowTheirCounts) {
    // Three ways to draw a mark: "frost" has a picture, "wind" has a colour from T::MARKS, and
    // "curse" has neither and takes the ink colour. A count given as 1.0 is shown as "1".
    const json list = json::array({json::array({"frost", 2}), json::array({"wind", 1.0}), json::array({"curse", 3})});
    target->set_target({{"n", "Волк"}, {"gz", 40}, {"marks", list}, {"hint", "Бегите"}});
    EXPECT_EQ(target->power_label()->text(), "Мощь 40");
    ASSERT_TRUE(target->marks()->is_visible());
    std::vector<Target::Mark*> marks;
    std::vector<std::string> counts;
    // Marks and count labels are siblings in one row. Sorting them by type keeps their order, so
    // index i in either vector belongs to entry i of the list.
    for (const auto& c : target->marks()->children()) {
        if (auto* m = dynamic_cast<Target::Mark*>(c.get())) marks.push_back(m);
        if (auto* l = dynamic_cast<Label*>(c.get())) counts.push_back(l->text());
    }
    ASSERT_EQ(marks.size(), 3u);
    ASSERT_NE(marks[0]->picture(), nullptr);
    EXPECT_EQ(marks[0]->picture()->content_path(), "ui/skin/st_freeze.png");
    EXPECT_EQ(marks[1]->picture(), nullptr);
    EXPECT_EQ(marks[1]->color(), T::MARKS.at("wind"));
    EXPECT_EQ(marks[2]->color(), T::INK);
    EXPECT_EQ(counts, (std::vector<std::string>{"2", "1", "3"}));
    EXPECT_TRUE(target->hint_label()->is_visible());
    target->set_target(json::object());
    EXPECT_FALSE(target->marks()->is_visible());
    // Without health data the maximum is 1, not 0, so the bar's range is never empty here.
    EXPECT_EQ(target->bar()->max_value(), 1);
}

}  // namespace
}  // namespace olg::ui
