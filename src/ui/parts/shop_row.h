// ShopRow: one line of a shop list on phones — the item's cell, its name, a second line (details
// or the reason it cannot be bought) and a buy button with the price in gold or the server's own
// caption. An entry with "ask" confirms: the first press shows that question on the button, and
// only a second press within ASK_SEC emits `buy`.
//
//   auto* row = list->make_child<ShopRow>();
//   row->set_row(entry, ItemArt::of(main->art));
//   row->buy.connect(this, [this](const json& e) { run_first_button(e); });
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "ui/parts/cell.h"
#include "ui/parts/gold_button.h"
#include "ui/parts/item_art.h"

namespace olg::ui {

class ShopRow : public PanelContainer {
public:
    static constexpr std::string_view COIN = "ui/icons/coin.png";

    explicit ShopRow(std::string name = "ShopRow");

    void set_row(const nlohmann::json& x, const ItemArt& art = {});

    // The entry shown.
    const nlohmann::json& e() const { return e_; }
    Cell* cell() const { return cell_; }
    Label* name_label() const { return name_; }
    Label* sub_label() const { return sub_; }
    GoldButton* buy_button() const { return buy_btn_; }
    // The button waits for its confirming press.
    bool armed() const { return armed_; }

    Signal<const nlohmann::json&> picked;
    Signal<const nlohmann::json&> buy;

private:
    void on_buy();
    void show_caption();

    nlohmann::json e_;
    bool armed_ = false;
    uint64_t fills_ = 0;
    Cell* cell_ = nullptr;
    Label* name_ = nullptr;
    Label* sub_ = nullptr;
    GoldButton* buy_btn_ = nullptr;
};

}  // namespace olg::ui
