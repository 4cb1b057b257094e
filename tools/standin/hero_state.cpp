/*
 * Works out a hero's figures from its experience and worn items each time they are asked for, so
 * nothing has to be updated when gear changes. Health is kept as a value and a time, from which
 * hp_now derives the present amount against hp_max.
 */
#include "tools/standin/hero_state.h"

#include <algorithm>

namespace olg::standin {
namespace {

constexpr int64_t kRefillMs = 60000;

}  // namespace

// One level per 100 experience, from 1 up to 50: 250 gives level 3, and 4900 or more gives 50.
int HeroState::level() const { return static_cast<int>(std::min<int64_t>(50, 1 + std::max<int64_t>(0, exp) / 100)); }

int HeroState::power(const ItemBook& items) const {
    int total = level() * 2;
    for (const auto& [slot, item] : worn) {
        if (const ItemTemplate* t = items.item(item.tpl)) total += t->power;
    }
    return total;
}

int HeroState::rating(const ItemBook& items) const { return power(items) * 10 + level() * 5; }

int HeroState::hp_max(const ItemBook& items) const {
    int armor = 0;
    for (const auto& [slot, item] : worn) {
        const ItemTemplate* t = items.item(item.tpl);
        if (t && slot != "weapon") armor += t->power;
    }
    return 100 + level() * 10 + armor * 2;
}

int HeroState::damage(const ItemBook& items) const {
    const ItemTemplate* weapon = worn_template("weapon", items);
    return 5 + level() + (weapon ? weapon->power * 4 / 5 : 0);
}

int64_t HeroState::hp_now(const ItemBook& items, int64_t now) const {
    const int64_t max = hp_max(items);
    if (hp < 0) return max;
    // A whole bar refills in a minute; multiplying first keeps the division from losing short
    // times. With a maximum of 120, 30 health and 15000 ms gone, 30 comes back, giving 60.
    const int64_t refill = std::max<int64_t>(0, now - hp_at) * max / kRefillMs;
    return std::min(max, hp + refill);
}

void HeroState::set_hp(int64_t value, int64_t now, const ItemBook& items) {
    const int64_t max = hp_max(items);
    // Full is stored as -1, so the hero stays full if hp_max later rises.
    hp = value >= max ? -1 : std::max<int64_t>(0, value);
    hp_at = now;
}

const ItemTemplate* HeroState::worn_template(const std::string& slot, const ItemBook& items) const {
    const auto it = worn.find(slot);
    return it == worn.end() ? nullptr : items.item(it->second.tpl);
}

int HeroState::bag_index(const std::string& uid) const {
    for (size_t i = 0; i < bag.size(); ++i) {
        if (bag[i].uid == uid) return static_cast<int>(i);
    }
    return -1;
}

std::string HeroState::new_uid() { return id + "-" + std::to_string(next_uid++); }

}  // namespace olg::standin
