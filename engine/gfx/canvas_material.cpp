/*
 * Keeps a material's named values in a short list searched from the front, with one entry per
 * name.
 */
#include "engine/gfx/canvas_material.h"

namespace olg {

void CanvasMaterial::set(std::string_view name, Value value) {
    for (Parameter& p : parameters_) {
        if (p.name == name) {
            p.value = value;
            return;
        }
    }
    // New names go last, and operator== compares the lists in order, so the order of first setting
    // matters.
    parameters_.push_back({std::string(name), value});
}

const CanvasMaterial::Value* CanvasMaterial::get(std::string_view name) const {
    for (const Parameter& p : parameters_) {
        if (p.name == name) return &p.value;
    }
    return nullptr;
}

}  // namespace olg
