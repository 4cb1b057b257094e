// GridContainer: children in rows of `columns` cells, in order. A column is as wide as its widest
// least width and a row as tall as its tallest least height; columns holding a child with the
// horizontal expand flag share the spare width equally (rows likewise with vertical expand).
// Separations: theme constants "h_separation" and "v_separation" (default 4).
//
//   auto* props = card->make_child<GridContainer>(2);
//   props->make_child<Label>("Сила")->set_h_size_flags(SizeFlags::expand_fill);
//   props->make_child<Label>("+12");
#pragma once

#include <string>
#include <vector>

#include "engine/ui/container.h"

namespace olg {

class GridContainer : public Container {
public:
    explicit GridContainer(int columns = 1, std::string name = "GridContainer");

    std::string_view theme_type() const override { return "GridContainer"; }

    // At least 1.
    void set_columns(int columns);
    int columns() const { return columns_; }
    float h_separation() const { return theme_constant("h_separation", 4.0f); }
    float v_separation() const { return theme_constant("v_separation", 4.0f); }

    glm::vec2 minimum_size() const override;

protected:
    void sort_children() override;
    float height_for_width(float width) const override;

private:
    // Column (axis 0) or row (axis 1) places for the given extent.
    std::vector<Span> lines(const std::vector<Control*>& kids, int axis, float extent) const;

    int columns_;
};

}  // namespace olg
