// Cell: the square, self-drawn slot that shows one item, stack or venue offer — a tiered frame, a
// picture that leans out of the frame toward its visual weight, the tier numeral, temper notches,
// rune gems, a worn or power badge and a corner text. It is a toggle button: pressing it selects
// it; users that want a push button switch toggling off.
//
//   auto* cell = tray_row->make_child<Cell>();
//   cell->size_to(T::CELL);
//   cell->set_item(item, ItemArt::of(main->art));
//   cell->pressed.connect(this, [this, cell] { open_card(cell->data()); });
//
// Fill it through one of set_item, set_tile, set_stack and set_empty; it keeps the record (data)
// and never changes it. Picture leans are computed once per path for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/io/image.h"
#include "engine/ui/base_button.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box_flat.h"
#include "engine/ui/texture_rect.h"
#include "ui/parts/item_art.h"

namespace olg::ui {

class Cell : public BaseButton {
public:
    static constexpr std::array<const char*, 5> ROMAN = {"I", "II", "III", "IV", "V"};
    static constexpr Color RUNE_COL = Color(0.3f, 0.85f, 1.0f);
    static constexpr float NOTCH_TOP = 5.0f;
    static constexpr float NOTCH_RIGHT = 5.0f;
    static constexpr std::string_view FRAME = "ui/skin/cell_frame.png";
    static constexpr std::string_view GEM = "ui/skin/rune_gem.png";
    static constexpr std::string_view RING = "ui/skin/rune_ring.png";
    static constexpr std::string_view WORN_TEXT = "НАДЕТО";
    // The picture's canvas shader: drop shadow and gloss, with the parameters set from T.
    static constexpr std::string_view ICON_SHADER = "shaders/cell_icon.glsl";

    explicit Cell(std::string name = "Cell");
    std::string_view theme_type() const override { return "Cell"; }

    // ---- filling ----
    void set_item(const nlohmann::json& e, const ItemArt& art = {});
    // A venue entry; with `corner` off the corner note is computed (corner_text) but not drawn.
    void set_tile(const nlohmann::json& e, const ItemArt& art = {}, bool corner = true);
    void set_stack(const nlohmann::json& s, const ItemArt& art = {});
    // An empty slot with a placeholder picture (may be "") and a short corner label.
    void set_empty(std::string_view img, const ItemArt& art = {}, std::string label = "");
    // The least size becomes an s × s square.
    void size_to(float s);

    // The record shown; null for an empty cell.
    const nlohmann::json& data() const { return data_; }
    const std::string& corner_text() const { return corner_text_; }

    // ---- what it shows (owners and tests) ----
    int tier() const { return tier_; }
    int temper() const { return temper_; }
    int runes() const { return runes_; }
    bool worn() const { return worn_; }
    bool up() const { return up_; }
    const std::string& power_text() const { return power_; }
    glm::ivec2 lean() const { return lean_; }
    TextureRect* picture() const { return img_; }
    Label* corner_label() const { return num_; }
    // The bottom badge's rectangle (worn or power), local; nullopt when none is drawn.
    std::optional<Rect2> badge_rect() const;
    // The centres of the rune gems as drawn, local.
    std::vector<glm::vec2> rune_centres() const;

    // ---- the rules, for the cell and its tests ----
    struct Marks {
        int temper = 0;
        int runes = 0;
    };
    // The temper notches and rune gems of a record drawn at `tier` (its own `t`, defaulted).
    static Marks marks_of(const nlohmann::json& e, bool equipment, int tier);
    // The direction a picture's visual weight leans to (y down); (0, -1) when it has none.
    static glm::ivec2 lean_of(const Image& image);
    // Where the picture goes in a cell of this size.
    static Rect2 picture_box(glm::vec2 size, glm::ivec2 lean);
    // How many leans were computed in this run (shared by all cells).
    static int lean_computations();

protected:
    void ready() override;
    void draw(Canvas& canvas) override;
    void size_changed() override;
    void theme_changed() override;

private:
    class Overlay;
    friend class Overlay;

    void reset_fill(const nlohmann::json& data);
    void after_fill(const std::string& img, const ItemArt& art, bool allow_lean);
    void request_picture(const std::string& img, const ItemArt& art, bool allow_lean);
    void take_picture(std::shared_ptr<CanvasTexture> tex, const std::string& path, bool allow_lean);
    void place_picture();
    void layout_corner();
    void draw_overlay(Canvas& canvas) const;
    std::optional<Rect2> badge_with(const Font* font) const;
    std::vector<glm::vec2> rune_centres_with(const std::optional<Rect2>& badge) const;
    Color tint() const;
    bool small() const { return size().x < 62.0f; }
    bool corner_fitted() const;

    nlohmann::json data_;
    int tier_ = 0;
    int temper_ = 0;
    int runes_ = 0;
    bool worn_ = false;
    bool up_ = false;
    std::string power_;
    std::string corner_text_;
    bool tile_corner_ = false;
    glm::ivec2 lean_{0, 0};
    uint64_t picture_counter_ = 0;

    TextureRect* img_ = nullptr;
    Label* num_ = nullptr;
    Overlay* overlay_ = nullptr;
    bool corner_pending_ = false;
    std::shared_ptr<CanvasTexture> frame_tex_;
    std::shared_ptr<CanvasTexture> gem_tex_;
    std::shared_ptr<CanvasTexture> ring_tex_;

    // Boxes kept per cell so their meshes are reused from frame to frame; the overlay's are
    // drawn from a const pass.
    StyleBoxFlat floor_;
    std::array<StyleBoxFlat, 4> glow_;
    StyleBoxFlat line_;
    StyleBoxFlat sel_;
    mutable StyleBoxFlat plate_;
    mutable StyleBoxFlat badge_;
};

}  // namespace olg::ui
