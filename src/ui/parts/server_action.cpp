/*
 * Reads [name, args] arrays without throwing on a wrong shape, which gives an empty name or list;
 * is_client and valid both judge by name, so a bad action is neither.
 */
#include "ui/parts/server_action.h"

namespace olg::ui {

std::string ServerAction::name(const nlohmann::json& a) {
    if (!a.is_array() || a.empty() || !a[0].is_string()) return "";
    return a[0].get<std::string>();
}

nlohmann::json ServerAction::args(const nlohmann::json& a) {
    if (a.is_array() && a.size() >= 2 && a[1].is_array()) return a[1];
    return nlohmann::json::array();
}

bool ServerAction::is_client(const nlohmann::json& a) {
    const std::string n = name(a);
    return !n.empty() && n.front() == '@';
}

bool ServerAction::valid(const nlohmann::json& a) { return !name(a).empty(); }

}  // namespace olg::ui
