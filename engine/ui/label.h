// Label: a text, in the theme's font, size and colour or its own. It wraps at spaces to its width
// (its least height then follows the width it is given), or is cut with an ellipsis, or shows
// whole; lines aligned left, centre or right, the text at the top, centre or bottom. Labels ignore
// the pointer unless told otherwise.
//
//   auto* name = box->make_child<Label>("Меч воеводы");
//   name->set_theme_type_variation("H3");
//   name->set_autowrap(true);
//   name->set_font_size(17);
//   name->set_font_color(Color::hex("#ffe6a8"));
//   name->set_outline(3, Color(0, 0, 0, 0.85f));
//
// Theme "Label": style "normal" (its margins frame the text), colours "font_color" and
// "font_outline_color", constants "outline_size" and "line_spacing".
#pragma once

#include <string>

#include "engine/ui/control.h"
#include "engine/ui/text_block.h"

namespace olg {

class Label : public Control {
public:
    explicit Label(std::string text = "", std::string name = "Label");

    std::string_view theme_type() const override { return "Label"; }

    void set_text(std::string text);
    const std::string& text() const { return block_.text(); }

    void set_autowrap(bool on);
    bool autowrap() const { return block_.wrap(); }
    // Cut with "…" when too wide (not with autowrap).
    void set_ellipsis(bool on);
    bool ellipsis() const { return block_.ellipsis(); }
    void set_horizontal_alignment(HAlign align);
    HAlign horizontal_alignment() const { return h_align_; }
    void set_vertical_alignment(VAlign align);
    VAlign vertical_alignment() const { return v_align_; }

    // Per-control look (theme overrides).
    void set_font_size(float size) { add_theme_font_size_override(size); }
    void set_font_color(const Color& color) { add_theme_color_override("font_color", color); }
    void set_outline(float size, const Color& color);

    // The lines as drawn at the current width.
    std::vector<std::string> visible_lines() const;

    glm::vec2 minimum_size() const override;

protected:
    void draw(Canvas& canvas) override;
    void size_changed() override;
    float height_for_width(float width) const override;

private:
    Rect2 text_rect() const;

    TextBlock block_;
    HAlign h_align_ = HAlign::left;
    VAlign v_align_ = VAlign::top;
    float laid_out_width_ = -1.0f;
};

}  // namespace olg
