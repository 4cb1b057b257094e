// GoldButton: the client's button — the gold (primary) look "GoldButton" or the theme's plain one,
// a squash on every push (Fx::press, on the way down), and never the keyboard focus. `action`
// builds one from a server button record (ActionButton): the refusal text disables it, and a
// confirmation text makes the first press only ask, the second within ASK_SEC perform.
//
//   auto* ok = box->add_child(GoldButton::make("Войти"));
//   ok->pressed.connect(this, [this] { login(); });
//   box->add_child(GoldButton::action(record, [this](const nlohmann::json& b) { run(b["a"]); }));
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/button.h"
#include "ui/parts/action_button.h"

namespace olg::ui {

class GoldButton : public Button {
public:
    using ActionFn = std::function<void(const nlohmann::json& record)>;

    explicit GoldButton(std::string text = "", std::string name = "GoldButton");

    // Take the gold look when the button starts, unless another variation was set before.
    bool gold = true;

    static std::unique_ptr<GoldButton> make(std::string text, bool gold = true);
    // The button of a server record; `fn` gets the very record when the action is performed.
    static std::unique_ptr<GoldButton> action(const nlohmann::json& record, ActionFn fn);

    // A confirming button waits for its second press.
    bool armed() const { return armed_; }

protected:
    void ready() override;

private:
    void on_press();

    nlohmann::json record_;
    ActionButton b_;
    ActionFn fn_;
    bool armed_ = false;
};

}  // namespace olg::ui
