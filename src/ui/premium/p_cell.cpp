/*
 * Draws one item square on top of a toggle button. set_item() stores the picture and numbers,
 * look() turns them and the button's state into colours and widths, and rects() places the tier
 * and count badges. draw() then paints from back to front, so the order of its steps decides what
 * covers what. `box_` is a single style box refilled before each use, by rounded() or by draw()
 * itself.
 */
#include "ui/premium/p_cell.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/ui/font.h"
#include "ui/premium/p.h"
#include "ui/premium/p_art.h"

namespace olg::ui {

namespace {

constexpr TextureOptions FRAME_SAMPLING{.mipmaps = true, .filter = TextureFilter::linear};
constexpr Color BADGE_BG(0.07f, 0.05f, 0.04f, 0.88f);

}  // namespace

PCell::PCell(std::string name) : Button("", std::move(name)) {
    set_theme_type_variation("Cell");
    set_toggle_mode(true);
    set_focus_mode(FocusMode::keep);
    set_custom_minimum_size({P::CELL, P::CELL});
    box_.antialiased = true;
    toggled.connect(this, [this](bool) { queue_redraw(); });
}

void PCell::set_item(std::shared_ptr<CanvasTexture> picture, const int t, const int k, const int q) {
    pic = std::move(picture);
    // Tier and quality are held within 0 to 5, so a tier of 7 is drawn as 5. The count is kept as
    // given, and a badge appears only above 1.
    tier = std::clamp(t, 0, 5);
    count = k;
    quality = std::clamp(q, 0, 5);
    set_tooltip("");
    queue_redraw();
}

// The minimum keeps containers from making the cell smaller, and the size takes effect without
// waiting for a layout.
void PCell::size_to(const float side) {
    set_custom_minimum_size({side, side});
    set_size({side, side});
}

PCell::Look PCell::look(const int forced_hover) const {
    const bool off = is_disabled();
    const float dim = off ? 0.45f : 1.0f;
    // A negative argument follows the real pointer, 1 forces hover and any other value forces
    // none. A disabled cell never counts as hovered.
    const bool hov = !off && (forced_hover < 0 ? is_hovered() : forced_hover == 1);
    const bool sel = is_pressed();
    const Color tc = P::tier_col(tier);
    Look l;
    // Tier 0 has a fainter border, and disabling dims it further: 0.45 * 0.45 is about 0.2 when
    // not hovered.
    l.border = (hov ? tc.lightened(0.15f) : tc).with_alpha((tier > 0 ? 1.0f : (hov ? 0.7f : 0.45f)) * dim);
    l.border_w = tier > 0 || sel ? P::BW : P::BW_THIN;
    l.selected = sel;
    l.hover = hov;
    if (sel) {
        l.fill = P::INK.with_alpha(hov ? 0.13f : 0.1f);
        l.ring_dark = Color(0, 0, 0, 0.6f);
        l.ring_light = P::INK;
        l.ring_w = 2;
        l.ring_at = P::BW;
        // Tier 0 glows in the selection colour instead of its tier colour.
        l.glow = (tier == 0 ? P::SEL : tc).with_alpha(0.35f);
        l.glow_size = 6;
    } else {
        l.fill = P::INK.with_alpha(hov ? 0.05f : 0.0f);
        l.ring_dark = Color::transparent();
        l.ring_light = P::INK.with_alpha(0.0f);
        l.glow = tc.with_alpha(0.0f);
    }
    return l;
}

// Integer division cuts the rest off: 999 stays "999", while 1999 becomes "1к".
std::string PCell::count_text(const int k) { return k < 1000 ? std::to_string(k) : fmt::format("{}к", k / 1000); }

PCell::Rects PCell::rects() const {
    // A badge that is not drawn keeps its default rectangle, and without a font both do; overlap()
    // relies on these being empty.
    Rects r;
    const auto font = theme_font();
    if (!font) return r;
    const float fs = theme_font_size();
    if (tier > 0) {
        const std::string_view roman = P::tier_roman(tier);
        const float tw = font->width(roman, fs);
        // At least 18 px wide, so a narrow numeral still gets a full badge: a text width of 6
        // gives 14, raised to 18, and the text starts 6 px in.
        r.tier = Rect2(3, 3, std::max(tw + 8.0f, 18.0f), fs + 4.0f);
        const FontMetrics m = font->metrics(fs);
        r.tier_pos = {r.tier.position.x + (r.tier.size.x - tw) * 0.5f,
                      r.tier.position.y + (r.tier.size.y + m.ascent - m.descent) * 0.5f};
    }
    if (count > 1) {
        const std::string text = count_text(count);
        // One size above the tier text. draw() must use the same size, or the measured width and
        // right alignment no longer match.
        const float cf = fs + 1.0f;
        const float tw = font->width(text, cf);
        const FontMetrics m = font->metrics(cf);
        r.count_pos = {size().x - tw - 6.0f, size().y - 6.0f};
        r.count = Rect2(r.count_pos.x - 2.0f, r.count_pos.y - m.ascent, tw + 4.0f, m.ascent + m.descent);
    }
    return r;
}

bool PCell::overlap() const {
    const Rects r = rects();
    return !r.tier.empty() && !r.count.empty() && !r.tier.intersection(r.count).empty();
}

void PCell::rounded(Canvas& canvas, const Rect2& rect, const float radius, const Color& bg, const float border,
                    const Color& edge, const glm::vec4& sides) {
    box_.bg_color = bg;
    box_.draw_center = bg.a > 0.0f;
    // `sides` picks the edges that get a border; draw() passes a single 1 to darken just one of
    // them.
    box_.border = sides * border;
    box_.border_color = edge;
    box_.set_radius_all(std::max(radius, 0.0f));
    // Needed because draw() leaves the glow's shadow size in `box_`, and the rings after it would
    // glow too.
    box_.shadow_size = 0;
    canvas.draw_style_box(box_, rect);
}

void PCell::draw(Canvas& canvas) {
    Button::draw(canvas);
    const glm::vec2 s = size();
    const float w = s.x, h = s.y;
    const Look l = look();
    const float dim = is_disabled() ? 0.45f : 1.0f;
    const Color tc = P::tier_col(tier);
    const auto frame = PArt::get(FRAME, FRAME_SAMPLING);
    // The inset taken up by the frame picture, 5 % of the width: a cell of 72 gives 3.6, rounded
    // to 4.
    const float ft = frame ? std::round(0.05f * w) : 0.0f;
    const Rect2 whole({0, 0}, s);

    if (l.fill.a > 0.0f) rounded(canvas, whole.grown(-1), P::R_CELL - 1, l.fill, 0, Color::transparent());
    if (tier > 0)
        rounded(canvas, Rect2(3, 0.42f * h, w - 6, h - 3 - 0.42f * h), P::R_CELL - 2, tc.with_alpha(0.16f * dim), 0,
                Color::transparent());
    rounded(canvas, whole.grown(-1), P::R_CELL, Color::transparent(), 3, Color(0, 0, 0, 0.35f), {0, 1, 0, 0});
    if (pic) {
        const Rect2 area = whole.grown(-0.1f * w);
        // The picture is first drawn black and slightly larger as its own shadow, then in colour,
        // shifted 1 px up and left.
        canvas.draw_texture(*pic, area.grown(1), Color(0, 0, 0, 0.35f * dim));
        canvas.draw_texture(*pic, Rect2(area.position - glm::vec2(1), area.size), Color(1, 1, 1, dim));
    }
    // Border (a line only without the frame picture) and the selection glow around it.
    box_.bg_color = Color::transparent();
    box_.draw_center = false;
    box_.border = glm::vec4(frame ? 0.0f : l.border_w);
    box_.border_color = l.border;
    box_.set_radius_all(P::R_CELL);
    box_.shadow_color = l.glow;
    box_.shadow_size = l.glow_size;
    box_.shadow_offset = {0, 0};
    // With a frame picture the style box has no border left to draw and is needed only for the
    // glow.
    if (!frame || l.glow_size > 0.0f) canvas.draw_style_box(box_, whole);
    if (frame) canvas.draw_texture(*frame, whole, l.border);
    if (l.selected) {
        // Both rings start inside the border and the frame, the light one directly within the dark
        // one. With BW 2, a frame inset of 4 and a ring width of 2 they lie at 6 and 8.
        const float dark_at = l.ring_at + ft, light_at = l.ring_at + ft + l.ring_w;
        rounded(canvas, whole.grown(-dark_at), std::max(P::R_CELL - dark_at, 2.0f), Color::transparent(), l.ring_w,
                l.ring_dark);
        rounded(canvas, whole.grown(-light_at), std::max(P::R_CELL - light_at, 2.0f), Color::transparent(), l.ring_w,
                l.ring_light);
    }
    if (tier > 0 && !l.selected && !frame)
        rounded(canvas, whole.grown(-3), P::R_CELL - 3, Color::transparent(), 1, Color(1, 1, 1, 0.12f * dim));

    const auto font = theme_font();
    // Without a font the cell ends here, with no badges; rects() would return empty ones as well.
    if (!font) return;
    const float fs = theme_font_size();
    const Rects r = rects();
    if (tier > 0) {
        rounded(canvas, r.tier, P::R_SM - 1, BADGE_BG, 1, tc.with_alpha(0.85f * dim));
        canvas.draw_text(*font, r.tier_pos, P::tier_roman(tier), fs, tc.lightened(0.25f).with_alpha(dim));
    }
    if (count > 1)
        canvas.draw_text(*font, r.count_pos, count_text(count), fs + 1, P::INK.with_alpha(dim), {5.0f, P::OUTLINE});
}

}  // namespace olg::ui
