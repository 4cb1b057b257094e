/*
 * Answers a widget's layout questions from the interface it belongs to. Sizes and pixel lengths
 * find that interface through root_of, while attached looks at the control alone.
 */
#include "ui/screen.h"

#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/ui/control.h"
#include "engine/ui/ui_root.h"

namespace olg::ui {
namespace {

constexpr glm::vec2 kDesktop{1280.0f, 720.0f};

// May still return null when the current tree has no interface, so callers test the result.
const UiRoot* root_of(const Control* control) {
    if (control && control->ui_root()) return control->ui_root();
    return UiRoot::of(SceneTree::current());
}

}  // namespace

glm::vec2 Screen::size(const Control* control) {
    const UiRoot* ui = root_of(control);
    return ui ? ui->viewport_size() : kDesktop;
}

bool Screen::attached(const Control* control) {
    return control && control->is_inside_tree() && control->ui_root() && !control->is_queued_for_deletion();
}

int Screen::px(const Control* control, const float logical) {
    const UiRoot* ui = root_of(control);
    // At scale 1.5 a length of 33 gives 49.5 and rounds to 50.
    return int(std::lround(logical * (ui ? ui->interface_scale() : 1.0f)));
}

glm::ivec2 Screen::px(const Control* control, const glm::vec2 logical) {
    return {px(control, logical.x), px(control, logical.y)};
}

}  // namespace olg::ui
