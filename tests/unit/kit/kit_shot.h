// The interface of a kit test drawn into its GL window, read back and saved under test_output/,
// and the checks a shot is judged by: pixels of a known colour or kind in a rectangle the layout
// gives (window pixels), a window frame's panel and title (its pixels and its text read back)
// where its layout puts them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "engine/app/window.h"
#include "engine/gfx/gl_state.h"
#include "engine/gfx/pixels.h"
#include "engine/gfx/render_target.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_root.h"
#include "tests/support/ocr.h"
#include "ui/parts/win_frame.h"

namespace olg::ui::test {

inline Image draw_and_save(UiRoot& ui, Window& window, const std::string& name) {
    CanvasRenderer renderer;
    EXPECT_TRUE(renderer.valid());
    const glm::ivec2 size = window.drawable_size();
    RenderTarget::bind_default(size);
    clear_colour({0.0f, 0.0f, 0.0f, 1.0f});
    ui.layout();
    renderer.begin_frame(size, ui.interface_scale());
    ui.draw(renderer);
    renderer.end_frame();
    Image shot = window.read_frame();
    const std::filesystem::path dir = std::filesystem::path(OLG_BUILD_DIR) / "test_output";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(write_png_file(shot, (dir / name).string())) << name;
    EXPECT_EQ(glm::ivec2(shot.width, shot.height), size) << name << ": the shot has the window's size";
    return shot;
}

// A logical rectangle of the interface in window pixels.
inline Rect2 window_rect(const UiRoot& ui, const Rect2& logical) {
    return {ui.to_window(logical.position), logical.size * ui.interface_scale()};
}

inline olg::test::OcrArea ocr_area(const Rect2& r) {
    return {int(r.position.x), int(r.position.y), int(std::ceil(r.size.x)), int(std::ceil(r.size.y))};
}

// How many pixels of the window-pixel rectangle satisfy the test.
inline int count_pixels(const Image& shot, const Rect2& r, const std::function<bool(glm::u8vec4)>& test) {
    int n = 0;
    // The pixels whose centres lie in the rectangle.
    const int x0 = std::max(0, int(std::ceil(r.position.x - 0.5f))), y0 = std::max(0, int(std::ceil(r.position.y - 0.5f)));
    const int x1 = std::min(shot.width, int(std::ceil(r.end().x - 0.5f)));
    const int y1 = std::min(shot.height, int(std::ceil(r.end().y - 0.5f)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (test(pixel_at(shot, x, y))) ++n;
    return n;
}

inline std::function<bool(glm::u8vec4)> near(const glm::u8vec4 want, const int tolerance) {
    return [want, tolerance](const glm::u8vec4 p) {
        return std::abs(int(p.r) - int(want.r)) <= tolerance && std::abs(int(p.g) - int(want.g)) <= tolerance &&
               std::abs(int(p.b) - int(want.b)) <= tolerance;
    };
}

inline glm::u8vec4 rgb8(const Color& c) {
    return {uint8_t(std::lround(c.r * 255)), uint8_t(std::lround(c.g * 255)), uint8_t(std::lround(c.b * 255)), 255};
}

// A shade of the colour: its own hue, darker or lighter as a whole.
inline std::function<bool(glm::u8vec4)> shade_of(const Color& c, const int tolerance) {
    return [want = rgb8(c), tolerance](const glm::u8vec4 p) {
        const float k = float(p.r + p.g + p.b) / float(std::max(1, want.r + want.g + want.b));
        return std::abs(float(p.r) - k * float(want.r)) <= float(tolerance) &&
               std::abs(float(p.g) - k * float(want.g)) <= float(tolerance) &&
               std::abs(float(p.b) - k * float(want.b)) <= float(tolerance);
    };
}

// The parchment of the window panels ("Win", "Modal": #fcf3dd at the top to #eedab2 at the foot).
inline bool parchment(const glm::u8vec4 p) { return p.r >= 228 && p.g >= 205 && p.b >= 165 && p.r >= p.b + 12; }

// A framed panel ("Frame": a 2 px #8a6238 border round parchment) at this logical rectangle: the
// border down the middle of its left and right edges, parchment just inside them (an edge that
// lies outside the shot is not looked at).
inline void expect_framed_panel(const Image& shot, const UiRoot& ui, const Rect2& logical, const std::string& name) {
    const float s = ui.interface_scale();
    const Rect2 r = window_rect(ui, logical);
    const float top = r.position.y + r.size.y * 0.4f, h = std::max(2.0f, r.size.y * 0.2f);
    const auto border = near({0x8a, 0x62, 0x38, 255}, 40);
    const auto on_shot = [&shot](const float x) { return x >= 0.0f && x < float(shot.width); };
    for (const float x : {r.position.x + 0.5f * s, r.end().x - 1.5f * s}) {
        if (!on_shot(x)) continue;
        const Rect2 edge(x, top, 1.0f * s, h);
        EXPECT_GE(count_pixels(shot, edge, border), int(0.9f * edge.size.x * edge.size.y)) << name << ": border at " << x;
    }
    for (const float x : {r.position.x + 4.0f * s, r.end().x - 8.0f * s}) {
        if (!on_shot(x + 4.0f * s)) continue;
        const Rect2 inside(x, top, 4.0f * s, h);
        EXPECT_GE(count_pixels(shot, inside, parchment), int(0.9f * inside.size.x * inside.size.y)) << name << ": inside at " << x;
    }
}

// A window frame where its layout puts it: parchment fills its rest rectangle along the left and
// right margins and not the strip just outside them; the title's ink is in its label, left-aligned,
// as wide as the text and no wider.
inline void expect_frame(const Image& shot, const UiRoot& ui, const WinFrame& frame, const std::string& name) {
    const float s = ui.interface_scale();
    const Rect2 rest = window_rect(ui, frame.rest());
    // The margin strips between the trim and the content, down the middle third of the panel.
    const float inset = 8.0f * s, strip = 4.0f * s;
    const float top = rest.position.y + rest.size.y / 3.0f, h = rest.size.y / 3.0f;
    for (const float x : {rest.position.x + inset, rest.end().x - inset - strip}) {
        const Rect2 inside(x, top, strip, h);
        EXPECT_GE(count_pixels(shot, inside, parchment), int(0.95f * strip * h)) << name << ": panel at " << x;
    }
    for (const float x : {rest.position.x - 3.0f * s - strip, rest.end().x + 3.0f * s}) {
        if (x < 0.0f || x + strip > float(shot.width)) continue;
        EXPECT_EQ(count_pixels(shot, Rect2(x, top, strip, h), parchment), 0) << name << ": outside the panel at " << x;
    }

    const Label& title = *frame.title();
    const Rect2 box = window_rect(ui, title.screen_rect());
    const auto ink = near(rgb8(title.theme_color("font_color")), 48);
    const float text_w = title.theme_font()->width(title.text(), title.theme_font_size()) * s;
    const Rect2 text_part(box.position, {text_w, box.size.y});
    EXPECT_GE(count_pixels(shot, text_part, ink), int(0.04f * text_part.size.x * text_part.size.y))
        << name << ": the title's ink";
    const Rect2 after(box.position.x + text_w + 4.0f * s, box.position.y, box.size.x - text_w - 4.0f * s, box.size.y);
    EXPECT_EQ(count_pixels(shot, after, ink), 0) << name << ": nothing after the title";
    EXPECT_TRUE(olg::test::ocr_shows(shot, title.text(), ocr_area(box.grown(4.0f * s)))) << name;
}

}  // namespace olg::ui::test
