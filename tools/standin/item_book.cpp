/*
 * Fills the template maps from one parsed JSON object and answers lookups from them. Slots are
 * read before items because each item's slot is checked against them, while numbers out of range
 * are clamped rather than refused. Load the book before any lookup; if load() returns false, the
 * book may be partly filled.
 */
#include "tools/standin/item_book.h"

#include <algorithm>

namespace olg::standin {
namespace {

std::vector<std::string> text_list(const Json& list) {
    std::vector<std::string> out;
    if (!list.is_array()) return out;
    // A non-string entry becomes "" instead of being skipped, because names are found by position:
    // in ["a", 5, "c"] index 2 must still give "c".
    for (const Json& v : list) out.push_back(v.is_string() ? v.get<std::string>() : "");
    return out;
}

std::string nth(const std::vector<std::string>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : "";
}

}  // namespace

bool ItemBook::load(const Json& data, std::string& error) {
    if (!data.is_object()) {
        error = "items.json: not an object";
        return false;
    }
    slots_ = jarr(data, "slots");
    // Entries are [key, label]; one without a string key stays in slots_ but adds no valid slot.
    for (const Json& entry : slots_) {
        if (entry.is_array() && !entry.empty() && entry[0].is_string()) {
            slot_keys_.push_back(entry[0].get<std::string>());
        }
    }
    slot_img_ = jobj(data, "slotImg");
    stack_cats_ = jarr(data, "stackCats");
    sets_ = jobj(data, "sets");
    tier_names_ = text_list(jat(data, "tiers"));
    quality_names_ = text_list(jat(data, "qualities"));
    // jobj() returns a reference into data or to a static empty object, so iterating over items()
    // here does not outlive its container.
    for (const auto& [key, v] : jobj(data, "items").items()) {
        ItemTemplate t;
        t.key = key;
        t.name = jstr(v, "n", key);
        t.slot = jstr(v, "s", "");
        t.hand = jstr(v, "hand", "");
        // Clamped to 0..5: a tier of 9 is stored as 5, a missing one as 0.
        t.tier = jint_in(v, "t", 0, 0, 5);
        t.power = jint_in(v, "g", 0, 0, 100000);
        t.quality = jint_in(v, "q", 1, 1, 5);
        t.runes = jint_in(v, "r", 0, 0, 3);
        t.price = jint_in(v, "sp", 0, 0, 1000000);
        t.weight = jint_in(v, "wt", 0, 0, 1000);
        t.img = jstr(v, "img", "");
        t.text = jstr(v, "txt", "");
        t.props = jarr(v, "p");
        t.look = jobj(v, "look");
        t.tech_set = jstr(v, "tech", "");
        // An item without "s" has the slot "" and fails here too, unless "" is itself a listed
        // key. The first bad item stops the load.
        if (!valid_slot(t.slot)) {
            error = "items.json: item " + key + " has no known slot";
            return false;
        }
        items_[key] = std::move(t);
    }
    for (const auto& [key, v] : jobj(data, "stacks").items()) {
        StackTemplate s;
        s.key = key;
        s.name = jstr(v, "n", key);
        s.cat = jstr(v, "cat", "res");
        s.img = jstr(v, "img", "");
        s.fx = jstr(v, "fx", "");
        s.tier = jint_in(v, "t", 0, 0, 5);
        s.heal = jint_in(v, "heal", 0, 0, 100000);
        stacks_[key] = std::move(s);
    }
    for (const auto& [key, v] : jobj(data, "techniques").items()) {
        Technique t;
        t.key = key;
        t.name = jstr(v, "n", key);
        t.text = jstr(v, "d", "");
        t.img = jstr(v, "img", "");
        t.cd_ms = jint_in(v, "cd", 0, 0, 600000);
        t.mul = jreal(v, "mul", 1.0);
        t.stun_ms = jint_in(v, "stun", 0, 0, 60000);
        t.all = jflag(v, "all");
        t.shape = jstr(v, "sf", "");
        t.projectile = jflag(v, "pj");
        t.cast_ms = jint_in(v, "ct", 0, 0, 60000);
        // A negative distance counts as 0.
        t.cast_mv = std::max(0.0, jreal(v, "mv", 0.0));
        t.aimed = jflag(v, "am");
        t.aim_shape = jstr(v, "sh", "");
        techniques_[key] = std::move(t);
    }
    // Checked last, once all techniques are in; without this key the data is refused.
    if (!techniques_.count("udar")) {
        error = "items.json: the crown technique \"udar\" is missing";
        return false;
    }
    return true;
}

const ItemTemplate* ItemBook::item(const std::string& key) const {
    const auto it = items_.find(key);
    // The pointer goes to the map's own entry, which stays in place when other entries are added.
    return it == items_.end() ? nullptr : &it->second;
}

const StackTemplate* ItemBook::stack(const std::string& key) const {
    const auto it = stacks_.find(key);
    return it == stacks_.end() ? nullptr : &it->second;
}

const Technique* ItemBook::technique(const std::string& key) const {
    const auto it = techniques_.find(key);
    return it == techniques_.end() ? nullptr : &it->second;
}

std::vector<std::string> ItemBook::set_options(const std::string& set, const std::string& place) const {
    std::vector<std::string> out;
    for (const std::string& id : text_list(jat(jobj(sets_, set.c_str()), place.c_str()))) {
        // Ids without a loaded technique are left out, so each returned id can be looked up with
        // technique(). An unknown set or place gives an empty list.
        if (techniques_.count(id)) out.push_back(id);
    }
    return out;
}

// The number is the index itself, counted from 0: with ["x", "y"], 1 gives "y" and 2 gives "".
std::string ItemBook::tier_name(int tier) const { return nth(tier_names_, tier); }
std::string ItemBook::quality_name(int quality) const { return nth(quality_names_, quality); }

bool ItemBook::valid_slot(const std::string& slot) const {
    return std::find(slot_keys_.begin(), slot_keys_.end(), slot) != slot_keys_.end();
}

}  // namespace olg::standin
