/*
 * Creates the card in a hidden side column and passes its ownership between that column and the
 * sheet; the card pointer stays valid because the same object is moved.
 */
#include "ui/parts/card_place.h"

#include <memory>

#include "ui/t.h"

namespace olg::ui {

CardPlace::CardPlace(BoxContainer* split, Control* window) {
    side = split->make_child<VBoxContainer>("Side");
    side->set_custom_minimum_size({T::CARD_W, 0});
    side->hide();
    card = side->make_child<Card>("Card");
    sheet = window->make_child<Sheet>("Sheet");
}

void CardPlace::to_side() {
    if (in_side()) return;
    if (std::unique_ptr<Control> c = sheet->take()) side->add_child(std::move(c));
}

void CardPlace::to_sheet() {
    // Needs the card to be in the column, since ownership is taken from side.
    std::unique_ptr<Node> taken = side->remove_child(card);
    sheet->open(std::unique_ptr<Control>(static_cast<Control*>(taken.release())));
}

bool CardPlace::close() {
    side->hide();
    if (!sheet->shown()) return false;
    sheet->close();
    return true;
}

}  // namespace olg::ui
