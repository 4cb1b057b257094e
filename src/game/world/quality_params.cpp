/*
 * Flattens a level's row and the matching device row into one plain set of values.
 */
#include "game/world/quality_params.h"

#include <algorithm>

namespace olg::game {

int QualityParams::clamp_level(const int lv) { return std::clamp(lv, 0, LEVELS - 1); }

QualityParams QualityParams::of(const int lv, const bool phone) {
    const int at = clamp_level(lv);
    const LevelRow& row = LV[size_t(at)];
    const DeviceRow& device = phone ? PHONE[size_t(at)] : PC;
    QualityParams q;
    q.n = row.n;
    // The phone row of level 2 is the only one that sets grass, giving 25000 instead of 55000.
    q.grass = device.grass.value_or(row.grass);
    q.pp = row.pp;
    q.px = row.px;
    q.heroes = row.heroes;
    q.scale = device.scale;
    q.sh = device.sh;
    q.sh2 = device.sh2;
    return q;
}

}  // namespace olg::game
