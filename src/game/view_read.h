// Readers that the server's view records share, on top of engine/io/json_read.h: a flag the
// server writes as a boolean or a number, an id written as text or number, and a member object
// whose absence means something (null, where obj() would give {}).
//
//   const bool heavy = flag(foe, "heavy");          // true, 1 and 2.5 are set; missing is not
//   const std::string door = id_text(goal, "d");    // "7" for 7 and for "7"
//   if (const auto& cast = object_or_null(view, "cast"); !cast.is_null()) ...
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace olg::game {

// True for a boolean true or a number other than 0; false otherwise and when missing.
bool flag(const nlohmann::json& j, std::string_view key);

// The member as text when it is a string or a whole number; "" otherwise.
std::string id_text(const nlohmann::json& j, std::string_view key);

// The member when it is an object, else a shared null.
const nlohmann::json& object_or_null(const nlohmann::json& j, std::string_view key);

}  // namespace olg::game
