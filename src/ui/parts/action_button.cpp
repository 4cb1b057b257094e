/*
 * Reads a button from a JSON record; text keys fall back to empty, and "a" is copied as it is,
 * whatever its type.
 */
#include "ui/parts/action_button.h"

#include "engine/io/json_read.h"

namespace olg::ui {

ActionButton ActionButton::from_json(const nlohmann::json& record) {
    ActionButton b;
    b.n = str(record, "n", "");
    b.k = str(record, "k", "");
    b.off = str(record, "off", "");
    b.ask = str(record, "ask", "");
    if (record.is_object())
        if (const auto it = record.find("a"); it != record.end()) b.a = *it;
    return b;
}

}  // namespace olg::ui
