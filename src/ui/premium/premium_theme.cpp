/*
 * Adds the plate style box kind to the shared registry unless it is there already, then loads the
 * theme, so records of that kind find their parser.
 */
#include "ui/premium/premium_theme.h"

#include "engine/ui/style_box_registry.h"
#include "engine/ui/theme.h"
#include "ui/premium/plate.h"

namespace olg::ui {

void PremiumTheme::register_kinds() {
    if (StyleBoxRegistry::has(Plate::kind_name)) return;
    StyleBoxRegistry::add(std::string(Plate::kind_name),
                          [](const nlohmann::json& record) { return Plate::from_json(record); });
}

std::shared_ptr<Theme> PremiumTheme::load(const std::string_view path) {
    register_kinds();
    return Theme::load(path);
}

}  // namespace olg::ui
