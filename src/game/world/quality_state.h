// QualityState: the quality level's own logic, without a node: switching, the settings' pick and
// the automatic downgrade when the frame rate stays low. Quality drives it with the wall clock and
// the platform's frame rate, tests with made-up ones.
//
//   QualityState s(2, true);
//   if (s.frame(now_s, Renderer3D::fps())) hud->toast(...);   // stepped one level down
//
// The level never goes up by itself, and a downgrade is never saved.
#pragma once

#include <deque>

#include <nlohmann/json.hpp>

namespace olg::game {

class QualityState {
public:
    static constexpr double FPS_LOW = 26.0;
    static constexpr double FPS_WAIT = 6.0;
    static constexpr size_t SAMPLES = 3;
    static constexpr double SAMPLE_SEC = 1.0;

    QualityState(int lv, bool automatic);

    int lv() const { return lv_; }
    bool automatic() const { return auto_; }

    // Switches to v; false (and nothing done) when v is the current level.
    bool set_level(int v);
    // One frame at now_s seconds of wall clock; fps is read once a second. True when the level
    // just went one down automatically.
    bool frame(double now_s, double fps);

    struct Pick {
        bool changed = false;
        nlohmann::json pref;  // what the preference "q" becomes: null for automatic, else the level
    };
    // v < 0: automatic, back at first_guess; else the fixed level v (clamped to 0..2).
    Pick pick(int v, int first_guess);

private:
    int lv_;
    bool auto_;
    std::deque<double> history_;
    double sample_clock_ = 0;
    double calm_clock_ = 0;
    double last_time_ = 0;
    bool first_frame_ = true;
};

}  // namespace olg::game
