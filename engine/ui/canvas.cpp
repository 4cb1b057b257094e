/*
 * Implements colour conversion, rectangle arithmetic and the canvas's transform, clip and modulate
 * stacks. Each stack keeps a root entry that the pops refuse to remove, so back() is valid at all
 * times. A push stores its value already combined with the entry below, so drawing reads one top
 * entry and a pop needs no inverse arithmetic. Clips are converted to screen space when pushed, so
 * later transforms do not move them.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/ui/canvas_list.h"
#include "engine/ui/style_box.h"

namespace olg {

namespace {

int hex_digit(const char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// NaN reads as 0.
uint8_t to_byte(const float v) {
    // Comparisons with NaN are false, so the outer condition picks 0. std::clamp would hand NaN on
    // to the integer cast, which is undefined.
    const float c = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    return static_cast<uint8_t>(c * 255.0f + 0.5f);
}

}  // namespace

std::optional<Color> Color::parse(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    const size_t n = text.size();
    // This check also bounds the writes into digits, which has room for 8.
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    int digits[8] = {};
    for (size_t i = 0; i < n; ++i) {
        digits[i] = hex_digit(text[i]);
        if (digits[i] < 0) return std::nullopt;
    }
    // Alpha keeps 255 when the text gives only three channels.
    int channels[4] = {255, 255, 255, 255};
    const bool short_form = n <= 4;
    const size_t count = short_form ? n : n / 2;
    // Times 17 repeats a short digit: 8 becomes 136, the same as "88". In the long form "f2" is 15
    // * 16 + 2 = 242.
    for (size_t c = 0; c < count; ++c)
        channels[c] = short_form ? digits[c] * 17 : digits[2 * c] * 16 + digits[2 * c + 1];
    return Color::rgba8(channels[0], channels[1], channels[2], channels[3]);
}

Color Color::hex(const std::string_view text, const Color fallback) {
    if (auto c = parse(text)) return *c;
    log_error(fmt::format("colour: not a colour: \"{}\"", text));
    return fallback;
}

Color Color::lerp(const Color& to, const float t) const {
    // t is not clamped; values outside 0..1 extrapolate past the two colours.
    return {r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t};
}

Color Color::lightened(const float amount) const {
    return {r + (1.0f - r) * amount, g + (1.0f - g) * amount, b + (1.0f - b) * amount, a};
}

Color Color::darkened(const float amount) const {
    return {r * (1.0f - amount), g * (1.0f - amount), b * (1.0f - amount), a};
}

glm::u8vec4 Color::to_rgba8() const { return {to_byte(r), to_byte(g), to_byte(b), to_byte(a)}; }

std::string Color::to_hex() const {
    const glm::u8vec4 c = to_rgba8();
    if (c.a == 255) return fmt::format("#{:02x}{:02x}{:02x}", c.r, c.g, c.b);
    return fmt::format("#{:02x}{:02x}{:02x}{:02x}", c.r, c.g, c.b, c.a);
}

bool Rect2::has_point(const glm::vec2 p) const {
    return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x && p.y < position.y + size.y;
}

Rect2 Rect2::intersection(const Rect2& o) const {
    const glm::vec2 a = glm::max(position, o.position);
    const glm::vec2 b = glm::min(end(), o.end());
    // Rectangles that merely share an edge count as apart.
    if (b.x <= a.x || b.y <= a.y) return Rect2(a, {0, 0});
    return Rect2(a, b - a);
}

Rect2 Rect2::merged(const Rect2& o) const {
    // An empty rectangle still contributes its position: merging a zero one at the origin with
    // (10, 10, 5, 5) gives (0, 0, 15, 15).
    const glm::vec2 a = glm::min(position, o.position);
    const glm::vec2 b = glm::max(end(), o.end());
    return Rect2(a, b - a);
}

Rect2 Rect2::grown(const float left, const float top, const float right, const float bottom) const {
    Rect2 r(position - glm::vec2(left, top), size + glm::vec2(left + right, top + bottom));
    // The position still moves by the full amount when the size is cut to 0: a width of 10 grown
    // by -8 on both sides would be -6, so it becomes 0, placed 8 to the right.
    r.size = glm::max(r.size, glm::vec2(0.0f));
    return r;
}

Canvas::Canvas() { reset_stacks(); }

void Canvas::reset_stacks() {
    transforms_.assign(1, glm::mat3(1.0f));
    clips_.assign(1, std::nullopt);
    modulates_.assign(1, Color::white());
}

void Canvas::set_scale(const float scale) {
    // std::clamp would let NaN through. Infinity is refused as well rather than clamped, and the
    // previous scale stays.
    if (!std::isfinite(scale)) {
        log_error("canvas: interface scale is not a number");
        return;
    }
    scale_ = std::clamp(scale, 1.0f, 4.0f);
}

// The new matrix stands on the right, so a point passes through it first and then through the
// transforms already in force.
void Canvas::push_transform(const glm::mat3& local) { transforms_.push_back(transforms_.back() * local); }

void Canvas::push_translate(const glm::vec2 offset) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(offset, 1.0f);
    push_transform(m);
}

void Canvas::push_scale(const glm::vec2 factors, const glm::vec2 pivot) {
    // Translate to the pivot, scale, translate back.
    glm::mat3 m(1.0f);
    m[0][0] = factors.x;
    m[1][1] = factors.y;
    // The offset keeps the pivot in place: with pivot 10 and factor 2 it is 10 - 20 = -10, and
    // point 10 maps to 20 - 10 = 10.
    m[2] = glm::vec3(pivot - pivot * factors, 1.0f);
    push_transform(m);
}

void Canvas::pop_transform() {
    if (transforms_.size() <= 1) {
        log_error("canvas: pop_transform without a push");
        return;
    }
    transforms_.pop_back();
}

glm::vec2 Canvas::to_screen(const glm::vec2 local) const {
    const glm::vec3 p = transforms_.back() * glm::vec3(local, 1.0f);
    return {p.x, p.y};
}

void Canvas::push_clip(const Rect2& local) {
    // All four corners are needed because under a rotation any of them can be the outermost.
    const glm::vec2 corners[4] = {to_screen(local.position), to_screen({local.end().x, local.position.y}),
                                  to_screen(local.end()), to_screen({local.position.x, local.end().y})};
    glm::vec2 lo = corners[0], hi = corners[0];
    for (const glm::vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    Rect2 screen(lo, glm::max(hi - lo, glm::vec2(0.0f)));
    // Intersecting with the current clip means a nested clip can only narrow the area, never widen
    // it.
    if (const auto& current = clips_.back()) screen = current->intersection(screen);
    clips_.push_back(screen);
}

void Canvas::pop_clip() {
    if (clips_.size() <= 1) {
        log_error("canvas: pop_clip without a push");
        return;
    }
    clips_.pop_back();
}

void Canvas::push_modulate(const Color& color) { modulates_.push_back(modulates_.back() * color); }

void Canvas::pop_modulate() {
    if (modulates_.size() <= 1) {
        log_error("canvas: pop_modulate without a push");
        return;
    }
    modulates_.pop_back();
}

void Canvas::draw_style_box(const StyleBox& box, const Rect2& rect) { box.draw(*this, rect); }

void Canvas::draw_list(const CanvasList& list) { list.replay(*this); }

}  // namespace olg
