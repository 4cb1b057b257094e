// Label3D: text in the 3D world that always faces the camera (names over heads, floating damage
// numbers). UTF-8 with Cyrillic, an outline, and optionally a constant size on the screen.
//
//   auto* tag = actor->make_child<Label3D>("Tag");
//   tag->set_text("Лисица\nстраж");             // lines stack downward, centred
//   tag->font_size = 15;  tag->outline_size = 8;
//   tag->modulate = colour_from_hex("#f2e6c8");  tag->outline_modulate = {0, 0, 0, 0.85f};
//   tag->pixel_size = 0.0012f;  tag->fixed_size = true;  tag->no_depth_test = true;
//   tag->vertical_alignment = LabelAlign::bottom;  tag->offset = {0, 27};   // label pixels
//   tag->set_position({0, height + 0.3f, 0});
//   bubble->width = 320;                          // words wrap at 320 label pixels
//
// One label pixel is pixel_size world units (times the node's scale); with fixed_size it is
// pixel_size per unit of distance from the camera along its view, so the label keeps its size on
// screen. modulate and outline_modulate are sRGB with straight alpha; fade a label by their alpha.
// Labels are drawn in the transparent pass; those without depth test after everything else of
// their render priority. A label without a font uses Label3D::default_font().
#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/scene3d/geometry_instance3d.h"
#include "engine/scene3d/label_font.h"

namespace olg {

enum class LabelAlign { top, centre, bottom };

class Label3D : public GeometryInstance3D {
public:
    explicit Label3D(std::string name = "Label3D");

    const std::string& text() const { return text_; }
    void set_text(std::string text) { text_ = std::move(text); }

    std::shared_ptr<LabelFont> font;
    int font_size = 32;
    int outline_size = 0;
    glm::vec4 modulate{1.0f};
    glm::vec4 outline_modulate{0.0f, 0.0f, 0.0f, 1.0f};
    float pixel_size = 0.005f;
    bool fixed_size = false;
    bool no_depth_test = false;
    bool fog = false;
    int render_priority = 0;
    LabelAlign vertical_alignment = LabelAlign::centre;
    glm::vec2 offset{0.0f};  // label pixels, x right and y up
    float width = 0.0f;      // label pixels; above 0, words wrap onto new lines at this width

    static void set_default_font(std::shared_ptr<LabelFont> font);
    static const std::shared_ptr<LabelFont>& default_font();

    // The laid-out text, made again when the text, sizes or font change (no GPU needed); nullptr
    // without any font.
    const LabelLayout* layout() const;
    // Where the text block sits in label pixels (offset and alignment applied): low and high corner.
    glm::vec2 block_low() const;
    glm::vec2 block_high() const;
    // The shift applied to every glyph of the layout, in label pixels.
    glm::vec2 placement() const;

    Aabb content_aabb() const override;
    std::unique_ptr<Node> clone_node() const override;

private:
    std::string wrapped(LabelFont& f) const;

    std::string text_;
    mutable LabelLayout layout_;
    mutable std::string layout_text_;
    mutable const LabelFont* layout_font_ = nullptr;
    mutable int layout_size_ = -1;
    mutable int layout_outline_ = -1;
    mutable float layout_width_ = 0.0f;
    mutable uint64_t layout_generation_ = 0;
};

}  // namespace olg
