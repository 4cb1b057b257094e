/*
 * Turns repeated bag states into one ordered list of votes, each with a deadline on the caller's
 * clock. New states are merged into the list by bag, while expire and answer take votes from the
 * front. The times passed to bag, expire and seconds must come from the same clock.
 */
#include "game/world/loot_queue.h"

#include <algorithm>
#include <vector>

#include "engine/io/json_read.h"

namespace olg::game {

namespace {

// Items of the bag the player may still vote on, in the bag's order.
std::vector<const nlohmann::json*> votable(const nlohmann::json& b) {
    std::vector<const nlohmann::json*> out;
    if (num(b, "gone", 0) == 1 || num(b, "who", 0) != 1) return out;
    for (const auto& it : arr(b, "it")) {
        if (!it.is_object() || !it.contains("j") || !it["j"].is_number()) continue;
        if (num(it, "left", int64_t{0}) > 0 && num(it, "my", -1) < 0) out.push_back(&it);
    }
    return out;
}

}  // namespace

void LootQueue::bag(const nlohmann::json& b, const int64_t now_ms) {
    if (!b.is_object() || !b.contains("id") || !b["id"].is_number()) return;
    const int64_t id = num(b, "id", int64_t{0});
    const std::vector<const nlohmann::json*> items = votable(b);
    const auto listed = [&](const int j) {
        return std::any_of(items.begin(), items.end(), [j](const nlohmann::json* it) { return num(*it, "j", 0) == j; });
    };
    // A bag with gone at 1 or who not 1 lists no items, so all its votes leave here.
    std::erase_if(q_, [&](const Vote& v) { return v.b == id && !listed(v.j); });
    for (const nlohmann::json* it : items) {
        const int j = num(*it, "j", 0);
        // A vote seen at 1000 with 5000 left keeps its end at 6000, even if a bag at 3000 says
        // 5000 again.
        if (std::any_of(q_.begin(), q_.end(), [&](const Vote& v) { return v.b == id && v.j == j; })) continue;
        const int64_t left = num(*it, "left", int64_t{0});
        q_.push_back(Vote{.b = id,
                          .j = j,
                          .nm = str(*it, "nm"),
                          .tr = num(*it, "tr", 1),
                          .ms = std::max<int64_t>(1, left),
                          .until = now_ms + left});
    }
}

bool LootQueue::expire(const int64_t now_ms) {
    // A vote that ran out while waiting behind another leaves with it, unshown.
    bool dropped = false;
    while (!q_.empty() && q_.front().until - now_ms <= 0) {
        q_.pop_front();
        dropped = true;
    }
    return dropped;
}

std::optional<LootQueue::Vote> LootQueue::answer() {
    if (q_.empty()) return std::nullopt;
    Vote v = std::move(q_.front());
    q_.pop_front();
    return v;
}

glm::ivec2 LootQueue::seconds(const Vote& v, const int64_t now_ms) {
    // Rounding up keeps 1 on show until the last millisecond: 4001 gives 5, 1 gives 1, and 0 or
    // less gives 0.
    const auto up = [](const int64_t ms) { return int((std::max<int64_t>(0, ms) + 999) / 1000); };
    return {up(v.until - now_ms), up(v.ms)};
}

}  // namespace olg::game
