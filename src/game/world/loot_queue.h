// LootQueue: the loot votes the player still owes, in the order they became known; the first one is
// the vote shown. Headless: the loot-roll panel feeds it bags and the monotonic clock and draws it.
//
//   queue.bag(b, clock().ticks_ms());          // "room" and "loot" bags, any number of times
//   if (const auto* v = queue.current()) ...   // what the panel shows
//   if (auto v = queue.answer()) send(...);     // the player voted: the next one is current
//   queue.expire(now);                          // a vote whose time ran out leaves without a word
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

namespace olg::game {

class LootQueue {
public:
    struct Vote {
        int64_t b = 0;       // bag id
        int j = 0;           // item index in the bag
        std::string nm;      // item name
        int tr = 1;          // item tier
        int64_t ms = 1;      // the whole voting time as first seen, at least 1
        int64_t until = 0;   // monotonic ms when it runs out
    };

    // Takes a bag's state: its votable items join the queue once (the first deadline stands), its
    // queued items that are no longer votable leave. A bag without a numeric "id" and items
    // without a numeric "j" are skipped.
    void bag(const nlohmann::json& b, int64_t now_ms);
    // Drops the current vote when its time is up, and any run-out one that would follow it; true
    // when the current vote changed.
    bool expire(int64_t now_ms);
    // Takes the current vote out for answering; none when there is none.
    std::optional<Vote> answer();

    const Vote* current() const { return q_.empty() ? nullptr : &q_.front(); }
    const std::deque<Vote>& queued() const { return q_; }
    bool empty() const { return q_.empty(); }

    // The countdown of a vote: whole seconds left (rounded up) and of its whole time.
    static glm::ivec2 seconds(const Vote& v, int64_t now_ms);

private:
    std::deque<Vote> q_;
};

}  // namespace olg::game
