/*
 * Derives the three easing forms from one ease-in formula per curve: out mirrors it, in-out joins
 * both halves at 0.5.
 */
#include "engine/core/easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace olg {
namespace {

double ease_in(Trans trans, double t) {
    switch (trans) {
        case Trans::linear: return t;
        case Trans::quad: return t * t;
        case Trans::cubic: return t * t * t;
        case Trans::sine: return 1.0 - std::cos(t * std::numbers::pi / 2.0);
        case Trans::back: return t * t * ((kBackOvershoot + 1.0) * t - kBackOvershoot);
    }
    return t;
}

}  // namespace

double ease(Trans trans, Ease e, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (e) {
        case Ease::in: return ease_in(trans, t);
        case Ease::out: return 1.0 - ease_in(trans, 1.0 - t);
        case Ease::in_out:
            // With quad, t = 0.75 gives (1 - 0.75) * 2 = 0.5, eased to 0.25 and halved to 0.125,
            // so 0.875.
            return t < 0.5 ? ease_in(trans, t * 2.0) / 2.0 : 1.0 - ease_in(trans, (1.0 - t) * 2.0) / 2.0;
    }
    return t;
}

}  // namespace olg
