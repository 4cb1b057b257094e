// PopupMenu: a list of items shown above the whole interface (a drop-down). It lives in a canvas
// layer of its own at layer_level, made by make_for() inside its owner, so it goes with the owner
// and is hidden with it. While open it is modal: a press anywhere outside it closes it (and is
// taken), Escape closes it, Up/Down move the highlight over enabled items, Enter or a click
// chooses one (index_pressed, then it closes).
//
//   auto* menu = PopupMenu::make_for(*this);
//   menu->add_item("Низкое");  menu->add_item("Высокое");
//   menu->index_pressed.connect(this, [this](int i) { pick(i); });
//   menu->open_below(screen_rect(), current);
//
// It opens below the anchor, or above it when there is no room below, and is always kept inside
// the viewport. A list taller than the viewport is cut to it and scrolls: the wheel, a drag (a
// drag chooses nothing) and the highlight moved by keys, which is always kept in view. Theme "PopupMenu": style "panel";
// "hover" behind the highlighted item; colours "font_color", "font_hover_color",
// "font_disabled_color"; constant "v_separation" (added to each row's line height, 8).
#pragma once

#include <string>
#include <vector>

#include "engine/ui/control.h"

namespace olg {

class PopupMenu : public Control {
public:
    static constexpr int layer_level = 1000;

    explicit PopupMenu(std::string name = "PopupMenu");

    // A closed menu in a new layer under `owner`.
    static PopupMenu* make_for(Node& owner, std::string name = "PopupMenu");

    std::string_view theme_type() const override { return "PopupMenu"; }

    int add_item(std::string text);
    void clear();
    int item_count() const { return int(items_.size()); }
    const std::string& item_text(int item) const;
    void set_item_disabled(int item, bool disabled);
    bool is_item_disabled(int item) const;

    // anchor: screen rectangle (logical pixels) it drops from; the menu is at least as wide.
    void open_below(const Rect2& anchor, int highlighted = -1);
    void close();
    bool is_open() const { return is_visible(); }

    // -1: none. An index out of range or disabled clears it.
    void set_highlighted(int item);
    int highlighted() const { return highlighted_; }

    // Local coordinates, scrolled; empty for an index out of range.
    Rect2 item_rect(int item) const;
    // Only items inside the panel's content are found.
    int item_at(glm::vec2 local) const;

    float scroll() const { return scroll_; }
    void set_scroll(float y);
    float max_scroll() const;

    Signal<int> index_pressed;
    Signal<> closed;

    glm::vec2 minimum_size() const override;
    // Every item shown: the size the menu opens at when the screen has room.
    glm::vec2 full_size() const;
    // The widest item's text, whole pixels.
    float widest_item() const;

protected:
    void draw(Canvas& canvas) override;
    bool gui_input(const InputEvent& event) override;
    bool early_input(const InputEvent& event) override;
    void mouse_exit() override;

private:
    struct Item {
        std::string text;
        bool disabled = false;
    };
    bool valid(int item) const { return item >= 0 && item < item_count(); }
    float row_height() const;
    void step_highlight(int direction);
    void choose(int item);
    Rect2 inner_rect() const;
    void keep_in_view(int item);

    std::vector<Item> items_;
    int highlighted_ = -1;
    float scroll_ = 0.0f;
    float press_y_ = 0.0f;
    bool dragged_ = false;
};

}  // namespace olg
