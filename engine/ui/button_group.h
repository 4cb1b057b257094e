// ButtonGroup: toggle buttons of which at most one is down. Pressing one puts the others up.
// Without allow_unpress the one that is down stays down when pressed again (tabs, chips); with it
// a press puts it up and leaves none down.
//
//   auto group = std::make_shared<ButtonGroup>();
//   for (auto* chip : chips) { chip->set_toggle_mode(true); chip->set_button_group(group); }
#pragma once

#include <vector>

#include "engine/core/signal.h"
#include "engine/core/weak.h"

namespace olg {

class BaseButton;

class ButtonGroup {
public:
    explicit ButtonGroup(bool allow_unpress = false) : allow_unpress_(allow_unpress) {}
    ButtonGroup(const ButtonGroup&) = delete;
    ButtonGroup& operator=(const ButtonGroup&) = delete;

    void set_allow_unpress(bool allow) { allow_unpress_ = allow; }
    bool allow_unpress() const { return allow_unpress_; }

    // The members alive now, in the order they joined.
    std::vector<BaseButton*> buttons() const;
    // The member that is down, or null.
    BaseButton* pressed_button() const;

    // A member was pressed by the player.
    Signal<BaseButton*> pressed;

private:
    friend class BaseButton;
    void join(BaseButton* button);
    void leave(BaseButton* button);

    std::vector<Weak<BaseButton>> buttons_;
    bool allow_unpress_;
};

}  // namespace olg
