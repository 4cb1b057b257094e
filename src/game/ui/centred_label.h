// The centred lines of the entry screens (title, subtitle, message) in a theme variation.
//
//   message_ = add_centred(box, "", "Err", "Message");
#pragma once

#include <string>

#include "engine/ui/label.h"

namespace olg::game {

inline Label* add_centred(Control* box, const std::string& text, const std::string& variation, const std::string& name) {
    auto* label = box->make_child<Label>(text, name);
    label->set_theme_type_variation(variation);
    label->set_horizontal_alignment(HAlign::center);
    return label;
}

}  // namespace olg::game
