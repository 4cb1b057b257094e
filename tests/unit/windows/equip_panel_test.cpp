/*
 * Checks the equipment panel, which is drawn from a HeroView over plain JSON. Each test makes the
 * panel in one of its two forms, passes it a view through show_hero and reads back cells, labels,
 * pictures and bars. Calling show_hero again with edited JSON shows what a redraw must replace.
 * Presses come back as the slot and belt signals, and timed behaviour is stepped with run().
 */
#include "game/ui/equip_panel.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "game/hero_view.h"
#include "tests/unit/windows/win_fixture.h"
#include "ui/parts/bar.h"
#include "ui/parts/cell.h"
#include "ui/parts/pill.h"

namespace olg::game {
namespace {

using nlohmann::json;

// The base state covers several cases at once: a worn weapon, an off-hand that holds only a mark,
// a helmet slot with a label but no item, and a belt with a potion but no food. Tests edit their
// own copy.
json view() {
    return json{
        {"gz", 37},
        {"gold", 250},
        {"bagUsed", 5},
        {"bagCap", 30},
        {"bag", json::array({json{{"id", 1}, {"n", "Секира"}, {"up", true}}})},
        {"worn", {{"weapon", {{"id", 9}, {"n", "Секира"}, {"t", 3}, {"img", ""}}}, {"offhand", {{"dup", "2h"}}}}},
        {"slots", json::array({json::array({"helmet", "Шлем"})})},
        {"belt", {{"pot", {{"n", "Отвар"}, {"k", 3}, {"img", ""}}}}},
    };
}

class EquipPanelTest : public test::WinTest {
protected:
    // The form flags are set before add_child, so the panel already has them when it joins the
    // layer. The layer takes ownership, and the stored pointer only borrows.
    EquipPanel* make(const bool upright) {
        auto p = std::make_unique<EquipPanel>();
        p->stack = upright;
        p->compact = !upright;
        panel = layer->add_child(std::move(p));
        panel->set_position({10, 10});
        panel->set_size({370, 300});
        return panel;
    }
    // Gives an empty string when the cell has no texture, so a missing picture can be compared
    // like any path.
    std::string path_of(const std::string& key) const {
        const auto& tex = panel->cell(key)->picture()->texture();
        return tex ? tex->content_path() : "";
    }
    EquipPanel* panel = nullptr;
};

TEST_F(EquipPanelTest, GridKeepsItsOrderAndReportsPressesBySignal) {
    make(true);
    panel->show_hero(HeroView(view()), {});
    std::vector<std::string> slots, belts;
    panel->slot.connect(panel, [&](const std::string& k) { slots.push_back(k); });
    panel->belt.connect(panel, [&](const std::string& k) { belts.push_back(k); });
    // Walking GRID row by row makes the recorded keys prove its order as well. Keys without a
    // cell, such as pow, are skipped.
    for (const auto& row : EquipPanel::GRID)
        for (const char* k : row)
            if (ui::Cell* c = panel->cell(k)) c->pressed.emit();
    EXPECT_EQ(slots, (std::vector<std::string>{"cloak", "helmet", "weapon", "armor", "offhand", "boots"}));
    EXPECT_EQ(belts, (std::vector<std::string>{"pot", "food"})) << "an empty belt slot still asks for the picker";
    EXPECT_EQ(panel->cell("pow"), nullptr) << "the power tile is no cell";
    run(0.1);
    const glm::vec2 cloak = panel->cell("cloak")->screen_rect().center();
    const glm::vec2 helmet = panel->cell("helmet")->screen_rect().center();
    const glm::vec2 food = panel->cell("food")->screen_rect().center();
    EXPECT_FLOAT_EQ(cloak.y, helmet.y);
    EXPECT_GT(helmet.x, cloak.x);
    EXPECT_GT(food.y, cloak.y);
    EXPECT_FALSE(panel->cell("weapon")->toggle_mode()) << "plain cells";
}

TEST_F(EquipPanelTest, SlotsShowItemsMarksAndTheClientsOwnPictures) {
    make(true);
    json v = view();
    panel->show_hero(HeroView(v), {});
    EXPECT_EQ(panel->cell("weapon")->data().value("n", std::string()), "Секира");
    EXPECT_EQ(panel->cell("offhand")->corner_label()->text(), "2Р");
    EXPECT_EQ(path_of("offhand"), "") << "a taken off-hand shows no picture";
    EXPECT_EQ(path_of("helmet"), "ui/l15/slot_helmet.png");
    EXPECT_EQ(panel->cell("helmet")->tooltip(), "Шлем");
    EXPECT_EQ(path_of("food"), "ui/l15/slot_food.png");
    EXPECT_EQ(panel->cell("food")->corner_label()->text(), "+");
    EXPECT_EQ(panel->cell("pot")->data().value("n", std::string()), "Отвар");
    EXPECT_EQ(panel->cell("pot")->tooltip(), "Зелье в бой");
    EXPECT_EQ(panel->power()->text(), "37");

    // The same panel is redrawn from here on, so each new mark has to replace the old corner text.
    v["worn"]["offhand"] = {{"dup", "pair"}};
    v["worn"]["helmet"] = {{"n", "Шишак"}, {"img", "a/i/shlem.png"}};
    panel->show_hero(HeroView(v), {});
    EXPECT_EQ(panel->cell("offhand")->corner_label()->text(), "×2");
    EXPECT_EQ(panel->cell("helmet")->data().value("n", std::string()), "Шишак");
    // A mark with no text of its own must clear the corner, not leave the earlier ×2 standing.
    v["worn"]["offhand"] = {{"dup", "3h"}};
    panel->show_hero(HeroView(v), {});
    EXPECT_EQ(panel->cell("offhand")->corner_label()->text(), "");
}

TEST_F(EquipPanelTest, RingFollowsUpAndTheFillBarTakesACapOfZero) {
    make(true);
    json v = view();
    panel->show_hero(HeroView(v), {});
    // The ring is enabled because the bag's one item has up set. Clearing that flag below disables
    // it.
    EXPECT_FALSE(panel->ring()->is_disabled());
    EXPECT_EQ(panel->ring()->modulate(), ui::T::BEST_ON);
    EXPECT_EQ(panel->count()->text(), "Котомка 5 / 30");
    EXPECT_DOUBLE_EQ(panel->fill()->max_value(), 30.0);
    EXPECT_DOUBLE_EQ(panel->fill()->value(), 5.0);

    v["bag"][0]["up"] = false;
    v["bagCap"] = 0;
    v["bagUsed"] = 0;
    panel->show_hero(HeroView(v), {});
    EXPECT_TRUE(panel->ring()->is_disabled());
    EXPECT_EQ(panel->ring()->modulate(), ui::T::BEST_OFF);
    // With a bagCap of 0 the maximum is held at 1, so the bar keeps a usable range and shows 0 of
    // 1.
    EXPECT_DOUBLE_EQ(panel->fill()->max_value(), 1.0);
    EXPECT_DOUBLE_EQ(panel->fill()->value(), 0.0);
}

TEST_F(EquipPanelTest, GoldCountsUpFromZeroAtOpening) {
    make(true);
    run(0.05);
    panel->show_hero(HeroView(view()), {});
    run(0.2);
    // After 0.2 s the count must be under way, neither still at 0 nor already at 250.
    const int mid = std::stoi(panel->gold()->number()->text());
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 250);
    run(1.0);
    EXPECT_EQ(panel->gold()->number()->text(), "250");
}

TEST_F(EquipPanelTest, PositionsAreReportedASecondAfterTheFirstRedraw) {
    make(false);
    run(0.05);
    panel->show_hero(HeroView(view()), {});
    run(0.9);
    EXPECT_EQ(log.lines().count("L14 eq "), 0);
    // This second redraw must not restart the wait. The next 0.2 s end 1.1 s after the first
    // redraw but only 0.2 s after this one, so a restarted wait would leave the log empty.
    panel->show_hero(HeroView(view()), {});
    run(0.2);
    // Six worn slots, two belt slots and the ring make nine lines. Eighteen would mean that both
    // redraws reported.
    EXPECT_EQ(log.lines().count("L14 eq "), 9) << "eight cells and the ring, once";
    // The log holds centres rounded to whole pixels, so the expected point is rounded the same
    // way.
    const glm::ivec2 c = glm::ivec2(glm::round(panel->cell("weapon")->screen_rect().center()));
    EXPECT_TRUE(log.has(fmt::format("L14 eq weapon {} {}", c.x, c.y)));
    EXPECT_EQ(log.lines().count("L14 eq best "), 1);
    EXPECT_EQ(panel->count(), nullptr) << "the column has no count";
}

}  // namespace
}  // namespace olg::game
