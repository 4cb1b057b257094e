// TextureRect: a picture in the rectangle, stretched, at its own size, or kept in proportion
// (centred inside the rectangle, or covering it with the overflow cut off evenly), with a tint
// and an optional canvas shader (CanvasEffect with named parameters).
//
//   auto* art = cell->make_child<TextureRect>(CanvasTexture::load("items/sword.png"));
//   art->set_stretch_mode(TextureRect::Stretch::keep_aspect_centered);
//   art->set_ignore_texture_size(true);        // the cell sizes it, not the picture
//   art->set_tint(Color::hex("#f0d8a0"));
#pragma once

#include <memory>
#include <string>

#include "engine/ui/canvas_effect.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/control.h"

namespace olg {

class TextureRect : public Control {
public:
    enum class Stretch : uint8_t {
        scale,                 // stretched over the whole rectangle
        keep,                  // own size at the top left
        keep_centered,         // own size, centred
        keep_aspect,           // in proportion, as large as fits, at the top left
        keep_aspect_centered,  // in proportion, as large as fits, centred
        keep_aspect_covered,   // in proportion, covering the rectangle, centred and cut
    };

    explicit TextureRect(std::shared_ptr<CanvasTexture> texture = nullptr, std::string name = "TextureRect");

    std::string_view theme_type() const override { return "TextureRect"; }

    void set_texture(std::shared_ptr<CanvasTexture> texture);
    const std::shared_ptr<CanvasTexture>& texture() const { return texture_; }
    void set_stretch_mode(Stretch mode);
    Stretch stretch_mode() const { return stretch_; }
    // The picture's own size is its least size unless this is on.
    void set_ignore_texture_size(bool on);
    void set_tint(const Color& tint);
    const Color& tint() const { return tint_; }
    void set_effect(std::shared_ptr<CanvasEffect> effect);
    // The shader and its parameters, to set them (null when none).
    const std::shared_ptr<CanvasEffect>& effect() const { return effect_; }

    // Where the picture is drawn and which part of it (texture pixels), for the current size.
    struct Placement {
        Rect2 rect;
        Rect2 source;
    };
    Placement placement() const;

    glm::vec2 minimum_size() const override;

protected:
    void draw(Canvas& canvas) override;

private:
    std::shared_ptr<CanvasTexture> texture_;
    std::shared_ptr<CanvasEffect> effect_;
    Stretch stretch_ = Stretch::scale;
    bool ignore_size_ = false;
    Color tint_ = Color::white();
};

}  // namespace olg
