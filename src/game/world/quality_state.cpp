/*
 * Turns clock readings and frame rates into level changes. A change of level, by downgrade or by
 * pick(), goes through set_level(), which empties the sample history so that the next mean holds
 * only rates read at the new level.
 */
#include "game/world/quality_state.h"

#include <numeric>

#include "game/world/quality_params.h"

namespace olg::game {

QualityState::QualityState(const int lv, const bool automatic) : lv_(QualityParams::clamp_level(lv)), auto_(automatic) {}

bool QualityState::set_level(const int v) {
    const int to = QualityParams::clamp_level(v);
    if (to == lv_) return false;
    lv_ = to;
    history_.clear();
    return true;
}

bool QualityState::frame(const double now_s, const double fps) {
    // Without a previous time the first step is 0; otherwise the whole clock reading would count
    // as time passed.
    const double step = first_frame_ ? 0.0 : now_s - last_time_;
    first_frame_ = false;
    last_time_ = now_s;
    sample_clock_ += step;
    calm_clock_ += step;
    if (sample_clock_ < SAMPLE_SEC) return false;
    sample_clock_ = 0;
    history_.push_back(fps);
    while (history_.size() > SAMPLES) history_.pop_front();
    // The calm clock restarts only after a downgrade. With frames exactly one second apart the
    // earliest drop comes at 7 s, as 6 is not enough; samples 20, 25 and 30 average 25 and trigger
    // it.
    if (!auto_ || lv_ <= 0 || history_.size() < SAMPLES || calm_clock_ <= FPS_WAIT) return false;
    const double mean = std::accumulate(history_.begin(), history_.end(), 0.0) / double(history_.size());
    if (mean >= FPS_LOW) return false;
    calm_clock_ = 0;
    return set_level(lv_ - 1);
}

QualityState::Pick QualityState::pick(const int v, const int first_guess) {
    Pick p;
    if (v < 0) {
        auto_ = true;
        p.pref = nullptr;
        p.changed = set_level(first_guess);
    } else {
        auto_ = false;
        const int to = QualityParams::clamp_level(v);
        p.pref = to;
        p.changed = set_level(to);
    }
    return p;
}

}  // namespace olg::game
