// Reading JSON records from outside (server answers, files) without ever throwing.
//
//   const auto j = olg::parse_json(body).value_or(nlohmann::json::object());
//   int gold     = olg::num(j, "gold", 0);           // the default's type is the result's type
//   double speed = olg::num(j, "speed", 1.0);
//   std::string name = olg::str(j, "name", "?");
//   for (const auto& item : olg::arr(j, "items")) ... olg::num(item, "id", int64_t{0}) ...
//   const auto& hero = olg::obj(j, "hero");
//
// Every reader gives its default when the record is not an object, the key is missing, or the value
// has another JSON type. Numbers may be whole or floating point either way: a whole-number read
// truncates toward zero and clamps to the target type's range, NaN gives the default. The as_*
// readers do the same for a value itself (array elements).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace olg {

namespace json_detail {

template <typename J>
inline constexpr bool is_json = nlohmann::detail::is_basic_json<J>::value;

template <typename T>
inline constexpr bool is_number = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

template <typename T>
T from_double(const double v, const T def) {
    if (std::isnan(v)) return def;
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isfinite(v)) {
            // A finite value outside the target's range is undefined to convert.
            if (v > static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
            if (v < static_cast<double>(std::numeric_limits<T>::lowest())) return std::numeric_limits<T>::lowest();
        }
        return static_cast<T>(v);
    } else {
        // Bounds as doubles: max() may round up to the next power of two, so ">=" is the safe test.
        const double t = std::trunc(v);
        if (t >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
        if (t <= static_cast<double>(std::numeric_limits<T>::lowest())) return std::numeric_limits<T>::lowest();
        return static_cast<T>(t);
    }
}

template <typename T>
T from_signed(const std::int64_t v) {
    if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(v);
    } else if constexpr (std::is_signed_v<T>) {
        if (v > static_cast<std::int64_t>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
        if (v < static_cast<std::int64_t>(std::numeric_limits<T>::lowest())) return std::numeric_limits<T>::lowest();
        return static_cast<T>(v);
    } else {
        if (v < 0) return 0;
        if (static_cast<std::uint64_t>(v) > std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
        return static_cast<T>(v);
    }
}

template <typename T>
T from_unsigned(const std::uint64_t v) {
    if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(v);
    } else {
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
        return static_cast<T>(v);
    }
}

template <typename J>
const J* member(const J& j, const std::string_view key) {
    if (!j.is_object()) return nullptr;
    const auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

}  // namespace json_detail

// ---- a value itself ----

template <typename J, typename T>
    requires json_detail::is_json<J> && json_detail::is_number<T>
T as_num(const J& v, const T def) {
    if (v.is_number_unsigned()) return json_detail::from_unsigned<T>(v.template get<std::uint64_t>());
    if (v.is_number_integer()) return json_detail::from_signed<T>(v.template get<std::int64_t>());
    if (v.is_number_float()) return json_detail::from_double<T>(v.template get<double>(), def);
    return def;
}

template <typename J>
    requires json_detail::is_json<J>
std::string as_str(const J& v, const std::string_view def) {
    if (v.is_string()) return v.template get_ref<const typename J::string_t&>();
    return std::string(def);
}

template <typename J>
    requires json_detail::is_json<J>
bool as_boolean(const J& v, const bool def) {
    if (v.is_boolean()) return v.template get<bool>();
    return def;
}

// ---- a member of an object ----

template <typename J, typename T>
    requires json_detail::is_json<J> && json_detail::is_number<T>
T num(const J& j, const std::string_view key, const T def) {
    const J* v = json_detail::member(j, key);
    return v ? as_num(*v, def) : def;
}

template <typename J>
    requires json_detail::is_json<J>
std::string str(const J& j, const std::string_view key, const std::string_view def = "") {
    const J* v = json_detail::member(j, key);
    return v ? as_str(*v, def) : std::string(def);
}

template <typename J>
    requires json_detail::is_json<J>
bool boolean(const J& j, const std::string_view key, const bool def) {
    const J* v = json_detail::member(j, key);
    return v ? as_boolean(*v, def) : def;
}

// The member when it is an object, else a shared empty object.
template <typename J>
    requires json_detail::is_json<J>
const J& obj(const J& j, const std::string_view key) {
    static const J empty = J::object();
    const J* v = json_detail::member(j, key);
    return v && v->is_object() ? *v : empty;
}

// The member when it is an array, else a shared empty array.
template <typename J>
    requires json_detail::is_json<J>
const J& arr(const J& j, const std::string_view key) {
    static const J empty = J::array();
    const J* v = json_detail::member(j, key);
    return v && v->is_array() ? *v : empty;
}

// Arrays and objects nested deeper than this are refused: no record of ours comes near it, and a
// copy of a deeper value recurses once per level.
inline constexpr std::size_t kJsonMaxDepth = 64;

// The document, or nullopt for text that is not JSON or nests deeper than max_depth (never throws;
// the parser itself does not recurse, so any depth of text is safe to refuse).
std::optional<nlohmann::json> parse_json(std::string_view text, std::size_t max_depth = kJsonMaxDepth);
std::optional<nlohmann::ordered_json> parse_ordered_json(std::string_view text,
                                                         std::size_t max_depth = kJsonMaxDepth);

}  // namespace olg
