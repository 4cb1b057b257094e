/*
 * These readers share one lookup, which gives a null pointer both for a missing key and for a
 * value that is no object, so a single check covers either case.
 */
#include "game/view_read.h"

#include <cstdint>

#include "engine/io/json_read.h"

namespace olg::game {
namespace {

const nlohmann::json* member(const nlohmann::json& j, const std::string_view key) {
    if (!j.is_object()) return nullptr;
    const auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

}  // namespace

bool flag(const nlohmann::json& j, const std::string_view key) {
    const nlohmann::json* v = member(j, key);
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    return as_num(*v, 0.0) != 0.0;
}

std::string id_text(const nlohmann::json& j, const std::string_view key) {
    const nlohmann::json* v = member(j, key);
    if (!v) return "";
    if (v->is_string()) return v->get<std::string>();
    // nlohmann counts unsigned numbers as integers too, so unsigned is asked first; an id above
    // the int64 maximum would otherwise come out negative.
    if (v->is_number_unsigned()) return std::to_string(v->get<uint64_t>());
    if (v->is_number_integer()) return std::to_string(v->get<int64_t>());
    return "";
}

const nlohmann::json& object_or_null(const nlohmann::json& j, const std::string_view key) {
    static const nlohmann::json none;
    const nlohmann::json* v = member(j, key);
    return v && v->is_object() ? *v : none;
}

}  // namespace olg::game
