// Dock: the HUD's bar of section buttons with a raised middle button; in landscape it turns
// into a vertical rail of icon-only buttons. The buttons "hero" and "chat" are built but hidden.
//
//   dock->set_items({{"bag", "Сумка", bag_icon}, {"fight", "Бой", swords, true}, ...}, "bag");
//   dock->picked.connect(this, [this](const std::string& id) { open_section(id); });
//   dock->set_badge("bag", 3);
//   dock->rail(T::is_land(view), rail_h);
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/panel_container.h"

namespace olg::ui {

struct DockItem {
    std::string id;                     // the section id
    std::string n;                      // the label
    std::shared_ptr<CanvasTexture> ic;  // the icon, or none
    bool mid = false;                   // the middle button: larger, raised, icon only
};

class Dock : public PanelContainer {
public:
    explicit Dock(std::string name = "Dock");

    std::string current;
    Signal<std::string> picked;

    void set_items(const std::vector<DockItem>& items, const std::string& cur = "");
    // Marks the button of that id (none when no button has it); with emit, squashes it and emits
    // `picked`, also for an id without a button.
    void pick(const std::string& id, bool emit = true);
    void set_badge(const std::string& id, int n);
    // On: every button into a column, LAND_RAIL_W wide and h tall (LAND_RAIL_H for 0), without text.
    void rail(bool on, float h = 0.0f);

    // The buttons by id (the HUD reports their positions).
    const std::map<std::string, Button*>& _btn() const { return btn_; }
    bool on_rail() const { return on_rail_; }
    HBoxContainer* row() const { return row_; }
    // Null until the rail is first used.
    VBoxContainer* column() const { return col_; }

protected:
    void ready() override;

private:
    struct Entry {
        std::string id;
        std::string label;
        bool mid = false;
        Button* button = nullptr;
    };
    void raise_mid();
    void dress(const Entry& e, bool on_rail, float h);

    HBoxContainer* row_ = nullptr;
    VBoxContainer* col_ = nullptr;
    std::vector<Entry> entries_;
    std::map<std::string, Button*> btn_;
    bool on_rail_ = false;
    float rail_h_ = 0.0f;
};

}  // namespace olg::ui
