/*
 * Makes buttons that squash when pushed and, when built from a record, run a callback with that
 * record. The action factory stores record and callback before the button starts, because ready
 * connects the press handler only if a callback is present. A record with a confirmation text
 * passes through an armed state that a second press or a timer ends.
 */
#include "ui/parts/gold_button.h"

#include <utility>

#include "engine/core/timer.h"
#include "ui/parts/fx.h"
#include "ui/t.h"

namespace olg::ui {

GoldButton::GoldButton(std::string text, std::string name) : Button(std::move(text), std::move(name)) {
    set_focus_mode(FocusMode::keep);
}

std::unique_ptr<GoldButton> GoldButton::make(std::string text, const bool gold) {
    auto b = std::make_unique<GoldButton>(std::move(text));
    b->gold = gold;
    return b;
}

std::unique_ptr<GoldButton> GoldButton::action(const nlohmann::json& record, ActionFn fn) {
    const ActionButton b = ActionButton::from_json(record);
    auto button = make(b.off.empty() ? b.n : b.off, b.gold());
    button->record_ = record;
    button->b_ = b;
    button->fn_ = std::move(fn);
    button->set_disabled(!b.off.empty());
    button->set_custom_minimum_size({0.0f, T::BTN_H});
    button->set_autowrap(true);
    button->set_h_size_flags(SizeFlags::fill);
    return button;
}

void GoldButton::ready() {
    if (gold && theme_type_variation().empty()) set_theme_type_variation("GoldButton");
    button_down.connect(this, [this] { Fx::press(this); });
    if (fn_) pressed.connect(this, [this] { on_press(); });
}

void GoldButton::on_press() {
    if (is_disabled()) return;
    if (!b_.ask.empty() && !armed_) {
        armed_ = true;
        set_text(b_.ask);
        Fx::shake(this);
        const Weak<GoldButton> w(this);
        after(this, T::ASK_SEC, [w] {
            GoldButton* g = w.get();
            // Either the button is gone or a second press has already disarmed it, so there is no
            // text to restore.
            if (!g || !g->armed_) return;
            g->armed_ = false;
            g->set_text(g->b_.n);
        });
        return;
    }
    // Disarmed before the callback runs, since the callback may destroy this button; no member is
    // touched after it.
    armed_ = false;
    set_text(b_.n);
    // The owner may rebuild its buttons from inside the callback: keep what it needs.
    const ActionFn fn = fn_;
    const nlohmann::json record = record_;
    fn(record);
}

}  // namespace olg::ui
