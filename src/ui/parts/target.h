// Target: the compact frame of a fight's target — name, power, health bar, effect marks with
// their counts, and a hint line. It lets the pointer through to what lies below.
//
//   target->set_target({{"n", "Волк"}, {"gz", 40}, {"hp", 140}, {"mx", 200},
//                       {"marks", {{"frost", 2}}}, {"hint", "Бейте в спину"}});
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/box_container.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "ui/parts/bar.h"

namespace olg::ui {

class Target : public PanelContainer {
public:
    // One effect mark: a picture, or a disc in the mark's colour on a dark disc.
    class Mark : public Control {
    public:
        Mark(Color color, std::shared_ptr<CanvasTexture> picture);
        const Color& color() const { return color_; }
        const std::shared_ptr<CanvasTexture>& picture() const { return picture_; }

    protected:
        void draw(Canvas& canvas) override;

    private:
        Color color_;
        std::shared_ptr<CanvasTexture> picture_;
    };

    explicit Target(std::string name = "Target");

    void set_target(const nlohmann::json& d);

    // The status picture's content path of a mark key ("" when it has none).
    static std::string status_picture(std::string_view key);

    Label* name_label() const { return name_; }
    Label* power_label() const { return power_; }
    Bar* bar() const { return bar_; }
    HBoxContainer* marks() const { return marks_; }
    Label* hint_label() const { return hint_; }

private:
    Label* name_ = nullptr;
    Label* power_ = nullptr;
    Bar* bar_ = nullptr;
    HBoxContainer* marks_ = nullptr;
    Label* hint_ = nullptr;
};

}  // namespace olg::ui
