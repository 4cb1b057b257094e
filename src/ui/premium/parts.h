// Parts: the premium look's builders for everything around the items — the window with its
// wooden frame or flat rim, the felt inset of the tray, the ornamental divider, the titled
// section, the power medal, the skill orb and the small gold diamond they all use. Colours and
// sizes come from P; the styles ("Win", "WinPhone", "Section", "WinX", "Title", "H2", "Ring",
// "Num", "KeyCap", "Gap8", "Gap12", "Row12") from the premium theme.
//
//   auto win = Parts::window("Котомка", bag_icon, P::is_phone(stage.x), /*wood=*/true);
//   win->body()->add_child(std::move(content));
//   win->close_button()->pressed.connect(this, [this] { close_bag(); });   // the caller's business
//   void Tray::draw(Canvas& c) { Parts::inset(*this, c); }
//
// The three pictures (corner plate, walnut plank, felt) are read once; a missing one leaves out
// only what it draws.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "ui/premium/p.h"

namespace olg::ui {

class Parts {
public:
    Parts() = delete;

    static constexpr std::string_view CORNER = "ui/premium/assets/corner_tl.png";
    static constexpr std::string_view PLANK = "ui/premium/assets/walnut_plank.webp";
    static constexpr std::string_view FELT = "ui/premium/assets/felt_tile.webp";
    static constexpr float FRAME_TILE = 14;  // frame thicknesses per plank picture
    static constexpr float FELT_TILE = 512;  // pixels per felt picture

    static float frame_thickness(bool phone) { return phone ? 9.0f : 14.0f; }
    // The corner plate's side for a window of this size, 0 below 80 px either way.
    static float plate_side(glm::vec2 window);

    class Window : public PanelContainer {
    public:
        Window(bool phone, bool wood);
        const bool phone, wood;
        float frame() const { return frame_thickness(phone); }
        float tile() const { return FRAME_TILE * frame(); }
        VBoxContainer* body() const { return body_; }
        Button* close_button() const { return close_; }
        Label* title() const { return title_; }

    protected:
        void draw(Canvas& canvas) override;

    private:
        friend class Parts;
        void draw_flat_rim(Canvas& canvas);
        void draw_wood(Canvas& canvas);
        void draw_plates(Canvas& canvas);
        void draw_marks(Canvas& canvas);
        VBoxContainer* body_ = nullptr;
        Button* close_ = nullptr;
        Label* title_ = nullptr;
    };

    class Divider : public Control {
    public:
        Divider();

    protected:
        void draw(Canvas& canvas) override;
        glm::vec2 minimum_size() const override { return {0.0f, P::DIV_H}; }
    };

    class Medal : public Control {
    public:
        Medal(int value, std::shared_ptr<CanvasTexture> fist);
        const int value;
        const std::shared_ptr<CanvasTexture> fist;

    protected:
        void draw(Canvas& canvas) override;
    };

    class Orb : public Button {
    public:
        explicit Orb(const nlohmann::json& record, double zeal, bool show_key);
        std::string key;
        bool main = false;
        bool zd = false;
        float cd = 0.0f;    // remaining cooldown share, 0..1
        float zeal = 0.0f;  // zeal share, 0..1
        bool show_key = false;
        // The whole eighths of cooldown left that the orb writes, 0 without a cooldown.
        int digit() const;

    protected:
        void draw(Canvas& canvas) override;
    };

    // A window panel whose body column is named "body" and close button "close"; nothing is
    // connected to the close button.
    static std::unique_ptr<Window> window(const std::string& title, std::shared_ptr<CanvasTexture> icon = nullptr,
                                          bool phone = false, bool wood = false);
    // The felt inset over the whole control, from that control's own drawing.
    static void inset(const Control& control, Canvas& canvas);
    static std::unique_ptr<Divider> divider();
    // A section panel whose content column is named "box".
    static std::unique_ptr<PanelContainer> section(const std::string& title);
    static std::unique_ptr<Medal> power(int value, std::shared_ptr<CanvasTexture> fist = nullptr);
    // Record: "n" name, "key", "main", "cd" (cooldown share), "zd" (zeal technique).
    static std::unique_ptr<Orb> orb(const nlohmann::json& record, double zeal, bool show_key);
    static void diamond(Canvas& canvas, glm::vec2 centre, float s, const Color& fill = P::GOLD,
                        const Color& edge = P::GOLD_HI);
};

}  // namespace olg::ui
