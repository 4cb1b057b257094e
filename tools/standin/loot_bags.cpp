/*
 * Keeps bags of items lying in scenes and settles who may take each one. A dropped bag is stored
 * under a fresh id and shown to its voters. Plain items wait for their owner, while rolled ones
 * collect votes until the last voter answers or a pulse finds the time over, and then get a
 * result. The bag leaves the map when its last item is taken.
 */
#include "tools/standin/loot_bags.h"

#include <algorithm>
#include <cmath>

#include "tools/standin/item_book.h"

namespace olg::standin {

int64_t LootBags::drop(const std::string& scene, double x, double y, const Json& items, const std::string& owner,
                       const std::vector<std::string>& voters, int64_t roll_ms, int64_t now) {
    Bag b{scene, x, y, owner, voters, {}};
    // Loot messages go to voters only, so an owner left off the list would not be told of the bag.
    if (std::find(b.voters.begin(), b.voters.end(), owner) == b.voters.end()) b.voters.push_back(owner);
    for (const Json& it : items) {
        Item item;
        item.tpl = jstr(it, "tpl", "");
        item.nm = jstr(it, "nm", host_.item_name(item.tpl));
        item.tr = static_cast<int>(jnum(it, "tr", 1));
        item.roll = jnum(it, "roll", 0) == 1;
        item.owner = item.roll ? "" : owner;
        // An item's own "ms" replaces roll_ms: dropped at 1000 with ms 5000, it closes at 6000.
        // Only rolled items are held to this time.
        item.until = now + jnum(it, "ms", roll_ms);
        b.items.push_back(std::move(item));
    }
    const int64_t id = next_++;
    // The assignment yields the stored bag, so the views are built from the map's entry and not
    // from the moved-from b.
    tell(id, bags_[id] = std::move(b), now);
    return id;
}

Json LootBags::view(int64_t id, const Bag& b, const std::string& hero, int64_t now) const {
    const bool voter = std::find(b.voters.begin(), b.voters.end(), hero) != b.voters.end();
    Json items = Json::array();
    bool left = false;
    for (size_t j = 0; j < b.items.size(); ++j) {
        const Item& it = b.items[j];
        left = left || !it.got;
        // A rolled item opens only once decided, to its winner or, with no winner, to any voter,
        // even one who passed. take repeats this test, so change both together or "can" will
        // disagree with what take allows.
        const bool open = it.roll ? it.decided && (it.owner == hero || (it.owner.empty() && voter)) : it.owner == hero;
        const auto my = it.votes.find(hero);
        items.push_back({{"j", j},
                         {"nm", it.nm},
                         {"tr", it.tr},
                         {"got", it.got ? 1 : 0},
                         {"can", !it.got && open ? 1 : 0},
                         {"left", it.roll && !it.decided ? std::max<int64_t>(0, it.until - now) : 0},
                         {"my", my == it.votes.end() ? -1 : my->second}});
    }
    return Json{{"id", id}, {"x", b.x}, {"y", b.y}, {"gone", left ? 0 : 1}, {"who", voter ? 1 : 0}, {"it", items}};
}

void LootBags::tell(int64_t id, const Bag& b, int64_t now) {
    for (const std::string& hero : b.voters) host_.tell(hero, Json{{"t", "loot"}, {"b", view(id, b, hero, now)}});
}

Json LootBags::in_scene(const std::string& scene, const std::string& hero, int64_t now) const {
    Json out = Json::array();
    for (const auto& [id, b] : bags_) {
        if (b.scene == scene) out.push_back(view(id, b, hero, now));
    }
    return out;
}

std::string LootBags::take(const std::string& hero, int64_t bag, int64_t j, int64_t now) {
    const auto it = bags_.find(bag);
    const RoomMember* at = host_.where(hero);
    if (it == bags_.end() || !at || at->scene != it->second.scene || j < 0 ||
        j >= static_cast<int64_t>(it->second.items.size()))
        return "no_bag";
    Bag& b = it->second;
    Item& item = b.items[static_cast<size_t>(j)];
    if (item.got) return "taken";
    const bool voter = std::find(b.voters.begin(), b.voters.end(), hero) != b.voters.end();
    const bool open = item.roll ? item.decided && (item.owner == hero || (item.owner.empty() && voter)) : item.owner == hero;
    if (!open) return "not_yours";
    if (std::hypot(at->x - b.x, at->y - b.y) > kReach) return "far";
    // Giving comes after all the checks because it is the step that acts on the hero; if it is
    // refused, the item stays open for another try.
    if (!host_.give(hero, item.tpl)) return "bag_full";
    item.got = true;
    // Telling must come before the erase, which destroys the bag b refers to. After the last item
    // this view carries gone 1.
    tell(bag, b, now);
    bool left = false;
    for (const Item& i : b.items) left = left || !i.got;
    if (!left) bags_.erase(it);
    return "";
}

void LootBags::vote(const std::string& hero, int64_t bag, int64_t j, int v, int64_t now) {
    const auto it = bags_.find(bag);
    if (it == bags_.end() || j < 0 || j >= static_cast<int64_t>(it->second.items.size())) return;
    Bag& b = it->second;
    Item& item = b.items[static_cast<size_t>(j)];
    if (!item.roll || item.decided || std::find(b.voters.begin(), b.voters.end(), hero) == b.voters.end()) return;
    item.votes[hero] = std::clamp(v, 0, 2);
    // A hero who votes again overwrites the old vote, so the size counts heroes: with three
    // voters, the third one's first vote decides at once.
    if (item.votes.size() >= b.voters.size()) decide(bag, b, static_cast<size_t>(j));
    tell(bag, b, now);
}

// The highest vote wins, need over greed, then the higher roll; passes never win.
void LootBags::decide(int64_t id, Bag& b, size_t j) {
    Item& item = b.items[j];
    item.decided = true;
    std::string winner;
    int best_v = 0, best_r = 0;
    for (const auto& [hero, v] : item.votes) {
        // The roll runs from 1 to 100 and depends only on hero, bag and item index, so no random
        // state is kept.
        const int r = 1 + static_cast<int>((std::hash<std::string>{}(hero) + static_cast<size_t>(id) * 31 + j) % 100);
        // Need (2) with roll 5 beats greed (1) with roll 90. On equal vote and roll, the hero
        // earlier in the map's order stays the winner.
        if (v > 0 && (v > best_v || (v == best_v && r > best_r))) {
            winner = hero;
            best_v = v;
            best_r = r;
        }
    }
    item.owner = winner;
    const HeroState* w = winner.empty() ? nullptr : host_.hero(winner);
    Json m{{"t", "lwin"}, {"id", winner}, {"name", w ? w->name : ""}, {"nm", item.nm}};
    if (w) {
        m["wv"] = best_v;
        m["r"] = best_r;
        m["joke"] = best_v == 2 ? "Нужнее всех!" : "";
    }
    for (const std::string& hero : b.voters) host_.tell(hero, m);
}

// Each decision sends its own result, but the new views go out once per bag, after all its items
// are checked.
void LootBags::pulse(int64_t now) {
    for (auto& [id, b] : bags_) {
        bool changed = false;
        for (size_t j = 0; j < b.items.size(); ++j) {
            Item& item = b.items[j];
            if (item.roll && !item.decided && item.until <= now) {
                decide(id, b, j);
                changed = true;
            }
        }
        if (changed) tell(id, b, now);
    }
}

}  // namespace olg::standin
