/*
 * Reads and writes one JSON object on disk, and resolves key bindings by laying the stored "keys"
 * object over a built-in table. Setting a value loads the whole object, changes one member and
 * saves it all, so the other settings are carried along. Bindings use the same two calls, get_v()
 * and put(), under the single name "keys".
 */
#include "game/prefs.h"

#include <SDL_scancode.h>

#include "engine/io/files.h"
#include "engine/io/json_read.h"
#include "engine/io/user_dir.h"

namespace olg::game {
namespace {

std::string prefs_path() { return user_path(Prefs::FILE_NAME); }

// Gives 0 for an action that is not in the table.
int default_key(std::string_view action) {
    for (const auto& [name, code] : Prefs::KEY_DEF())
        if (name == action) return code;
    return 0;
}

// The key of an action in a stored "keys" value: its own number, else the built-in key.
int bound_key(const nlohmann::json& keys, std::string_view action) {
    if (keys.is_object()) {
        const auto it = keys.find(action);
        if (it != keys.end() && it->is_number()) return as_num(*it, default_key(action));
    }
    return default_key(action);
}

}  // namespace

const std::vector<std::pair<std::string, int>>& Prefs::KEY_DEF() {
    // key_set() walks this table to find the action that holds a key, so an action left out of it
    // takes no part in the swap and has no default.
    static const std::vector<std::pair<std::string, int>> keys = {
        {"p1", SDL_SCANCODE_1},    {"p2", SDL_SCANCODE_2},    {"p3", SDL_SCANCODE_3},
        {"p4", SDL_SCANCODE_4},    {"crown", SDL_SCANCODE_SPACE}, {"dash", SDL_SCANCODE_LSHIFT},
        {"pot", SDL_SCANCODE_Q},   {"food", SDL_SCANCODE_E},  {"tab", SDL_SCANCODE_TAB},
        {"auto", SDL_SCANCODE_X},  {"mount", SDL_SCANCODE_Z},
    };
    return keys;
}

const std::vector<std::pair<std::string, std::string>>& Prefs::KEY_L() {
    static const std::vector<std::pair<std::string, std::string>> labels = {
        {"crown", "Удар"},   {"p1", "Приём 1"}, {"p2", "Приём 2"},        {"p3", "Приём 3"},
        {"p4", "Приём 4"},   {"dash", "Рывок"}, {"pot", "Зелье"},         {"food", "Еда"},
        {"tab", "Сменить цель"}, {"auto", "Автобой"}, {"mount", "Конь"},
    };
    return labels;
}

nlohmann::json Prefs::read_all() {
    const auto text = read_text_file(prefs_path());
    if (!text) return nlohmann::json::object();
    auto parsed = parse_json(*text);
    // Valid JSON of another kind, such as an array, also reads as {}, so callers may look up
    // members without checking.
    if (!parsed || !parsed->is_object()) return nlohmann::json::object();
    return std::move(*parsed);
}

nlohmann::json Prefs::get_v(const std::string& k, const nlohmann::json& def) {
    const nlohmann::json all = read_all();
    const auto it = all.find(k);
    // A stored null is returned as null; def stands in only for an absent name.
    return it == all.end() ? def : *it;
}

void Prefs::put(const std::string& k, const nlohmann::json& v) {
    nlohmann::json all = read_all();
    all[k] = v;
    const std::string path = prefs_path();
    if (path.empty()) return;
    write_file_atomic(path, all.dump());
}

int Prefs::key_of(std::string_view action) { return bound_key(get_v("keys"), action); }

void Prefs::key_set(std::string_view action, int code) {
    nlohmann::json keys = get_v("keys");
    // Nothing stored gives null here, and a value of another type is discarded, because the lines
    // below assign by action name.
    if (!keys.is_object()) keys = nlohmann::json::object();
    // One read of the file: the copy holds every binding that is stored, the table the rest.
    const int former = bound_key(keys, action);
    for (const auto& [other, def] : KEY_DEF()) {
        if (other == action) continue;
        // Swaps rather than leaving two actions on one key. With the defaults, binding "p1" to Q
        // finds "pot" on Q, so "pot" takes the 1 key that "p1" had, and then "p1" takes Q.
        if (bound_key(keys, other) == code) keys[other] = former;
    }
    keys[std::string(action)] = code;
    put("keys", keys);
}

}  // namespace olg::game
