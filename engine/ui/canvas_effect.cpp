/*
 * Keeps the parameters in a list searched from the front by exact name, so each name is held once
 * and a replaced value keeps its place.
 */
#include "engine/ui/canvas_effect.h"

namespace olg {

void CanvasEffect::set(const std::string_view name, Value value) {
    ++revision_;
    for (Parameter& p : parameters_)
        if (p.name == name) {
            p.value = std::move(value);
            return;
        }
    parameters_.push_back({std::string(name), std::move(value)});
}

const CanvasEffect::Value* CanvasEffect::get(const std::string_view name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return &p.value;
    return nullptr;
}

}  // namespace olg
