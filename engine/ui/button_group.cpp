/*
 * Tracks members through weak references, so a destroyed button reads as null; lookups skip such
 * entries, while join() and leave() erase them.
 */
#include "engine/ui/button_group.h"

#include <algorithm>

#include "engine/ui/base_button.h"

namespace olg {

std::vector<BaseButton*> ButtonGroup::buttons() const {
    std::vector<BaseButton*> out;
    for (const auto& w : buttons_)
        if (BaseButton* b = w.get()) out.push_back(b);
    return out;
}

BaseButton* ButtonGroup::pressed_button() const {
    // Should several members be down, the one that joined first is returned.
    for (const auto& w : buttons_)
        if (BaseButton* b = w.get(); b && b->is_pressed()) return b;
    return nullptr;
}

void ButtonGroup::join(BaseButton* button) {
    std::erase_if(buttons_, [](const Weak<BaseButton>& w) { return !w.get(); });
    buttons_.emplace_back(button);
}

void ButtonGroup::leave(BaseButton* button) {
    std::erase_if(buttons_, [button](const Weak<BaseButton>& w) { return !w.get() || w.get() == button; });
}

}  // namespace olg
