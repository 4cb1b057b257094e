/*
 * Feeds JSON entries to one shop row and checks what its labels, buy button and signals make of
 * them. A refusal text in "why" takes the place of the subtitle and disables the button, while
 * "off" disables it and leaves the subtitle alone. Clicks on the cell and on the button pass the
 * entry itself to the listener.
 */
#include "ui/parts/shop_row.h"

#include "tests/unit/kit/kit_fixture.h"

namespace olg::ui {
namespace {

using nlohmann::json;

class ShopRowTest : public test::KitTest {
protected:
    ShopRowTest() {
        row = layer->make_child<ShopRow>();
        row->set_rect({0, 0, 380, 80});
        ui.layout();
    }
    ShopRow* row = nullptr;
};

TEST_F(ShopRowTest, ARefusalShowsWrappedInErrorAndDisablesTheButton) {
    row->set_row({{"n", "Зелье"}, {"sub", "Лечит"}, {"why", "Мало золота"}, {"price", 40}});
    EXPECT_EQ(row->sub_label()->text(), "Мало золота");
    EXPECT_EQ(row->sub_label()->theme_color("font_color"), T::ERR);
    EXPECT_TRUE(row->buy_button()->is_disabled());
    EXPECT_EQ(row->buy_button()->text(), "40");
    EXPECT_NE(row->buy_button()->icon(), nullptr);
}

TEST_F(ShopRowTest, OffDisablesSilentlyAndNullWhyIsNoRefusal) {
    // "off" may be a bool or a text: true and a non-empty text disable the button, while an empty
    // text, false and null leave it enabled.
    const struct {
        json off;
        bool disabled;
    } cases[] = {{true, true}, {"нельзя", true}, {"", false}, {false, false}, {nullptr, false}};
    for (const auto& c : cases) {
        // The price is cut to a whole number, not rounded: 12.9 shows as "12". A null "why" counts
        // as absent, so the subtitle keeps its text and colour.
        row->set_row({{"n", "Зелье"}, {"sub", "Лечит"}, {"why", nullptr}, {"off", c.off}, {"price", 12.9}});
        EXPECT_EQ(row->sub_label()->text(), "Лечит");
        EXPECT_EQ(row->sub_label()->theme_color("font_color"), T::MU);
        EXPECT_EQ(row->buy_button()->is_disabled(), c.disabled) << c.off.dump();
        EXPECT_EQ(row->buy_button()->text(), "12");
    }
}

TEST_F(ShopRowTest, ACaptionReplacesThePriceAndTheCoin) {
    // "btn" stands in for the price, so no coin icon is set. There is neither "sub" nor "why"
    // here, so the subtitle label is hidden.
    row->set_row({{"n", "Меч"}, {"btn", "—"}, {"off", true}});
    EXPECT_EQ(row->buy_button()->text(), "—");
    EXPECT_EQ(row->buy_button()->icon(), nullptr);
    EXPECT_FALSE(row->sub_label()->is_visible());
}

TEST_F(ShopRowTest, TheCellAndTheButtonHandTheEntryUp) {
    const json entry = {{"id", "shop:1"}, {"n", "Хлеб"}, {"price", 3}};
    row->set_row(entry);
    // The clicks below aim at screen rectangles, which need a layout after the row has been
    // filled.
    ui.layout();
    std::vector<std::string> seen;
    row->picked.connect([&](const json& e) { seen.push_back("picked " + e["id"].get<std::string>()); });
    row->buy.connect([&](const json& e) { seen.push_back("buy " + e["id"].get<std::string>()); });
    click(row->cell()->screen_rect().center());
    click(row->buy_button()->screen_rect().center());
    EXPECT_EQ(seen, (std::vector<std::string>{"picked shop:1", "buy shop:1"}));
    // The click must not leave the cell looking pressed.
    EXPECT_FALSE(row->cell()->is_pressed());
    EXPECT_EQ(row->cell()->custom_minimum_size(), glm::vec2(T::SHOP_CELL));
}

}  // namespace
}  // namespace olg::ui
