/*
 * Checks the gallery window, which lays out samples of the interface parts from a JSON view. The
 * tests open it with an empty bag, with three items and one stack, and on a phone screen. They
 * then look up parts by node name under Scroll/List, where headings are named by their own text.
 */
#include "game/ui/ui_gallery.h"

#include "engine/ui/label.h"
#include "tests/unit/windows/win_fixture.h"
#include "ui/parts/belt.h"
#include "ui/parts/cell.h"
#include "ui/parts/item_tip.h"
#include "ui/parts/shop_row.h"
#include "ui/parts/tray.h"

namespace olg::game {
namespace {

using nlohmann::json;

json item(int id, const std::string& n, int tier) {
    return json{{"id", id}, {"n", n}, {"s", "weapon"}, {"t", tier}, {"img", ""}, {"gz", {{"g", 20}, {"tn", "Тир"}}}};
}

class UiGalleryTest : public test::WinTest {
protected:
    UiGallery* open_gallery(const json& view) { return gallery = open<UiGallery>(view, {800, 700}); }
    Node* list() const { return gallery->get_node("Scroll/List"); }
    // Counts children whose name starts with the prefix: rfind limited to position 0 matches only
    // there, so "Shop" finds Shop0 and Shop1.
    int count_of(const char* prefix) const {
        int n = 0;
        for (const auto& c : list()->children())
            if (c->name().rfind(prefix, 0) == 0) ++n;
        return n;
    }

    UiGallery* gallery = nullptr;
};

TEST_F(UiGalleryTest, AnEmptyBagShowsOnlyTheEmptyCellNoTipAndNoShopRows) {
    open_gallery(json{{"gold", 50}});
    const auto* tray = list()->get_node_as<ui::Tray>("Tray");
    ASSERT_TRUE(tray);
    // The tray ends with an empty cell even when the bag has no items.
    ASSERT_EQ(tray->cells().size(), size_t(1));
    EXPECT_TRUE(tray->cells()[0]->data().is_null() || tray->cells()[0]->data().empty());
    EXPECT_EQ(list()->get_node("Tip"), nullptr);
    EXPECT_EQ(count_of("Shop"), 0);
    const auto* belt = list()->get_node_as<ui::Belt>("Belt");
    ASSERT_TRUE(belt);
    EXPECT_EQ(belt->name_label(0)->text(), "Еда — пусто");
    EXPECT_EQ(belt->name_label(1)->text(), "Зелье — пусто");
    EXPECT_TRUE(log.has("L11a gallery paper bag=0 stacks=0"));
    for (const char* h : {"Оформление: «Пергамент»", "Котомка", "Подсказка вещи (ПК) и рамка цели", "Лавка и пояс",
                          "Панель приёмов (ПК) и полоса вкладок (телефон)"})
        EXPECT_TRUE(list()->get_node(h)) << h;
}

TEST_F(UiGalleryTest, OneStackFillsTheFoodSlotAndLeavesThePotionEmpty) {
    const json view{{"gold", 50},
                    {"bag", json::array({item(1, "Секира", 3), item(2, "Щит", 0), item(3, "Лук", 2)})},
                    {"stackCats", json::array({json::array({"pot", "Зелья"})})},
                    {"stacks", {{"pot", json::array({json{{"n", "Отвар"}, {"k", 2}}})}}}};
    open_gallery(view);
    const auto* tray = list()->get_node_as<ui::Tray>("Tray");
    ASSERT_EQ(tray->cells().size(), size_t(4)) << "three items and the empty cell";
    EXPECT_TRUE(tray->cells()[0]->is_pressed());
    EXPECT_TRUE(list()->get_node("Tip"));
    const auto* first = list()->get_node_as<ui::ShopRow>("Shop0");
    const auto* second = list()->get_node_as<ui::ShopRow>("Shop1");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->sub_label()->text(), "Тир 3");
    // The view has 50 gold, too little for this row, so the warning takes the place of the tier.
    // The same item with 400 gold shows its tier again.
    EXPECT_EQ(second->sub_label()->text(), "Мало золота");
    // A tier of 0 is shown as 1, while the 3 of the first row stays 3.
    EXPECT_EQ(UiGallery::shop_copy(item(2, "Щит", 0), 400)["sub"], "Тир 1");
    const auto* belt = list()->get_node_as<ui::Belt>("Belt");
    // The stack is listed under pot, yet it lands in slot 0, whose empty label speaks of food. The
    // one stack takes the first slot and leaves the second empty.
    EXPECT_EQ(belt->name_label(0)->text(), "Отвар");
    EXPECT_EQ(belt->name_label(1)->text(), "Зелье — пусто");
    EXPECT_TRUE(log.has("L11a gallery paper bag=3 stacks=1"));
}

TEST_F(UiGalleryTest, PhonesNameTheTabBarOnlyAndShowNoSkillBar) {
    // The phone screen is set before opening, so the window is built for it from the start.
    phone();
    gallery = open<UiGallery>(json::object(), {390, 700});
    EXPECT_TRUE(list()->get_node("Полоса вкладок (телефон)"));
    EXPECT_EQ(list()->get_node("SkillBar"), nullptr);
}

}  // namespace
}  // namespace olg::game
