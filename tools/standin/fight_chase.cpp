/*
 * Moves foes in two passes: each living foe on the map first steps towards the hero and is held to
 * its leash, then pairs standing too close are pushed apart. Rooted foes skip the first pass but
 * not the second, so a neighbour can still shift them. Pushing comes last and may leave a foe
 * slightly past its leash.
 */
#include <cmath>

#include "tools/standin/fight.h"

namespace olg::standin {
namespace {

constexpr double kApart = 0.9;

}  // namespace

Json ChaseRule::json() const {
    return {{"root", root_ms}, {"stop", stop}, {"run", run}, {"lsh", leash}, {"slack", slack}, {"dodge", dodge}};
}

void chase_foes(std::vector<FightFoe>& foes, double hero_x, double hero_y, double dt, int64_t now,
                const ChaseRule& rule) {
    std::vector<FightFoe*> shown;
    for (FightFoe& f : foes) {
        if (f.index < 0 || f.hp <= 0) continue;
        shown.push_back(&f);
        const bool off = f.kind && f.kind->dummy;
        const bool rooted = off || (f.heavy && now >= f.swing_at - rule.root_ms);
        if (rooted) continue;
        const double dx = hero_x - f.x;
        const double dy = hero_y - f.y;
        const double d = std::hypot(dx, dy);
        const double stop = f.fr * rule.stop;
        if (d > stop) {
            // Never steps past the stop ring: with d 5, stop 1, run 4.5 and dt 0.2 the step is
            // min(4, 0.9) = 0.9.
            const double step = std::min(d - stop, rule.run * dt);
            f.x += dx / d * step;
            f.y += dy / d * step;
        }
        const double ox = f.x - f.hx;
        const double oy = f.y - f.hy;
        const double from_home = std::hypot(ox, oy);
        if (from_home > rule.leash) {
            f.x = f.hx + ox / from_home * rule.leash;
            f.y = f.hy + oy / from_home * rule.leash;
        }
    }
    // One pass, each pair in order: a later pair sees what earlier ones moved.
    for (size_t a = 0; a < shown.size(); ++a) {
        for (size_t b = a + 1; b < shown.size(); ++b) {
            double ex = shown[b]->x - shown[a]->x;
            double ey = shown[b]->y - shown[a]->y;
            const double d = std::hypot(ex, ey);
            if (d >= kApart) continue;
            // Each foe takes half the gap: at distance 0.5 both move 0.2.
            const double h = (kApart - d) / 2;
            // Nearly coincident foes have no usable direction, so a fixed one replaces the
            // division by d.
            if (d < 0.01) {
                ex = 0.5;
                ey = 0.3;
            } else {
                ex /= d;
                ey /= d;
            }
            shown[a]->x -= ex * h;
            shown[a]->y -= ey * h;
            shown[b]->x += ex * h;
            shown[b]->y += ey * h;
        }
    }
}

}  // namespace olg::standin
