// Reading the world's 3D view on a shot of the client: what kind of ground a pixel shows, and how
// much of a region is plain ground or scenery (camera_px of e2e_checks.h says where a map point is).
//
//   const glm::vec2 p = olg::test::camera_px({32, 50}, {25.5f, 52.5f}, 0, olg::test::kWorldView);
//   EXPECT_EQ(olg::test::ground_class(olg::test::pixel(shot, int(p.x), int(p.y))), '#');
//   EXPECT_GT(olg::test::edge_share(shot, {240, 0}, {1040, 300}), 0.02);     // scenery stands there
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <glm/vec2.hpp>

#include "tests/support/image_check.h"

namespace olg::test {

inline constexpr glm::vec2 kWorldView{1280, 720};

inline std::string at_px(const glm::vec2 p) {
    return std::to_string(int(std::lround(p.x))) + " " + std::to_string(int(std::lround(p.y)));
}

// What the level's ground shows of a mask cell, by its colour: open ground and woods green ('.'),
// road and paving bright and nearly grey ('='), rock a darker yellowish grey ('#'), water blue
// ('~'); '?' anything else (a figure, a house, a bridge, the interface).
inline char ground_class(const glm::u8vec4 c) {
    const int r = c.r, g = c.g, b = c.b;
    const int low = std::min({r, g, b}), high = std::max({r, g, b});
    if (b > r + 10 && b + 10 > g) return '~';
    if (g > r + 10 && g > b + 40) return '.';
    if (low >= 150 && high - low < 50) return '=';
    if (r >= g && high - low < 70 && high < 195 && low >= 60) return '#';
    return '?';
}

// The class a mask character's ground shows in.
inline char ground_class_of(const char cell) { return cell == 'T' ? '.' : cell; }

// The share of a region's pixels (every fourth) that show one of the ground's classes.
inline double ground_share(const Image& shot, const glm::ivec2 from, const glm::ivec2 to) {
    int ground = 0, all = 0;
    for (int y = from.y; y < to.y; y += 4) {
        for (int x = from.x; x < to.x; x += 4) {
            ++all;
            ground += ground_class(pixel(shot, x, y)) != '?';
        }
    }
    return all ? double(ground) / all : 0.0;
}

// The share of a region's pixels (every third) where the brightness jumps within three pixels to
// the right: the ground's blends are smooth, the flat-shaded faces of scenery are not.
inline double edge_share(const Image& shot, const glm::ivec2 from, const glm::ivec2 to) {
    auto sum = [&](int x, int y) {
        const glm::u8vec4 p = pixel(shot, x, y);
        return int(p.r) + int(p.g) + int(p.b);
    };
    int edges = 0, all = 0;
    for (int y = from.y; y < to.y; y += 3) {
        for (int x = from.x; x < to.x; x += 3) {
            ++all;
            edges += std::abs(sum(x, y) - sum(x + 3, y)) > 45;
        }
    }
    return all ? double(edges) / all : 0.0;
}

// The share of a region's pixels (every fourth) that are a leafy green.
inline double leaf_share(const Image& shot, const glm::ivec2 from, const glm::ivec2 to) {
    int leaf = 0, all = 0;
    for (int y = from.y; y < to.y; y += 4) {
        for (int x = from.x; x < to.x; x += 4) {
            const glm::u8vec4 p = pixel(shot, x, y);
            ++all;
            leaf += p.g > p.r + 30 && p.g > p.b + 30;
        }
    }
    return all ? double(leaf) / all : 0.0;
}

// The mean of red, green and blue summed over a region (every second pixel).
inline double brightness(const Image& shot, const glm::ivec2 from, const glm::ivec2 to) {
    double total = 0;
    int all = 0;
    for (int y = from.y; y < to.y; y += 2) {
        for (int x = from.x; x < to.x; x += 2) {
            const glm::u8vec4 p = pixel(shot, x, y);
            total += int(p.r) + int(p.g) + int(p.b);
            ++all;
        }
    }
    return all ? total / all : 0.0;
}

}  // namespace olg::test
