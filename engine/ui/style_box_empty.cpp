/*
 * Builds a margins-only box from a theme record; missing margins stay zero.
 */
#include "engine/ui/style_box_empty.h"

namespace olg {

std::shared_ptr<StyleBoxEmpty> StyleBoxEmpty::from_json(const nlohmann::json& record) {
    auto box = std::make_shared<StyleBoxEmpty>();
    box->read_margins(record);
    return box;
}

}  // namespace olg
