/*
 * Works out an item's tier together with a note on bad tier fields. resolve has no side effects;
 * tier_of calls it and logs the note unless the same text is already in a set that lives for the
 * whole process. The item's label is left out of that set, so two items with t=9 give one line,
 * naming the first.
 */
#include "ui/premium/pt.h"

#include <set>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "ui/parts/idt.h"

namespace olg::ui {

namespace {

std::set<std::string, std::less<>>& warned() {
    static std::set<std::string, std::less<>> texts;
    return texts;
}

// A field's value as the note writes it: texts bare, everything else as JSON.
std::string as_text(const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

bool is_number_zero(const nlohmann::json& v) {
    return (v.is_number_integer() && v.get<int64_t>() == 0) || (v.is_number_float() && v.get<double>() == 0.0);
}

std::string item_label(const nlohmann::json& item) {
    for (const char* key : {"n", "id"}) {
        const auto it = item.find(key);
        if (it != item.end() && !it->is_null()) return as_text(*it);
    }
    return "?";
}

}  // namespace

PT::Resolved PT::resolve(const nlohmann::json& item) {
    if (!item.is_object()) return {0, "нет поля t"};
    const int t = IDT::of(item);
    const auto gz = item.find("gz");
    const bool gz_record = gz != item.end() && gz->is_object();
    // Wrapped alone in a new object, so g shows what gz yields without the item's own t.
    const int g = gz_record ? IDT::of(nlohmann::json{{"gz", *gz}}) : 0;
    const auto own = item.find("t");
    const bool has_t = own != item.end();
    const int e = has_t ? IDT::valid(*own) : 0;

    std::string note;
    if (gz_record && g == 0) {
        if (const auto gt = gz->find("t"); gt != gz->end()) note = fmt::format("gz.t={} вне 1…5", as_text(*gt));
    }
    if (g >= 1) return {t, ""};
    if (e >= 1) return {t, note};
    // A zero t is silent only without a gz note: gz.t=9 with t=0 skips this line and both branches
    // below, and returns the gz note.
    if (has_t && is_number_zero(*own) && note.empty()) return {0, ""};
    if (has_t && !is_number_zero(*own)) {
        if (!note.empty()) note += "; ";
        note += fmt::format("t={} вне 0…5", as_text(*own));
    } else if (!has_t) {
        if (!note.empty()) note += "; ";
        note += "нет поля t";
    }
    return {t, note};
}

int PT::tier_of(const nlohmann::json& item) {
    Resolved r = resolve(item);
    if (!r.diag.empty() && !warned().contains(r.diag)) {
        logf("p_tier: {} ({})", escape_log(r.diag), escape_log(item.is_object() ? item_label(item) : "?"));
        warned().insert(std::move(r.diag));
    }
    return r.t;
}

void PT::forget_warnings() { warned().clear(); }

}  // namespace olg::ui
