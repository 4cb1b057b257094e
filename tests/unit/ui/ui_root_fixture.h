// A scene tree with an interface for control tests: an 800 × 600 window at scale 1, one canvas
// layer, a theme with the real PT Sans (DejaVu fallback) at 16 and no boxes, the virtual clock,
// and helpers that inject input the way the platform does (window pixels, held-button masks).
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/key_names.h"
#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/font.h"
#include "engine/ui/input_router.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_root.h"

namespace olg::test {

inline std::shared_ptr<Font> test_font() {
    static const std::shared_ptr<Font> font = Font::from_files("/usr/share/fonts/truetype/paratype/PTS55F.ttf",
                                                               {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
    return font;
}

// Every type the tests use without boxes or margins, separations as the code defaults them.
inline std::shared_ptr<Theme> plain_theme() {
    auto theme = Theme::from_json(nlohmann::json{
        {"default_font_size", 16},
        {"types",
         {{"Label", {{"colors", {{"font_color", "#ffffff"}}}}},
          {"Button", {{"styles", {{"normal", {{"kind", "empty"}}}, {"hover", {{"kind", "empty"}}},
                                  {"pressed", {{"kind", "empty"}}}, {"disabled", {{"kind", "empty"}}}}}}},
          {"LineEdit", {{"styles", {{"normal", {{"kind", "empty"}, {"margins", 4}}}}}}},
          {"Panel", {{"styles", {{"panel", {{"kind", "empty"}}}}}}},
          {"PanelContainer", {{"styles", {{"panel", {{"kind", "empty"}}}}}}},
          {"ScrollContainer", {{"styles", {{"panel", {{"kind", "empty"}}}}}}}}}});
    theme->set_font("default", test_font());
    return theme;
}

class UiTest : public ::testing::Test {
protected:
    UiTest() : scope_(clock_) {
        ui.set_window_size({800, 600});
        ui.set_default_theme(plain_theme());
        layer = tree.root()->make_child<CanvasLayer>("Ui");
    }

    // One whole frame: process, timers, the layout stage.
    void frame() { tree.frame(1.0 / 60.0); }

    // ---- input in window pixels, as engine/app hands it over ----
    bool move(glm::vec2 p) {
        InputEvent e;
        e.kind = InputEvent::Kind::mouse_motion;
        e.position = p;
        e.relative = p - pointer_;
        e.button_mask = buttons_;
        pointer_ = p;
        return send(e);
    }
    bool button(glm::vec2 p, MouseButton b, bool down, bool double_click = false) {
        if (p != pointer_) move(p);
        InputEvent e;
        e.kind = InputEvent::Kind::mouse_button;
        e.position = p;
        e.button = b;
        e.pressed = down;
        e.double_click = double_click;
        if (b != MouseButton::wheel_up && b != MouseButton::wheel_down) {
            if (down)
                buttons_ |= button_mask(b);
            else
                buttons_ &= ~button_mask(b);
        }
        e.button_mask = buttons_;
        return send(e);
    }
    bool press(glm::vec2 p, MouseButton b = MouseButton::left) { return button(p, b, true); }
    bool release(glm::vec2 p, MouseButton b = MouseButton::left) { return button(p, b, false); }
    bool click(glm::vec2 p, MouseButton b = MouseButton::left) {
        const bool down = press(p, b);
        const bool up = release(p, b);
        return down && up;
    }
    bool wheel(glm::vec2 p, bool down) {
        const MouseButton b = down ? MouseButton::wheel_down : MouseButton::wheel_up;
        const bool a = button(p, b, true);
        button(p, b, false);
        return a;
    }
    // A key press (and release) by platform name; a one-character name carries its character.
    bool key(const std::string& name, bool shift = false, bool ctrl = false, std::string text = {}) {
        const KeyCodes codes = key_event_from_name(name);
        InputEvent e;
        e.kind = InputEvent::Kind::key;
        e.scancode = codes.scancode;
        e.keycode = codes.keycode;
        e.key_name = name;
        e.pressed = true;
        e.shift = shift;
        e.ctrl = ctrl;
        e.text = std::move(text);
        const bool taken = send(e);
        e.pressed = false;
        e.text.clear();
        send(e);
        return taken;
    }
    // Typed text as an input method delivers it.
    bool text_input(const std::string& text) {
        InputEvent e;
        e.kind = InputEvent::Kind::text;
        e.text = text;
        return send(e);
    }
    bool send(InputEvent& e) {
        tree.dispatch_input(e);
        return e.handled;
    }

    ManualClock clock_;
    ClockScope scope_;
    SceneTree tree;
    UiRoot ui{tree};
    CanvasLayer* layer = nullptr;

private:
    glm::vec2 pointer_{-1.0f};
    uint32_t buttons_ = 0;
};

}  // namespace olg::test
