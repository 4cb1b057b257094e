/*
 * Reads the loose JSON of an item or offer into plain, bounded values that widgets can compute
 * with. A missing block gives nullopt, while a missing field inside a block takes its default.
 * Nothing is kept between calls, so each result depends on the arguments alone.
 */
#include "ui/parts/item_record.h"

#include <algorithm>
#include <cmath>

#include "engine/io/json_read.h"
#include "engine/ui/text_utf8.h"
#include "ui/parts/idt.h"

namespace olg::ui {

std::optional<ItemPower> ItemPower::of(const ItemRecord& e) {
    if (!e.is_object()) return std::nullopt;
    const auto it = e.find("gz");
    if (it == e.end() || !it->is_object()) return std::nullopt;
    const auto& gz = *it;
    ItemPower p;
    p.g = num(gz, "g", 0);
    const auto t = gz.find("t");
    p.t = t != gz.end() ? IDT::valid(*t) : 0;
    p.tn = str(gz, "tn");
    p.q = num(gz, "q", 1);
    p.qn = str(gz, "qn");
    p.r = num(gz, "r", 0);
    return p;
}

std::optional<ItemForm> ItemForm::of(const ItemRecord& e) {
    if (!e.is_object()) return std::nullopt;
    const auto it = e.find("in");
    if (it == e.end() || !it->is_object()) return std::nullopt;
    const auto& in = *it;
    ItemForm f;
    const auto& q = arr(in, "q");
    // A list shorter than three is ignored whole, which leaves the range 1 to 1 with a start of 1.
    if (q.size() >= 3) {
        f.q_min = std::clamp(as_num(q[0], int64_t{1}), int64_t{0}, QTY_MAX);
        f.q_max = std::clamp(as_num(q[1], int64_t{1}), int64_t{0}, QTY_MAX);
        f.q_start = as_num(q[2], int64_t{1});
    }
    // The upper bound is raised first because std::clamp needs low ≤ high: [5, 2, 9] becomes the
    // range 5 to 5, and its start 9 becomes 5.
    f.q_max = std::max(f.q_max, f.q_min);
    f.q_start = std::clamp(f.q_start, f.q_min, f.q_max);
    f.has_price = in.contains("p");
    f.price = std::clamp(num(in, "p", int64_t{1}), int64_t{1}, PRICE_MAX);
    f.u = std::clamp(num(in, "u", int64_t{0}), int64_t{0}, PRICE_MAX);
    f.l = str(in, "l");
    f.fee = std::clamp(num(in, "fee", 0.0), 0.0, 1.0);
    return f;
}

int64_t ItemForm::received(const int64_t sum, const double fee) {
    if (sum <= 0) return 0;
    constexpr int64_t M = 1'000'000;
    // Rounding keeps a product that falls just short of a whole number from being cut down by one
    // part. A fee of 0.1 leaves 900,000 parts.
    const int64_t kept = M - int64_t(std::llround(std::clamp(fee, 0.0, 1.0) * double(M)));
    // sum × kept / M without overflow: the whole millions and the rest apart.
    const int64_t whole = sum / M;
    const int64_t rest = sum % M;
    // For 2,500,000 with 900,000 kept this is 2 × 900,000 + 500,000 × 900,000 / M = 2,250,000. The
    // rest is below M, so its product stays under 10^12.
    return whole * kept + rest * kept / M;
}

bool ItemRecords::worn_note(const std::string_view cn) { return utf8_lower(cn) == "надето"; }

bool ItemRecords::tile_equipment(const ItemRecord& e) {
    if (!e.is_object()) return false;
    const auto gz = e.find("gz");
    if (gz != e.end() && gz->is_object()) return true;
    if (e.contains("s")) return true;
    return str(e, "id").starts_with("forge:u:");
}

// The pointer leads into e, so it holds only while e lives and stays unchanged.
const nlohmann::json* ItemRecords::own_action(const ItemRecord& e, const std::string_view key) {
    if (!e.is_object()) return nullptr;
    const auto it = e.find(key);
    return it != e.end() && it->is_array() ? &*it : nullptr;
}

std::vector<std::pair<std::string, std::string>> ItemRecords::props(const ItemRecord& e) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& p : arr(e, "p")) {
        if (!p.is_array() || p.size() < 2) continue;
        out.emplace_back(as_str(p[0], ""), p[1].is_string() ? p[1].get<std::string>() : p[1].dump());
    }
    return out;
}

}  // namespace olg::ui
