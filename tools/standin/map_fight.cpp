/*
 * Decides whether a hero may dash outside a fight and which land monsters have just noticed a
 * hero. Both answers depend on the fight service, since a hero in a running fight can do neither.
 * The cooldown and touch times are kept here between calls until reset clears them.
 */
#include "tools/standin/map_fight.h"

#include <cmath>

namespace olg::standin {

Json MapFight::dash(const std::string& hero, int64_t now) {
    if (fights_.running(hero)) return Json{{"t", "err"}, {"e", "dash_fight"}};
    if (const int64_t ms = fights_.take_dash_refusal(hero); ms >= 0) {
        return Json{{"t", "err"}, {"e", "dash_cd"}, {"ms", ms}};
    }
    const auto ready = dash_ready_.find(hero);
    if (ready != dash_ready_.end() && ready->second > now) {
        return Json{{"t", "err"}, {"e", "dash_cd"}, {"ms", ready->second - now}};
    }
    // Only an accepted dash starts the cooldown, so refused presses do not lengthen it.
    dash_ready_[hero] = now + kDashCdMs;
    return nullptr;
}

std::vector<std::pair<std::string, int>> MapFight::touches(int64_t now) {
    std::vector<std::pair<std::string, int>> out;
    if (aggro_ <= 0) return out;
    for (const auto& [link, m] : rooms_.members()) {
        const SceneData* scene = catalogue_.scene(m.scene);
        if (!scene || !scene->land || fights_.running(m.hero)) continue;
        for (size_t i = 0; i < scene->monsters.size(); ++i) {
            const int index = static_cast<int>(i);
            const MonsterLive* mon = rooms_.monster(m.scene, index);
            if (!mon || mon->state != 0 || scene->monsters[i].kind->dummy) continue;
            if (std::hypot(mon->x - m.x, mon->y - m.y) > aggro_) continue;
            int64_t& at = touched_[{m.hero, index}];
            // Zero marks a pair not seen yet. A touch at 10000 silences the pair until 13000, even
            // if the hero steps out and back.
            if (at != 0 && now - at < kTouchAgainMs) continue;
            at = now;
            out.emplace_back(m.hero, index);
        }
    }
    return out;
}

void MapFight::reset() {
    aggro_ = 0;
    touched_.clear();
    dash_ready_.clear();
}

}  // namespace olg::standin
