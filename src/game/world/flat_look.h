// An unlit surface of one colour: rings on the ground, fight marks, flags and runes.
//
//   ring->set_material_override(flat_look(T::TGT_RING));
//   cloth->set_material_override(flat_look(colour, CullMode::back, false));  // opaque stays opaque
#pragma once

#include <memory>

#include "engine/scene3d/material.h"
#include "engine/scene3d/standard_material.h"
#include "engine/ui/canvas.h"

namespace olg::game {

// See-through colours blend; `blend_opaque` blends an opaque one too (drawn among the
// see-through surfaces); CullMode::none shows both faces.
inline std::shared_ptr<StandardMaterial> flat_look(const Color c, const CullMode cull = CullMode::back,
                                                   const bool blend_opaque = true) {
    auto look = std::make_shared<StandardMaterial>();
    look->albedo = {c.r, c.g, c.b, c.a};
    look->unshaded = true;
    look->cull = cull;
    if (blend_opaque || c.a < 1.0f) look->transparency = Transparency::alpha_blend;
    return look;
}

}  // namespace olg::game
