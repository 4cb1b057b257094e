// ActionButton: a server button record — label "n", look "k" ("gold" for the gold button),
// refusal "off" (shown instead of the label; the button is disabled), confirmation "ask" (the
// first press shows it; a second press within ASK_SEC performs) and its ServerAction "a". Read
// leniently: a missing or mistyped key takes its default. GoldButton::action builds the button.
//
//   const ActionButton b = ActionButton::from_json(record);
//   if (!b.off.empty()) ...
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace olg::ui {

struct ActionButton {
    std::string n;
    std::string k;
    std::string off;
    std::string ask;
    nlohmann::json a;  // the ServerAction as sent; null when missing

    static ActionButton from_json(const nlohmann::json& record);
    bool gold() const { return k == "gold"; }
};

}  // namespace olg::ui
