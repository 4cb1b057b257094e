// Fx: the interface's motion helpers. Every widget and window animates through these instead of
// by itself: the squash of a pressed control, the shake of a refused one, the staggered fade-in
// of a list, the rolling of a shown number, and a short vibration on phones.
//
//   button->button_down.connect(button, [button] { Fx::press(button); });
//   if (!ok) Fx::shake(card);                        // also vibrates 60 ms on phones
//   Fx::stagger(cells);                              // fades them in one after another
//   Fx::roll(gold_label, 120, 480);                  // counts up over 0.6 s
//
// Each animation is a tween owned by the control it moves and ends with it; controls that are
// gone (null) or not attached to an interface are left alone. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace olg {
class Control;
class Label;
class Node;
class Tween;
}  // namespace olg

namespace olg::ui {

class Fx {
public:
    Fx() = delete;

    // Squash to 0.94 about the centre and spring back, with a press vibration.
    static void press(Control* control);
    // Refusal vibration and a sideways shake of ±6 px around where the control rests.
    static void shake(Control* control);
    // Fades the controls in one after another; null entries and other nodes are skipped.
    static void stagger(const std::vector<Node*>& controls);
    // Rolls the label's number from one value to the other; `format` has one "%d".
    static void roll(Label* label, int from, int to, std::string_view format = "%d");
    // Vibrates this long on a mobile device; elsewhere nothing.
    static void vibrate(int ms);

    // A tween step that sets the control's opacity and keeps its tint; once the control is gone
    // it does nothing.
    static std::function<void(float)> opacity(Control* control);
    // Kills the motion, if any, and lets it go.
    static void stop(std::shared_ptr<Tween>& motion);

    // The format with its "%d" replaced by the number ("%%" is a percent sign); the format is
    // never read beyond that, so it may come from anywhere.
    static std::string format(std::string_view format, long long number);

    // The platform side of vibrate. The default asks Window::is_mobile; the platform layer has no
    // vibration call, so a phone logs the buzz it would make. Tests install their own.
    struct Vibrator {
        std::function<bool()> is_mobile;
        std::function<void(int ms)> buzz;
    };
    // Empty members restore the default.
    static void set_vibrator(Vibrator vibrator);
};

}  // namespace olg::ui
