// StandardMaterial: the renderer's own lit material (see material.h for the shared render state).
//
//   auto m = std::make_shared<StandardMaterial>();
//   m->albedo = colour_from_hex("#8a6a44");       // sRGB, straight alpha
//   m->roughness = 0.9f;
//   m->transparency = Transparency::alpha_blend;  m->unshaded = true;  m->cull = CullMode::none;
//   m->rim_enabled = true;  m->rim = 0.45f;  m->rim_tint = 0.55f;
//   m->emission_enabled = true;  m->emission = m->albedo * 0.22f;  m->emission_texture = m->albedo_texture;
//
// Albedo is albedo x texture x (vertex colour when vertex_colour_as_albedo) x the multimesh
// instance colour. Emission is emission x energy x emission texture, added after lighting.
#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/scene3d/image_texture.h"
#include "engine/scene3d/material.h"

namespace olg {

class StandardMaterial : public Material {
public:
    StandardMaterial() = default;

    Kind kind() const override { return Kind::standard; }
    std::shared_ptr<Material> copy_material() const override { return copy(); }
    std::shared_ptr<StandardMaterial> copy() const { return std::make_shared<StandardMaterial>(*this); }

    glm::vec4 albedo{1.0f};
    std::shared_ptr<ImageTexture> albedo_texture;
    bool vertex_colour_as_albedo = false;
    float metallic = 0.0f;
    float roughness = 1.0f;
    float specular = 0.5f;

    bool emission_enabled = false;
    glm::vec4 emission{0.0f, 0.0f, 0.0f, 1.0f};
    float emission_energy = 1.0f;
    std::shared_ptr<ImageTexture> emission_texture;
    // Emission also times the vertex colour, so a vertex-coloured model glows in its own colours.
    bool emission_vertex_colour = false;

    // Light wrapping round the silhouette, per light; tint 0 keeps it the light's colour, 1 takes
    // the albedo's.
    bool rim_enabled = false;
    float rim = 1.0f;
    float rim_tint = 0.5f;
};

}  // namespace olg
