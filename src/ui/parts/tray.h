// Tray: the grid in which item screens show a list of records — a panel holding a wrapping row of
// cells, one per entry, with at most one selected cell. With a column count the cells share the
// tray's width and follow it; without one they flow at `cell_size`.
//
//   tray->cols = 5;  tray->cell_size = T::CELL_PHONE;          // before fill
//   tray->fill(hero.bag, [&](Cell* c, const json& e) { c->set_item(e, art); });
//   tray->picked.connect(this, [this](Cell* c) { if (c->is_pressed()) show(c->data()); });
//   tray->alt.connect(this, [this](Cell* c) { quick_use(c->data()); });
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/button_group.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/panel_container.h"
#include "ui/parts/cell.h"
#include "ui/t.h"

namespace olg::ui {

class Tray : public PanelContainer {
public:
    using FillFn = std::function<void(Cell* cell, const nlohmann::json& entry)>;

    explicit Tray(std::string name = "Tray");

    // The side of each cell without a column count; taken at the next fill.
    float cell_size = T::CELL;
    // 0: the cells flow at cell_size. Setting a count fits the cells at once.
    void set_cols(int cols);
    int cols() const { return cols_; }

    // Replaces the cells by one new cell per entry of the list (a JSON array; anything else is
    // empty), fills each with fn and fades them in. Returns the new cells.
    std::vector<Cell*> fill(const nlohmann::json& list, const FillFn& fn);
    std::vector<Cell*> cells() const;
    // The side a cell gets now.
    float cell_side() const;

    FlowContainer* row() const { return row_; }
    const std::shared_ptr<ButtonGroup>& group() const { return group_; }

    Signal<Cell*> picked;
    Signal<Cell*, bool> hovered;
    Signal<Cell*> alt;

protected:
    void size_changed() override;

private:
    void fit();

    FlowContainer* row_ = nullptr;
    std::shared_ptr<ButtonGroup> group_ = std::make_shared<ButtonGroup>(true);
    int cols_ = 0;
};

}  // namespace olg::ui
