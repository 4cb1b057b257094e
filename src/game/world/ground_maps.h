// GroundMaps: everything the level's ground shows, computed headless from the mask and the look:
// the cell colour and splat textures, the painted-shadow and road buffers (the info texture), the
// ground and water tints and the water's bounds. Scenery darkens the ground through cast().
//
//   GroundMaps maps(mask, look, {.city = has_lay, .on = Gr::on(), .compat = Gr::compat(), .shadows = Gr::shadows()});
//   ground->set("mask_tex", ImageTexture::create(maps.mask_image(), DATA));
//   maps.cast(x, z, 0.5f, 0.5f, yaw, 0, 2.0f);            // every placed object
//   ground->set("info_tex", ImageTexture::create(maps.info_image(), DATA));
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/io/image.h"
#include "game/world/level_mask.h"

namespace olg::game {

class GroundMaps {
public:
    static constexpr int CELLS = LevelMask::SIZE;
    static constexpr int PX = 4;  // info pixels per cell along each axis
    static constexpr int INFO = CELLS * PX;
    static constexpr int LEAFY_TREES = 40;  // more "T" cells than this: fallen leaves in the wild
    static constexpr float SHADE = 0.3f;    // the ground shader's shadow strength with real-time shadows

    struct GrTex {
        const char* key;
        glm::vec3 linear;  // the picture's mean colour
    };
    static constexpr std::array<GrTex, 6> GR_TEX{{
        {"grass", {0.0882f, 0.2687f, 0.0236f}},
        {"sand", {0.8893f, 0.3946f, 0.1015f}},
        {"path", {0.3258f, 0.153f, 0.0557f}},
        {"cobble", {0.215f, 0.208f, 0.1267f}},
        {"moss", {0.1109f, 0.1632f, 0.0226f}},
        {"leaves", {0.1315f, 0.0457f, 0.0164f}},
    }};

    struct Options {
        bool city = false;     // the scene has a town layout
        bool on = true;        // the fuller graphics path: splat layers
        bool compat = false;   // reference colours go to the shader as sRGB
        bool shadows = true;   // real-time shadows: cast() paints contact shadows only
    };

    // Cells, in map units: x0 <= x < x1, z0 <= z < z1.
    struct Bounds {
        int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
        bool operator==(const Bounds&) const = default;
    };

    // The ground's tints from the look, with their defaults.
    struct Tints {
        glm::vec4 g{}, d{}, s{}, rock_tint{}, water_bottom{};
        glm::vec4 stone{}, moss{}, rock{};  // ground shader parameters
        bool green = false;                 // `dry` is its opposite
        glm::vec4 outer{};                  // the plane beyond the map
        glm::vec4 water{}, sky{};           // water shader parameters
    };

    GroundMaps(LevelMask mask, const nlohmann::json& look, const Options& options);

    const LevelMask& mask() const { return mask_; }
    const Tints& tints() const { return tints_; }
    const Options& options() const { return options_; }
    bool leafy() const { return leafy_; }

    // 64 × 64: RGB the cell's base colour, A 255 on water.
    const Image& mask_image() const { return mask_image_; }
    // 64 × 64: road, rock, moss, leaves weights; empty without the fuller path.
    const Image& splat_image() const { return splat_image_; }
    // 256 × 256: R the painted shadow (0 or 255), G the road byte, B 0, A 255.
    Image info_image() const;

    // The rectangle over every water cell grown by 2, cut to the map; none without water.
    std::optional<Bounds> water_bounds() const;
    // A GR_TEX reference colour as the ground shader takes it (sRGB on the compatibility renderer).
    glm::vec3 reference(size_t at) const;

    // Paints one object's ground shadow: centre (x, z), half sizes along its own axes, yaw r, the
    // height span that throws it; a rectangle when box, else an ellipse.
    void cast(float x, float z, float hx, float hz, float r, float y0, float y1, bool box = false);
    bool shadow_at(int px, int py) const { return shadow_[size_t(py * INFO + px)] != 0; }
    uint8_t road_at(int px, int py) const { return road_[size_t(py * INFO + px)]; }

private:
    void make_mask_image();
    void make_splat_image();

    LevelMask mask_;
    Options options_;
    Tints tints_;
    bool leafy_ = false;
    Image mask_image_;
    Image splat_image_;
    std::vector<uint8_t> shadow_;
    std::vector<uint8_t> road_;
};

}  // namespace olg::game
