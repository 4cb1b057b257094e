/*
 * Fills a wrapping row with one cell per JSON entry and passes the cells' pointer signals on as
 * the tray's own. `cell_side` works out the side from the tray's width when a column count is set;
 * `fill` and `fit` both use it, so new cells and resized ones agree. A resize of the tray or a new
 * count runs `fit`.
 */
#include "ui/parts/tray.h"

#include <cmath>

#include "ui/parts/fx.h"

namespace olg::ui {

Tray::Tray(std::string name) : PanelContainer(std::move(name)) {
    set_theme_type_variation("Tray");
    row_ = make_child<FlowContainer>("Row");
    row_->set_theme_type_variation("TrayRow");
}

void Tray::set_cols(const int cols) {
    cols_ = cols;
    fit();
}

float Tray::cell_side() const {
    const float w = size().x;
    if (cols_ <= 0 || w <= 0.0f) return cell_size;
    const Margins m = theme_style_box("panel").content_margins();
    const float across = m.left + m.right;
    // Rounding down and sparing one unit keep the last cell of a row from wrapping. Width 320,
    // margins 10 and 10, gap 5 and 5 columns give (320 - 20 - 20 - 1) / 5 = 55.8, so 55.
    return std::floor((w - across - row_->h_separation() * float(cols_ - 1) - 1.0f) / float(cols_));
}

std::vector<Cell*> Tray::cells() const {
    std::vector<Cell*> out;
    for (const auto& n : row_->children())
        if (auto* c = dynamic_cast<Cell*>(n.get()); c && !c->is_queued_for_deletion()) out.push_back(c);
    return out;
}

std::vector<Cell*> Tray::fill(const nlohmann::json& list, const FillFn& fn) {
    // Freed at the end of the frame: fill may run inside a cell's own press.
    for (Cell* c : cells()) {
        // Taken out of the group, so that an old pressed cell doesn't count as its selection until
        // it is freed.
        c->set_button_group(nullptr);
        c->hide();
        c->queue_free();
    }
    std::vector<Cell*> out;
    if (!list.is_array()) return out;
    const float side = cell_side();
    for (const auto& entry : list) {
        auto* cell = row_->make_child<Cell>();
        cell->set_button_group(group_);
        cell->size_to(side);
        // Runs before the signals below are connected, so what `fn` does to the cell doesn't reach
        // the tray's listeners.
        if (fn) fn(cell, entry);
        cell->pressed.connect(this, [this, cell] { picked.emit(cell); });
        cell->mouse_entered.connect(this, [this, cell] { hovered.emit(cell, true); });
        cell->mouse_exited.connect(this, [this, cell] { hovered.emit(cell, false); });
        cell->gui_event.connect(this, [this, cell](const InputEvent& e) {
            if (e.kind == InputEvent::Kind::mouse_button && e.button == MouseButton::right && e.pressed) {
                cell->accept_event();
                alt.emit(cell);
            }
        });
        out.push_back(cell);
    }
    Fx::stagger(std::vector<Node*>(out.begin(), out.end()));
    return out;
}

void Tray::fit() {
    if (cols_ <= 0) return;
    const float side = cell_side();
    for (Cell* c : cells()) c->size_to(side);
}

void Tray::size_changed() {
    PanelContainer::size_changed();
    fit();
}

}  // namespace olg::ui
