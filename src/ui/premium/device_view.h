// DeviceView: the emulated device screen of the premium development scenes — an area that clips
// what it holds and shows an inner interface (the engine's SubViewport) of a chosen device size,
// scaled down as a whole to fit and centred, never scaled up. With no device the screen follows
// the area. The inner screen handles its own input and keeps its pop-ups inside itself.
//
//   auto* dev = column->make_child<DeviceView>();
//   dev->set_device({390, 844});                       // or {0, 0}: follow the area
//   auto* stage = dev->screen()->make_child<Control>("Stage");
//   dev->view()->push_input(motion);                    // the screen's own logical pixels
//
// DEVS is the devices' menu; parse_dev reads a "--dev=" value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/signal.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/control.h"
#include "engine/ui/sub_viewport.h"

namespace olg::ui {

class DeviceView : public Control {
public:
    static constexpr float MIN_SIDE = 200;

    struct Dev {
        const char* name;
        glm::ivec2 size;
    };
    static constexpr Dev DEVS[] = {
        {"По окну", {0, 0}}, {"390×844", {390, 844}}, {"412×915", {412, 915}}, {"768×1024", {768, 1024}},
        {"1920×1080", {1920, 1080}},
    };

    struct Fit {
        glm::ivec2 want{0};  // the inner screen's size
        float k = 1.0f;      // its scale
        glm::vec2 at{0.0f};  // its top left corner in the area
    };
    // The fit rule: the device (or the area when none), each side at least MIN_SIDE; shrunk to
    // fit a device, never grown; centred, never off the top or left edge.
    static Fit fit_rule(glm::vec2 avail, glm::ivec2 dev);

    // A "--dev=" value "WxH": nullopt with a warning for anything else, a negative side or one
    // above max_side (the GL texture limit); "0x0" follows the area.
    static std::optional<glm::ivec2> parse_dev(std::string_view value, int max_side, std::string* warning);
    // Applies a whole "--dev=…" argument to dev; a bad value leaves dev as it was and returns the
    // warning line, headed by the program's tag ("BT", "PG").
    static std::optional<std::string> apply_dev(const std::string& arg, int max_side, glm::ivec2& dev,
                                                std::string_view tag);
    // A whole decimal number and nothing else (the benches' numeric options).
    static bool whole(std::string_view text, int& out);
    // The index in DEVS of a size, -1 when it is none of them.
    static int dev_index(glm::ivec2 size);

    explicit DeviceView(std::string name = "Device");

    void set_device(glm::ivec2 dev);
    glm::ivec2 device() const { return dev_; }
    // The device's width when one is set, else the area's.
    float stage_width() const;
    // Applies the fit rule to the current size (it runs on every change of size too).
    void fit();
    const Fit& last_fit() const { return fit_; }

    SubViewport* view() const { return view_; }
    CanvasLayer* screen() const { return view_->screen(); }

    Signal<> fitted;

protected:
    void size_changed() override { fit(); }

private:
    glm::ivec2 dev_{0};
    Fit fit_;
    SubViewport* view_ = nullptr;
};

}  // namespace olg::ui
