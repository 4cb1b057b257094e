/*
 * Lays a level's ground as two flat unshaded planes centred on the middle of the cell grid, the
 * scene picture on top and a much larger darkened plane just under it that shows wherever the
 * picture is cut out.
 */
#include "game/world/ground_view.h"

#include <memory>

#include "engine/io/json_read.h"
#include "engine/scene3d/image_texture.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/standard_material.h"
#include "game/world/minimap.h"
#include "ui/t.h"

namespace olg::game {

void GroundView::build(const nlohmann::json& sc) {
    constexpr float half = Minimap::W * 0.5f;

    const Color open = ui::T::MM.at(".");
    auto outer = std::make_shared<StandardMaterial>();
    // Each channel keeps 1 - 0.25 of its value, so a channel of 0.8 becomes 0.6, while alpha stays
    // at 1.
    outer->albedo = {open.r * (1.0f - OUTER_DARK), open.g * (1.0f - OUTER_DARK), open.b * (1.0f - OUTER_DARK), 1.0f};
    outer->unshaded = true;
    auto* far = make_child<MeshInstance3D>("Outer");
    far->set_mesh(plane_mesh({OUTER, OUTER}));
    far->set_material_override(outer);
    far->set_position({half, -OUTER_DROP, half});

    auto grid = std::make_shared<StandardMaterial>();
    grid->albedo_texture = ImageTexture::create(Minimap::picture(arr(sc, "mask")), {.colour = true, .mipmaps = false});
    grid->unshaded = true;
    grid->transparency = Transparency::alpha_scissor;  // cells outside the mask show the outer plane
    // Nearest sampling keeps hard borders between cells, and clamping stops the opposite edge of
    // the picture from bleeding in.
    grid->filter = SamplerFilter::nearest;
    grid->wrap = SamplerWrap::clamp;
    auto* cells = make_child<MeshInstance3D>("Grid");
    cells->set_mesh(plane_mesh({float(Minimap::W), float(Minimap::W)}));
    cells->set_material_override(grid);
    cells->set_position({half, 0.0f, half});
}

}  // namespace olg::game
