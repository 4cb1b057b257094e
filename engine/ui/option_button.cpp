/*
 * Shows the current choice on a button and leaves the list to a PopupMenu made in the constructor.
 * The menu holds the texts and disabled flags, while this class keeps only the selected index, -1
 * for none. A pick goes from the menu's index_pressed through select(), which sets the caption, to
 * item_selected.
 */
#include "engine/ui/option_button.h"

#include "engine/core/log.h"
#include "engine/ui/popup_menu.h"

namespace olg {

OptionButton::OptionButton(std::string name) : Button("", std::move(name)) {
    set_text_alignment(HAlign::left);
    menu_ = PopupMenu::make_for(*this, "Menu");
    menu_->index_pressed.connect([this](int item) {
        // Picking the current item again is silent. Otherwise select() runs first, so handlers of
        // item_selected already see the new selected().
        if (item == selected_) return;
        select(item);
        item_selected.emit(item);
    });
}

int OptionButton::add_item(std::string text) {
    const int item = menu_->add_item(std::move(text));
    // Applies whenever nothing is selected, so also to the first item added after clear() or
    // select(-1).
    if (selected_ < 0) select(item);
    update_minimum_size();
    return item;
}

void OptionButton::clear() {
    menu_->clear();
    select(-1);
}

int OptionButton::item_count() const { return menu_->item_count(); }
const std::string& OptionButton::item_text(int item) const { return menu_->item_text(item); }
void OptionButton::set_item_disabled(int item, bool disabled) { menu_->set_item_disabled(item, disabled); }

void OptionButton::select(int item) {
    if (item < -1 || item >= item_count()) {
        logf_error("OptionButton {}: no item {} to select", name(), item);
        return;
    }
    selected_ = item;
    set_text(item < 0 ? std::string() : item_text(item));
}

void OptionButton::show_popup() {
    if (item_count() == 0) return;
    menu_->open_below(screen_rect(), selected_);
}

glm::vec2 OptionButton::minimum_size() const {
    // As wide as the widest item, so choosing one never resizes the button.
    glm::vec2 least = Button::minimum_size();
    least.x = std::max(least.x, menu_->widest_item() + theme_style_box("normal").minimum_size().x);
    return least + glm::vec2(arrow_width(), 0.0f);
}

void OptionButton::draw(Canvas& canvas) {
    Button::draw(canvas);
    const float w = arrow_width();
    const glm::vec2 c{size().x - w * 0.5f - theme_style_box("normal").content_margin(Side::right), size().y * 0.5f};
    // With w = 16, h is 4 and the triangle is 8 wide and 4 high, pointing down.
    const float h = w * 0.25f;
    const glm::vec2 pts[3] = {{c.x - h, c.y - h * 0.5f}, {c.x + h, c.y - h * 0.5f}, {c.x, c.y + h * 0.5f}};
    canvas.draw_polygon(pts, theme_color("arrow_color", theme_color("font_color")), true);
}

}  // namespace olg
