/*
 * Keeps the newest state of each bag under its id and answers questions from that JSON on demand.
 * Bags enter, change and leave through set_bag, and the queries give a default for an unknown id.
 */
#include "game/world/loot.h"

#include <algorithm>

#include "engine/io/json_read.h"

namespace olg::game {

int64_t Loot::id_of(const nlohmann::json& b) { return num(b, "id", int64_t(0)); }

void Loot::set_bag(const nlohmann::json& b) {
    if (!b.is_object()) return;
    const int64_t id = id_of(b);
    bool left = false;
    for (const auto& it : arr(b, "it")) left = left || num(it, "got", 0) == 0;
    // With an empty item list the flag stays false too, so such a bag is dropped like an emptied
    // one.
    if (num(b, "gone", 0) == 1 || !left) {
        bags_.erase(id);
        return;
    }
    auto [slot, fresh] = bags_.try_emplace(id);
    // A bag dropped and sent again under the same id gets a new number, so LootView can tell it
    // from the old one.
    if (fresh) slot->second.gen = ++made_;
    slot->second.b = b;
    ++slot->second.rev;
}

int Loot::mine(const int64_t id) const {
    const auto it = bags_.find(id);
    if (it == bags_.end()) return -1;
    for (const auto& item : arr(it->second.b, "it")) {
        if (num(item, "can", 0) == 1) return num(item, "j", 0);
    }
    return -1;
}

std::optional<glm::vec2> Loot::at(const int64_t id) const {
    const auto it = bags_.find(id);
    if (it == bags_.end()) return std::nullopt;
    return glm::vec2(num(it->second.b, "x", 0.0f), num(it->second.b, "y", 0.0f));
}

int Loot::glow_tier(const int64_t id) const {
    int tier = 1;
    const auto it = bags_.find(id);
    if (it == bags_.end()) return tier;
    for (const auto& item : arr(it->second.b, "it")) {
        if (num(item, "got", 0) == 0) tier = std::max(tier, num(item, "tr", 1));
    }
    // Untaken tiers 2 and 7 give 7 here, cut to 5.
    return std::min(tier, 5);
}

int64_t Loot::pick(const glm::vec2 sp, const Project& project) const {
    int64_t best = -1;
    float best_d = 0.0f;
    for (const auto& [id, bag] : bags_) {
        const glm::vec3 top{num(bag.b, "x", 0.0f), PICK_UP, num(bag.b, "y", 0.0f)};
        const std::optional<float> d = pick_distance(sp, top, PICK_SIDE, project);
        // The strict comparison leaves a tie to the lower id, as the map runs in id order.
        if (d && (best < 0 || *d < best_d)) {
            best = id;
            best_d = *d;
        }
    }
    return best;
}

}  // namespace olg::game
