// The item, stack and technique templates of the world (data file items.json).
//
//   const ItemTemplate* sword = book.item("mech");    // nullptr for an unknown key
//   const StackTemplate* berry = book.stack("yagody");
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/standin/json_read.h"

namespace olg::standin {

struct ItemTemplate {
    std::string key;
    std::string name;
    std::string slot;   // one of the slot keys
    std::string hand;   // "" one-handed, "2h" two-handed, "pair" a pair for both hands
    int tier = 0;
    int power = 0;      // "Мощь" of the item
    int quality = 1;
    int runes = 0;
    int price = 0;      // selling price
    int weight = 0;
    std::string img;
    std::string text;
    Json props = Json::array();
    Json look = Json::object();  // the WearLook keys this item sets
    std::string tech_set;        // technique set of a weapon
};

struct StackTemplate {
    std::string key;
    std::string name;
    std::string cat;
    std::string img;
    std::string fx;
    int tier = 0;
    int heal = 0;
};

struct Technique {
    std::string key;
    std::string name;
    std::string text;
    std::string img;
    int cd_ms = 0;
    double mul = 1.0;
    int stun_ms = 0;
    bool all = false;
    std::string shape;   // the strike shape the map flashes ("arc", "ring", "area", "line", "one"); "" none
    bool projectile = false;
    int cast_ms = 0;     // a cast: the strike lands this long after the press
    double cast_mv = 0;  // how far the hero may move while casting
    bool aimed = false;  // takes an aim point; hits every foe within the area around it
    std::string aim_shape;
};

class ItemBook {
public:
    bool load(const Json& data, std::string& error);

    const ItemTemplate* item(const std::string& key) const;
    const StackTemplate* stack(const std::string& key) const;
    const Technique* technique(const std::string& key) const;
    // The technique ids offered for a place ("p1", "p2") by a weapon's set; empty when none.
    std::vector<std::string> set_options(const std::string& set, const std::string& place) const;

    const Json& slots() const { return slots_; }          // [[key, label]]
    const std::vector<std::string>& slot_keys() const { return slot_keys_; }  // in the order of slots()
    const Json& slot_images() const { return slot_img_; }  // {key: picture}
    const Json& stack_cats() const { return stack_cats_; }  // [[key, label]]
    const std::map<std::string, StackTemplate>& stacks() const { return stacks_; }
    const std::map<std::string, Technique>& techniques() const { return techniques_; }
    std::string tier_name(int tier) const;
    std::string quality_name(int quality) const;
    bool valid_slot(const std::string& slot) const;

private:
    std::map<std::string, ItemTemplate> items_;
    std::map<std::string, StackTemplate> stacks_;
    std::map<std::string, Technique> techniques_;
    Json sets_ = Json::object();
    Json slots_ = Json::array();
    std::vector<std::string> slot_keys_;
    Json slot_img_ = Json::object();
    Json stack_cats_ = Json::array();
    std::vector<std::string> tier_names_;
    std::vector<std::string> quality_names_;
};

}  // namespace olg::standin
