// MarginContainer: its children fill it inside margins, the theme constants "margin_left",
// "margin_top", "margin_right" and "margin_bottom" (default 0; per-control overrides are the usual
// way to set them).
//
//   auto* body = frame->make_child<MarginContainer>();
//   body->set_margins({16, 8, 16, 8});
#pragma once

#include <string>

#include "engine/ui/container.h"

namespace olg {

class MarginContainer : public Container {
public:
    explicit MarginContainer(std::string name = "MarginContainer");

    std::string_view theme_type() const override { return "MarginContainer"; }

    // The four margins as constant overrides.
    void set_margins(const Margins& margins);
    Margins margins() const;

    glm::vec2 minimum_size() const override;

protected:
    void sort_children() override;
    float height_for_width(float width) const override;
};

}  // namespace olg
