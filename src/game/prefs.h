// Prefs: the player's local settings in "prefs.json" in the per-user data folder, and the fight
// key bindings with their defaults and labels.
//
// No state of its own: every read parses the file anew, every change writes the whole file back
// at once (atomically). A missing or broken file reads as {}. Key codes are SDL scancodes, so the
// file stays valid across runs and machines.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace olg::game {

class Prefs {
public:
    static constexpr const char* FILE_NAME = "prefs.json";

    static nlohmann::json get_v(const std::string& k, const nlohmann::json& def = nullptr);
    static void put(const std::string& k, const nlohmann::json& v);

    static int key_of(std::string_view action);
    static void key_set(std::string_view action, int code);

    // Built-in keys, in the order readers walk the actions.
    static const std::vector<std::pair<std::string, int>>& KEY_DEF();
    // Labels, in the order the settings window lists them.
    static const std::vector<std::pair<std::string, std::string>>& KEY_L();

    static nlohmann::json read_all();
};

}  // namespace olg::game
