/*
 * Bakes the ground's images on the CPU. The constructor derives the tints, marks the road pixels
 * and then makes the cell images, in that order because make_mask_image() reads tints_ and
 * make_splat_image() reads leafy_. After that cast() adds to shadow_, and info_image() builds a
 * fresh image from shadow_ and road_ at each call, so it has to follow the casts it should show.
 */
#include "game/world/ground_maps.h"

#include <algorithm>
#include <cmath>

#include "engine/scene3d/colour.h"
#include "game/world/atmo_look.h"
#include "game/world/level.h"

namespace olg::game {
namespace {

// Large enough that the falloffs built on it clamp to zero: moss, for one, gets 1.6 − 0.55 × 9,
// which is below 0.
constexpr float NONE = 9.0f;  // the distance when no such cell is near

// A pixel bound kept in int range whatever the stamp's size or position.
int pixel_floor(const float v) { return int(std::floor(std::clamp(v * GroundMaps::PX, -1.0f, float(GroundMaps::INFO)))); }
int pixel_ceil(const float v) { return int(std::ceil(std::clamp(v * GroundMaps::PX, -1.0f, float(GroundMaps::INFO)))); }

// Clamping first keeps the rounded value within a byte; 0.5 becomes 127.5 and rounds to 128.
uint8_t byte_of(const float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void put_texel(Image& img, const int i, const int j, const glm::vec4& c) {
    uint8_t* t = &img.rgba[size_t((j * img.width + i) * 4)];
    t[0] = byte_of(c.r);
    t[1] = byte_of(c.g);
    t[2] = byte_of(c.b);
    t[3] = byte_of(c.a);
}

Image blank(const int side) {
    Image img;
    img.width = side;
    img.height = side;
    img.rgba.assign(size_t(side * side * 4), 0);
    return img;
}

// The distance to the nearest cell of kind c within reach cells each way (0 on one), else NONE.
float nearest(const LevelMask& mask, const int i, const int j, const char c, const int reach) {
    float best = NONE;
    for (int dj = -reach; dj <= reach; ++dj) {
        for (int di = -reach; di <= reach; ++di) {
            if (mask.at(i + di, j + dj) == c) best = std::min(best, std::sqrt(float(di * di + dj * dj)));
        }
    }
    return best;
}

// Deep water: every cell of the 3 × 3 around it is water or off the mask.
bool deep_water(const LevelMask& mask, const int i, const int j) {
    for (int dj = -1; dj <= 1; ++dj) {
        for (int di = -1; di <= 1; ++di) {
            const char c = mask.at(i + di, j + dj);
            // A 0 from the mask means off the map, so water running to the map's edge still counts
            // as deep there.
            if (c != '~' && c != 0) return false;
        }
    }
    return true;
}

}  // namespace

// The parameter mask is moved from here, so the body has to read mask_.
GroundMaps::GroundMaps(LevelMask mask, const nlohmann::json& look, const Options& options)
    : mask_(std::move(mask)), options_(options), shadow_(size_t(INFO * INFO), 0), road_(size_t(INFO * INFO), 0) {
    Tints& t = tints_;
    t.g = Level::col(look, "g", Level::hex("#5f8a3a"));
    t.d = Level::col(look, "d", Level::hex("#8a7048"));
    // Falls back to the tint just computed, so t.d must be set first.
    t.s = Level::col(look, "s", t.d);
    const glm::vec4 w = Level::col(look, "w", Level::hex("#7a7a72"));
    const glm::vec4 v = Level::col(look, "v", Level::hex("#3a7a8a"));
    t.rock_tint = Level::darken(Level::mix(t.g, w, 0.35f), 0.15f);
    t.water_bottom = Level::darken(Level::mix(v, t.s, 0.5f), 0.45f);
    t.stone = Level::mix(Level::hex(Level::STONE), t.d, 0.35f);
    // Green must exceed red by more than 8 %: with red 0.45 the bar is 0.486 and green 0.5 passes;
    // with red 0.47 it is 0.5076 and 0.5 fails.
    t.green = t.g.g > 1.08f * t.g.r;
    const glm::vec4 wood = t.green ? Level::col(look, "t", Level::hex("#3e6e2c")) : Level::darken(t.g, 0.1f);
    t.moss = Level::darken(Level::mix(wood, t.g, 0.25f), 0.18f);
    t.rock = Level::mix(w, t.d, 0.2f);
    t.outer = Level::darken(t.g, 0.25f);
    t.water = v;
    t.sky = Level::mix(Level::col(look, "hz", Level::rgb(14212303)), Level::col(look, "sky", Level::rgb(9352408)), 0.4f);

    leafy_ = mask_.count('T') > LEAFY_TREES && !options_.city;
    for (int py = 0; py < INFO; ++py) {
        for (int px = 0; px < INFO; ++px) {
            if (mask_.at(px / PX, py / PX) == '=') road_[size_t(py * INFO + px)] = 255;
        }
    }
    make_mask_image();
    if (options_.on) make_splat_image();
}

void GroundMaps::make_mask_image() {
    const Tints& t = tints_;
    mask_image_ = blank(CELLS);
    for (int j = 0; j < CELLS; ++j) {
        for (int i = 0; i < CELLS; ++i) {
            const char c = mask_.at(i, j);
            glm::vec4 p = t.g;
            if (c == '=') p = t.d;
            else if (c == '#') p = options_.city ? Level::darken(t.g, 0.1f) : t.rock_tint;
            else if (c == 'T') p = Level::darken(t.g, 0.12f);
            if (c == '~') {
                p = t.water_bottom;
                if (deep_water(mask_, i, j)) p = Level::darken(p, 0.22f);
                p.a = 1;
            } else {
                // Side and diagonal neighbours of water (distance 1 and 1.41) take 65 % of the "s"
                // tint, and cells at 2 or 2.24 take 30 %. The corner of the searched square, at
                // 2.83, takes none.
                const float w = nearest(mask_, i, j, '~', 2);
                if (w < 1.5f) p = Level::mix(p, t.s, 0.65f);
                else if (w < 2.5f) p = Level::mix(p, t.s, 0.3f);
                p.a = 0;
            }
            put_texel(mask_image_, i, j, p);
        }
    }
}

void GroundMaps::make_splat_image() {
    splat_image_ = blank(CELLS);
    for (int j = 0; j < CELLS; ++j) {
        for (int i = 0; i < CELLS; ++i) {
            const char c = mask_.at(i, j);
            const bool road = c == '=';
            const float dt = nearest(mask_, i, j, 'T', 3);
            const float dr = nearest(mask_, i, j, '#', 3);
            // Full weight on a tree cell and beside it, 0.5 at distance 2, nothing from 3 on.
            const float moss = road ? 0.0f : std::clamp(1.6f - 0.55f * dt, 0.0f, 1.0f);
            float leaves = 0;
            if (!road && leafy_) {
                // A hash of the cell's position, cut to its fraction, varies the leaves from cell
                // to cell yet repeats at every build. With a tree at distance 1 and hsh 0.5 the
                // weight is 0.9 × 0.8 = 0.72.
                const double h = std::sin(12.9898 * i + 78.233 * j) * 43758.5453;
                const float hsh = float(h - std::floor(h));
                leaves = std::min(1.0f, std::clamp(1.2f - 0.3f * dt, 0.0f, 1.0f) * (0.5f + 0.6f * hsh));
            }
            // Rock fades faster than moss: 0.45 × 0.8 = 0.36 at distance 1 and 0 at distance 2.
            const float rock = c == '#' ? 1.0f : std::clamp(0.9f - 0.45f * dr, 0.0f, 1.0f) * 0.8f;
            put_texel(splat_image_, i, j, {road ? 1.0f : 0.0f, rock, moss, leaves});
        }
    }
}

Image GroundMaps::info_image() const {
    Image img = blank(INFO);
    for (size_t p = 0; p < size_t(INFO * INFO); ++p) {
        img.rgba[p * 4] = shadow_[p] ? 255 : 0;
        img.rgba[p * 4 + 1] = road_[p];
        img.rgba[p * 4 + 3] = 255;
    }
    return img;
}

std::optional<GroundMaps::Bounds> GroundMaps::water_bounds() const {
    std::optional<Bounds> b;
    for (int j = 0; j < mask_.rows(); ++j) {
        for (int i = 0; i < CELLS; ++i) {
            if (mask_.at(i, j) != '~') continue;
            if (!b) b = Bounds{i, j, i + 1, j + 1};
            b->x0 = std::min(b->x0, i);
            b->z0 = std::min(b->z0, j);
            b->x1 = std::max(b->x1, i + 1);
            b->z1 = std::max(b->z1, j + 1);
        }
    }
    // One water cell at (10, 20) gives 10, 20, 11, 21 and, once grown, 8, 18, 13, 23. At (0, 0)
    // the cut leaves 0, 0, 3, 3.
    if (b) *b = {std::max(0, b->x0 - 2), std::max(0, b->z0 - 2), std::min(CELLS, b->x1 + 2), std::min(CELLS, b->z1 + 2)};
    return b;
}

// The index is not checked, so at must be below GR_TEX.size().
glm::vec3 GroundMaps::reference(const size_t at) const {
    const glm::vec3 lin = GR_TEX[at].linear;
    return options_.compat ? linear_to_srgb(lin) : lin;
}

void GroundMaps::cast(const float x, const float z, float hx, float hz, const float r, const float y0, float y1,
                      const bool box) {
    // The negated comparisons refuse NaN as well as zero and negative half sizes, which are
    // divisors below. The sum is a single test for a non-finite value among all the arguments.
    if (!(hx > 0) || !(hz > 0) || !std::isfinite(x + z + hx + hz + r + y0 + y1)) return;
    const glm::vec3 sd = AtmoLook::sun_dir();
    // Shadow drift per unit of height, away from the sun. The floor of 0.2 keeps a low sun from
    // stretching it without limit.
    float ox = sd.x / std::max(0.2f, -sd.y);
    float oz = sd.z / std::max(0.2f, -sd.y);
    if (options_.shadows) {
        // Here an object starting above 0.3 paints nothing. Any other leaves its footprint,
        // widened by 15 %, with no drift.
        if (y0 > 0.3f) return;
        ox = oz = 0;
        y1 = y0;
        hx *= 1.15f;
        hz *= 1.15f;
    }
    const float reach = std::hypot(ox, oz);
    constexpr float MAX_STAMPS = 256;  // far more than the tallest object needs
    // Total drift in pixels divided by the smaller half size in pixels, so that neighbouring
    // stamps overlap. Height 2, reach 1 and half sizes 0.5 give 8 / 2 = 4 steps, that is five
    // stamps half a cell apart.
    const float steps = std::ceil((y1 - y0) * reach * 4 / std::max(1.0f, 4 * std::min(hx, hz)));
    // At least one step, since n divides below; the clamp also comes before the conversion to int.
    const int n = int(std::clamp(steps, 1.0f, MAX_STAMPS));
    // Radius of the pixel search at any yaw: a box corner lies at most √2 times the larger half
    // size away, rounded up to 1.42.
    const float e = std::max(hx, hz) * (box ? 1.42f : 1.0f);
    const float cr = std::cos(r), sr = std::sin(r);
    for (int k = 0; k <= n; ++k) {
        const float y = y0 + (y1 - y0) * float(k) / float(n);
        const float cx = x + ox * y, cz = z + oz * y;
        // A stamp wholly off the map gives an empty range: on the left px0 = 0 and px1 = −1, on
        // the right px0 = INFO and px1 = INFO − 1.
        const int px0 = std::max(0, pixel_floor(cx - e)), px1 = std::min(INFO - 1, pixel_ceil(cx + e));
        const int py0 = std::max(0, pixel_floor(cz - e)), py1 = std::min(INFO - 1, pixel_ceil(cz + e));
        for (int py = py0; py <= py1; ++py) {
            for (int px = px0; px <= px1; ++px) {
                const float dx = (float(px) + 0.5f) / PX - cx, dz = (float(py) + 0.5f) / PX - cz;
                // Turns the offset from the stamp's centre to the pixel's centre into the object's
                // own axes, scaled so that the edge lies at 1.
                const float u = (dx * cr - dz * sr) / hx, v = (dx * sr + dz * cr) / hz;
                const bool inside = box ? std::abs(u) <= 1 && std::abs(v) <= 1 : u * u + v * v <= 1;
                // Pixels are set, not added up, so overlapping objects do not darken the ground
                // twice and the order of casts does not matter.
                if (inside) shadow_[size_t(py * INFO + px)] = 1;
            }
        }
    }
}

}  // namespace olg::game
