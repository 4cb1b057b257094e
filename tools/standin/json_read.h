// Lenient readers for JSON that comes from outside (request bodies, data files, saved state).
//
// They never throw: a missing key or a value of the wrong type gives the default, and numbers
// are accepted whole or floating and clamped to the target type's range.
//   const int64_t n = jnum(body, "n", 0);  const std::string name = jstr(body, "name", "");
//   const int tier = jint_in(item, "t", 0, 0, 5);
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace olg::standin {

using Json = nlohmann::json;

// A number as a whole number, truncated toward zero; non-finite or non-number values give def.
inline int64_t jint(const Json& v, int64_t def) {
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                               : static_cast<int64_t>(u);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d)) return def;
        if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
        if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(d);
    }
    return def;
}

inline double jdouble(const Json& v, double def) {
    if (!v.is_number()) return def;
    const double d = v.get<double>();
    return std::isfinite(d) ? d : def;
}

inline const Json& jat(const Json& j, const char* key) {
    static const Json null_value;
    if (!j.is_object()) return null_value;
    const auto it = j.find(key);
    return it == j.end() ? null_value : *it;
}

inline int64_t jnum(const Json& j, const char* key, int64_t def) { return jint(jat(j, key), def); }
inline double jreal(const Json& j, const char* key, double def) { return jdouble(jat(j, key), def); }

inline std::string jstr(const Json& j, const char* key, const std::string& def) {
    const Json& v = jat(j, key);
    return v.is_string() ? v.get<std::string>() : def;
}

inline bool jflag(const Json& j, const char* key) {
    const Json& v = jat(j, key);
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return jdouble(v, 0) != 0;
    if (v.is_string()) return !v.get_ref<const std::string&>().empty();
    return false;
}

// References into j, or to a shared empty value; safe to iterate in a range-for.
inline const Json& jobj(const Json& j, const char* key) {
    static const Json empty = Json::object();
    const Json& v = jat(j, key);
    return v.is_object() ? v : empty;
}

inline const Json& jarr(const Json& j, const char* key) {
    static const Json empty = Json::array();
    const Json& v = jat(j, key);
    return v.is_array() ? v : empty;
}

// A whole file that must hold one JSON object (data files, saved state); false + error naming the
// file when it cannot be read or is anything else.
bool read_json_object(const std::string& path, Json& out, std::string& error);

// Clamp helper for counts read from outside.
inline int64_t clamp64(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A whole-number member clamped to lo .. hi, for int fields; hi must fit an int.
inline int jint_in(const Json& j, const char* key, int64_t def, int64_t lo, int64_t hi) {
    return static_cast<int>(clamp64(jnum(j, key, def), lo, hi));
}

}  // namespace olg::standin
