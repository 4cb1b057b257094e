/*
 * Draws an item cell in layers: draw() paints floor, tier glow and frame, the child widgets show
 * the picture and the corner text, and the overlay paints plate, notches, badge and gems above
 * them. Each set_* fill starts with reset_fill(), derives its marks from the record and ends in
 * after_fill(), which lays out the corner, requests the picture and queues a redraw. A picture may
 * arrive later, and a counter drops one meant for an earlier fill. The layout helpers depend on
 * one another: the badge limits the corner text, and both can move the gems.
 */
#include "ui/parts/cell.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/log.h"
#include "engine/core/task.h"
#include "engine/core/weak.h"
#include "engine/io/content_fs.h"
#include "engine/io/json_read.h"
#include "engine/ui/canvas_effect.h"
#include "engine/ui/font.h"
#include "ui/parts/fx.h"
#include "ui/parts/idt.h"
#include "ui/parts/item_record.h"
#include "ui/t.h"

namespace olg::ui {

namespace {

// The lean of every picture path seen in this run.
std::map<std::string, glm::ivec2, std::less<>>& lean_cache() {
    // Entries are kept for the whole run, so a path is measured once however many cells show it.
    static std::map<std::string, glm::ivec2, std::less<>> cache;
    return cache;
}
int lean_count = 0;

constexpr Color FLOOR_SELECTED = Color::rgba8(0x24, 0x18, 0x0e);
constexpr Color FLOOR_HOVER = Color::rgba8(0x1a, 0x13, 0x0e);
constexpr Color FLOOR = Color::rgba8(0x14, 0x10, 0x0c);
constexpr Color BLADE_FULL = Color::rgba8(0xff, 0xd3, 0x6a);
constexpr Color WORN_BG = Color::rgba8(0xe0, 0x96, 0x1e);
constexpr Color WORN_EDGE = Color::rgba8(0xff, 0xe0, 0x82);
constexpr Color WORN_INK = Color::rgba8(0x24, 0x15, 0x09);
constexpr Color UNTIERED = Color(0.65f, 0.52f, 0.36f, 0.35f);
constexpr Color PLATE_BG = Color(0.04f, 0.03f, 0.02f, 0.82f);
constexpr Color POWER_BG = Color(0.04f, 0.03f, 0.02f, 0.78f);
constexpr TextOutline MARK_OUTLINE{3.0f, Color(0.0f, 0.0f, 0.0f, 0.85f)};

// Baseline of text centred in a box of this top and height.
float centred_baseline(const Font& font, const float size, const float top, const float height) {
    // With top 4, height 15, ascent 10 and descent 3 the baseline is 4 + 22 * 0.5 - 0.5 = 14.5.
    return top + (height + font.ascent(size) - font.descent(size)) * 0.5f - 0.5f;
}

// Resets the shadow along with the fill and border, because the boxes are reused from one draw to
// the next. A caller that wants a shadow must set it after this call; draw_center and antialiased
// keep their values.
void set_box(StyleBoxFlat& box, const Color& bg, const float radius, const float border = 0.0f,
             const Color& border_color = Color::transparent()) {
    box.bg_color = bg;
    box.set_radius_all(radius);
    box.set_border_all(border);
    box.border_color = border_color;
    box.shadow_size = 0.0f;
    // Cells are small and many: a few segments per corner look the same and keep trays cheap.
    box.corner_detail = 4;
}

// The picture's shading, read from the content once it is mounted; none (plain pictures) when
// the file is missing.
std::shared_ptr<const CanvasEffectShader> icon_shader() {
    static std::shared_ptr<const CanvasEffectShader> shader;
    static bool tried = false;
    // The flag is set only once the content is ready, so earlier calls can be repeated, while a
    // missing file is looked up and logged a single time. A cell constructed before the shader is
    // available gets no effect, and none is added later.
    if (tried || !ContentFs::is_ready()) return shader;
    tried = true;
    if (const auto source = ContentFs::read_text(Cell::ICON_SHADER))
        shader = std::make_shared<CanvasEffectShader>("cell_icon", *source);
    else
        logf_error("cell: no picture shader at {}", Cell::ICON_SHADER);
    return shader;
}

// Both parameters are taken by value so that they live in the coroutine's frame across the wait.
// The handle is checked after the wait, since the cell may be gone by then.
Task<void> corner_at_frame_end(Weak<Cell> cell, std::function<void(Cell*)> fn) {
    co_await next_frame();
    if (Cell* c = cell.get()) fn(c);
}

}  // namespace

// The marks over the picture: drawn by the cell, above all of its children.
class Cell::Overlay : public Control {
public:
    explicit Overlay(const Cell* cell) : Control("Overlay"), cell_(cell) { set_drawn_with_parent(true); }

protected:
    void draw(Canvas& canvas) override { cell_->draw_overlay(canvas); }

private:
    // Not owned: the cell is the overlay's parent.
    const Cell* cell_;
};

Cell::Cell(std::string name) : BaseButton(std::move(name)) {
    set_toggle_mode(true);
    img_ = make_child<TextureRect>(nullptr, "Img");
    img_->set_stretch_mode(TextureRect::Stretch::scale);
    img_->set_ignore_texture_size(true);
    img_->set_mouse_filter(MouseFilter::ignore);
    if (auto shader = icon_shader()) img_->set_effect(std::make_shared<CanvasEffect>(std::move(shader)));
    num_ = make_child<Label>("", "Num");
    num_->set_theme_type_variation("CellNum");
    num_->set_mouse_filter(MouseFilter::ignore);
    num_->set_horizontal_alignment(HAlign::right);
    num_->set_vertical_alignment(VAlign::bottom);
    sel_.draw_center = true;
    line_.draw_center = false;
}

void Cell::ready() {
    // There is no effect to set up when the shader was not available at construction.
    if (const auto& fx = img_->effect()) {
        fx->set("sh_off", T::ICON_SH_OFF);
        fx->set("sh_a", T::ICON_SH_A);
        fx->set("sh_blur", T::ICON_SH_BLUR);
        fx->set("gloss", T::ICON_GLOSS);
    }
    // Held by every cell, so the content file is decoded once while any cell lives.
    frame_tex_ = CanvasTexture::load(FRAME);
    gem_tex_ = CanvasTexture::load(GEM);
    ring_tex_ = CanvasTexture::load(RING);
    // Made here, after the picture and the number from the constructor, so that it comes last
    // among the three children.
    overlay_ = make_child<Overlay>(this);
    overlay_->set_mouse_filter(MouseFilter::ignore);
    overlay_->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    button_down.connect(this, [this] { Fx::press(this); });
    toggled.connect(this, [this](bool) { queue_redraw(); });
    place_picture();
    layout_corner();
}

void Cell::size_to(const float s) { set_custom_minimum_size({s, s}); }

// ---- filling ----

void Cell::reset_fill(const nlohmann::json& data) {
    // Cells are refilled in place, and each set_* writes only the fields it uses, so what an
    // earlier fill left must be cleared here. The texture and the lean are reset later, in
    // request_picture().
    data_ = data;
    tier_ = 0;
    temper_ = 0;
    runes_ = 0;
    worn_ = false;
    up_ = false;
    power_.clear();
    corner_text_.clear();
    tile_corner_ = false;
    num_->set_text("");
    img_->set_modulate(Color::white());
}

// An explicit "temper" or "runes" wins, even when it is 0. Otherwise the larger of the power data
// and the tier's minimum counts, up to 3: tier 4 without power data gets 3 notches and 2 gems, and
// tier 2 with q 3 gets max(2, 1) = 2 notches. A tier of 0 or a record that is not equipment gets
// no marks.
Cell::Marks Cell::marks_of(const nlohmann::json& e, const bool equipment, const int tier) {
    if (!equipment || tier <= 0) return {};
    static constexpr std::array<int, 5> NOTCHES = {0, 1, 2, 3, 3};
    static constexpr std::array<int, 5> GEMS = {0, 1, 1, 2, 3};
    const int c = std::clamp(tier, 1, 5);
    const auto gz = ItemPower::of(e);
    Marks m;
    if (e.contains("temper"))
        m.temper = std::clamp(num(e, "temper", 0), 0, 3);
    else
        m.temper = std::clamp(std::max(gz ? gz->q - 1 : 0, NOTCHES[size_t(c - 1)]), 0, 3);
    if (e.contains("runes"))
        m.runes = std::clamp(num(e, "runes", 0), 0, 3);
    else
        m.runes = std::clamp(std::max(gz ? gz->r : 0, GEMS[size_t(c - 1)]), 0, 3);
    return m;
}

static std::string power_text_of(const nlohmann::json& e) {
    const auto gz = ItemPower::of(e);
    return gz && gz->g > 0 ? std::to_string(gz->g) : std::string();
}

void Cell::set_item(const nlohmann::json& e, const ItemArt& art) {
    reset_fill(e);
    tier_ = IDT::of(e);
    up_ = boolean(e, "up", false);
    const auto off = e.is_object() ? e.find("off") : e.end();
    // Any one of three signs is enough: a non-empty "off" array, the "eq" flag or a worn note in
    // "cn".
    worn_ = (e.is_object() && off != e.end() && off->is_array() && !off->empty()) || boolean(e, "eq", false) ||
            ItemRecords::worn_note(str(e, "cn"));
    power_ = power_text_of(e);
    // A missing "t" counts as tier 1 here, so power data can still give marks. set_tile() falls
    // back to 0, which gives none.
    const Marks m = marks_of(e, true, num(e, "t", 1));
    temper_ = m.temper;
    runes_ = m.runes;
    set_tooltip("");
    after_fill(str(e, "img"), art, true);
}

void Cell::set_tile(const nlohmann::json& e, const ItemArt& art, const bool corner) {
    reset_fill(e);
    tier_ = IDT::of(e);
    up_ = boolean(e, "up", false);
    worn_ = ItemRecords::worn_note(str(e, "cn")) || boolean(e, "eq", false);
    power_ = power_text_of(e);
    const Marks m = marks_of(e, ItemRecords::tile_equipment(e), num(e, "t", 0));
    temper_ = m.temper;
    runes_ = m.runes;
    // A worn tile shows its badge instead of corner text. Otherwise "cn" wins over the count, and
    // a count of 1 is left out: k 5 gives "5", k 1 gives nothing.
    if (!worn_) {
        const std::string cn = str(e, "cn");
        const int k = num(e, "k", 0);
        corner_text_ = !cn.empty() ? cn : k > 1 ? std::to_string(k) : std::string();
    }
    tile_corner_ = corner;
    // With the corner off the label stays empty, but corner_text_ keeps the text for the owner to
    // show elsewhere.
    num_->set_text(corner ? corner_text_ : "");
    img_->set_modulate(Color(1.0f, 1.0f, 1.0f, boolean(e, "dim", false) ? T::DIM : 1.0f));
    set_tooltip("");
    after_fill(str(e, "img"), art, true);
}

void Cell::set_stack(const nlohmann::json& s, const ItemArt& art) {
    reset_fill(s);
    tier_ = std::clamp(num(s, "t", 0), 0, 5);
    // Unlike in a tile, a count of 1 is shown.
    const int k = num(s, "k", 0);
    num_->set_text(k > 0 ? std::to_string(k) : "");
    set_tooltip("");
    after_fill(str(s, "img"), art, true);
}

void Cell::set_empty(const std::string_view img, const ItemArt& art, std::string label) {
    reset_fill(nullptr);
    num_->set_text(std::move(label));
    // A built-in picture is faded slightly, another one strongly. The fill below asks for no lean,
    // so the picture stays centred inside the cell.
    img_->set_modulate(Color(1.0f, 1.0f, 1.0f, ItemArt::is_builtin(img) ? 0.9f : 0.35f));
    after_fill(std::string(img), art, false);
}

void Cell::after_fill(const std::string& img, const ItemArt& art, const bool allow_lean) {
    // Must follow the assignment of all marks, because the corner layout measures the badge from
    // worn_, power_ and up_.
    layout_corner();
    request_picture(img, art, allow_lean);
    queue_redraw();
}

// ---- the picture ----

void Cell::request_picture(const std::string& img, const ItemArt& art, const bool allow_lean) {
    // Raised for each request, even one with an empty path, so a fetch still under way for an
    // earlier fill finds a different number and is dropped. The old texture is removed at once;
    // otherwise a refilled cell would show the previous picture until the new one arrives.
    const uint64_t mine = ++picture_counter_;
    img_->set_texture(nullptr);
    lean_ = {0, 0};
    place_picture();
    if (img.empty()) return;
    if (ItemArt::is_builtin(img)) {
        take_picture(ItemArt::load_builtin(img), img, allow_lean);
        return;
    }
    if (!art.has_cache()) return;
    art.fetch(this, img, [this, mine, img, allow_lean](std::shared_ptr<CanvasTexture> tex) {
        if (picture_counter_ == mine) take_picture(std::move(tex), img, allow_lean);
    });
}

void Cell::take_picture(std::shared_ptr<CanvasTexture> tex, const std::string& path, const bool allow_lean) {
    // Without a texture the cell simply stays as request_picture() left it, with no picture.
    if (!tex) return;
    if (allow_lean) {
        auto& cache = lean_cache();
        auto it = cache.find(path);
        if (it == cache.end()) it = cache.emplace(path, lean_of(tex->image())).first;
        lean_ = it->second;
    }
    img_->set_texture(std::move(tex));
    place_picture();
}

int Cell::lean_computations() { return lean_count; }

// Finds where the visible mass of a picture lies relative to the centre of its bounding box. The
// picture is scaled to 32 by 32, and the alpha-weighted centre is compared with the box centre as
// a fraction of the box size; offsets up to 0.04 count as 0. A box from x 4 to 27 is 24 wide with
// its centre at 16, so mass centred at 17.2 gives 0.05 and a lean of 1.
glm::ivec2 Cell::lean_of(const Image& image) {
    ++lean_count;
    const glm::ivec2 up{0, -1};
    if (image.empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4) return up;
    constexpr int N = 32;
    const Image small = resize_image(image, N, N);
    if (small.empty()) return up;
    int x0 = N, y0 = N, x1 = -1, y1 = -1;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            if (small.rgba[size_t(y * N + x) * 4 + 3] > 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    const int uw = x1 - x0 + 1;
    const int uh = y1 - y0 + 1;
    // x1 stays -1 when no pixel is visible. A box under 2 pixels on either axis is too thin to
    // measure.
    if (x1 < 0 || uw < 2 || uh < 2) return up;
    double w = 0.0, cx = 0.0, cy = 0.0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double a = small.rgba[size_t(y * N + x) * 4 + 3] / 255.0;
            w += a;
            cx += a * (x + 0.5);
            cy += a * (y + 0.5);
        }
    if (w <= 0.0) return up;
    const double dx = (cx / w - (x0 + uw * 0.5)) / uw;
    const double dy = (cy / w - (y0 + uh * 0.5)) / uh;
    const auto sign = [](const double d) { return std::abs(d) > 0.04 ? (d < 0 ? -1 : 1) : 0; };
    const glm::ivec2 lean{sign(dx), sign(dy)};
    // {0, 0} is never returned, because picture_box() reads it as "no lean"; a balanced picture
    // leans up instead.
    return lean == glm::ivec2{0, 0} ? up : lean;
}

// With a lean, the box inset by CELL_IN grows by the CELL_POP factor, toward the lean or evenly on
// an axis without one. For size 64, an inset of 4 and a factor of 1.25 the growth is 14: lean {0,
// -1} moves the top from 4 to -10 and keeps the bottom at 60, while x runs from -3 to 67.
Rect2 Cell::picture_box(const glm::vec2 size, const glm::ivec2 lean) {
    if (lean == glm::ivec2{0, 0}) return Rect2({0, 0}, size).grown(-T::CELL_PAD);
    Rect2 box = Rect2({0, 0}, size).grown(-T::CELL_IN);
    const glm::vec2 g = (size - 2.0f * T::CELL_IN) * (T::CELL_POP - 1.0f);
    const auto grow = [](const int dir, const float amount, float& start, float& extent) {
        const float before = dir < 0 ? amount : dir > 0 ? 0.0f : amount * 0.5f;
        start -= before;
        extent += amount;
    };
    grow(lean.x, g.x, box.position.x, box.size.x);
    grow(lean.y, g.y, box.position.y, box.size.y);
    return box;
}

void Cell::place_picture() {
    const Rect2 box = picture_box(size(), img_->texture() ? lean_ : glm::ivec2{0, 0});
    img_->set_rect(box);
}

// ---- the corner label ----

bool Cell::corner_fitted() const { return tile_corner_ && num_->is_visible() && !num_->text().empty(); }

void Cell::layout_corner() {
    const glm::vec2 s = size();
    num_->set_anchor(Side::left, 0.0f);
    num_->set_anchor(Side::right, 1.0f);
    num_->set_anchor(Side::top, 1.0f);
    num_->set_anchor(Side::bottom, 1.0f);
    // Extra height goes upward, so the text keeps its distance from the bottom edge.
    num_->set_v_grow_direction(GrowDirection::begin);
    num_->set_offset(Side::bottom, -T::CELL_NUM_BOTTOM);
    num_->set_offset(Side::top, -(T::CELL_NUM_BOTTOM + T::CELL_NUM_H));
    num_->set_offset(Side::right, -T::CELL_NUM_RIGHT);
    if (!tile_corner_) {
        num_->set_offset(Side::left, T::CELL_NUM_LEFT);
        // An empty label draws nothing anyway; hidden, it costs a tray nothing either.
        num_->set_visible(!num_->text().empty());
        return;
    }
    // The room for the text starts past the badge. In a cell 64 wide with a right inset of 4, a
    // badge ending at 30 and a gap of 2 give left 32 and room 28.
    float left = T::CELL_NUM_LEFT;
    if (const auto badge = badge_rect()) left = std::max(left, badge->end().x + T::CELL_NUM_GAP);
    const float room = s.x - T::CELL_NUM_RIGHT - left;
    num_->set_offset(Side::left, -T::CELL_NUM_RIGHT - std::max(room, 0.0f));
    std::string fitted;
    if (const auto font = num_->theme_font()) {
        const float budget = room - num_->theme_constant("outline_size");
        // Shortened from corner_text_, not from the label's own text, so a cut string comes back
        // in full when the cell grows. Without a font the result stays empty and the label is
        // hidden.
        fitted = font->ellipsize(corner_text_, num_->theme_font_size(), budget);
    }
    num_->set_text(fitted);
    num_->set_visible(!fitted.empty());
    // The rune gems make room for the corner text.
    queue_redraw();
}

void Cell::theme_changed() {
    BaseButton::theme_changed();
    layout_corner();
    if (!tile_corner_ || corner_pending_ || !is_inside_tree()) return;
    // One deferred pass is enough however many theme changes arrive before it runs, and the flag
    // keeps further ones from being spawned.
    corner_pending_ = true;
    spawn(this, corner_at_frame_end(Weak<Cell>(this), [](Cell* c) {
              c->corner_pending_ = false;
              c->layout_corner();
          }));
}

void Cell::size_changed() {
    place_picture();
    layout_corner();
    queue_redraw();
}

// ---- drawing ----

Color Cell::tint() const { return tier_ > 0 ? T::tier(tier_) : UNTIERED; }

void Cell::draw(Canvas& canvas) {
    const glm::vec2 s = size();
    if (s.x < 8.0f || s.y < 8.0f) return;
    // The radius follows the shorter side within 8 to 14: a side of 40 gives 7, raised to 8; 64
    // gives 12; 100 gives 18, cut to 14.
    const float radius = std::clamp(std::round(0.18f * std::min(s.x, s.y)), 8.0f, 14.0f);
    const Color tn = tint();
    const bool selected = is_pressed();
    const bool hovered = is_hovered();

    set_box(floor_, selected ? FLOOR_SELECTED : hovered ? FLOOR_HOVER : FLOOR, radius);
    // The shadow is set after set_box(), which zeroes its size.
    floor_.shadow_color = Color(0.0f, 0.0f, 0.0f, 0.45f);
    floor_.shadow_size = 4.0f;
    floor_.shadow_offset = {0.0f, 2.0f};
    canvas.draw_style_box(floor_, {{0, 0}, s});

    if (tier_ > 0) {
        const float a = selected ? 0.14f : 0.1f;
        // Four overlapping layers share one bottom edge, each taller and fainter than the one
        // before, so the glow is strongest at the bottom. At height 64 they grow from 25.6 to
        // 48.64, while the alpha of an unselected cell falls from about 0.084 to 0.035.
        for (int i = 0; i < 4; ++i) {
            const float f = float(i + 1) / 4.0f;
            const float gh = s.y * (0.28f + 0.48f * f);
            set_box(glow_[size_t(i)], tn.with_alpha(a * (1.0f - 0.65f * f)), std::max(radius - 2.0f, 4.0f));
            // Faint layers under the frame: their edges need no feathering.
            glow_[size_t(i)].antialiased = false;
            canvas.draw_style_box(glow_[size_t(i)], {3.0f, s.y - 2.0f - gh, s.x - 6.0f, gh});
        }
    }

    set_box(line_, Color::transparent(), std::max(radius - 3.0f, 4.0f), 1.0f,
            tn.with_alpha(tier_ > 0 ? 0.28f : 0.12f));
    canvas.draw_style_box(line_, Rect2({0, 0}, s).grown(-3.0f));

    if (selected) {
        // The fill is transparent, so only the shadow shows; without an offset it forms an even
        // halo around the cell.
        set_box(sel_, Color::transparent(), radius);
        sel_.shadow_color = T::SEL.with_alpha(0.55f);
        sel_.shadow_size = 8.0f;
        sel_.shadow_offset = {0.0f, 0.0f};
        canvas.draw_style_box(sel_, {{0, 0}, s});
    }

    if (const auto& frame = frame_tex_) {
        // Selection overrides the tier colour, and a cell without a tier gets a neutral tone.
        // Hover strengthens the tint only while the cell is not selected.
        Color ft;
        if (selected)
            ft = T::SEL;
        else if (tier_ > 0)
            ft = hovered ? tn.lightened(0.12f) : tn.with_alpha(0.9f);
        else
            ft = Color(0.88f, 0.72f, 0.5f, hovered ? 0.45f : 0.25f);
        canvas.draw_texture(*frame, {{0, 0}, s}, ft);
    }
}

std::optional<Rect2> Cell::badge_rect() const { return badge_with(theme_font().get()); }

// The worn strip wins over the power text. Both kinds end 4 pixels above the bottom in either
// size: at height 64 the larger strip starts at 46 and is 14 tall. The font sizes must match those
// in draw_overlay(), or the text no longer fits its box.
std::optional<Rect2> Cell::badge_with(const Font* font) const {
    const glm::vec2 s = size();
    const bool sm = small();
    if (!font) return std::nullopt;
    if (worn_) {
        const float tw = font->width(WORN_TEXT, sm ? 7.0f : 8.0f);
        return Rect2(4.0f, s.y - (sm ? 16.0f : 18.0f), tw + 8.0f, sm ? 12.0f : 14.0f);
    }
    if (power_.empty() && !up_) return std::nullopt;
    const std::string text = power_ + (up_ ? "▲" : "");
    const float tw = font->width(text, sm ? 9.0f : 10.0f);
    return Rect2(4.0f, s.y - (sm ? 17.0f : 19.0f), tw + 7.0f, sm ? 13.0f : 15.0f);
}

std::vector<glm::vec2> Cell::rune_centres() const { return rune_centres_with(badge_rect()); }

// Gems run leftward from the bottom-right corner, or from above the corner text when that is
// shown. If a worn strip would touch them they are first packed closer together, and if that
// leaves too little space between them the whole row moves above the strip. A power badge does not
// move them.
std::vector<glm::vec2> Cell::rune_centres_with(const std::optional<Rect2>& badge) const {
    std::vector<glm::vec2> out;
    if (runes_ <= 0) return out;
    const glm::vec2 s = size();
    const bool sm = small();
    const float rr = sm ? 2.5f : 3.0f;
    const float step = sm ? 8.5f : 10.0f;
    float y = s.y - 8.5f;
    if (corner_fitted())
        y = s.y - (T::CELL_NUM_BOTTOM + std::max(T::CELL_NUM_H, num_->combined_minimum_size().y) + T::CELL_RUNE_GAP +
                   rr + T::CELL_RUNE_HALO);
    for (int i = 0; i < runes_; ++i) out.push_back({s.x - 8.5f - float(i) * step, y});
    if (!worn_ || !badge) return out;
    const float reach = rr + T::CELL_RUNE_HALO;
    const Rect2 zone = badge->grown(T::CELL_RUNE_GAP);
    const bool meets = std::any_of(out.begin(), out.end(), [&](const glm::vec2 c) {
        return c.x + reach > zone.position.x && c.x - reach < zone.end().x && c.y + reach > zone.position.y &&
               c.y - reach < zone.end().y;
    });
    if (!meets) return out;
    const int n = runes_;
    if (n > 1) {
        // The span is the distance available between the first and last centres. With the first at
        // 55.5, the zone ending at 42 and a reach of 5 it is 8.5: at a least spacing of 7 two gems
        // fit, set 8.5 apart, while three need 14 and go above.
        const float span = out[0].x - (zone.end().x + reach);
        const float least = 2.0f * rr + 1.0f;
        if (span >= float(n - 1) * least) {
            const float packed = std::min(step, span / float(n - 1));
            for (int i = 0; i < n; ++i) out[size_t(i)].x = out[0].x - float(i) * packed;
            return out;
        }
    }
    // A single gem that meets the strip always comes here, since packing cannot move it.
    for (auto& c : out) c.y = zone.position.y - reach;
    return out;
}

void Cell::draw_overlay(Canvas& canvas) const {
    const glm::vec2 s = size();
    // The marks need more room than the cell body, which is drawn from 8 pixels up.
    if (s.x < 24.0f || s.y < 24.0f) return;
    const bool sm = small();
    const auto font = theme_font();
    const Color tn = tint();
    // The marks never overlap one another, so they are drawn grouped by what they draw with —
    // plain shapes, then text, then the gem and ring pictures — which keeps a tray of a hundred
    // cells to a few draw commands per cell.
    const bool plate = tier_ > 0 && font;
    // The clamp keeps the index in range for tier 0, for which no plate is drawn.
    const std::string_view numeral = ROMAN[size_t(std::clamp(tier_, 1, 5) - 1)];
    const float plate_fs = sm ? 10.0f : 11.0f;
    Rect2 plate_rect;
    if (plate) {
        const float nw = font->width(numeral, plate_fs);
        plate_rect = Rect2(4.0f, 4.0f, std::max(nw + 8.0f, sm ? 16.0f : 19.0f), sm ? 15.0f : 17.0f);
        set_box(plate_, PLATE_BG, 4.0f, 1.0f, tn.with_alpha(0.55f));
        canvas.draw_style_box(plate_, plate_rect);
    }

    // Notches run leftward from the top-right, each a slanted stroke from a at the top to b at the
    // lower left. The order matters: shadow, blade and highlight are painted over one another,
    // above a glow that only a set of three gets.
    if (temper_ > 0) {
        const float nw = sm ? 3.5f : 4.0f;
        const float nh = sm ? 7.5f : 9.0f;
        const float g = sm ? 2.5f : 3.0f;
        const bool full = temper_ >= 3;
        for (int i = 0; i < temper_; ++i) {
            const float left = s.x - NOTCH_RIGHT - nw - float(i) * (nw + g);
            const glm::vec2 a{left + nw - 1.5f + nw * 0.5f, NOTCH_TOP};
            const glm::vec2 b{left - 0.5f - nw * 0.5f, NOTCH_TOP + nh};
            if (full) canvas.draw_line(a, b, Color(0.95f, 0.66f, 0.13f, 0.28f), nw + 2.0f, true);
            const glm::vec2 sh{0.9f, 1.0f};
            canvas.draw_line(a + sh, b + sh, Color(0.0f, 0.0f, 0.0f, 0.8f), 0.7f * nw, true);
            canvas.draw_line(a, b, full ? BLADE_FULL : Color(0.86f, 0.8f, 0.7f), 0.55f * nw, true);
            const glm::vec2 hi{-0.5f, 0.0f};
            canvas.draw_line(a + hi, b + hi, Color(1.0f, 1.0f, 1.0f, 0.65f), 0.8f, true);
        }
    }

    // Without a font there is no badge, so the text branches below can dereference font whenever
    // badge is set. The same rectangle goes to the gem layout, which keeps the two in agreement.
    const auto badge = badge_with(font.get());
    const float rd = sm ? 9.0f : 11.0f;
    const std::vector<glm::vec2> gems = runes_ > 0 ? rune_centres_with(badge) : std::vector<glm::vec2>();
    for (const glm::vec2 c : gems) canvas.draw_circle(c, 0.62f * rd, RUNE_COL.with_alpha(0.28f));

    if (badge) {
        if (worn_)
            set_box(badge_, WORN_BG, 3.0f, 1.0f, WORN_EDGE);
        else
            set_box(badge_, POWER_BG, 4.0f, 1.0f, up_ ? T::OK.with_alpha(0.55f) : T::GOLD_L.with_alpha(0.38f));
        canvas.draw_style_box(badge_, *badge);
    }

    if (plate) {
        const float nw = font->width(numeral, plate_fs);
        const glm::vec2 at{plate_rect.position.x + (plate_rect.size.x - nw) * 0.5f,
                           centred_baseline(*font, plate_fs, plate_rect.position.y, plate_rect.size.y)};
        canvas.draw_text(*font, at, numeral, plate_fs, T::tier(tier_).lightened(0.15f), MARK_OUTLINE);
    }
    if (badge && worn_) {
        const float fs = sm ? 7.0f : 8.0f;
        const float tw = font->width(WORN_TEXT, fs);
        canvas.draw_text(*font,
                         {badge->position.x + (badge->size.x - tw) * 0.5f,
                          centred_baseline(*font, fs, badge->position.y, badge->size.y)},
                         WORN_TEXT, fs, WORN_INK);
    } else if (badge) {
        const float fs = sm ? 9.0f : 10.0f;
        const float base = centred_baseline(*font, fs, badge->position.y, badge->size.y);
        const float x = badge->position.x + 3.5f;
        if (!power_.empty()) canvas.draw_text(*font, {x, base}, power_, fs, T::GOLD_L, MARK_OUTLINE);
        if (up_) {
            // The arrow follows the number with 1 pixel between them, or stands at the start of
            // the badge when there is no power text.
            const float after = power_.empty() ? 0.0f : font->width(power_, fs) + 1.0f;
            canvas.draw_text(*font, {x + after, base}, "▲", fs, T::OK, MARK_OUTLINE);
        }
    }

    if (gems.empty()) return;
    const auto& gem = gem_tex_;
    const auto& ring = ring_tex_;
    const auto square = [rd](const glm::vec2 c) { return Rect2(c - glm::vec2(rd * 0.5f), glm::vec2(rd)); };
    // Each picture is drawn only if its texture is there, the ring after the gem so that it lies
    // on top.
    if (gem)
        for (const glm::vec2 c : gems) canvas.draw_texture(*gem, square(c), RUNE_COL);
    if (ring)
        for (const glm::vec2 c : gems) canvas.draw_texture(*ring, square(c));
}

}  // namespace olg::ui
