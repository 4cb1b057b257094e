// Button: a BaseButton with a style box per state, a text and an optional icon.
//
//   auto* buy = row->make_child<Button>("Купить");
//   buy->set_theme_type_variation("GoldButton");
//   buy->set_icon(CanvasTexture::load("ui/icons/coin.png"));
//   buy->pressed.connect(this, [this] { buy_item(); });
//
// Theme "Button": styles "normal", "hover", "pressed", "hover_pressed" (falls back to "pressed"),
// "disabled", and "focus" drawn over the state's box while focused; colours "font_color",
// "font_hover_color", "font_pressed_color", "font_hover_pressed_color", "font_disabled_color",
// "font_focus_color" (each falls back to "font_color"), "font_outline_color", and "icon_normal_color",
// "icon_hover_color", "icon_pressed_color", "icon_hover_pressed_color", "icon_disabled_color" (falling
// back to "icon_normal_color", then white); constants "h_separation" (icon to text, 4),
// "icon_max_width" (0: none), "outline_size".
//
// The icon sits left of the text, right of it, or centred (under the text), or, with a top or
// bottom vertical alignment, above or below it. An icon wider than icon_max_width is scaled down
// in proportion; an expanded icon fills the room left by the text and adds nothing to the least size.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/base_button.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/text_block.h"

namespace olg {

class Button : public BaseButton {
public:
    explicit Button(std::string text = "", std::string name = "Button");

    std::string_view theme_type() const override { return "Button"; }

    void set_text(std::string text);
    const std::string& text() const { return block_.text(); }
    void set_icon(std::shared_ptr<CanvasTexture> icon);
    const std::shared_ptr<CanvasTexture>& icon() const { return icon_; }

    void set_text_alignment(HAlign align);
    HAlign text_alignment() const { return text_align_; }
    void set_icon_alignment(HAlign align);
    HAlign icon_alignment() const { return icon_align_; }
    // top or bottom: the icon above or below the text; center: beside it.
    void set_vertical_icon_alignment(VAlign align);
    void set_expand_icon(bool on);
    void set_autowrap(bool on);
    // Cut the text with "…" when it does not fit.
    void set_ellipsis(bool on);

    // Per-control look.
    void set_font_size(float size) { add_theme_font_size_override(size); }

    glm::vec2 minimum_size() const override;

protected:
    void draw(Canvas& canvas) override;
    void size_changed() override;
    float height_for_width(float width) const override;

private:
    // The icon's size at its own size (limited by icon_max_width); zero without an icon.
    glm::vec2 icon_size() const;
    // What the content needs at a content width (text wrapped to what the icon leaves).
    glm::vec2 content_size(float width) const;
    bool icon_beside() const { return icon_v_align_ == VAlign::center; }
    Color state_color(std::string_view prefix, std::string_view base) const;

    TextBlock block_;
    std::shared_ptr<CanvasTexture> icon_;
    HAlign text_align_ = HAlign::center;
    HAlign icon_align_ = HAlign::left;
    VAlign icon_v_align_ = VAlign::center;
    bool expand_icon_ = false;
    float laid_out_width_ = -1.0f;
};

}  // namespace olg
