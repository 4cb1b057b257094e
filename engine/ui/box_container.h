// BoxContainer: children in a row (HBoxContainer) or a column (VBoxContainer), each at least its
// least size along the line, `separation` (theme constant, default 4) between them. Children with
// the expand flag share the spare room by their stretch ratios (one that would get less than its
// least size keeps that and drops out of the share); without expanders the children sit at the
// start, centre or end. Across the line each child takes the whole breadth or, without fill, its
// least breadth placed by its shrink flag. Edges are rounded to whole pixels.
//
//   auto* row = box->make_child<HBoxContainer>();
//   row->add_theme_constant_override("separation", 8);
//   row->make_child<Label>("Мощь")->set_h_size_flags(SizeFlags::expand_fill);
#pragma once

#include <string>
#include <vector>

#include "engine/ui/container.h"

namespace olg {

class BoxContainer : public Container {
public:
    BoxContainer(bool vertical, std::string name);

    std::string_view theme_type() const override { return vertical_ ? "VBoxContainer" : "HBoxContainer"; }
    bool is_vertical() const { return vertical_; }

    void set_alignment(ContainerAlignment alignment);
    ContainerAlignment alignment() const { return alignment_; }
    float separation() const { return theme_constant("separation", 4.0f); }

    glm::vec2 minimum_size() const override;

protected:
    void sort_children() override;
    float height_for_width(float width) const override;

private:
    struct Slot {
        Control* child;
        float begin;
        float length;
    };
    // Where each child goes along the line when the line is `extent` long.
    std::vector<Slot> distribute(const std::vector<Control*>& children, float extent) const;

    bool vertical_;
    ContainerAlignment alignment_ = ContainerAlignment::begin;
};

class HBoxContainer : public BoxContainer {
public:
    explicit HBoxContainer(std::string name = "HBoxContainer") : BoxContainer(false, std::move(name)) {}
};

class VBoxContainer : public BoxContainer {
public:
    explicit VBoxContainer(std::string name = "VBoxContainer") : BoxContainer(true, std::move(name)) {}
};

}  // namespace olg
