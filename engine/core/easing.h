// Easing curves for tweens and motion helpers: t in [0, 1] → eased value (back overshoots).
#pragma once

namespace olg {

enum class Trans { linear, quad, cubic, sine, back };
enum class Ease { in, out, in_out };

constexpr double kBackOvershoot = 1.70158;

double ease(Trans trans, Ease ease, double t);

}  // namespace olg
