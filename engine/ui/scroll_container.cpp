/*
 * Shows one child through a clipped area and moves it up and down by scroll_, the distance from
 * the content's top to the area's top. The wheel, a drag and ensure_visible() all go through
 * set_scroll_vertical(), which clamps, moves the content and emits scrolled. sort_children() sets
 * the content's size and clamps the scroll again when sizes change. The bar is drawn over the
 * content from the same range and page.
 */
#include "engine/ui/scroll_container.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/input_router.h"
#include "engine/ui/ui_root.h"

namespace olg {

ScrollContainer::ScrollContainer(std::string name) : Container(std::move(name)) {
    set_clip_contents(true);
    set_mouse_filter(MouseFilter::stop);
}

// Only the first laid-out child is scrolled; null when there is none.
Control* ScrollContainer::content() const {
    const std::vector<Control*> kids = layout_children();
    return kids.empty() ? nullptr : kids.front();
}

Rect2 ScrollContainer::inner_rect() const { return theme_style_box("panel").content_rect({{0.0f, 0.0f}, size()}); }

float ScrollContainer::page() const { return inner_rect().size.y; }

// Takes the larger of size and minimum, so content whose minimum has grown can be scrolled to its
// new end before it has been resized.
float ScrollContainer::vertical_range() const {
    const Control* c = content();
    return c ? std::max(c->size().y, c->combined_minimum_size().y) : 0.0f;
}

float ScrollContainer::max_scroll() const { return std::max(vertical_range() - page(), 0.0f); }

void ScrollContainer::set_scroll_vertical(float position) {
    // The limit is rounded as well, so the scroll stays whole even at the end: range 250.4 and
    // page 100 allow 150.
    const float clamped = std::clamp(std::round(position), 0.0f, std::round(max_scroll()));
    // Without a change nothing is emitted, so a listener that sets the same position again does
    // not loop.
    if (clamped == scroll_) return;
    scroll_ = clamped;
    place_content();
    queue_redraw();
    scrolled.emit(scroll_);
}

void ScrollContainer::ensure_visible(const Control* control) {
    const Control* c = content();
    if (!c || !control || !c->is_ancestor_of(control)) return;
    // Screen units per local unit, used to bring the distances below back into the content's own
    // coordinates.
    const float sy = c->screen_rect().size.y / std::max(c->size().y, 1.0f);
    const Rect2 r = control->screen_rect();
    // Measured from the content's moving top, so it does not depend on the current scroll. With
    // page 100 and scroll 0, a control from 180 to 210 ends below the page and sets the scroll to
    // 110.
    const float top = (r.position.y - c->screen_rect().position.y) / sy;
    const float bottom = top + r.size.y / sy;
    if (top < scroll_)
        set_scroll_vertical(top);
    else if (bottom > scroll_ + page())
        set_scroll_vertical(bottom - page());
}

void ScrollContainer::set_drag_scroll(bool on) {
    drag_scroll_ = on;
    set_early_input(on);
    // Drops a drag in progress, which would otherwise resume if dragging were switched on again.
    if (!on) tracking_ = scrolling_ = false;
}

void ScrollContainer::set_bar_visible(bool visible) {
    bar_visible_ = visible;
    queue_redraw();
}

glm::vec2 ScrollContainer::minimum_size() const {
    const glm::vec2 frame = theme_style_box("panel").minimum_size();
    const Control* c = content();
    // The content's width counts in full, as there is no sideways scrolling; its height is left
    // out, since it can be scrolled.
    return {frame.x + (c ? c->combined_minimum_size().x : 0.0f), frame.y};
}

void ScrollContainer::place_content() {
    Control* c = content();
    if (!c) return;
    const Rect2 inner = inner_rect();
    // Changes only y; x and the size stay as sort_children() set them.
    c->set_position({c->position().x, inner.position.y - scroll_});
}

void ScrollContainer::sort_children() {
    Control* c = content();
    if (!c) {
        scroll_ = 0.0f;
        return;
    }
    const Rect2 inner = inner_rect();
    // Across, the content is placed like any child; down, it is its least height or, with fill,
    // at least the area's.
    const float least_y = c->combined_minimum_size().y;
    // With a least height of 60 in an area of 100, the content gets 100 with fill and 60 without.
    const float height = (c->v_size_flags() & SizeFlags::fill) ? std::max(least_y, inner.size.y) : least_y;
    const float before = scroll_;
    // Uses the height just computed, because max_scroll() would still see the content's old size.
    // If the content shrinks to 180 in an area of 100, a scroll of 200 drops to 80.
    scroll_ = std::clamp(scroll_, 0.0f, std::round(std::max(height - inner.size.y, 0.0f)));
    fit_child_in_rect(c, {inner.position.x, inner.position.y - scroll_, inner.size.x, height});
    // The bar follows the content's height and the scroll.
    queue_redraw();
    // Emitted last, so listeners find the content already in place.
    if (scroll_ != before) scrolled.emit(scroll_);
}

bool ScrollContainer::gui_input(const InputEvent& event) {
    if (event.kind != InputEvent::Kind::mouse_button || !event.pressed) return false;
    if (event.button != MouseButton::wheel_up && event.button != MouseButton::wheel_down) return false;
    if (!can_scroll()) return false;
    // Without a step of its own the wheel moves an eighth of the page, at least 1: a page of 240
    // gives 30.
    const float step = wheel_step_ > 0.0f ? wheel_step_ : std::max(page() / 8.0f, 1.0f);
    set_scroll_vertical(scroll_ + (event.button == MouseButton::wheel_up ? -step : step));
    return true;
}

// Follows a left press through to its release. The press itself returns false, and motion counts
// as a drag only beyond dead_zone_, so a short tap can still reach the control under it.
bool ScrollContainer::early_input(const InputEvent& event) {
    if (!drag_scroll_) return false;
    if (event.kind == InputEvent::Kind::mouse_button && event.button == MouseButton::left) {
        if (event.pressed) {
            // Only a press that lands in this area (not on a window over it) can become its drag.
            const UiRoot* ui = ui_root();
            const Control* hit = ui ? ui->control_at_logical(event.position) : nullptr;
            tracking_ = hit && (hit == this || is_ancestor_of(hit)) && can_scroll();
            scrolling_ = false;
            press_point_ = event.position;
            drag_rest_ = 0.0f;
            return false;
        }
        const bool was_scrolling = scrolling_;
        tracking_ = scrolling_ = false;
        // True only after a real drag, which keeps that release from also acting as a click.
        return was_scrolling;
    }
    if (event.kind != InputEvent::Kind::mouse_motion || !tracking_) return false;
    // The button is no longer held although no release came through here, so the drag ends.
    if (!(event.button_mask & button_mask(MouseButton::left))) {
        tracking_ = scrolling_ = false;
        return false;
    }
    if (!scrolling_) {
        const glm::vec2 d = event.position - press_point_;
        if (std::sqrt(d.x * d.x + d.y * d.y) <= dead_zone_) return false;
        scrolling_ = true;
        if (UiRoot* ui = ui_root()) ui->router().begin_scroll(this);
    }
    const float screen_scale = screen_rect().size.y / std::max(size().y, 1.0f);
    // set_scroll_vertical() rounds, so fractions are carried over to the next motion. At scale 2 a
    // motion of 3 is 1.5: it moves 1 and keeps 0.5, and the next 3 moves 2.
    drag_rest_ += event.relative.y / std::max(screen_scale, 1e-6f);
    const float whole = std::trunc(drag_rest_);
    drag_rest_ -= whole;
    // Subtracted, so that the content follows the pointer: dragging down goes back towards the
    // top.
    set_scroll_vertical(scroll_ - whole);
    return true;
}

void ScrollContainer::draw(Canvas& canvas) { canvas.draw_style_box(theme_style_box("panel"), {{0.0f, 0.0f}, size()}); }

void ScrollContainer::draw_over(Canvas& canvas) {
    if (!can_scroll()) return;
    const Rect2 inner = inner_rect();
    const float width = theme_constant("bar_width", 4.0f);
    const float margin = theme_constant("bar_margin", 2.0f);
    const float track = std::max(inner.size.y - 2.0f * margin, 0.0f);
    // The thumb's share of the track is the page's share of the range: track 100, page 104 and
    // range 416 give 25. The lower bound is capped at the track, because std::clamp needs its low
    // limit not to exceed the high one.
    const float thumb = std::clamp(track * page() / vertical_range(), std::min(4.0f * width, track), track);
    // The thumb travels over the free part of the track; with 75 free, half the scroll puts it
    // 37.5 below the track's top.
    const float y = inner.position.y + margin + (track - thumb) * (scroll_ / std::max(max_scroll(), 1.0f));
    const Rect2 bar(inner.end().x - margin - width, y, width, thumb);
    if (has_theme_style_box("grabber"))
        canvas.draw_style_box(theme_style_box("grabber"), bar);
    else
        canvas.draw_rect(bar, theme_color("grabber_color", Color(1.0f, 1.0f, 1.0f, 0.35f)));
}

}  // namespace olg
