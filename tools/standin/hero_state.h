// One hero as the server keeps it, with the rules that follow from what it wears.
//
//   HeroState& h = ...;
//   h.power(items);          // "Мощь": worn items plus level
//   h.hp_now(now);           // health, refilled over a minute outside fights
// Items are instances (uid, template key); stacks are counts per stack template.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/standin/item_book.h"

namespace olg::standin {

struct ItemInstance {
    std::string uid;
    std::string tpl;
};

struct HeroState {
    std::string id;
    std::string account;
    int number = 0;  // short number for packed positions
    std::string name;
    std::string bd = "human_m";
    std::string hr;
    int64_t gold = 0;
    int64_t exp = 0;
    int64_t hp = -1;      // health at hp_at; -1 means full
    int64_t hp_at = 0;    // fight-clock ms
    std::string scene = "city";
    double x = 32;
    double y = 50;
    double r = 0;
    std::vector<ItemInstance> bag;
    std::map<std::string, ItemInstance> worn;     // slot -> item
    std::map<std::string, int64_t> stacks;        // stack template -> count
    std::map<std::string, std::string> belt;      // "pot" / "food" -> stack template
    std::map<std::string, std::string> tech;      // "p1" / "p2" -> technique
    int ftue = 0;        // tutorial step, 0 when none runs
    bool ftue_live = false;  // the client said it reached the step that asks for "live"
    int goal = -1;       // index into the world's goals, -1 when none
    int goal_count = 0;  // progress of the current goal
    int64_t online_ms = 0;
    int64_t next_uid = 1;
    std::string guild;
    std::string in_door;
    std::string cave;     // the active cave run's scene id, "" without one
    std::map<std::string, int64_t> arena;  // arena rating by match kind ("1", "2"), when it moved
    Json look_set = Json::object();  // look fields set by the control switch, over the worn ones

    static constexpr int kBagCap = 30;

    int level() const;
    int power(const ItemBook& items) const;
    int rating(const ItemBook& items) const;
    int hp_max(const ItemBook& items) const;
    int damage(const ItemBook& items) const;
    int64_t hp_now(const ItemBook& items, int64_t now) const;
    void set_hp(int64_t value, int64_t now, const ItemBook& items);

    const ItemTemplate* worn_template(const std::string& slot, const ItemBook& items) const;
    int bag_index(const std::string& uid) const;
    std::string new_uid();
    bool bag_full() const { return static_cast<int>(bag.size()) >= kBagCap; }
};

}  // namespace olg::standin
