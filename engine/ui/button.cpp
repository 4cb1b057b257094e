/*
 * Measures and paints a control made of a text block and an optional icon. Setters that can change
 * the measure ask for a new minimum size as well as a redraw. content_size() measures for both
 * minimum_size() and height_for_width(), while draw() places the icon first and leaves the text
 * what remains. The height of wrapped text depends on the button's width, so size_changed() feeds
 * a new width back into the minimum size.
 */
#include "engine/ui/button.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"

namespace olg {
namespace {

std::string_view state_name(BaseButton::DrawMode mode) {
    switch (mode) {
        case BaseButton::DrawMode::normal: return "normal";
        case BaseButton::DrawMode::hover: return "hover";
        case BaseButton::DrawMode::pressed: return "pressed";
        case BaseButton::DrawMode::hover_pressed: return "hover_pressed";
        case BaseButton::DrawMode::disabled: return "disabled";
    }
    return "normal";
}

// An icon of `natural` size scaled to fit `room`, aspect kept.
glm::vec2 fit_aspect(glm::vec2 natural, glm::vec2 room) {
    // Guards the divisions below against a zero side.
    if (natural.x <= 0.0f || natural.y <= 0.0f) return {0.0f, 0.0f};
    // The smaller ratio wins: 64x32 in a 32x32 room gives 0.5 and 1, so 32x16. The factor may
    // exceed 1, so a small icon is enlarged to the room.
    const float k = std::min(room.x / natural.x, room.y / natural.y);
    return glm::max(natural * k, glm::vec2(0.0f));
}

}  // namespace

Button::Button(std::string text, std::string name) : BaseButton(std::move(name)) { block_.set_text(std::move(text)); }

void Button::set_text(std::string text) {
    if (text == block_.text()) return;
    block_.set_text(std::move(text));
    update_minimum_size();
    queue_redraw();
}

void Button::set_icon(std::shared_ptr<CanvasTexture> icon) {
    if (icon == icon_) return;
    icon_ = std::move(icon);
    update_minimum_size();
    queue_redraw();
}

void Button::set_text_alignment(HAlign align) {
    // Alignment moves the text inside its room without changing what it needs, so a redraw is
    // enough.
    text_align_ = align;
    queue_redraw();
}

void Button::set_icon_alignment(HAlign align) {
    icon_align_ = align;
    update_minimum_size();
    queue_redraw();
}

void Button::set_vertical_icon_alignment(VAlign align) {
    // This also switches icon_beside(), and with it the axis on which icon and text sizes are
    // added, so the minimum size must be measured again.
    icon_v_align_ = align;
    update_minimum_size();
    queue_redraw();
}

void Button::set_expand_icon(bool on) {
    expand_icon_ = on;
    update_minimum_size();
    queue_redraw();
}

void Button::set_autowrap(bool on) {
    block_.set_wrap(on);
    update_minimum_size();
    queue_redraw();
}

void Button::set_ellipsis(bool on) {
    block_.set_ellipsis(on);
    update_minimum_size();
    queue_redraw();
}

glm::vec2 Button::icon_size() const {
    if (!icon_) return {0.0f, 0.0f};
    glm::vec2 s = icon_->size();
    const float max_width = theme_constant("icon_max_width");
    // Passing the icon's own height as the room leaves the width as the limit: 48x24 with a
    // maximum of 24 gives ratios 0.5 and 1, so 24x12.
    if (max_width > 0.0f && s.x > max_width) s = fit_aspect(s, {max_width, s.y});
    return s;
}

glm::vec2 Button::content_size(float width) const {
    const std::shared_ptr<Font> font = theme_font();
    const float sep = theme_constant("h_separation", 4.0f);
    // An expanded icon counts as zero here, which also removes the gap further down.
    const glm::vec2 icon = expand_icon_ ? glm::vec2(0.0f) : icon_size();
    const bool has_text = !block_.text().empty() && font;
    glm::vec2 text(0.0f);
    if (has_text) {
        // Only an icon beside the text narrows it: width 100, icon 20 and separation 4 leave 76
        // for wrapping.
        const float room = icon_beside() && icon.x > 0.0f ? width - icon.x - sep : width;
        text = block_.least_size(*font, theme_font_size(), 0.0f);
        // Wrapping replaces the height only; text.x stays the block's least width.
        if (block_.wrap()) text.y = block_.height_at(*font, theme_font_size(), room, 0.0f);
    }
    const float gap = has_text && icon.x > 0.0f ? sep : 0.0f;
    if (icon_beside()) return {text.x + icon.x + gap, std::max(text.y, icon.y)};
    return {std::max(text.x, icon.x), text.y + icon.y + gap};
}

glm::vec2 Button::minimum_size() const {
    const StyleBox& box = theme_style_box("normal");
    const glm::vec2 frame = box.minimum_size();
    // The current width goes in, so with wrapping the result depends on the present layout. The
    // frame comes from "normal" in every state, so hovering or pressing does not change the
    // minimum size.
    return frame + content_size(size().x - frame.x);
}

float Button::height_for_width(float width) const {
    if (!block_.wrap()) return combined_minimum_size().y;
    const glm::vec2 frame = theme_style_box("normal").minimum_size();
    return frame.y + content_size(width - frame.x).y;
}

void Button::size_changed() {
    // Only a new width matters to wrapped text. A resize that changes just the height stops here,
    // so a button growing to its new minimum height does not request yet another measure. The
    // stored width starts at -1, which no real width equals.
    if (block_.wrap() && size().x != laid_out_width_) {
        laid_out_width_ = size().x;
        update_minimum_size();
    }
}

Color Button::state_color(std::string_view prefix, std::string_view base) const {
    const Color fallback = theme_color(base, Color::white());
    const DrawMode mode = draw_mode();
    // Focus colours the font only in the normal state; in the others the state's colour is used
    // even with focus.
    if (mode == DrawMode::normal)
        return has_focus() && prefix == "font" ? theme_color("font_focus_color", fallback) : fallback;
    const auto named = [prefix](std::string_view state) {
        return std::string(prefix) + "_" + std::string(state) + "_color";
    };
    // "hover_pressed" falls back to "pressed", as the style boxes do.
    const Color next = mode == DrawMode::hover_pressed ? theme_color(named("pressed"), fallback) : fallback;
    // For prefix "font" in hover_pressed the lookups fall through font_hover_pressed_color,
    // font_pressed_color, font_color and then white.
    return theme_color(named(state_name(mode)), next);
}

void Button::draw(Canvas& canvas) {
    const Rect2 whole({0.0f, 0.0f}, size());
    const std::string_view state = state_name(draw_mode());
    const StyleBox& box = theme_style_box(state);
    canvas.draw_style_box(box, whole);
    if (has_focus() && has_theme_style_box("focus")) canvas.draw_style_box(theme_style_box("focus"), whole);

    const Rect2 inner = box.content_rect(whole);
    const std::shared_ptr<Font> font = theme_font();
    const bool has_text = font && !block_.text().empty();
    const float sep = theme_constant("h_separation", 4.0f);

    // The icon's place, then the room the text keeps.
    Rect2 text_room = inner;
    if (icon_) {
        glm::vec2 isize = icon_size();
        const float text_h = has_text ? block_.height_at(*font, theme_font_size(), inner.size.x, 0.0f) : 0.0f;
        if (icon_beside()) {
            if (expand_icon_) isize = fit_aspect(icon_->size(), {inner.size.x, inner.size.y});
            isize = glm::min(isize, inner.size);
        } else {
            // A stacked icon gets the height the text leaves: inner height 60, text 20 and
            // separation 4 give 36. Without text it may use the full height.
            const float room_h = std::max(inner.size.y - (has_text ? text_h + sep : 0.0f), 0.0f);
            isize = expand_icon_ ? fit_aspect(icon_->size(), {inner.size.x, room_h}) : glm::min(isize, {inner.size.x, room_h});
        }
        glm::vec2 at = inner.position;
        if (icon_beside()) {
            at.y += std::round((inner.size.y - isize.y) * 0.5f);
            if (icon_align_ == HAlign::left) {
                // Negative growth shrinks from the left: an inner width of 100 with icon 20 and
                // separation 4 leaves a text room starting 24 in and 76 wide.
                text_room = inner.grown(-(isize.x + sep), 0, 0, 0);
            } else if (icon_align_ == HAlign::right) {
                at.x = inner.end().x - isize.x;
                text_room = inner.grown(0, 0, -(isize.x + sep), 0);
            } else {
                // text_room stays the whole inner rectangle here, so the text, drawn later, goes
                // over the icon.
                at.x += std::round((inner.size.x - isize.x) * 0.5f);
            }
        } else {
            at.x += std::round((inner.size.x - isize.x) * 0.5f);
            // center cannot reach this branch, since icon_beside() has taken it, so the else case
            // is the bottom alignment.
            if (icon_v_align_ == VAlign::top) {
                text_room = inner.grown(0, -(isize.y + sep), 0, 0);
            } else {
                at.y = inner.end().y - isize.y;
                text_room = inner.grown(0, 0, 0, -(isize.y + sep));
            }
        }
        canvas.draw_texture(*icon_, {at, isize}, state_color("icon", "icon_normal_color"));
    }
    if (!has_text) return;
    TextLook look;
    look.size = theme_font_size();
    look.color = state_color("font", "font_color");
    look.outline = {theme_constant("outline_size"), theme_color("font_outline_color", Color::black())};
    block_.draw(canvas, text_room, *font, look, text_align_, VAlign::center);
}

}  // namespace olg
