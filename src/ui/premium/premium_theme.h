// PremiumTheme: loads the premium look's theme ("ui/premium/theme_premium.json" in the content)
// with its style box kind "plate" registered first, as GameTheme does for the game's "gloss".
//
//   auto theme = PremiumTheme::load();        // null (logged) when the file is missing or broken
//   stage->set_theme(theme);
#pragma once

#include <memory>
#include <string_view>

namespace olg {
class Theme;
}

namespace olg::ui {

class PremiumTheme {
public:
    static constexpr std::string_view PATH = "ui/premium/theme_premium.json";

    PremiumTheme() = delete;

    // Adds the kind "plate" to the registry; calling it again changes nothing.
    static void register_kinds();
    static std::shared_ptr<Theme> load(std::string_view path = PATH);
};

}  // namespace olg::ui
