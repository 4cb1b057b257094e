// CardPlace: where a list window's item card stands. On a wide window it is the column "Side"
// (CARD_W wide) beside the list; on a narrow one the card moves into a bottom sheet over the
// window. The card is made once and only ever moves between the two.
//
//   place_ = ui::CardPlace(split, this);   // "Side" with its "Card" in split, "Sheet" in this
//   if (narrow()) place_.to_sheet(); else place_.side->show();
//   if (!place_.close()) unpick();         // a shown sheet's `shut` unpicks instead
#pragma once

#include "engine/ui/box_container.h"
#include "ui/parts/card.h"
#include "ui/parts/sheet.h"

namespace olg::ui {

struct CardPlace {
    CardPlace() = default;
    CardPlace(BoxContainer* split, Control* window);

    bool in_side() const { return card->parent() == side; }
    // Back into the column from the sheet (a card already there stays).
    void to_side();
    // Out of the column into the sheet, which opens.
    void to_sheet();
    // Hides the column and closes a shown sheet; true when it did, its `shut` then following.
    bool close();

    VBoxContainer* side = nullptr;
    Card* card = nullptr;
    Sheet* sheet = nullptr;
};

}  // namespace olg::ui
