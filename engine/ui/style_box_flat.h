// The flat style box: a filled rectangle with per-corner radii, per-side borders, a drop shadow
// and antialiased edges. Kind "flat" in theme files:
//
//   {"kind": "flat", "bg": "#c8962e", "radius": [10, 10, 10, 10], "border": [1, 1, 2, 1],
//    "border_color": "#7a5410", "shadow_color": "#0008", "shadow_size": 4, "shadow_offset": [0, 2],
//    "margins": [16, 8, 16, 8], "aa": true, "draw_center": true, "corner_detail": 8}
//
// "radius" is [top left, top right, bottom right, bottom left]; "border" [left, top, right, bottom].
// Without "margins" the content margins are the border widths.
#pragma once

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/style_box.h"

namespace olg {

enum class Corner { top_left, top_right, bottom_right, bottom_left };

class StyleBoxFlat final : public StyleBox {
public:
    static constexpr std::string_view kind_name = "flat";

    StyleBoxFlat() = default;
    static std::shared_ptr<StyleBoxFlat> from_json(const nlohmann::json& record);

    std::string_view kind() const override { return kind_name; }
    void draw(Canvas& canvas, const Rect2& rect) const override;
    std::shared_ptr<StyleBox> clone() const override { return std::make_shared<StyleBoxFlat>(*this); }
    nlohmann::json to_json() const override;

    Color bg_color = Color(0.6f, 0.6f, 0.6f, 1.0f);
    bool draw_center = true;
    Color border_color = Color(0.8f, 0.8f, 0.8f, 1.0f);
    glm::vec4 border{0.0f};   // left, top, right, bottom
    glm::vec4 radius{0.0f};   // top left, top right, bottom right, bottom left
    Color shadow_color = Color(0, 0, 0, 0.6f);
    float shadow_size = 0.0f;  // how far the shadow spreads and fades beyond the box
    glm::vec2 shadow_offset{0.0f};
    bool antialiased = true;
    int corner_detail = 8;     // most segments per rounded corner (small radii take fewer)

    void set_border_all(float width) { border = glm::vec4(width); }
    void set_radius_all(float r) { radius = glm::vec4(r); }
    float border_width(Side side) const;
    float corner_radius(Corner corner) const;

private:
    // The triangles of one look at one size, with the rectangle's top left at the origin. Boxes
    // are drawn at the same sizes frame after frame, so meshes are kept by everything they
    // depend on (the fields are public, so the key holds them all).
    struct Mesh {
        std::vector<glm::vec2> points;
        std::vector<Color> colors;
        std::vector<uint32_t> indices;
    };
    using MeshKey = std::array<float, 28>;
    struct MeshKeyHash {
        size_t operator()(const MeshKey& key) const;
    };
    MeshKey mesh_key(glm::vec2 size, float scale) const;
    Mesh build_mesh(glm::vec2 size, float scale) const;

    mutable std::shared_ptr<std::unordered_map<MeshKey, Mesh, MeshKeyHash>> meshes_;
};

}  // namespace olg
