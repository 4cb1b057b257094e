/*
 * Paints one themed style box over the control's whole rectangle, in local coordinates.
 */
#include "engine/ui/panel.h"

namespace olg {

Panel::Panel(std::string name) : Control(std::move(name)) {}

void Panel::draw(Canvas& canvas) { canvas.draw_style_box(theme_style_box("panel"), {{0.0f, 0.0f}, size()}); }

}  // namespace olg
