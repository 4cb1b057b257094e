// PCell: the premium item cell, a self-drawn toggle button on the style "Cell" (the felt face):
// tier wash and border, the item's picture with a drop shadow, the brass frame picture tinted
// by the tier, selection rings and glow, the tier numeral badge and the stack count.
//
//   auto* cell = tray->add_child(std::make_unique<PCell>());
//   cell->set_item(picture, PT::tier_of(item), num(item, "k", 0));
//   const PCell::Look look = cell->look();     // what it draws, checked without drawing
//
// Selection never changes a tiered cell's border: it shows as two rings, a stronger fill and a
// glow. Which cell is selected is the owner's business (a button group).
#pragma once

#include <memory>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/style_box_flat.h"

namespace olg::ui {

class PCell : public Button {
public:
    static constexpr std::string_view FRAME = "ui/premium/assets/cell_frame.png";

    explicit PCell(std::string name = "PCell");

    int tier = 0;     // 0..5, 0 = none
    int quality = 0;  // 0..5, kept for inspection only
    int count = 0;    // drawn above 1
    std::shared_ptr<CanvasTexture> pic;

    struct Look {
        Color border;
        float border_w = 0.0f;
        bool selected = false;
        bool hover = false;
        Color fill, ring_dark, ring_light;
        float ring_w = 0.0f, ring_at = 0.0f;
        Color glow;
        float glow_size = 0.0f;
        bool operator==(const Look&) const = default;
    };
    struct Rects {
        Rect2 tier, count;
        glm::vec2 tier_pos{0.0f}, count_pos{0.0f};  // baseline origins
    };

    void set_item(std::shared_ptr<CanvasTexture> picture, int tier, int count = 0, int quality = 0);
    void size_to(float side);
    // forced_hover: -1 the real hover state, 0 not hovered, 1 hovered (never when disabled).
    Look look(int forced_hover = -1) const;
    Rects rects() const;
    // The badge and the count rectangles both there and intersecting.
    bool overlap() const;

    // "999", "1к", "12к": the count as the cell writes it.
    static std::string count_text(int count);

protected:
    void draw(Canvas& canvas) override;

private:
    void rounded(Canvas& canvas, const Rect2& rect, float radius, const Color& bg, float border,
                 const Color& edge, const glm::vec4& sides = glm::vec4(1.0f));

    StyleBoxFlat box_;  // reused for every rounded shape, so its meshes stay cached
};

}  // namespace olg::ui
