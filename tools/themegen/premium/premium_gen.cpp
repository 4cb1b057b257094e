// The premium look's theme and pictures, written into a content folder:
//   ui/premium/theme_premium.json  every premium style as a plain flat box (WalnutTheme finishes it)
//   ui/premium/assets/corner_tl.png, walnut_plank.webp, felt_tile.webp, cell_frame.png, btn_green.webp
//   ui/premium/demo/<key>.webp     the benches' demo item pictures, one per picture key
// Usage: olgrima-premium-theme CONTENT_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <webp/encode.h>

#include "engine/io/files.h"
#include "engine/io/image.h"
#include "ui/premium/p.h"

namespace {

using olg::Color;
using olg::Image;
using olg::ui::P;
using Json = nlohmann::ordered_json;

// ---- pictures ----

uint32_t hash(uint32_t x, uint32_t y, const uint32_t seed) {
    // Unsigned overflow is part of the mixing and is well defined, so the pictures come out the
    // same on each run.
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Uses the low 24 bits, which fit a float exactly, for a value from 0 to 1 inclusive.
float rand01(const int x, const int y, const uint32_t seed) {
    return float(hash(uint32_t(x), uint32_t(y), seed) & 0xffffff) / float(0xffffff);
}

// Value noise over a grid of px × py cells that wraps at the picture's edges.
float noise(const float u, const float v, const int px, const int py, const uint32_t seed) {
    const float x = u * float(px), y = v * float(py);
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    // Lattice indices wrap in both directions: with px = 6, index 6 reads column 0 and index -1
    // reads column 5. This is what joins the left edge to the right one.
    const auto at = [&](int i, int j) { return rand01((i % px + px) % px, (j % py + py) % py, seed); };
    // The smooth curve has zero slope at both ends, so the cell borders do not show as creases;
    // 0.25 becomes about 0.16.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Sums four octaves and divides by their total weight, so the result stays within 0..1. Separate
// cell counts for the two axes allow stretched grain; both double per octave, which keeps them
// whole and the noise wrapping.
float fbm(const float u, const float v, const int px, const int py, const uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0, kx = px, ky = py; o < 4; ++o, kx *= 2, ky *= 2, amp *= 0.5f) {
        sum += noise(u, v, kx, ky, seed + uint32_t(o)) * amp;
        norm += amp;
    }
    return sum / norm;
}

// Signed distance in pixels to a rounded box with its top left corner at the given point: negative
// inside, zero on the edge, positive outside. The radius should not exceed half the shorter side.
// For a 128 square with radius 18, the centre gives q = -46 and a result of -46 - 18 = -64.
float rounded_distance(const glm::vec2 p, const glm::vec2 at, const glm::vec2 size, const float r) {
    const glm::vec2 half = size * 0.5f;
    const glm::vec2 q = glm::abs(p - at - half) - (half - glm::vec2(r));
    // The first term measures points beyond the corner's centre, the second points deeper inside;
    // at most one of them is non-zero.
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Calls the function once per pixel, row by row from the top, and stores four bytes per pixel
// without row padding. webp() relies on that layout for its stride.
Image paint(const int w, const int h, const std::function<Color(int, int)>& pixel) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const glm::u8vec4 c = pixel(x, y).to_rgba8();
            // The byte offset: pixel (2, 1) of a picture 128 wide starts at (128 + 2) * 4 = 520.
            uint8_t* p = &img.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    return img;
}

// Walnut along its length: long dark streaks, a few knots of tighter grain, darker edges.
Image walnut_plank() {
    constexpr int W = 512, H = 64;
    const Color light = olg::ui::t_detail::rgb(0x6B4A30), dark = olg::ui::t_detail::rgb(0x3A2716);
    return paint(W, H, [&](const int x, const int y) {
        const float u = float(x) / W, v = float(y) / H;
        // Slow noise bends the grain lines so that they do not run straight along the plank.
        const float warp = fbm(u, v, 3, 1, 11) * 0.25f;
        // 70 radians over the height make about eleven lines (70 / 6.28); the second noise shifts
        // their phase and breaks up their regularity.
        const float grain = 0.5f + 0.5f * std::sin((v + warp) * 70.0f + fbm(u, v, 8, 2, 12) * 6.0f);
        // Halving u stretches the noise along the plank: the first octave spans one cell in 512
        // pixels of length but six in 64 pixels of height.
        const float streak = fbm(u * 0.5f, v, 2, 6, 13);
        float k = 0.55f * grain + 0.45f * streak;
        // A 15 per cent share of per-pixel noise roughens the smooth grain.
        k = k * 0.85f + rand01(x, y, 14) * 0.15f;
        Color c = dark.lerp(light, std::clamp(k, 0.0f, 1.0f));
        // Distance to the nearer long edge as a share of the height. At v = 0.06 the darkening is
        // 0.35 * 0.5 = 0.175, and it is gone by 0.12.
        const float edge = std::min(v, 1.0f - v);
        if (edge < 0.12f) c = c.darkened(0.35f * (1.0f - edge / 0.12f));
        // Applied after the darkening and at the top alone, so the upper edge ends up lighter than
        // the lower one.
        if (v < 0.2f) c = c.lightened(0.08f * (1.0f - v / 0.2f));
        return c;
    });
}

// Green baize: fine fibres over soft blotches, seamless at 512 px.
Image felt_tile() {
    constexpr int S = 512;
    return paint(S, S, [&](const int x, const int y) {
        const float u = float(x) / S, v = float(y) / S;
        // Six whole cells per side let the blotches wrap. The fibres below are independent from
        // pixel to pixel, so they show no seam either.
        const float blot = fbm(u, v, 6, 6, 21);
        // Mixes single-pixel noise with noise in blocks of 2 × 2, which gives the grain two sizes.
        const float fibre = rand01(x, y, 22) * 0.6f + rand01(x / 2, y / 2, 23) * 0.4f;
        // Both pairs of weights add up to 1, so k stays within 0..1 and needs no clamp.
        const float k = 0.45f * blot + 0.55f * fibre;
        return P::CLOTH.darkened(0.25f).lerp(P::CLOTH.lightened(0.12f), k);
    });
}

// The brass corner plate of the top left corner: an L with a curved inner edge, two rivets.
Image corner_tl() {
    constexpr int S = 128;
    const Color brass = olg::ui::t_detail::rgb(0xB48A52), shade = olg::ui::t_detail::rgb(0x6E5230);
    return paint(S, S, [&](const int x, const int y) {
        // Distances are taken from the pixel's centre, which keeps the shape symmetric on the
        // pixel grid.
        const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
        // The plate: the corner square less a disc that carves its inner edge.
        const float outer = rounded_distance(p, {0, 0}, {S, S}, 18.0f);
        // Positive inside a disc of radius 92 around the bottom right corner. The larger of the
        // two distances keeps what is in the square and outside the disc: at (64, 64) the disc's
        // centre is 90.5 away, so carve is 1.5 and the pixel is left out.
        const float carve = 92.0f - glm::length(p - glm::vec2(S, S));
        const float d = std::max(outer, carve);
        // Turns the distance into coverage over one pixel: 1 at half a pixel inside, 0.5 on the
        // edge, 0 at half a pixel outside. This smooths the outline.
        const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
        if (cover <= 0.0f) return Color::transparent();
        // The colour rises from shade at the edge to full brass 6 pixels in, which reads as a
        // bevel.
        const float depth = std::clamp(-d / 6.0f, 0.0f, 1.0f);
        Color c = shade.lerp(brass, depth);
        // Light falls off along the diagonal, from 0.18 at the top left to half of that at the
        // middle of the square.
        c = c.lightened(0.18f * (1.0f - (p.x + p.y) / float(2 * S)));
        for (const glm::vec2 rivet : {glm::vec2(20, 20), glm::vec2(20, 62), glm::vec2(62, 20)}) {
            const float r = glm::length(p - rivet);
            // A rivet replaces the plate's colour, bright in its centre and falling to the shade
            // at its rim. It comes after the lighting so that the gradient does not alter it.
            if (r < 5.5f) c = olg::ui::t_detail::rgb(0xE2C48A).lerp(shade, r / 5.5f);
        }
        return c.with_alpha(cover);
    });
}

// A light rounded ring, tinted by the cell with its border colour.
Image cell_frame() {
    constexpr int S = 128;
    return paint(S, S, [&](const int x, const int y) {
        const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
        const float outer = rounded_distance(p, {0, 0}, {S, S}, 17.0f);
        const float inner = rounded_distance(p, {6, 6}, {S - 12, S - 12}, 12.0f);
        // Negating the inner distance cuts the inner box out and leaves a band 6 pixels wide. At
        // (3, 64) outer is -3 and inner is 3, so d is -3, the middle of the band.
        const float d = std::max(outer, -inner);
        const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
        if (cover <= 0.0f) return Color::transparent();
        // Neutral grey from 1.0 at the top to about 0.7 at the bottom, so a tint keeps its hue and
        // gains shading.
        const float lit = 1.0f - 0.3f * (float(y) / S);
        return Color(lit, lit, lit, cover);
    });
}

// The green plate of the gold button: a rounded bar, lit at the top, with a brass edge.
Image btn_green() {
    constexpr int W = 256, H = 64;
    const Color top = olg::ui::t_detail::rgb(0x4E7A55), bottom = olg::ui::t_detail::rgb(0x2A4530);
    return paint(W, H, [&](const int x, const int y) {
        const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
        const float d = rounded_distance(p, {0, 0}, {W, H}, 14.0f);
        const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
        if (cover <= 0.0f) return Color::transparent();
        Color c = top.lerp(bottom, float(y) / H);
        // The gloss covers the upper 32 rows and fades to nothing at the middle, so no step shows
        // there.
        if (y < H / 2) c = c.lightened(0.12f * (1.0f - float(y) / (H / 2)));
        // The rim is painted over the gradient: the outer 2 pixels in gold, then 1 pixel in the
        // darker gold. Coverage still softens the outer edge.
        if (d > -2.0f) c = P::GOLD;
        else if (d > -3.0f) c = P::GOLD_DK;
        return c.with_alpha(cover);
    });
}

// ---- demo item pictures ----

// One stroke or blob of a demo picture: a capsule from a to b of radius r (a == b: a disc).
struct Stroke {
    glm::vec2 a, b;
    // In the same 0..1 units as the ends: 0.05 is 6.4 pixels in a 128-pixel picture.
    float r;
    Color c;
};

// Finds the nearest point of the segment and subtracts the radius, so the result is negative
// inside. With a = (0.2, 0.5), b = (0.8, 0.5) and r = 0.1, the point (0.9, 0.5) has t clamped to 1
// and lies exactly on the rim.
float capsule_distance(const glm::vec2 p, const Stroke& s) {
    const glm::vec2 ab = s.b - s.a;
    const float len2 = glm::dot(ab, ab);
    // A disc has no length, so t is set to 0 instead of dividing by zero.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - s.a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (s.a + ab * t)) - s.r;
}

// Strokes in a 0..1 square, later ones on top, lit from the top left with a dark outline.
Image demo_picture(const std::vector<Stroke>& strokes) {
    constexpr int S = 128;
    return paint(S, S, [&](const int x, const int y) {
        const glm::vec2 p((float(x) + 0.5f) / S, (float(y) + 0.5f) / S);
        Color out = Color::transparent();
        for (const Stroke& s : strokes) {
            // Scaled from 0..1 units to pixels, because the coverage and the outline width below
            // are in pixels.
            const float d = capsule_distance(p, s) * S;
            const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cover <= 0.0f) continue;
            // The light is strongest in the top left corner and reaches zero on the diagonal where
            // x + y = 1.
            Color c = s.c.lightened(0.25f * std::clamp(1.0f - p.x - p.y, 0.0f, 1.0f));
            // Each stroke gets its own dark rim 3 pixels wide, so overlapping strokes stay
            // distinguishable. A stroke with a radius under 3 pixels is rim throughout, as the
            // bow's string is: 0.012 * 128 = 1.5.
            if (d > -3.0f) c = c.darkened(0.55f);
            out = out.lerp(c.with_alpha(1.0f), cover);
            // Keeps the alpha at least as high as this stroke's coverage.
            out.a = std::max(out.a, cover);
        }
        return out;
    });
}

// Builds the pictures in memory and pairs each with the key that main() uses as its file name.
// Within a picture the order of strokes matters: the axe's head follows its handle in order to
// cover it.
std::vector<std::pair<std::string, Image>> demo_pictures() {
    const Color wood = olg::ui::t_detail::rgb(0x8A5A32), steel = olg::ui::t_detail::rgb(0xB8C2CC),
                brass = olg::ui::t_detail::rgb(0xC89B52), leather = olg::ui::t_detail::rgb(0x7A4A2A),
                crystal = olg::ui::t_detail::rgb(0x7FC8E8), red = olg::ui::t_detail::rgb(0xC8463C),
                stone = olg::ui::t_detail::rgb(0x8C8478), green = olg::ui::t_detail::rgb(0x5E9A4A);
    // A disc is a stroke whose ends coincide, which capsule_distance() handles as a special case.
    const auto disc = [](glm::vec2 at, float r, Color c) { return Stroke{at, at, r, c}; };
    return {
        {"demo_axe", demo_picture({{{0.3f, 0.9f}, {0.62f, 0.2f}, 0.05f, wood},
                                   {{0.55f, 0.22f}, {0.8f, 0.38f}, 0.13f, steel}})},
        {"demo_bow", demo_picture({{{0.3f, 0.12f}, {0.62f, 0.5f}, 0.045f, wood},
                                   {{0.62f, 0.5f}, {0.3f, 0.88f}, 0.045f, wood},
                                   {{0.3f, 0.12f}, {0.3f, 0.88f}, 0.012f, Color(0.92f, 0.9f, 0.82f)}})},
        {"demo_staff", demo_picture({{{0.25f, 0.92f}, {0.62f, 0.3f}, 0.04f, wood}, disc({0.68f, 0.22f}, 0.13f, crystal)})},
        {"demo_dagger", demo_picture({{{0.3f, 0.8f}, {0.42f, 0.62f}, 0.05f, leather},
                                      {{0.34f, 0.6f}, {0.56f, 0.72f}, 0.035f, brass},
                                      {{0.47f, 0.62f}, {0.75f, 0.2f}, 0.055f, steel}})},
        {"demo_armor", demo_picture({{{0.5f, 0.3f}, {0.5f, 0.7f}, 0.24f, steel},
                                     {{0.22f, 0.28f}, {0.78f, 0.28f}, 0.09f, brass}})},
        {"demo_helmet", demo_picture({disc({0.5f, 0.52f}, 0.3f, steel),
                                      {{0.2f, 0.62f}, {0.8f, 0.62f}, 0.07f, brass}})},
        {"demo_boots", demo_picture({{{0.32f, 0.2f}, {0.32f, 0.72f}, 0.12f, leather},
                                     {{0.32f, 0.74f}, {0.62f, 0.78f}, 0.11f, leather},
                                     {{0.68f, 0.25f}, {0.68f, 0.6f}, 0.1f, leather.darkened(0.2f)}})},
        {"demo_shield", demo_picture({{{0.5f, 0.3f}, {0.5f, 0.62f}, 0.28f, wood}, disc({0.5f, 0.46f}, 0.1f, brass)})},
        {"demo_ore", demo_picture({disc({0.4f, 0.6f}, 0.22f, stone), disc({0.62f, 0.52f}, 0.16f, stone.lightened(0.1f)),
                                   disc({0.5f, 0.6f}, 0.06f, brass)})},
        {"demo_wood", demo_picture({{{0.2f, 0.68f}, {0.8f, 0.4f}, 0.12f, wood},
                                    {{0.22f, 0.46f}, {0.78f, 0.22f}, 0.1f, wood.lightened(0.1f)}})},
        {"demo_hide", demo_picture({{{0.3f, 0.35f}, {0.7f, 0.35f}, 0.16f, leather},
                                    {{0.35f, 0.55f}, {0.65f, 0.65f}, 0.18f, leather.lightened(0.1f)}})},
        {"demo_potion", demo_picture({{{0.5f, 0.18f}, {0.5f, 0.34f}, 0.07f, Color(0.9f, 0.88f, 0.8f)},
                                      disc({0.5f, 0.62f}, 0.25f, red), disc({0.42f, 0.56f}, 0.06f, red.lightened(0.4f))})},
        {"demo_rune", demo_picture({disc({0.5f, 0.5f}, 0.3f, stone), {{0.42f, 0.32f}, {0.58f, 0.68f}, 0.035f, crystal},
                                    {{0.58f, 0.32f}, {0.42f, 0.5f}, 0.035f, crystal}})},
        {"demo_scroll", demo_picture({{{0.28f, 0.3f}, {0.72f, 0.7f}, 0.16f, Color(0.9f, 0.84f, 0.66f)},
                                      disc({0.5f, 0.5f}, 0.07f, green)})},
    };
}

// Creates the folder if needed, then writes the bytes. False means nothing usable was produced,
// and main() turns that into the exit code.
bool write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // Empty data counts as a failure, which is how an encoding error in webp() gets reported.
    if (bytes.empty() || !olg::write_file_atomic(path.string(), bytes)) {
        std::fprintf(stderr, "premium theme: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Encodes with loss at quality 92. The encoder returns 0 on failure, which gives an empty vector
// here.
std::vector<uint8_t> webp(const Image& img) {
    uint8_t* out = nullptr;
    const size_t n = WebPEncodeRGBA(img.rgba.data(), img.width, img.height, img.width * 4, 92.0f, &out);
    std::vector<uint8_t> bytes(out, out + n);
    // The encoder allocated this buffer, so it has to go back through the library's own free,
    // after the copy is made.
    WebPFree(out);
    return bytes;
}

// ---- the theme ----

Json hex(const Color& c) { return c.to_hex(); }

// Builds one box style with the same border width and the same radius on all four sides; the
// margins are passed through in the order given.
Json flat(const Color& bg, const Color& border_color, const float border, const float radius,
          const std::array<float, 4>& margins, const float shadow = 0.0f) {
    Json box{{"kind", "flat"},
             {"bg", hex(bg)},
             {"border_color", hex(border_color)},
             {"border", Json::array({border, border, border, border})},
             {"radius", Json::array({radius, radius, radius, radius})},
             {"margins", Json::array({margins[0], margins[1], margins[2], margins[3]})}};
    // The shadow keys are written only for a positive size, so a box without a shadow carries none
    // of them. The shadow is black at about half opacity, shifted 3 along the second axis.
    if (shadow > 0.0f) {
        box["shadow_color"] = "#00000080";
        box["shadow_size"] = shadow;
        box["shadow_offset"] = Json::array({0, 3});
    }
    return box;
}

// Plain greys the finishing tool recolours; what it leaves alone is drawn in P's palette here.
const Color GREY = olg::ui::t_detail::rgb(0x505050), GREY_HI = olg::ui::t_detail::rgb(0x686868),
            GREY_DN = olg::ui::t_detail::rgb(0x3C3C3C), EDGE = olg::ui::t_detail::rgb(0x909090);

Json label(const float size, const Color& ink, const bool bold = false) {
    Json t{{"base", "Label"}, {"font_size", size}, {"colors", {{"font_color", hex(ink)}}}};
    // Names the "bold" entry that theme() puts under "fonts"; the two names must match.
    if (bold) t["font"] = "bold";
    return t;
}

// Gives the four states one shape, margins and border, and varies just the grey. Callers patch
// single fields of the result afterwards. The focus style is empty, so a ring has to be set
// explicitly.
Json button(const std::string& base, const float radius, const std::array<float, 4>& margins, const float size) {
    Json t{{"base", base}, {"font_size", size}};
    t["styles"] = {{"normal", flat(GREY, EDGE, 1, radius, margins)},
                   {"hover", flat(GREY_HI, EDGE, 1, radius, margins)},
                   {"pressed", flat(GREY_DN, EDGE, 1, radius, margins)},
                   {"disabled", flat(GREY_DN, EDGE, 1, radius, margins)},
                   {"focus", {{"kind", "empty"}}}};
    return t;
}

// One padding value serves all four sides; a style that needs uneven margins calls flat()
// directly, as Pill and Toast do.
Json panel(const std::string& base, const float radius, const float pad, const float shadow = 0.0f) {
    return Json{{"base", base}, {"styles", {{"panel", flat(GREY, EDGE, 1, radius, {pad, pad, pad, pad}, shadow)}}}};
}

// Assembles the document in memory. Entries are created first and patched by the lines that follow
// them, so a patch must stay below its creation: a later assignment to the same name would discard
// it.
Json theme() {
    Json doc;
    doc["fonts"] = {{"default", {{"file", "fonts/PTS55F.ttf"}, {"fallback", {"fonts/DejaVuSans.ttf"}}}},
                    {"bold", {{"file", "fonts/PTS75F.ttf"}, {"fallback", {"fonts/DejaVuSans.ttf"}}}}};
    doc["default_font_size"] = 16;
    // Take this reference after the other top-level keys are set. The ordered JSON type keeps an
    // object's members in a vector, so adding a key to doc later could move them and leave the
    // reference dangling.
    Json& types = doc["types"];
    types["Label"] = {{"colors", {{"font_color", hex(P::INK)}, {"font_outline_color", hex(P::OUTLINE)}}}};
    types["Title"] = label(24, P::INK, true);
    types["HdTitle"] = label(20, P::INK, true);
    types["H2"] = label(19, P::GOLD_HI, true);
    types["H3"] = label(17, P::GOLD_HI, true);
    types["Dim"] = label(14, P::INK2);
    types["Muted"] = label(14, P::MUTE);
    types["Small"] = label(13, P::INK2);
    types["Good"] = label(15, P::OK_HI);
    types["Err"] = label(15, P::ERR);
    types["Num"] = label(18, P::INK, true);
    types["Big"] = label(24, P::PW, true);
    types["HudSmall"] = label(13, P::INK, true);
    types["HudName"] = label(20, P::INK, true);
    types["KeyCap"] = label(12, P::INK2, true);

    const float m = P::PAD_WIN;
    types["Panel"] = {{"styles", {{"panel", flat(GREY, EDGE, 1, P::R_SEC, {8, 8, 8, 8})}}}};
    types["PanelContainer"] = {{"styles", {{"panel", flat(GREY, EDGE, 1, P::R_SEC, {8, 8, 8, 8})}}}};
    // The desktop window gets 6 more padding and a larger shadow than the phone variant below it.
    types["Win"] = panel("PanelContainer", P::R_WIN, m + 6, 14);
    types["WinPhone"] = panel("PanelContainer", P::R_WIN, m, 10);
    types["WinHead"] = panel("PanelContainer", P::R_SM, 8);
    types["Dock"] = panel("PanelContainer", 0, 6);
    types["Frame"] = panel("PanelContainer", P::R_WIN, 12, 10);
    types["Modal"] = panel("PanelContainer", P::R_WIN, 20, 14);
    types["Plate"] = panel("PanelContainer", P::R_SEC, 10);
    types["Section"] = panel("PanelContainer", P::R_SEC, 12);
    types["RowBox"] = panel("PanelContainer", P::R_SM, 8);
    types["Groove"] = panel("PanelContainer", P::R_SM, 6);
    // The translucent fill and uneven margins are why this one does not go through panel().
    types["Pill"] = {{"base", "PanelContainer"},
                     {"styles", {{"panel", flat(P::WELL.with_alpha(0.85f), EDGE, 1, 14, {10, 4, 10, 4})}}}};
    types["Toast"] = {{"base", "PanelContainer"},
                      {"styles", {{"panel", flat(P::BG.with_alpha(0.95f), EDGE, 1, P::R_SEC, {14, 8, 14, 8}, 8)}}}};
    types["Tray"] = panel("PanelContainer", P::R_SEC, 10);
    // A plain sheet of black at 55 per cent, with no border, rounding or margins.
    types["Shade"] = {{"base", "Panel"},
                      {"styles", {{"panel", flat(Color(0, 0, 0, 0.55f), Color(0, 0, 0, 0), 0, 0, {0, 0, 0, 0})}}}};

    types["Button"] = button("", P::R_BTN, {16, 8, 16, 8}, 17);
    // This is the type the other buttons name as their base, so it must not carry a base key
    // itself; button() always writes one.
    types["Button"].erase("base");
    types["Button"]["font"] = "bold";
    // The keyboard focus shows as a light ring; the styles below keep no ring of their own.
    types["Button"]["styles"]["focus"] = flat(Color::transparent(), P::SEL, P::BW, P::R_BTN, {16, 8, 16, 8});
    types["SecondButton"] = button("Button", P::R_BTN, {14, 6, 14, 6}, 16);
    types["GoldButton"] = button("Button", P::R_BTN, {18, 8, 18, 8}, 18);
    types["DangerButton"] = button("Button", P::R_BTN, {16, 8, 16, 8}, 17);
    // Recolours three states and leaves "disabled" in its grey. The comparison goes through
    // std::string because comparing two char pointers would test addresses, not text.
    for (const char* state : {"normal", "hover", "pressed"})
        types["DangerButton"]["styles"][state]["bg"] = hex(P::ERR.darkened(state == std::string("pressed") ? 0.45f : 0.3f));
    types["DangerButton"]["colors"] = {{"font_color", hex(P::INK)}};
    types["Chip"] = button("Button", 14, {12, 4, 12, 4}, 14);
    // Fills all four states alike; the "pressed" background is then replaced below, so that line
    // must stay after the loop.
    for (const char* state : {"normal", "hover", "pressed", "disabled"}) {
        types["Chip"]["styles"][state]["bg"] = hex(P::WELL.with_alpha(0.85f));
        types["Chip"]["styles"][state]["border_color"] = hex(P::GOLD.with_alpha(0.45f));
    }
    types["Chip"]["styles"]["pressed"]["bg"] = hex(P::GREEN.with_alpha(0.6f));
    types["Chip"]["colors"] = {{"font_color", hex(P::INK2)}, {"font_pressed_color", hex(P::INK)}};

    types["Cell"] = button("Button", P::R_CELL, {4, 4, 4, 4}, P::FS_BADGE);
    // Removes the empty focus style that button() adds, so this entry says nothing about focus.
    types["Cell"]["styles"].erase("focus");
    // A corner radius of half ORB_MAIN turns a square of that side into a circle.
    types["Ring"] = button("Button", P::ORB_MAIN / 2, {4, 4, 4, 4}, 16);
    for (const char* state : {"normal", "hover", "pressed", "disabled"}) {
        // Only hover differs in its fill; pressed and disabled look like normal here.
        types["Ring"]["styles"][state]["bg"] = hex(state == std::string("hover") ? P::SURF : P::WELL);
        types["Ring"]["styles"][state]["border_color"] = hex(P::GOLD);
        types["Ring"]["styles"][state]["border"] = Json::array({2, 2, 2, 2});
    }
    types["Ring"]["colors"] = {{"font_color", hex(P::INK)}};
    types["DockMid"] = button("Button", 26, {12, 8, 12, 8}, 16);
    types["DockBtn"] = button("Button", P::R_SM, {10, 6, 10, 6}, 14);
    // "pressed" is left out on purpose of the list, so it keeps the grey plate and border from
    // button() while the other states show bare text.
    for (const char* state : {"normal", "hover", "disabled"}) {
        types["DockBtn"]["styles"][state]["bg"] = "#00000000";
        types["DockBtn"]["styles"][state]["border"] = Json::array({0, 0, 0, 0});
    }
    types["DockBtn"]["colors"] = {{"font_color", hex(P::INK2)}};
    types["WinX"] = button("Button", P::R_SM, {0, 0, 0, 0}, 22);
    // The radius is half of WIN_X, which rounds a square of that size into a circle.
    types["WinXArt"] = button("Button", P::WIN_X / 2, {0, 0, 0, 0}, 22);
    types["Tab"] = button("Button", P::R_SM, {14, 6, 14, 6}, 16);
    // Here pressed is cleared as well, so in no state does the button draw a box of its own.
    for (const char* state : {"normal", "hover", "pressed", "disabled"}) {
        types["Tab"]["styles"][state]["bg"] = "#00000000";
        types["Tab"]["styles"][state]["border"] = Json::array({0, 0, 0, 0});
    }
    // The four tab states share these margins, so they do not differ in padding when the state
    // changes.
    const std::array<float, 4> tab_pad = {14, 6, 14, 6};
    types["TabBar"] = {{"font_size", 16},
                       {"styles",
                        {{"tab_selected", flat(P::GREEN, P::GOLD, 1, P::R_SM, tab_pad)},
                         {"tab_unselected", flat(Color::transparent(), Color::transparent(), 0, P::R_SM, tab_pad)},
                         {"tab_hovered", flat(P::SURF, P::GOLD_SOFT, 1, P::R_SM, tab_pad)},
                         {"tab_disabled", flat(Color::transparent(), Color::transparent(), 0, P::R_SM, tab_pad)}}},
                       {"colors",
                        {{"font_selected_color", hex(P::INK)},
                         {"font_unselected_color", hex(P::INK2)},
                         {"font_hovered_color", hex(P::INK)},
                         {"font_disabled_color", hex(P::MUTE)}}},
                       {"constants", {{"h_separation", 4}}}};
    types["TabContainer"] = {
        {"styles", {{"panel", flat(P::WELL.with_alpha(0.6f), P::GOLD_SOFT, 1, P::R_SM, {10, 10, 10, 10})}}}};
    types["TabThumb"] = {{"base", "PanelContainer"},
                         {"styles", {{"panel", flat(P::GREEN, P::GOLD, 1, P::R_SM, {14, 6, 14, 6})}}}};

    types["TrayRow"] = {{"base", "FlowContainer"},
                        {"constants", {{"h_separation", P::CELL_GAP}, {"v_separation", P::CELL_GAP}}}};
    // Generates matching vertical and horizontal spacers, Gap2 to Gap12 and Row2 to Row12. The
    // number in the name is the separation, so a new gap needs only a new value in this list.
    for (int gap : {2, 4, 6, 8, 10, 12}) {
        types["Gap" + std::to_string(gap)] = {{"base", "VBoxContainer"}, {"constants", {{"separation", gap}}}};
        types["Row" + std::to_string(gap)] = {{"base", "HBoxContainer"}, {"constants", {{"separation", gap}}}};
    }
    return doc;
}

}  // namespace

// Exits with 2 on wrong usage, 1 if a file could not be written and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: olgrima-premium-theme CONTENT_DIR\n");
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    const std::filesystem::path assets = root / "ui/premium/assets";
    bool ok = write(assets / "corner_tl.png", olg::encode_png(corner_tl()));
    // write() stands to the left of && so that it runs even after an earlier failure; the other
    // way round, one bad file would skip the rest.
    ok = write(assets / "cell_frame.png", olg::encode_png(cell_frame())) && ok;
    ok = write(assets / "walnut_plank.webp", webp(walnut_plank())) && ok;
    ok = write(assets / "felt_tile.webp", webp(felt_tile())) && ok;
    ok = write(assets / "btn_green.webp", webp(btn_green())) && ok;
    for (const auto& [key, picture] : demo_pictures())
        ok = write(root / "ui/premium/demo" / (key + ".webp"), webp(picture)) && ok;
    // The dump is indented by one space per level, and its keys keep the order in which theme()
    // inserted them.
    const std::string text = theme().dump(1);
    ok = write(root / "ui/premium/theme_premium.json", std::vector<uint8_t>(text.begin(), text.end())) && ok;
    return ok ? 0 : 1;
}
