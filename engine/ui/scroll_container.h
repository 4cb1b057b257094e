// ScrollContainer: shows one child (the content, its first visible child control) in a clipped
// area that scrolls vertically. The content is as wide as the area and at least as tall; when it
// is taller the wheel scrolls it, a thin bar shows where it is, and, when drag scrolling is on, a
// pointer drag that leaves the dead zone scrolls it: the controls under the finger are told that a
// scroll began (their press is cancelled) and the drag's release clicks nothing.
//
//   auto* scroll = window->make_child<ScrollContainer>();
//   scroll->set_drag_scroll(true);              // phones: drag anywhere in the list
//   auto* list = scroll->make_child<VBoxContainer>();
//   scroll->set_scroll_vertical(scroll->max_scroll());   // after layout: to the end
//
// Theme "ScrollContainer": style "panel" (drawn behind, its margins inset the content), style
// "grabber" for the bar's thumb when the theme has one, else the colour "grabber_color";
// constants "bar_width" (4) and "bar_margin" (2).
#pragma once

#include <string>

#include "engine/ui/container.h"

namespace olg {

class ScrollContainer : public Container {
public:
    explicit ScrollContainer(std::string name = "ScrollContainer");

    std::string_view theme_type() const override { return "ScrollContainer"; }

    Control* content() const;

    // Whole pixels, clamped to 0..max_scroll().
    float scroll_vertical() const { return scroll_; }
    void set_scroll_vertical(float position);
    // The content's height and the visible height; the position runs 0..range − page.
    float vertical_range() const;
    float page() const;
    float max_scroll() const;
    bool can_scroll() const { return vertical_range() > page() + 1.0f; }
    // Scrolls the least needed to show a control below the content.
    void ensure_visible(const Control* control);

    void set_drag_scroll(bool on);
    bool drag_scroll() const { return drag_scroll_; }
    // How far (logical pixels) a drag must go before it scrolls.
    void set_dead_zone(float pixels) { dead_zone_ = pixels; }
    float dead_zone() const { return dead_zone_; }
    // Pixels per wheel step; 0 scrolls an eighth of the page.
    void set_wheel_step(float pixels) { wheel_step_ = pixels; }
    void set_bar_visible(bool visible);
    bool is_dragging() const { return scrolling_; }

    Signal<float> scrolled;

    glm::vec2 minimum_size() const override;

protected:
    void draw(Canvas& canvas) override;
    void draw_over(Canvas& canvas) override;
    bool draws_over_children() const override { return bar_visible_; }
    bool gui_input(const InputEvent& event) override;
    bool early_input(const InputEvent& event) override;
    void sort_children() override;

private:
    Rect2 inner_rect() const;
    void place_content();

    float scroll_ = 0.0f;
    float drag_rest_ = 0.0f;  // fractions of pixels dragged but not yet scrolled
    bool drag_scroll_ = false;
    float dead_zone_ = 10.0f;
    float wheel_step_ = 0.0f;
    bool bar_visible_ = true;
    bool tracking_ = false;
    bool scrolling_ = false;
    glm::vec2 press_point_{0.0f};
};

}  // namespace olg
