/*
 * Runs short tweens on controls and sends vibration requests through a replaceable pair of
 * callbacks. The press and shake effects keep a generation number in the control's metadata; their
 * setters and last callbacks compare it before touching the control, so a restarted effect
 * silences the earlier one. Tween lambdas hold controls weakly, since a control may be freed while
 * the lambda still exists. The number formatter serves both the rolling label and the direct path
 * taken when nothing is animated.
 */
#include "ui/parts/fx.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/app/window.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/ui/label.h"
#include "ui/screen.h"
#include "ui/t.h"

namespace olg::ui {
namespace {

// A shake remembers where the control rests while it runs, so a second shake that starts
// mid-way returns it there and not to the displaced spot it was caught at.
constexpr const char* kShakeKey = "fx_shake";
constexpr const char* kPressKey = "fx_press";
constexpr float kShakeStep = 6.0f;

// Function-local static, built on first use and shared by set_vibrator, device_is_mobile and
// vibrate.
Fx::Vibrator& vibrator() {
    static Fx::Vibrator v;
    return v;
}

bool device_is_mobile() {
    const auto& v = vibrator();
    return v.is_mobile ? v.is_mobile() : Window::is_mobile();
}

// The newest animation of a kind on a control; older ones see a stale number and stand down.
int next_generation(Control* c, const char* key) {
    // Counts on from the stored number, or starts at 1 when no entry is there. It only computes:
    // the caller must store the result before its setter runs, or is_current rejects that setter.
    const nlohmann::json& m = c->meta(key);
    const int gen = (m.is_object() ? m.value("gen", 0) : 0) + 1;
    return gen;
}

bool is_current(const Control* c, const char* key, const int gen) {
    if (!c || !c->has_meta(key)) return false;
    const nlohmann::json& m = c->meta(key);
    return m.is_object() && m.value("gen", 0) == gen;
}

}  // namespace

void Fx::set_vibrator(Vibrator v) { vibrator() = std::move(v); }

void Fx::vibrate(const int ms) {
    if (ms <= 0) return;
    if (!device_is_mobile()) {
        // Static, so the notice is logged once per run and not on each press.
        static bool told = false;
        if (!told) log_info("Fx: no vibration on this device");
        told = true;
        return;
    }
    if (const auto& v = vibrator(); v.buzz) {
        v.buzz(ms);
        return;
    }
    logf("Fx vibrate {} ms", ms);
}

void Fx::press(Control* c) {
    if (!Screen::attached(c)) return;
    const int gen = next_generation(c, kPressKey);
    c->set_meta(kPressKey, {{"gen", gen}});
    c->set_pivot_offset(c->size() * 0.5f);
    const Weak<Control> w(c);
    const auto get = [w] {
        const Control* p = w.get();
        return p ? p->scale() : glm::vec2(1.0f);
    };
    const auto set = [w, gen](const glm::vec2 s) {
        Control* p = w.get();
        if (!is_current(p, kPressKey, gen)) return;
        // Recomputed at each step, because the control's size may change during the squash.
        p->set_pivot_offset(p->size() * 0.5f);
        p->set_scale(s);
    };
    auto tw = create_tween(c);
    tw->tween_property<glm::vec2>(get, set, glm::vec2(0.94f), T::PRESS).set_trans(Trans::linear);
    tw->tween_property<glm::vec2>(get, set, glm::vec2(1.0f), 1.6 * T::PRESS).set_trans(Trans::back).set_ease(Ease::out);
    tw->tween_callback([w, gen] {
        Control* p = w.get();
        if (is_current(p, kPressKey, gen)) p->remove_meta(kPressKey);
    });
    vibrate(T::VIBRATE_MS);
}

void Fx::shake(Control* c) {
    // Comes before the attachment check, so the refusal is felt even with a null or detached
    // control.
    vibrate(T::VIBRATE_ERR_MS);
    if (!Screen::attached(c)) return;
    // The resting x must be read before set_meta replaces the entry. A control that rests at 100
    // and is caught at 106 keeps x0 = 100, so the new targets are 106, 94, 106, 94 and 100.
    const nlohmann::json& running = c->meta(kShakeKey);
    const float x0 = running.is_object() ? running.value("x0", c->position().x) : c->position().x;
    const int gen = next_generation(c, kShakeKey);
    c->set_meta(kShakeKey, {{"x0", x0}, {"gen", gen}});

    const Weak<Control> w(c);
    const auto get = [w] {
        const Control* p = w.get();
        return p ? p->position().x : 0.0f;
    };
    const auto set = [w, gen](const float x) {
        Control* p = w.get();
        if (!is_current(p, kShakeKey, gen)) return;
        p->set_position({x, p->position().y});
    };
    const double step = T::SHAKE / 5.0;
    auto tw = create_tween(c);
    for (const float dx : {kShakeStep, -kShakeStep, kShakeStep, -kShakeStep, 0.0f})
        tw->tween_property<float>(get, set, x0 + dx, step).set_trans(Trans::linear);
    tw->tween_callback([w, gen] {
        Control* p = w.get();
        if (is_current(p, kShakeKey, gen)) p->remove_meta(kShakeKey);
    });
}

void Fx::stagger(const std::vector<Node*>& controls) {
    int i = 0;
    for (Node* n : controls) {
        auto* c = dynamic_cast<Control*>(n);
        if (!c || c->is_queued_for_deletion()) continue;
        const Color m = c->modulate();
        c->set_modulate(m.with_alpha(0.0f));
        auto tw = create_tween(c);
        tw->tween_method<float>(opacity(c), 0.0f, 1.0f, 6.0 * T::STAG)
            .set_trans(Trans::linear)
            .set_delay(T::STAG * std::min(i, T::STAG_MAX));
        // Counts only the controls that were animated, so skipped entries leave no gap in the
        // delays.
        ++i;
    }
}

std::function<void(float)> Fx::opacity(Control* control) {
    return [w = Weak<Control>(control)](const float a) {
        if (Control* c = w.get()) c->set_modulate(c->modulate().with_alpha(a));
    };
}

void Fx::stop(std::shared_ptr<Tween>& motion) {
    if (motion) motion->kill();
    motion.reset();
}

void Fx::roll(Label* label, const int from, const int to, const std::string_view format) {
    if (!label) return;
    if (from == to || !Screen::attached(label)) {
        label->set_text(Fx::format(format, to));
        return;
    }
    const Weak<Label> w(label);
    auto tw = create_tween(label);
    // The text behind the view may be gone when the tween calls back, so the lambda owns a copy.
    tw->tween_method<double>(
          [w, f = std::string(format)](const double v) {
              if (Label* l = w.get()) l->set_text(Fx::format(f, std::llround(v)));
          },
          double(from), double(to), T::NUM_ROLL)
        .set_trans(Trans::cubic)
        .set_ease(Ease::out);
}

// Scans once from left to right: "+%d%% %d" with 5 gives "+5% %d", as only the first "%d" is
// replaced. A lone "%" at the end and other specifiers are copied as they are.
std::string Fx::format(const std::string_view format, const long long number) {
    std::string out;
    out.reserve(format.size() + 8);
    bool placed = false;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (format[i + 1] == 'd' && !placed) {
                out += std::to_string(number);
                placed = true;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

}  // namespace olg::ui
