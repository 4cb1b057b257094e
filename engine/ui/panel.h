// Panel: draws its "panel" style box over its rectangle; children are placed by their anchors.
// It stops the pointer by default (a panel is something to press on, not through).
#pragma once

#include <string>

#include "engine/ui/control.h"

namespace olg {

class Panel : public Control {
public:
    explicit Panel(std::string name = "Panel");

    std::string_view theme_type() const override { return "Panel"; }

    glm::vec2 minimum_size() const override { return theme_style_box("panel").minimum_size(); }

protected:
    void draw(Canvas& canvas) override;
};

}  // namespace olg
