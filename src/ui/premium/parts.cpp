/*
 * Assembles the premium widgets from engine containers and paints their ornaments by hand. The
 * builders return a finished widget that the caller owns, and the draw() overrides paint later
 * from the widget's current size, back to front, so the order of calls inside them decides what
 * covers what. Rounded shapes go through one shared style box, while wood, felt and corner plates
 * are textured polygons whose coordinates are computed here. Pictures come from PArt at draw time,
 * and a null one skips just its own layer.
 */
#include "ui/premium/parts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/io/json_read.h"
#include "engine/ui/font.h"
#include "engine/ui/style_box_flat.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/theme.h"
#include "ui/premium/p_art.h"

namespace olg::ui {

namespace {

constexpr float PI = 3.14159265f;
constexpr float TOP = -PI / 2;  // 12 o'clock
// Texture coordinates along a side of the frame run past 1 on long windows. Mirroring turns every
// second copy around, so neighbouring copies meet on the same column of pixels and show no seam.
constexpr TextureOptions WOOD{.mipmaps = true,
                              .filter = TextureFilter::linear,
                              .wrap_u = TextureWrap::mirrored_repeat,
                              .wrap_v = TextureWrap::mirrored_repeat};
constexpr TextureOptions PLATE{.mipmaps = true, .filter = TextureFilter::linear};
constexpr TextureOptions FELT_SAMPLING{.filter = TextureFilter::linear,
                                       .wrap_u = TextureWrap::repeat,
                                       .wrap_v = TextureWrap::repeat};
constexpr Color CAP_BG(0.07f, 0.05f, 0.04f, 0.9f);
constexpr Color MEDAL_FACE = t_detail::rgb(0x2E2219);

// One box for every rounded shape drawn here: its meshes stay cached by their looks.
StyleBoxFlat& shape() {
    // The box keeps its values between calls, so outline() and filled() each set the fields their
    // shape depends on before drawing. A field changed by one helper alone would leak into the
    // shapes of the other.
    static StyleBoxFlat box = [] {
        StyleBoxFlat b;
        b.shadow_size = 0;
        b.antialiased = true;
        return b;
    }();
    return box;
}

// A rounded outline of the rect; `sides` picks which of left, top, right, bottom are drawn.
void outline(Canvas& canvas, const Rect2& rect, const float radius, const float width, const Color& color,
             const glm::vec4& sides = glm::vec4(1.0f)) {
    StyleBoxFlat& b = shape();
    b.draw_center = false;
    // Sides given as 0 get a zero border width and vanish. That is how edge_pair() lays two
    // colours on one rectangle.
    b.border = sides * width;
    b.border_color = color;
    b.set_radius_all(std::max(radius, 0.0f));
    canvas.draw_style_box(b, rect);
}

void filled(Canvas& canvas, const Rect2& rect, const float radius, const Color& bg, const float border,
            const Color& edge) {
    StyleBoxFlat& b = shape();
    b.draw_center = true;
    b.bg_color = bg;
    b.set_border_all(border);
    b.border_color = edge;
    b.set_radius_all(std::max(radius, 0.0f));
    canvas.draw_style_box(b, rect);
}

// Lit left and top sides, shaded right and bottom ones.
void edge_pair(Canvas& canvas, const Rect2& rect, const float radius, const Color& lit, const Color& shaded) {
    outline(canvas, rect, radius, 1, lit, {1, 1, 0, 0});
    outline(canvas, rect, radius, 1, shaded, {0, 0, 1, 1});
}

// n + 1 points of a circle's arc, angles in degrees clockwise on screen from the rightward direction.
std::vector<glm::vec2> arc(const glm::vec2 c, const float r, const float from, const float to, const int n) {
    std::vector<glm::vec2> out;
    // Both ends are included, so n = 8 gives 9 points. For 180 to 270 degrees they run from the
    // leftmost point to the topmost one, with index 4 exactly halfway at 225 degrees; draw_wood()
    // relies on that middle point.
    for (int i = 0; i <= n; ++i) {
        const float a = (from + (to - from) * float(i) / float(n)) * PI / 180.0f;
        out.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

void textured_square(Canvas& canvas, const CanvasTexture& tex, const Rect2& r, const bool flip_x,
                     const bool flip_y) {
    // Flipping swaps the texture coordinates and leaves the corners of the square in place: with
    // flip_x the left edge samples u = 1 and the right edge u = 0.
    const float u0 = flip_x ? 1.0f : 0.0f, u1 = 1.0f - u0, v0 = flip_y ? 1.0f : 0.0f, v1 = 1.0f - v0;
    const std::array<glm::vec2, 4> pts = {r.position, {r.end().x, r.position.y}, r.end(), {r.position.x, r.end().y}};
    const std::array<glm::vec2, 4> uvs = {glm::vec2(u0, v0), {u1, v0}, {u1, v1}, {u0, v1}};
    canvas.draw_textured_polygon(tex, pts, uvs);
}

size_t utf8_length(const std::string& s) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which gives code points:
    // two Cyrillic letters take four bytes but count as 2.
    return size_t(std::count_if(s.begin(), s.end(), [](const char ch) { return (uint8_t(ch) & 0xC0) != 0x80; }));
}

}  // namespace

float Parts::plate_side(const glm::vec2 window) {
    if (window.x < 80.0f || window.y < 80.0f) return 0.0f;
    // The shorter side decides: 300 px gives 33, raised to 46; 500 px gives 55; 600 px gives 66,
    // cut to 64.
    return std::clamp(0.11f * std::min(window.x, window.y), 46.0f, 64.0f);
}

void Parts::diamond(Canvas& canvas, const glm::vec2 c, const float s, const Color& fill, const Color& edge) {
    // s is the distance from the centre to a tip, so the diamond is 2s wide and 2s high.
    const std::array<glm::vec2, 4> pts = {c + glm::vec2(0, -s), c + glm::vec2(s, 0), c + glm::vec2(0, s),
                                          c + glm::vec2(-s, 0)};
    canvas.draw_polygon(pts, fill, true);
    canvas.draw_polyline(pts, edge, 1.0f, true, true);
}

// ---- window ----

Parts::Window::Window(const bool phone_, const bool wood_) : PanelContainer("Window"), phone(phone_), wood(wood_) {
    set_theme_type_variation(phone ? "WinPhone" : "Win");
}

std::unique_ptr<Parts::Window> Parts::window(const std::string& title, std::shared_ptr<CanvasTexture> icon,
                                             const bool phone, const bool wood) {
    // The tree is a head row, a divider and the body in one column. title_, close_ and body_ are
    // plain pointers to children owned by that tree, so they are valid only as long as the window
    // keeps those children.
    auto win = std::make_unique<Window>(phone, wood);
    auto* column = win->make_child<VBoxContainer>("Column");
    column->set_theme_type_variation("Gap12");
    auto* head = column->make_child<HBoxContainer>("Head");
    head->set_theme_type_variation("Row12");
    if (icon) {
        auto* pic = head->make_child<TextureRect>(std::move(icon), "Icon");
        pic->set_ignore_texture_size(true);
        pic->set_stretch_mode(TextureRect::Stretch::keep_aspect_centered);
        pic->set_custom_minimum_size({P::ICON_BIG, P::ICON_BIG});
        pic->set_v_size_flags(SizeFlags::shrink_center);
    }
    win->title_ = head->make_child<Label>(title, "Title");
    win->title_->set_theme_type_variation("Title");
    win->title_->set_ellipsis(true);
    win->title_->set_vertical_alignment(VAlign::center);
    // The title takes the free width, which keeps the close button at the right end; a title too
    // long for it ends in an ellipsis.
    win->title_->set_h_size_flags(SizeFlags::expand_fill);
    win->title_->set_v_size_flags(SizeFlags::shrink_center);
    win->close_ = head->make_child<Button>("×", "close");
    win->close_->set_theme_type_variation("WinX");
    win->close_->set_tooltip("Закрыть");
    win->close_->set_custom_minimum_size({P::WIN_X, P::WIN_X});
    win->close_->set_v_size_flags(SizeFlags::shrink_center);
    win->close_->set_focus_mode(FocusMode::keep);
    column->add_child(divider());
    win->body_ = column->make_child<VBoxContainer>("body");
    win->body_->set_theme_type_variation("Gap12");
    // The body takes the height left over by the head and the divider.
    win->body_->set_v_size_flags(SizeFlags::expand_fill);
    return win;
}

void Parts::Window::draw(Canvas& canvas) {
    // The panel's own face goes first, since it would cover the rim. The corner ornaments come
    // last, so they lie over the frame and the thin gold line.
    PanelContainer::draw(canvas);
    if (wood)
        draw_wood(canvas);
    else
        draw_flat_rim(canvas);
    // The gold line runs 3 px inside the rim: 17 px from the edge with a wooden desktop frame, 12
    // px on a phone.
    const float in = (wood ? frame() : P::RIM_W) + 3.0f;
    outline(canvas, Rect2({0, 0}, size()).grown(-in), P::R_WIN - 7, 1, P::GOLD_SOFT);
    if (wood)
        draw_plates(canvas);
    else
        draw_marks(canvas);
}

void Parts::Window::draw_flat_rim(Canvas& canvas) {
    const Rect2 r({0, 0}, size());
    outline(canvas, r.grown(-1), P::R_WIN - 1, P::RIM_W, P::RIM);
    edge_pair(canvas, r.grown(-1), P::R_WIN - 1, P::GOLD_HI.with_alpha(0.55f), Color(0, 0, 0, 0.55f));
    edge_pair(canvas, r.grown(-2), P::R_WIN - 2, P::RIM_LIGHT, P::RIM_DARK);
    // The colours are swapped against the pair above. With a light outer edge and a dark inner one
    // at the top left, the band between them looks raised.
    edge_pair(canvas, r.grown(-1 - P::RIM_W), P::R_WIN - 6, P::RIM_DARK, P::RIM_LIGHT);
}

void Parts::Window::draw_wood(Canvas& canvas) {
    const auto plank = PArt::get(PLANK, WOOD);
    if (!plank) return;
    // The geometry is laid out in a box 2 px smaller than the window and moved by 1 px at the end,
    // which leaves a one-pixel margin all round. One plank picture covers L pixels along a side:
    // 14 * 14 = 196 on a desktop, 14 * 9 = 126 on a phone.
    const float W = size().x - 2.0f, H = size().y - 2.0f, t = frame(), R = P::R_WIN - 1, L = tile();
    const auto tl = arc({R, R}, R, 180, 270, 8), tr = arc({W - R, R}, R, 270, 360, 8);
    const auto br = arc({W - R, H - R}, R, 0, 90, 8), bl = arc({R, H - R}, R, 90, 180, 8);
    const auto side = [&](const std::vector<glm::vec2>& from, const std::vector<glm::vec2>& to, const glm::vec2 a,
                          const glm::vec2 b, const auto& uv) {
        // Each side takes the second half of the corner arc it starts from and the first half of
        // the one it ends at, 5 points each, then the two inner corners in reverse to close the
        // shape. Adjacent sides share the arc's middle point and so meet in a mitre. The offsets 4
        // and 5 fit arcs of 8 steps and must change together with them.
        std::vector<glm::vec2> pts(from.begin() + 4, from.end());
        pts.insert(pts.end(), to.begin(), to.begin() + 5);
        pts.push_back(a);
        pts.push_back(b);
        std::vector<glm::vec2> uvs;
        for (glm::vec2& p : pts) {
            // The coordinate is taken before the shift, because the uv functions work in the
            // unshifted box.
            uvs.push_back(uv(p));
            p += glm::vec2(1.0f);
        }
        canvas.draw_textured_polygon(*plank, pts, uvs);
    };
    // u runs along the side and v across it, so the grain follows the frame. On a desktop the
    // point (196, 7) gets u = 1, v = 0.5. The clamp keeps v from running into the mirrored copy.
    side(tl, tr, {W - t, t}, {t, t}, [&](glm::vec2 p) { return glm::vec2(p.x / L, std::clamp(p.y / t, 0.0f, 1.0f)); });
    // Here v is 0 at the inner edge and 1 at the outer one, the reverse of the left side. Across
    // all four sides v thus grows rightward or downward on screen, and the plank's shading keeps
    // one direction.
    side(tr, br, {W - t, H - t}, {W - t, t},
         [&](glm::vec2 p) { return glm::vec2(p.y / L, std::clamp(1.0f - (W - p.x) / t, 0.0f, 1.0f)); });
    side(br, bl, {t, H - t}, {W - t, H - t},
         [&](glm::vec2 p) { return glm::vec2(p.x / L, std::clamp((p.y - (H - t)) / t, 0.0f, 1.0f)); });
    side(bl, tl, {t, t}, {t, H - t}, [&](glm::vec2 p) { return glm::vec2(p.y / L, std::clamp(p.x / t, 0.0f, 1.0f)); });
    edge_pair(canvas, Rect2({0, 0}, size()).grown(-1 - t), P::R_WIN - 6, P::RIM_DARK, P::RIM_LIGHT);
}

void Parts::Window::draw_plates(Canvas& canvas) {
    const float s = plate_side(size());
    // Windows too small for plates get a side of 0 and keep bare corners.
    if (s <= 0.0f) return;
    const auto corner = PArt::get(CORNER, PLATE);
    if (!corner) return;
    const float w = size().x, h = size().y;
    // The picture shows a top left corner; mirroring it across one or both axes serves the other
    // three.
    textured_square(canvas, *corner, {0, 0, s, s}, false, false);
    textured_square(canvas, *corner, {w - s, 0, s, s}, true, false);
    textured_square(canvas, *corner, {0, h - s, s, s}, false, true);
    textured_square(canvas, *corner, {w - s, h - s, s, s}, true, true);
}

void Parts::Window::draw_marks(Canvas& canvas) {
    const float w = size().x, h = size().y;
    const Color stroke = P::GOLD_HI.with_alpha(0.8f);
    for (const glm::vec2 dir : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(1, -1), glm::vec2(-1, -1)}) {
        // dir points from a corner into the window. For the top left one p is (10, 10), the
        // strokes reach (24, 10) and (10, 24), and the diamond sits at (17, 17), in the angle
        // between them.
        const glm::vec2 p(dir.x > 0 ? 10.0f : w - 10.0f, dir.y > 0 ? 10.0f : h - 10.0f);
        canvas.draw_line(p, p + glm::vec2(14.0f * dir.x, 0.0f), stroke, 1.5f, true);
        canvas.draw_line(p, p + glm::vec2(0.0f, 14.0f * dir.y), stroke, 1.5f, true);
        diamond(canvas, p + 7.0f * dir, 0.35f * P::ORN);
    }
}

// ---- felt inset ----

void Parts::inset(const Control& control, Canvas& canvas) {
    const float w = control.size().x, h = control.size().y;
    const Rect2 r(1, 1, w - 2, h - 2);
    const auto felt = PArt::get(FELT, FELT_SAMPLING);
    // A control under 4 px inside its margin gets no felt, but the edge lines below are still
    // drawn.
    if (felt && r.size.x >= 4.0f && r.size.y >= 4.0f) {
        // Limiting the radius to half the shorter side keeps opposite corner arcs from crossing in
        // a small control.
        const float rad = std::min(P::R_SEC - 1, 0.5f * std::min(r.size.x, r.size.y));
        const glm::vec2 a = r.position, b = r.end();
        std::vector<glm::vec2> pts;
        // The corners must follow one another clockwise, top right, bottom right, bottom left, top
        // left, because the points are joined in this order into a single outline. The straight
        // edges are the joins between the arcs.
        for (const auto& part : {arc({b.x - rad, a.y + rad}, rad, 270, 360, 6), arc({b.x - rad, b.y - rad}, rad, 0, 90, 6),
                                 arc({a.x + rad, b.y - rad}, rad, 90, 180, 6), arc({a.x + rad, a.y + rad}, rad, 180, 270, 6)})
            pts.insert(pts.end(), part.begin(), part.end());
        std::vector<glm::vec2> uvs;
        // Dividing pixels by the tile size keeps the felt at one scale whatever the control's
        // size: a width of 1024 px shows the picture twice instead of stretching it.
        for (const glm::vec2 p : pts) uvs.push_back(p / FELT_TILE);
        canvas.draw_textured_polygon(*felt, pts, uvs);
    }
    // The straight edge lines start and stop this far from the corners, so they don't stick out
    // over the rounding.
    const float m = 0.8f * P::R_SEC;
    // Dark lines that fade inward, strongest at the top and weaker at the sides, with a light line
    // at the bottom, make the surface look sunken under light from above. The half-pixel offsets
    // centre each 1 px line on a pixel row or column.
    const std::array<float, 3> top = {0.38f, 0.27f, 0.16f};
    for (int i = 0; i < 3; ++i)
        canvas.draw_line({m, 1.5f + float(i)}, {w - m, 1.5f + float(i)}, Color(0, 0, 0, top[size_t(i)]), 1.0f, false);
    const std::array<float, 2> sides = {0.22f, 0.13f};
    for (int i = 0; i < 2; ++i) {
        const Color c(0, 0, 0, sides[size_t(i)]);
        canvas.draw_line({1.5f + float(i), m}, {1.5f + float(i), h - m}, c, 1.0f, false);
        canvas.draw_line({w - 1.5f - float(i), m}, {w - 1.5f - float(i), h - m}, c, 1.0f, false);
    }
    const Color light = P::CLOTH_HI.lightened(0.25f);
    canvas.draw_line({m, h - 1.5f}, {w - m, h - 1.5f}, light.with_alpha(0.55f), 1.0f, false);
    canvas.draw_line({m, h - 2.5f}, {w - m, h - 2.5f}, light.with_alpha(0.2f), 1.0f, false);
}

// ---- divider and section ----

Parts::Divider::Divider() : Control("Divider") { set_mouse_filter(MouseFilter::ignore); }

std::unique_ptr<Parts::Divider> Parts::divider() { return std::make_unique<Divider>(); }

void Parts::Divider::draw(Canvas& canvas) {
    const float w = size().x, y = size().y * 0.5f, cx = w * 0.5f;
    // Each half of the line ends at the centre of its small diamond. At a width of 4 * ORN or less
    // no room is left and just the diamonds are drawn.
    const float span = cx - 2.0f * P::ORN;
    if (span > 0.0f)
        for (int i = 0; i < 16; ++i) {
            // Sixteen short pieces imitate a gradient: alpha grows from about 0.19 at the outer
            // end to 0.75 beside the ornament. The right half mirrors the same a and b.
            const Color c = P::GOLD.with_alpha(0.15f + 0.6f * float(i + 1) / 16.0f);
            const float a = span * float(i) / 16.0f, b = span * float(i + 1) / 16.0f;
            canvas.draw_line({a, y}, {b, y}, c, 1.0f, false);
            canvas.draw_line({w - a, y}, {w - b, y}, c, 1.0f, false);
        }
    diamond(canvas, {cx, y}, 0.8f * P::ORN);
    diamond(canvas, {cx - 2.0f * P::ORN, y}, 0.35f * P::ORN, P::GOLD_HI, P::GOLD_HI);
    diamond(canvas, {cx + 2.0f * P::ORN, y}, 0.35f * P::ORN, P::GOLD_HI, P::GOLD_HI);
}

std::unique_ptr<PanelContainer> Parts::section(const std::string& title) {
    auto panel = std::make_unique<PanelContainer>("Section");
    panel->set_theme_type_variation("Section");
    auto* box = panel->make_child<VBoxContainer>("box");
    box->set_theme_type_variation("Gap8");
    // An empty title adds no label, so the content starts at the top of the box without a gap.
    if (!title.empty()) {
        auto* head = box->make_child<Label>(title, "Heading");
        head->set_theme_type_variation("H2");
        head->set_autowrap(true);
    }
    return panel;
}

// ---- power medal ----

Parts::Medal::Medal(const int value_, std::shared_ptr<CanvasTexture> fist_)
    : Control("Medal"), value(value_), fist(std::move(fist_)) {
    // The value and the picture are const, so a changed power needs a new medal.
    set_custom_minimum_size({P::MEDAL, P::MEDAL});
    set_tooltip("Мощь — сила надетых вещей");
}

std::unique_ptr<Parts::Medal> Parts::power(const int value, std::shared_ptr<CanvasTexture> fist) {
    return std::make_unique<Medal>(value, std::move(fist));
}

void Parts::Medal::draw(Canvas& canvas) {
    const glm::vec2 c = size() * 0.5f;
    const float r = 0.5f * std::min(size().x, size().y);
    // Each disc covers the middle of the one before, leaving rings: a shadow 2 px lower, a dark
    // rim of 2 px, a gold band of 3 px and the face.
    canvas.draw_circle(c + glm::vec2(0, 2), r, Color(0, 0, 0, 0.4f));
    canvas.draw_circle(c, r, P::GOLD_DK);
    canvas.draw_circle(c, r - 2, P::GOLD);
    canvas.draw_circle(c, r - 5, MEDAL_FACE);
    // Angles grow clockwise on screen because y points down, so 1.1 to 1.9 pi passes through 1.5
    // pi, the top of the face, like a reflection from above.
    canvas.draw_arc(c, r - 5, 1.1f * PI, 1.9f * PI, P::GOLD_HI.with_alpha(0.5f), 1.5f, true, 24);
    if (fist) {
        // The picture stays above the number: with r = 50 it is 35 px wide and spans from 39 to 4
        // px above the centre, while the baseline of the text lies 27.5 px below it.
        const float side = 0.7f * r;
        canvas.draw_texture(*fist, {c.x - side * 0.5f, c.y - 0.78f * r, side, side}, P::PW);
    }
    const Theme& theme = resolved_theme();
    if (const auto font = theme.font("Num")) {
        const float fs = theme.font_size("Num");
        const std::string text = std::to_string(value);
        canvas.draw_text(*font, {c.x - font->width(text, fs) * 0.5f, c.y + 0.55f * r}, text, fs, P::GOLD_HI,
                         {4.0f, P::OUTLINE});
    }
}

// ---- orb ----

Parts::Orb::Orb(const nlohmann::json& record, const double zeal_share, const bool show_key_) : Button("", "Orb") {
    const std::string name = str(record, "n", "");
    key = str(record, "key", "");
    main = boolean(record, "main", false);
    zd = boolean(record, "zd", false);
    cd = float(std::clamp(num(record, "cd", 0.0), 0.0, 1.0));
    // std::clamp would pass a NaN through, so a share that is not finite becomes 0 first. Infinity
    // thus counts as no zeal, not as full zeal.
    zeal = float(std::clamp(std::isfinite(zeal_share) ? zeal_share : 0.0, 0.0, 1.0));
    show_key = show_key_;
    set_theme_type_variation("Ring");
    set_focus_mode(FocusMode::keep);
    const float d = main ? P::ORB_MAIN : P::ORB;
    set_custom_minimum_size({d, d});
    set_h_size_flags(SizeFlags::shrink_center);
    set_v_size_flags(SizeFlags::shrink_center);
    // Just a name of one or two characters fits inside the ring; a longer one appears in the
    // tooltip alone, and draw() fills the empty orb with a diamond. During a cooldown the text
    // gives way to the digit. The choice is made once, so changing cd later does not redo it.
    set_text(utf8_length(name) <= 2 && cd <= 0.0f ? name : "");
    set_tooltip(name);
}

std::unique_ptr<Parts::Orb> Parts::orb(const nlohmann::json& record, const double zeal, const bool show_key) {
    return std::make_unique<Orb>(record, zeal, show_key);
}

// Rounding up keeps the digit at 1 or more until the cooldown ends: 0.01 gives 1, 0.5 gives 4,
// 0.51 gives 5 and 1 gives 8.
int Parts::Orb::digit() const { return cd > 0.0f ? int(std::ceil(8.0f * cd)) : 0; }

void Parts::Orb::draw(Canvas& canvas) {
    Button::draw(canvas);
    const glm::vec2 s = size(), c = s * 0.5f;
    const float r = 0.5f * std::min(s.x, s.y);
    const Theme& theme = resolved_theme();
    if (text().empty() && cd <= 0.0f) diamond(canvas, c, 0.32f * r, P::GOLD.with_alpha(0.8f), P::GOLD.with_alpha(0.8f));
    if (cd > 0.0f) {
        // The shade starts at 12 o'clock and extends clockwise by the remaining share, so 0.25
        // covers the quarter up to 3 o'clock. Its radius stops 3 px short of the ring.
        canvas.draw_wedge(c, r - 3, TOP, TOP + 2 * PI * cd, Color(0, 0, 0, 0.55f), true, 32);
        if (const auto font = theme.font("Num"))
            canvas.draw_text(*font, {c.x - 8, c.y + 7}, std::to_string(digit()), P::FS_NUM, P::INK, {4.0f, P::OUTLINE});
    }
    // The zeal arc is drawn after the cooldown shade and stays readable over it. A full share
    // closes the circle and switches the colour.
    if (zd && zeal > 0.0f)
        canvas.draw_arc(c, r - 2, TOP, TOP + 2 * PI * zeal, zeal >= 1.0f ? P::ZD_FULL : P::ZD, 4.0f, true, 48);
    if (show_key && !key.empty()) {
        if (const auto font = theme.font("KeyCap")) {
            const float ks = theme.font_size("KeyCap");
            const float kw = font->width(key, ks) + 8.0f;
            // The cap ends at s.y + 6, so it hangs 6 px below the orb, outside the control's own
            // rectangle. The 8 px added to the text width are the 4 px of padding on either side.
            const Rect2 cap(c.x - kw * 0.5f, s.y - (ks - 2.0f), kw, ks + 4.0f);
            filled(canvas, cap, 4, CAP_BG, 1, P::GOLD.with_alpha(0.6f));
            canvas.draw_text(*font, {cap.position.x + 4, cap.position.y + ks}, key, ks, P::INK2);
        }
    }
}

}  // namespace olg::ui
