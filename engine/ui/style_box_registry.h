// Style box kinds by name, so theme files can hold kinds the engine does not know: the game
// registers its own before it loads a theme.
//
//   StyleBoxRegistry::add("plate", [](const nlohmann::json& j) { return Plate::from_json(j); });
//   auto box = StyleBoxRegistry::create({{"kind", "flat"}, {"bg", "#202020"}});
//
// The built-in kinds ("flat", "texture", "empty", "line") are always there. Process-wide, main
// thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/style_box.h"

namespace olg {

class StyleBoxRegistry {
public:
    using Factory = std::function<std::shared_ptr<StyleBox>(const nlohmann::json& record)>;

    // Adds or replaces a kind. An empty name or factory is refused (logged).
    static void add(std::string kind, Factory factory);
    static bool has(std::string_view kind);
    static std::vector<std::string> kinds();

    // A box from its theme record ("kind" defaults to "flat"). Null (logged) for a record that is
    // not an object or an unknown kind.
    static std::shared_ptr<StyleBox> create(const nlohmann::json& record);
};

}  // namespace olg
