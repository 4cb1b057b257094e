// Tabs: a tab strip in a groove with a thumb that slides to the chosen tab. On phones a strip of
// more than TAB_ROW_PHONE text tabs takes two rows, and a strip given an icon for every tab
// becomes a row of circular icon tabs (no thumb).
//
//   tabs->set_items({"Сумка", "Герой", "Умения"}, 0);
//   tabs->changed.connect(this, [this](int i) { show_page(i); });
//   tabs->_pick(2);                  // switch from code, as a press would
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/panel_container.h"

namespace olg::ui {

class Tabs : public PanelContainer {
public:
    explicit Tabs(std::string name = "Tabs");

    int current = 0;
    Signal<int> changed;

    // Rebuilds the tabs and selects `cur` (clamped) without a signal.
    void set_items(const std::vector<std::string>& names, int cur = 0,
                   const std::vector<std::shared_ptr<CanvasTexture>>& icons = {});
    // Chooses tab i as a press on it does: marks it, and when it is another tab makes it current,
    // slides the thumb and emits `changed`.
    void _pick(int i);
    // Makes tab i current as the owner's choice, not the player's: marked and the thumb slid,
    // without `changed`.
    void select(int i);

    // The tab buttons in order (the windows report their positions to the input driver).
    const std::vector<Button*>& _btns() const { return btns_; }
    bool circular() const { return circular_; }
    // The thumb's rectangle in the strip; empty until first placed.
    const Rect2& thumb() const { return thumb_; }
    GridContainer* grid() const { return grid_; }

protected:
    void draw(Canvas& canvas) override;
    void size_changed() override;
    void ready() override;

private:
    void place_thumb(bool motion);

    GridContainer* grid_ = nullptr;
    std::vector<Button*> btns_;
    bool circular_ = false;
    Rect2 thumb_;
    std::shared_ptr<Tween> slide_;
};

}  // namespace olg::ui
