// OptionButton: a button showing one choice of a list; a click drops the list down (a PopupMenu
// above the interface) and choosing an item there makes it the selected one.
//
//   auto* quality = row->make_child<OptionButton>();
//   quality->add_item("Низкое");
//   quality->add_item("Высокое");
//   quality->select(settings.quality);
//   quality->item_selected.connect(this, [this](int i) { settings.quality = i; });
//
// The first item added is selected. item_selected is emitted when the user picks an item other
// than the selected one; select() never emits. Theme "OptionButton" (base "Button" in most themes):
// Button's styles and colours, colour "arrow_color", constant "arrow_width" (room for the
// arrow at the right, 16); the list is themed "PopupMenu".
#pragma once

#include <string>

#include "engine/ui/button.h"

namespace olg {

class PopupMenu;

class OptionButton : public Button {
public:
    explicit OptionButton(std::string name = "OptionButton");

    std::string_view theme_type() const override { return "OptionButton"; }

    int add_item(std::string text);
    void clear();
    int item_count() const;
    const std::string& item_text(int item) const;
    void set_item_disabled(int item, bool disabled);

    // -1 clears the selection; anything else out of range is logged and changes nothing.
    void select(int item);
    int selected() const { return selected_; }

    void show_popup();
    PopupMenu* popup() const { return menu_; }

    Signal<int> item_selected;

    glm::vec2 minimum_size() const override;

protected:
    void draw(Canvas& canvas) override;
    void clicked() override { show_popup(); }

private:
    float arrow_width() const { return theme_constant("arrow_width", 16.0f); }

    PopupMenu* menu_ = nullptr;
    int selected_ = -1;
};

}  // namespace olg
