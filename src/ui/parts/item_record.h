// The item records of the server, read with defaults: `ItemRecord` (an item, a venue offer) and
// `StackRecord` (a stack) stay the server's JSON dictionaries, which widgets keep and hand back
// unchanged; the blocks inside an item that widgets compute with are read into plain values here.
//
//   if (const auto gz = ItemPower::of(item)) power->set_text(fmt::format("Мощь {}", gz->g));
//   if (const auto form = ItemForm::of(item)) build_form(*form);
//   bool worn = ItemRecords::worn_note(str(item, "cn"));
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace olg::ui {

using ItemRecord = nlohmann::json;
using StackRecord = nlohmann::json;

// The power block "gz" of an equipment item.
struct ItemPower {
    int g = 0;        // power
    int t = 0;        // tier to display, 0 when not a valid tier
    std::string tn;   // tier name
    int q = 1;        // quality grade
    std::string qn;   // quality name
    int r = 0;        // rune sockets

    // The block when "gz" is a dictionary, else nullopt (not equipment).
    static std::optional<ItemPower> of(const ItemRecord& e);
};

// The quantity and price form "in" of a venue offer. A minimum above the maximum is clamped so
// the range closes on the minimum; the start always lies in the range.
struct ItemForm {
    int64_t q_min = 1;
    int64_t q_max = 1;
    int64_t q_start = 1;
    bool has_price = false;  // "p" present: a price field
    int64_t price = 1;       // the price field's start, 1..PRICE_MAX
    int64_t u = 0;           // the fixed unit price without a price field
    std::string l;           // the proceeds line's label
    double fee = 0.0;        // the withheld fraction, 0..1

    static constexpr int64_t PRICE_MAX = 1'000'000'000;
    // Quantities are clamped to 0..QTY_MAX, so unit price × quantity fits in 64 bits.
    static constexpr int64_t QTY_MAX = 1'000'000'000;

    static std::optional<ItemForm> of(const ItemRecord& e);
    // floor(sum × (1 − fee)) in whole numbers: the fee is read as parts per million, so 10 at a
    // fee of 0.9 gives 1, and 100 at 0.07 gives 93, where floating point gives one less.
    static int64_t received(int64_t sum, double fee);
};

class ItemRecords {
public:
    ItemRecords() = delete;

    // The corner note "надето" in any letter case marks a worn item.
    static bool worn_note(std::string_view cn);
    // A record counts as equipment for the cell's marks in a venue list.
    static bool tile_equipment(const ItemRecord& e);
    // The property rows "p" as (name, value): a value that is no text is written out as JSON;
    // rows with fewer than two elements are skipped.
    static std::vector<std::pair<std::string, std::string>> props(const ItemRecord& e);
    // The item's own equip or unequip action ("on", "off") when it is a list, else null.
    static const nlohmann::json* own_action(const ItemRecord& e, std::string_view key);
};

}  // namespace olg::ui
