// FlowContainer: children left to right at their least sizes, wrapping onto a new row when the
// next one does not fit the width (a child wider than the whole width gets a row of its own).
// Each row is as tall as its tallest child; the children of a row with the horizontal expand flag
// share the row's spare width by stretch ratio, otherwise the row sits at the start, centre or
// end. Separations: theme constants "h_separation" and "v_separation" (default 4). The least
// height follows the width, like a wrapped text.
//
//   auto* chips = box->make_child<FlowContainer>();
//   for (auto& [key, label] : items) chips->make_child<Button>(label);
#pragma once

#include <string>
#include <vector>

#include "engine/ui/container.h"

namespace olg {

class FlowContainer : public Container {
public:
    explicit FlowContainer(std::string name = "FlowContainer");

    std::string_view theme_type() const override { return "FlowContainer"; }

    void set_alignment(ContainerAlignment alignment);
    ContainerAlignment alignment() const { return alignment_; }
    float h_separation() const { return theme_constant("h_separation", 4.0f); }
    float v_separation() const { return theme_constant("v_separation", 4.0f); }

    // How many rows the children take at the current width.
    int row_count() const;

    glm::vec2 minimum_size() const override;

protected:
    void sort_children() override;
    void size_changed() override;
    float height_for_width(float width) const override;

private:
    struct Row {
        size_t first = 0;
        size_t count = 0;
        float width = 0.0f;   // least widths and separations
        float height = 0.0f;
    };
    std::vector<Row> rows(const std::vector<Control*>& kids, float width) const;
    static float rows_height(const std::vector<Row>& rows, float v_sep);

    ContainerAlignment alignment_ = ContainerAlignment::begin;
    float laid_out_width_ = -1.0f;
};

}  // namespace olg
