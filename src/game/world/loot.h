// Loot: the loot bags of one scene, without a picture: the last LootBag of each by id, which item
// the player may take first, the tier its glow takes and its label. LootView draws it.
//
//   Loot l;  l.set_bag(obj(m, "b"));   // a bag gone or emptied is forgotten at once
//   const int j = l.mine(id);          // the first item the player may take, or -1
//   const int64_t id = l.pick(tap, project);
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "game/world/plants.h"

namespace olg::game {

class Loot {
public:
    static constexpr float PICK_UP = 0.35f, PICK_SIDE = 0.5f;
    static constexpr float GLOW_A = 0.55f;
    static constexpr const char* YOURS = "Ваше!";

    struct Bag {
        nlohmann::json b;   // the last LootBag
        uint64_t gen = 0;   // the figure made for it
        uint64_t rev = 0;   // raised on every update
    };

    void clear() { bags_.clear(); }
    void set_bag(const nlohmann::json& b);
    bool has(int64_t id) const { return bags_.count(id) > 0; }
    const std::map<int64_t, Bag>& bags() const { return bags_; }
    int mine(int64_t id) const;
    // The bag's ground point; none without such a bag.
    std::optional<glm::vec2> at(int64_t id) const;
    // The highest tier among the items not taken, at least 1.
    int glow_tier(int64_t id) const;
    std::string label(int64_t id) const { return mine(id) >= 0 ? YOURS : ""; }
    // The bag under a window point, or -1.
    int64_t pick(glm::vec2 sp, const Project& project) const;

    static int64_t id_of(const nlohmann::json& b);

private:
    std::map<int64_t, Bag> bags_;
    uint64_t made_ = 0;
};

}  // namespace olg::game
