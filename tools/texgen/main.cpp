// The ground pictures gr_<key>.png: 256 × 256, tileable, each a pattern around its GR_TEX
// reference colour whose mean, in linear light, is that colour. Usage: olgrima-texgen OUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/io/image.h"
#include "engine/scene3d/colour.h"
#include "game/world/ground_maps.h"

namespace {

constexpr int SIDE = 256;

// Mixes two coordinates and a seed into 32 bits. The unsigned arithmetic wraps by definition, so
// the same input gives the same picture on each run.
uint32_t hash(uint32_t x, uint32_t y, const uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Keeps 24 bits, which a float holds exactly; the result runs from 0 to 1, both included.
float rand01(const uint32_t x, const uint32_t y, const uint32_t seed) { return float(hash(x, y, seed) & 0xffffff) / float(0xffffff); }

// Value noise with px × py cells across the picture, so it wraps at the edges.
float noise2(const float u, const float v, const int px, const int py, const uint32_t seed) {
    const float x = u * float(px), y = v * float(py);
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    // The second modulo brings negative indices into range: with px = 8, i = -1 gives 7 and i = 8
    // gives 0, so opposite edges share lattice values.
    auto at = [&](int i, int j) { return rand01(uint32_t((i % px + px) % px), uint32_t((j % py + py) % py), seed); };
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

float noise(const float u, const float v, const int period, const uint32_t seed) { return noise2(u, v, period, period, seed); }

// Four octaves, each with twice the cells and half the weight. Whole-number periods keep every
// octave tileable, and dividing by norm (0.9375) brings the sum back to 0..1. Seeds seed to seed +
// 3 are used.
float fbm(const float u, const float v, const int period, const uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0, p = period; o < 4; ++o, p *= 2, amp *= 0.5f) {
        sum += noise(u, v, p, seed + uint32_t(o)) * amp;
        norm += amp;
    }
    return sum / norm;
}

// Distances to the nearest and second-nearest of jittered points on a wrapping n × n grid, and the
// nearest point's cell id.
struct Cells {
    float d1, d2;
    uint32_t id;
};
Cells voronoi(const float u, const float v, const int n, const uint32_t seed) {
    Cells c{9, 9, 0};
    const float x = u * float(n), y = v * float(n);
    const int cx = int(std::floor(x)), cy = int(std::floor(y));
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            // The unwrapped cell places the point, while the wrapped one picks its jitter, so
            // distances stay right across the picture's edge. Jitter keeps the point between 0.15
            // and 0.85 of its cell.
            const int gx = cx + i, gy = cy + j;
            const uint32_t wx = uint32_t((gx % n + n) % n), wy = uint32_t((gy % n + n) % n);
            const float px = float(gx) + 0.15f + 0.7f * rand01(wx, wy, seed), py = float(gy) + 0.15f + 0.7f * rand01(wx, wy, seed + 7);
            const float d = std::hypot(px - x, py - y);
            // A new nearest point pushes the old one down to second. The id numbers the wrapped
            // cell: with n = 8, cell (3, 2) gets 2 * 8 + 3 = 19.
            if (d < c.d1) c = {d, c.d1, wy * uint32_t(n) + wx};
            else if (d < c.d2) c.d2 = d;
        }
    }
    return c;
}

// Each pattern gives a linear colour factor per channel around 1.
using Pattern = std::function<glm::vec3(float u, float v)>;

Pattern pattern(const std::string& key) {
    if (key == "grass") {
        return [](float u, float v) {
            // 64 × 16 cells make upright specks 4 pixels wide and 16 tall; the slower noise shifts
            // them along v so that their rows do not line up.
            const float blades = noise2(u, v + noise(u, v, 8, 3) * 0.05f, 64, 16, 1);
            const float f = 0.55f + 0.9f * fbm(u, v, 4, 2) * 0.5f + 0.55f * blades;
            return glm::vec3(f * (0.9f + 0.2f * noise(u, v, 16, 4)), f, f);
        };
    }
    if (key == "sand") {
        return [](float u, float v) {
            // Twelve whole waves fit the height, so the sine meets itself at the edge; a
            // fractional count would leave a seam.
            const float ripple = 0.5f + 0.5f * std::sin((v * 12 + fbm(u, v, 4, 9) * 1.5f) * 6.2831853f);
            const float f = 0.78f + 0.25f * ripple + 0.3f * (rand01(uint32_t(u * SIDE), uint32_t(v * SIDE), 10) - 0.5f);
            return glm::vec3(f);
        };
    }
    if (key == "path") {
        return [](float u, float v) {
            const Cells c = voronoi(u, v, 16, 21);
            // Pebbles are discs of 0.22 cell, about 3.5 pixels, and the cell id gives each one
            // brightness throughout.
            const float pebble = c.d1 < 0.22f ? 0.35f * rand01(c.id, 1, 22) + 0.2f : 0.0f;
            const float f = 0.7f + 0.5f * fbm(u, v, 4, 23) + pebble;
            return glm::vec3(f);
        };
    }
    if (key == "cobble") {
        return [](float u, float v) {
            const Cells c = voronoi(u, v, 8, 31);
            // d2 - d1 is zero midway between two stones and grows inwards, so the joint follows
            // the cell borders and fades out over 0.12.
            const float grout = std::clamp((c.d2 - c.d1) / 0.12f, 0.0f, 1.0f);
            const float stone = 0.8f + 0.45f * rand01(c.id, 2, 32) + 0.25f * (fbm(u, v, 16, 33) - 0.5f);
            const float f = 0.35f + (stone - 0.35f) * grout * (1.0f - 0.35f * c.d1);
            return glm::vec3(f);
        };
    }
    if (key == "moss") {
        return [](float u, float v) {
            const float blot = fbm(u, v, 4, 41);
            const float f = 0.5f + 1.0f * blot + 0.25f * (noise(u, v, 64, 42) - 0.5f);
            return glm::vec3(f * 0.95f, f, f * 0.9f);
        };
    }
    // This is the fallback: a key not matched above gets this pattern, without an error.
    return [](float u, float v) {  // leaves
        const Cells c = voronoi(u, v, 12, 51);
        const float leaf = std::clamp(1.0f - c.d1 / 0.45f, 0.0f, 1.0f);
        const float hue = rand01(c.id, 3, 52);
        // The hue is fixed per leaf and trades green for red: hue 0 gives factors 0.8 and 1.1, hue
        // 1 gives 1.3 and 0.7.
        const float f = 0.45f + 0.9f * leaf + 0.2f * fbm(u, v, 8, 53);
        return glm::vec3(f * (0.8f + 0.5f * hue), f * (1.1f - 0.4f * hue), f);
    };
}

olg::Image make(const glm::vec3 ref, const Pattern& p) {
    // The pattern is evaluated once, at pixel centres; the passes below only scale and encode it
    // again.
    std::vector<glm::vec3> field(size_t(SIDE * SIDE));
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) field[size_t(y * SIDE + x)] = glm::max(p((x + 0.5f) / SIDE, (y + 0.5f) / SIDE), glm::vec3(0.0f));
    olg::Image img;
    img.width = img.height = SIDE;
    img.rgba.resize(size_t(SIDE * SIDE * 4));
    glm::vec3 gain = ref;
    // Encoding to bytes bends the mean: correct the gain against what the bytes decode to.
    for (int pass = 0; pass < 6; ++pass) {
        glm::dvec3 sum(0.0);
        for (size_t i = 0; i < field.size(); ++i) {
            const glm::vec3 srgb = olg::linear_to_srgb(glm::clamp(field[i] * gain, 0.0f, 1.0f));
            for (int c = 0; c < 3; ++c) {
                const auto b = uint8_t(std::lround(srgb[c] * 255));
                img.rgba[i * 4 + size_t(c)] = b;
                sum[c] += olg::srgb_to_linear(float(b) / 255.0f);
            }
            img.rgba[i * 4 + 3] = 255;
        }
        const glm::vec3 mean = glm::vec3(sum / double(field.size()));
        // If a channel decodes to a mean of 0.18 against a reference of 0.20, its gain grows by
        // 1.11. Clipping at 1 and rounding make one step inexact, hence the repeats. The floor
        // avoids dividing by zero on a black channel.
        gain *= ref / glm::max(mean, glm::vec3(1e-6f));
    }
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: olgrima-texgen OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    for (const auto& t : olg::game::GroundMaps::GR_TEX) {
        const std::vector<uint8_t> png = olg::encode_png(make(t.linear, pattern(t.key)));
        const std::filesystem::path file = out / (std::string("gr_") + t.key + ".png");
        // The picture is written under a temporary name in the same folder and then renamed. The
        // unnamed stream closes at the end of its statement, before the rename.
        const std::filesystem::path tmp = file.string() + ".tmp";
        std::ofstream(tmp, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        std::filesystem::rename(tmp, file);
    }
    return 0;
}
