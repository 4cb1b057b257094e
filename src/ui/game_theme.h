// GameTheme: loads the game's interface theme ("ui/theme.json" in the content) with the style
// box kinds of the game registered first, so the theme's plates ("gloss") are understood.
//
//   T::use();
//   auto theme = GameTheme::load();          // null (logged) when the file is missing or broken
//   ui_layer->set_theme(theme);
#pragma once

#include <memory>
#include <string_view>

namespace olg {
class Theme;
}

namespace olg::ui {

class GameTheme {
public:
    static constexpr std::string_view PATH = "ui/theme.json";

    GameTheme() = delete;

    // Adds the game's style box kinds to the registry; calling it again changes nothing.
    static void register_kinds();
    static std::shared_ptr<Theme> load(std::string_view path = PATH);
};

}  // namespace olg::ui
