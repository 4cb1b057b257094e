/*
 * Shows a texture inside a control's rectangle. The stretch mode is turned by placement() into a
 * target rectangle and a source part of the texture, and draw() passes both to the canvas. The
 * setters ask for a new layout only where the minimum size depends on the value.
 */
#include "engine/ui/texture_rect.h"

#include <algorithm>
#include <cmath>

namespace olg {

TextureRect::TextureRect(std::shared_ptr<CanvasTexture> texture, std::string name)
    : Control(std::move(name)), texture_(std::move(texture)) {
    set_mouse_filter(MouseFilter::pass);
}

void TextureRect::set_texture(std::shared_ptr<CanvasTexture> texture) {
    if (texture == texture_) return;
    texture_ = std::move(texture);
    update_minimum_size();
    queue_redraw();
}

void TextureRect::set_stretch_mode(Stretch mode) {
    stretch_ = mode;
    queue_redraw();
}

void TextureRect::set_ignore_texture_size(bool on) {
    if (on == ignore_size_) return;
    ignore_size_ = on;
    // Placement does not depend on this flag, so only the layout has to be told.
    update_minimum_size();
}

void TextureRect::set_tint(const Color& tint) {
    tint_ = tint;
    queue_redraw();
}

void TextureRect::set_effect(std::shared_ptr<CanvasEffect> effect) {
    effect_ = std::move(effect);
    queue_redraw();
}

glm::vec2 TextureRect::minimum_size() const {
    if (!texture_ || ignore_size_) return {0.0f, 0.0f};
    return texture_->size();
}

TextureRect::Placement TextureRect::placement() const {
    const glm::vec2 own = texture_ ? texture_->size() : glm::vec2(0.0f);
    const glm::vec2 area = size();
    // The whole texture over the whole area, which is already the answer for Stretch::scale.
    Placement p{{{0.0f, 0.0f}, area}, {{0.0f, 0.0f}, own}};
    // The modes below divide by the texture's size.
    if (own.x <= 0.0f || own.y <= 0.0f) return p;
    switch (stretch_) {
        case Stretch::scale: break;
        case Stretch::keep: p.rect.size = own; break;
        // Rounded down so that the picture does not start at half a pixel: an area of 101 and a
        // texture of 50 give 25, not 25.5.
        case Stretch::keep_centered: p.rect = {glm::floor((area - own) * 0.5f), own}; break;
        case Stretch::keep_aspect:
        case Stretch::keep_aspect_centered: {
            // The smaller ratio makes both sides fit: 200x100 in 100x100 gives k = 0.5, a size of
            // 100x50 and, when centred, a y of 25.
            const float k = std::min(area.x / own.x, area.y / own.y);
            p.rect.size = own * k;
            if (stretch_ == Stretch::keep_aspect_centered) p.rect.position = (area - p.rect.size) * 0.5f;
            break;
        }
        case Stretch::keep_aspect_covered: {
            // The part of the picture with the rectangle's proportions, centred.
            const float k = std::max(area.x / own.x, area.y / own.y);
            // The larger ratio fills the area and the rest is cut off: 200x100 in 100x100 gives k
            // = 1 and shows the middle 100x100 from x = 50. An empty area gives k = 0, which must
            // not divide.
            const glm::vec2 part = k > 0.0f ? area / k : own;
            p.source = {(own - part) * 0.5f, part};
            break;
        }
    }
    return p;
}

void TextureRect::draw(Canvas& canvas) {
    if (!texture_) return;
    const Placement p = placement();
    if (p.rect.empty()) return;
    // The early returns come before this push, so each push meets its pop.
    if (effect_) canvas.push_effect(effect_);
    canvas.draw_texture(*texture_, p.rect, tint_, p.source);
    if (effect_) canvas.pop_effect();
}

}  // namespace olg
