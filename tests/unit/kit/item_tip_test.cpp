/*
 * Shows items in one shared ItemTip and reads its labels, colours and visibility back. Each
 * show_tip must fully replace the previous item, because the tests reuse the same tip for several.
 * The position is checked apart from that, through the static place().
 */
#include "ui/parts/item_tip.h"

#include "tests/unit/kit/kit_fixture.h"

namespace olg::ui {
namespace {

using nlohmann::json;

class ItemTipTest : public test::KitTest {
protected:
    ItemTipTest() {
        tip = layer->make_child<ItemTip>();
        ui.layout();
    }
    ItemTip* tip = nullptr;
};

// The difference is own power minus worn power, 43 − 48 = −5, written with a true minus sign
// rather than a hyphen. It stays empty when both are equal or the worn power is −1.
TEST_F(ItemTipTest, ThePowerIsComparedWithTheWornPiece) {
    const struct {
        int power, worn;
        const char* text;
        bool ok;
    } cases[] = {{43, -1, "", false}, {43, 43, "", false}, {43, 48, "−5", false}, {48, 43, "+5", true}};
    for (const auto& c : cases) {
        tip->show_tip({{"n", "Меч"}, {"gz", {{"g", c.power}, {"tn", "Редкий"}, {"qn", "Добротный"}}}}, c.worn);
        EXPECT_EQ(tip->power_label()->text(), "Мощь " + std::to_string(c.power));
        EXPECT_EQ(tip->compare_label()->text(), c.text) << c.power << " " << c.worn;
        if (*c.text) {
            EXPECT_EQ(tip->compare_label()->theme_color("font_color"), c.ok ? T::OK : T::ERR);
        }
    }
}

TEST_F(ItemTipTest, TheLineNamesTierQualityAndRunes) {
    tip->show_tip({{"n", "Шлем"}, {"t", 3}, {"gz", {{"g", 5}, {"tn", "Редкий"}, {"qn", "Добротный"}, {"r", 0}}}});
    EXPECT_EQ(tip->line_label()->text(), "Редкий · Добротный");
    EXPECT_EQ(tip->name_label()->theme_color("font_color"), T::tier_ink(3));
    // Without t the name takes the ink of tier 1, and the rune part appears because r is above 0.
    tip->show_tip({{"n", "Шлем"}, {"gz", {{"g", 5}, {"tn", "Редкий"}, {"qn", "Добротный"}, {"r", 2}}}});
    EXPECT_EQ(tip->line_label()->text(), "Редкий · Добротный · рун: 2");
    EXPECT_EQ(tip->name_label()->theme_color("font_color"), T::tier_ink(1));
    tip->show_tip({{"n", "Камень"}, {"p", json::array({json::array({"Вес", "2"}), json::array({"Цена", 7})})}});
    EXPECT_FALSE(tip->line_label()->is_visible());
    EXPECT_FALSE(tip->power_row()->is_visible());
    std::vector<std::string> cells;
    for (const auto& c : tip->props()->children())
        if (!c->is_queued_for_deletion()) cells.push_back(static_cast<Label*>(c.get())->text());
    EXPECT_EQ(cells, (std::vector<std::string>{"Вес", "2", "Цена", "7"}));
}

TEST_F(ItemTipTest, TheTipStaysInsideTheViewport) {
    // The tip stands 18 right of and below the pointer, 100 + 18 = 118. Near the right edge it
    // flips over: 1800 − 18 − 300 = 1482. Near the bottom it is pushed up, and one taller than the
    // view starts at GAP.
    EXPECT_EQ(ItemTip::place({1800, 100}, {300, 200}, {1920, 1080}), glm::vec2(1482, 118));
    EXPECT_EQ(ItemTip::place({100, 100}, {300, 200}, {1920, 1080}), glm::vec2(118, 118));
    EXPECT_EQ(ItemTip::place({100, 900}, {300, 1200}, {1920, 1080}), glm::vec2(118, T::GAP));
    EXPECT_EQ(ItemTip::place({100, 1000}, {300, 200}, {1920, 1080}), glm::vec2(118, 1080 - 200 - T::GAP));
    tip->show_tip({{"n", "Меч"}});
    tip->popup_at({10, 10});
    EXPECT_TRUE(tip->is_visible());
    EXPECT_EQ(tip->position(), glm::vec2(28, 28));
    EXPECT_GE(tip->size().x, T::TIP_W);
}

}  // namespace
}  // namespace olg::ui
