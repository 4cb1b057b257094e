// Container: a control that places its children (child controls' anchors do not apply inside it).
// It lays them out in the layout stage when it changed size or when a child's least size really
// changed, was shown, hidden or removed; `sorted` is emitted after each layout of the children.
//
// A subclass implements sort_children() with fit_child_in_rect(), which honours the child's size
// flags: with fill the child takes the room given, without it keeps its least size and sits at the
// start, centre or end. Children moved by hand stay where they were put until the next layout.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/control.h"

namespace olg {

// Where children sit along a row or column that they do not fill.
enum class ContainerAlignment : uint8_t { begin, center, end };

class Container : public Control {
public:
    explicit Container(std::string name = "Container");

    std::string_view theme_type() const override { return "Container"; }

    // Asks for a layout of the children in this frame's layout stage.
    void queue_sort();
    bool sort_pending() const { return sort_pending_; }

    Signal<> sorted;

protected:
    virtual void sort_children() = 0;
    // Places the child in `room` (this container's space) by the child's size flags.
    void fit_child_in_rect(Control* child, const Rect2& room);
    // The child controls that take part: visible ones, in order.
    std::vector<Control*> layout_children() const;
    // For containers that stack their children on each other: the largest least size among the
    // layout children, and the most height one of them needs at a width.
    glm::vec2 largest_child_minimum() const;
    float tallest_child_at(float width) const;
    // The width a child takes in room of `width`, as fit_child_in_rect gives it.
    static float width_in(const Control* child, float width);

    // Lines laid end to end along one axis (a box's children, a grid's columns). The lengths
    // within `extent`: each line its least length, and lines of a weight above 0 share the room
    // that the others and the separations leave, by weight; one whose share is below its least
    // length keeps that and leaves the share.
    static std::vector<float> share_room(const std::vector<float>& least, const std::vector<float>& weight,
                                         float extent, float separation);
    struct Span {
        float begin;
        float length;
    };
    // The lines from `start`, `separation` apart, their edges rounded to whole pixels.
    static std::vector<Span> whole_pixel_spans(const std::vector<float>& lengths, float separation, float start);

    bool lays_out_children() const override { return true; }
    Container* as_container() override { return this; }
    void child_layout_changed() override { queue_sort(); }
    void size_changed() override { queue_sort(); }
    void theme_changed() override { queue_sort(); }

private:
    friend class UiRoot;
    void run_sort();

    bool sort_pending_ = true;
};

}  // namespace olg
