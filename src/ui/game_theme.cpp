/*
 * Loads a theme only after the gloss style box kind is in the registry; the has() check lets
 * repeated loads skip adding it again.
 */
#include "ui/game_theme.h"

#include "engine/ui/style_box_registry.h"
#include "engine/ui/theme.h"
#include "ui/style_box_gloss.h"

namespace olg::ui {

void GameTheme::register_kinds() {
    if (StyleBoxRegistry::has(StyleBoxGloss::kind_name)) return;
    StyleBoxRegistry::add(std::string(StyleBoxGloss::kind_name),
                          [](const nlohmann::json& record) { return StyleBoxGloss::from_json(record); });
}

std::shared_ptr<Theme> GameTheme::load(const std::string_view path) {
    register_kinds();
    return Theme::load(path);
}

}  // namespace olg::ui
