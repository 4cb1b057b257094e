/*
 * Runs a drop-down list, from placing it against an anchor to reporting the chosen index. Rows
 * share one height and have no stored rectangles: item_rect() derives each from its index and
 * scroll_, and drawing, hit testing and scrolling into view all use it. Input comes by two routes,
 * early_input() for keys and presses outside, gui_input() for the pointer. Both reach choose(),
 * which closes the menu before it emits index_pressed.
 */
#include "engine/ui/popup_menu.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL_scancode.h>

#include "engine/core/log.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/font.h"

namespace olg {
namespace {

// item_text() returns a reference, so an index out of range needs a string that outlives the call.
const std::string empty_text;
// A press that moves further than this is a drag that scrolls, not a choice.
constexpr float kDragSlop = 8.0f;
// Rows scrolled by one wheel step.
constexpr float kWheelRows = 3.0f;

}  // namespace

PopupMenu::PopupMenu(std::string name) : Control(std::move(name)) {
    set_early_input(true);
    // Visibility is the open state itself, as is_open() reads it, so a new menu has to start
    // hidden.
    set_visible(false);
}

PopupMenu* PopupMenu::make_for(Node& owner, std::string name) {
    // The name is used here for the layer first and moved into the menu only afterwards.
    auto* layer = owner.make_child<CanvasLayer>(name + "Layer", layer_level);
    return layer->make_child<PopupMenu>(std::move(name));
}

// ---- items ----

int PopupMenu::add_item(std::string text) {
    items_.push_back({std::move(text), false});
    update_minimum_size();
    queue_redraw();
    return item_count() - 1;
}

void PopupMenu::clear() {
    items_.clear();
    highlighted_ = -1;
    update_minimum_size();
    queue_redraw();
}

const std::string& PopupMenu::item_text(int item) const { return valid(item) ? items_[size_t(item)].text : empty_text; }

void PopupMenu::set_item_disabled(int item, bool disabled) {
    if (!valid(item)) {
        logf_error("PopupMenu {}: no item {} to disable", name(), item);
        return;
    }
    items_[size_t(item)].disabled = disabled;
    // A disabled item may not keep the highlight, since Enter acts on the highlighted one.
    if (disabled && highlighted_ == item) highlighted_ = -1;
    queue_redraw();
}

bool PopupMenu::is_item_disabled(int item) const { return valid(item) && items_[size_t(item)].disabled; }

void PopupMenu::set_highlighted(int item) {
    // Keeps the rule that the highlight is -1 or an enabled item; anything else clears it.
    highlighted_ = valid(item) && !items_[size_t(item)].disabled ? item : -1;
    queue_redraw();
}

// ---- opening and closing ----

void PopupMenu::open_below(const Rect2& anchor, int highlighted) {
    const glm::vec2 view = parent_size();
    glm::vec2 size = glm::max(full_size(), combined_minimum_size());
    size.x = std::max(size.x, anchor.size.x);
    // The cut to the viewport comes last, after widening to the anchor, and is what makes a long
    // list scroll.
    size = glm::min(size, view);
    glm::vec2 at{anchor.position.x, anchor.end().y};
    // In a view 600 high, a menu of 200 under an anchor from 500 to 530 would end at 730, so it
    // opens above, at 300. With too little room on both sides it stays below, and the clamp then
    // pushes it up over the anchor.
    if (at.y + size.y > view.y && anchor.position.y - size.y >= 0.0f) at.y = anchor.position.y - size.y;
    at = glm::clamp(at, glm::vec2(0.0f), glm::max(view - size, glm::vec2(0.0f)));
    // The size must be set before the highlight is scrolled into view, because inner_rect() and
    // max_scroll() depend on it.
    set_rect({at, size});
    scroll_ = 0.0f;
    dragged_ = false;
    set_highlighted(highlighted);
    // Uses the stored highlight, not the argument: a disabled or invalid index has become -1 by
    // now and is ignored.
    keep_in_view(highlighted_);
    show();
}

void PopupMenu::close() {
    // Closing a closed menu does nothing, so closed is emitted once per opening.
    if (!is_visible()) return;
    hide();
    closed.emit();
}

void PopupMenu::choose(int item) {
    // The -1 of a click on no row, or of Enter with no highlight, ends here and leaves the menu
    // open.
    if (!valid(item) || items_[size_t(item)].disabled) return;
    // closed is emitted before index_pressed, so handlers of the choice find the menu already
    // hidden and may open it again.
    close();
    index_pressed.emit(item);
}

void PopupMenu::step_highlight(int direction) {
    if (items_.empty()) return;
    int at = highlighted_;
    // At most one full round, so a list with every item disabled ends the loop with the highlight
    // unchanged.
    for (int n = 0; n < item_count(); ++n) {
        // With no highlight, Down starts at the first item and Up at the last. Otherwise it wraps:
        // of 4 items, 3 going down gives 8 % 4 = 0, and 0 going up gives 3 % 4 = 3. Adding the
        // count avoids a negative remainder.
        at = at < 0 ? (direction > 0 ? 0 : item_count() - 1) : (at + direction + item_count()) % item_count();
        if (!items_[size_t(at)].disabled) {
            set_highlighted(at);
            keep_in_view(at);
            return;
        }
    }
}

// ---- geometry ----

float PopupMenu::row_height() const {
    const std::shared_ptr<Font> font = theme_font();
    const float line = font ? std::ceil(font->line_height(theme_font_size())) : 0.0f;
    return line + theme_constant("v_separation", 8.0f);
}

Rect2 PopupMenu::inner_rect() const { return theme_style_box("panel").content_rect({{0.0f, 0.0f}, size()}); }

Rect2 PopupMenu::item_rect(int item) const {
    if (!valid(item)) return {};
    const Rect2 inner = inner_rect();
    const float h = row_height();
    // With rows 24 high, an inner top of 4 and a scroll of 30, item 2 starts at 4 + 48 - 30 = 22.
    return {inner.position.x, inner.position.y + h * float(item) - scroll_, inner.size.x, h};
}

float PopupMenu::max_scroll() const {
    return std::max(row_height() * float(item_count()) - inner_rect().size.y, 0.0f);
}

void PopupMenu::set_scroll(float y) {
    const float to = std::clamp(y, 0.0f, max_scroll());
    if (to == scroll_) return;
    scroll_ = to;
    queue_redraw();
}

void PopupMenu::keep_in_view(int item) {
    if (!valid(item)) return;
    const Rect2 inner = inner_rect();
    const Rect2 r = item_rect(item);
    // Scrolls by just the part that sticks out, so a row already in full view causes no movement.
    if (r.position.y < inner.position.y)
        set_scroll(scroll_ - (inner.position.y - r.position.y));
    else if (r.end().y > inner.end().y)
        set_scroll(scroll_ + (r.end().y - inner.end().y));
}

int PopupMenu::item_at(glm::vec2 local) const {
    // Rows scrolled out of the panel still have rectangles, so the point must be checked against
    // the visible area first.
    if (!inner_rect().has_point(local)) return -1;
    for (int i = 0; i < item_count(); ++i)
        if (item_rect(i).has_point(local)) return i;
    return -1;
}

float PopupMenu::widest_item() const {
    float width = 0.0f;
    if (const std::shared_ptr<Font> font = theme_font())
        for (const Item& item : items_) width = std::max(width, std::ceil(font->width(item.text, theme_font_size())));
    return width;
}

glm::vec2 PopupMenu::full_size() const {
    return theme_style_box("panel").minimum_size() + glm::vec2(widest_item(), row_height() * float(item_count()));
}

glm::vec2 PopupMenu::minimum_size() const {
    // One row high at least: a long list scrolls instead of pushing past the screen.
    const glm::vec2 full = full_size();
    // The inner min() is 0 for an empty list, which then asks for the frame alone.
    const float one_row = theme_style_box("panel").minimum_size().y + row_height() * float(std::min(item_count(), 1));
    return {full.x, std::min(full.y, one_row)};
}

// ---- input ----

bool PopupMenu::early_input(const InputEvent& event) {
    const bool press = (event.kind == InputEvent::Kind::mouse_button || event.kind == InputEvent::Kind::touch) &&
                       event.pressed;
    if (press) {
        // A press inside is passed on so that gui_input() can handle it. Outside, any button
        // counts, a wheel step included.
        if (screen_rect().has_point(event.position)) return false;
        close();
        return true;
    }
    // Typed text comes as its own event beside the key press, so it has to be held back too.
    if (event.kind == InputEvent::Kind::text) return true;
    if (event.kind != InputEvent::Kind::key) return false;
    // Only presses act, but releases are taken as well by the return at the end.
    if (event.pressed) {
        switch (event.scancode) {
            case SDL_SCANCODE_ESCAPE: close(); break;
            case SDL_SCANCODE_UP: step_highlight(-1); break;
            case SDL_SCANCODE_DOWN: step_highlight(1); break;
            case SDL_SCANCODE_RETURN:
            case SDL_SCANCODE_KP_ENTER: choose(highlighted_); break;
            default: break;
        }
    }
    // Modal while open: no key reaches what lies under it.
    return true;
}

bool PopupMenu::gui_input(const InputEvent& event) {
    if (event.kind == InputEvent::Kind::mouse_motion) {
        if (event.button_mask & button_mask(MouseButton::left)) {
            // Once past the slop the gesture stays a drag until the next press, so returning to
            // the starting point still chooses nothing.
            dragged_ = dragged_ || std::abs(event.position.y - press_y_) > kDragSlop;
            if (dragged_) set_scroll(scroll_ - event.relative.y);
        }
        const int over = item_at(event.position);
        // Leaving the rows keeps the last highlight, while moving onto a disabled row clears it.
        if (over >= 0 && over != highlighted_) set_highlighted(over);
        return true;
    }
    if (event.kind != InputEvent::Kind::mouse_button) return true;
    if (event.is_wheel()) {
        // Only the pressed half of a wheel event scrolls; with rows 24 high that is 72.
        if (event.pressed)
            set_scroll(scroll_ + (event.button == MouseButton::wheel_down ? 1.0f : -1.0f) * kWheelRows * row_height());
        return true;
    }
    if (event.button != MouseButton::left) return true;
    if (event.pressed) {
        press_y_ = event.position.y;
        dragged_ = false;
    } else if (!dragged_) {
        // The choice is made on release, by the row under the pointer then, because a press may
        // still turn into a drag.
        choose(item_at(event.position));
    }
    return true;
}

void PopupMenu::mouse_exit() { queue_redraw(); }

// ---- drawing ----

void PopupMenu::draw(Canvas& canvas) {
    canvas.draw_style_box(theme_style_box("panel"), {{0.0f, 0.0f}, size()});
    const std::shared_ptr<Font> font = theme_font();
    if (!font) return;
    const float fs = theme_font_size();
    const FontMetrics m = font->metrics(fs);
    const Color ink = theme_color("font_color");
    const Rect2 inner = inner_rect();
    canvas.push_clip(inner);
    for (int i = 0; i < item_count(); ++i) {
        const Rect2 r = item_rect(i);
        // Skips rows wholly outside the panel; the clip trims those partly inside.
        if (r.end().y < inner.position.y || r.position.y > inner.end().y) continue;
        const Item& item = items_[size_t(i)];
        Color colour = ink;
        if (item.disabled) {
            colour = theme_color("font_disabled_color", ink.with_alpha(ink.a * 0.5f));
        } else if (i == highlighted_) {
            if (has_theme_style_box("hover"))
                canvas.draw_style_box(theme_style_box("hover"), r);
            else
                canvas.draw_rect(r, Color(1.0f, 1.0f, 1.0f, 0.15f));
            colour = theme_color("font_hover_color", ink);
        }
        const float baseline = m.centred_baseline(r.position.y, r.size.y);
        canvas.draw_text(*font, {r.position.x, baseline}, item.text, fs, colour);
    }
    canvas.pop_clip();
}

}  // namespace olg
