// Modal: a full-screen layer, in front of ordinary controls (z 12), that dims and blocks what lies
// behind (style "Shade"; pressing it does nothing) and centres a panel (style "Modal") of a given
// width, narrowed to the screen less 2 × GAP. The caller fills the panel's vertical box, adds the
// layer to the interface, and frees the layer to close the dialog.
//
//   auto modal = Modal::center(420);
//   modal->box()->make_child<Label>("Выйти из игры?");
//   modal->box()->add_child(GoldButton::make("Да"))->pressed.connect(...);
//   Modal* open = ui_layer->add_child(std::move(modal));
//   ...  open->queue_free();
#pragma once

#include <memory>
#include <string>

#include "engine/ui/box_container.h"
#include "engine/ui/control.h"
#include "engine/ui/panel.h"
#include "engine/ui/panel_container.h"

namespace olg::ui {

class Modal : public Control {
public:
    static constexpr int DRAW_ORDER = 12;

    explicit Modal(float width, std::string name = "Modal");

    static std::unique_ptr<Modal> center(float width);
    // A centred panel that opens with a heading (style "H2", centred) and a wrapped text, the
    // labels "Title" and "Text"; the caller adds its buttons below.
    static std::unique_ptr<Modal> titled(float width, const std::string& title, const std::string& text);

    // The content box of the centred panel.
    VBoxContainer* box() const { return box_; }
    PanelContainer* panel() const { return panel_; }
    Panel* shade() const { return shade_; }
    float width() const { return width_; }

protected:
    void size_changed() override;

private:
    float width_;
    Panel* shade_ = nullptr;
    PanelContainer* panel_ = nullptr;
    VBoxContainer* box_ = nullptr;
};

}  // namespace olg::ui
