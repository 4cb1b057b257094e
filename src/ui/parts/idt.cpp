/*
 * Reads a display tier from JSON, trying the nested power block first and the record's own key
 * when that gives none: {"gz":{"t":7},"t":2} yields 2.
 */
#include "ui/parts/idt.h"

#include <cmath>
#include <cstdint>

namespace olg::ui {

int IDT::valid(const nlohmann::json& v) {
    if (v.is_number_integer()) {
        const int64_t n = v.get<int64_t>();
        return n >= 1 && n <= 5 ? int(n) : 0;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The range is checked before the cast, as converting a huge double to int is undefined.
        if (!std::isfinite(d) || d != std::floor(d) || d < 1.0 || d > 5.0) return 0;
        return int(d);
    }
    return 0;
}

int IDT::of(const nlohmann::json& e) {
    if (!e.is_object()) return 0;
    const auto gz = e.find("gz");
    if (gz != e.end() && gz->is_object()) {
        const auto t = gz->find("t");
        if (t != gz->end()) {
            if (const int tier = valid(*t)) return tier;
        }
    }
    const auto t = e.find("t");
    return t != e.end() ? valid(*t) : 0;
}

}  // namespace olg::ui
