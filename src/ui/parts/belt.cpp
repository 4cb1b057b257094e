/*
 * Builds one cell and one name label per SLOTS entry, then refills them from the belt record on
 * each set_belt() call. cells_ and names_ run parallel to SLOTS by index, and a press leaves
 * through pick with the slot's key.
 */
#include "ui/parts/belt.h"

#include "engine/io/json_read.h"
#include "engine/ui/box_container.h"
#include "ui/t.h"

namespace olg::ui {

Belt::Belt(std::string name) : PanelContainer(std::move(name)) {
    set_theme_type_variation("RowBox");
    auto* column = make_child<VBoxContainer>("Box");
    column->make_child<Label>("Пояс", "Head")->set_theme_type_variation("H3");
    auto* row = column->make_child<HBoxContainer>("Row");
    for (size_t i = 0; i < SLOTS.size(); ++i) {
        auto* group = row->make_child<HBoxContainer>(SLOTS[i].key);
        group->set_h_size_flags(SizeFlags::expand_fill);
        cells_[i] = group->make_child<Cell>();
        cells_[i]->set_v_size_flags(SizeFlags::shrink_center);
        names_[i] = group->make_child<Label>(SLOTS[i].label, "Name");
        names_[i]->set_theme_type_variation("Dim");
        names_[i]->set_h_size_flags(SizeFlags::expand_fill);
        names_[i]->set_v_size_flags(SizeFlags::shrink_center);
        names_[i]->set_autowrap(true);
        // Copied into a string that the lambda owns, so each connection emits its own slot's key.
        const std::string key = SLOTS[i].key;
        cells_[i]->pressed.connect(this, [this, key] { pick.emit(key); });
    }
}

void Belt::set_belt(const nlohmann::json& b, const ItemArt& art) {
    for (size_t i = 0; i < SLOTS.size(); ++i) {
        Cell* c = cells_[i];
        c->size_to(T::BELT_CELL);
        const auto it = b.is_object() ? b.find(SLOTS[i].key) : b.end();
        // A null belt, a missing key and a value that is not an object all end in the empty
        // branch. The type is tested first, so the iterator is dereferenced only when it points at
        // an entry.
        if (b.is_object() && it != b.end() && it->is_object()) {
            c->set_stack(*it, art);
            const std::string n = str(*it, "n");
            names_[i]->set_text(n.empty() ? std::string(SLOTS[i].label) : n);
        } else {
            c->set_empty("", art);
            names_[i]->set_text(std::string(SLOTS[i].label) + " — пусто");
        }
    }
}

}  // namespace olg::ui
