// PanelContainer: draws its "panel" style box and lays its children out inside the box's content
// margins (each child fills that room, by its size flags).
//
//   auto* toast = stack->make_child<PanelContainer>();
//   toast->set_theme_type_variation("Toast");
//   toast->make_child<Label>(text);
#pragma once

#include <string>

#include "engine/ui/container.h"

namespace olg {

class PanelContainer : public Container {
public:
    explicit PanelContainer(std::string name = "PanelContainer");

    std::string_view theme_type() const override { return "PanelContainer"; }

    glm::vec2 minimum_size() const override;

protected:
    void draw(Canvas& canvas) override;
    void sort_children() override;
    float height_for_width(float width) const override;
};

}  // namespace olg
