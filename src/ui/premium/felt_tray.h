// FeltTray: the premium tray's panel, the felt with its inner shadow under the cells (style "Tray").
#pragma once

#include "engine/ui/panel_container.h"
#include "ui/premium/parts.h"

namespace olg::ui {

class FeltTray : public PanelContainer {
public:
    FeltTray() : PanelContainer("Tray") { set_theme_type_variation("Tray"); }

protected:
    void draw(Canvas& canvas) override {
        PanelContainer::draw(canvas);
        Parts::inset(*this, canvas);
    }
};

}  // namespace olg::ui
