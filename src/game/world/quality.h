// Quality: the world's graphics-quality level, 0 "Низкое", 1 "Среднее", 2 "Высокое": the start
// choice, the settings' pick, and the automatic downgrade when the frame rate stays low (the level
// never goes up by itself, and a downgrade is not saved). The rules are QualityState's.
//
//   Quality* q = world->make_child<Quality>();   // decides lv and auto on start
//   q->changed.connect(world, [world](int lv) { ... q->get_q() ... });
//   q->frame(dt);                                // every frame once a scene shows
//   q->pick(-1);                                 // the settings: automatic, or a level 0..2
//
// The start choice, first match: the first "--q=" (its whole number clamped to 0..2, any other
// text 0); the launch string's first "q=" after "#" or "&" followed by 0, 1 or 2; a stored
// preference "q" that is a number (clamped); else automatic, starting at 0 on a software adapter,
// 1 on a phone and 2 elsewhere.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "game/world/quality_params.h"
#include "game/world/quality_state.h"

namespace olg::game {

class Quality : public Node {
public:
    struct Choice {
        int lv = 1;
        bool automatic = true;
    };

    static constexpr const char* DOWN_TOAST = "Мир упрощён для плавности: качество «{}»";

    Quality() : Node("Quality") {}

    Signal<int> changed;

    int lv() const { return state_.lv(); }
    bool automatic() const { return state_.automatic(); }
    QualityParams get_q() const { return QualityParams::of(lv(), mobile()); }
    // The settings' choice: v < 0 automatic (back at the first guess), else the fixed level v.
    void pick(int v);
    // Samples the platform's frame rate on the wall clock; dt is not used.
    void frame(double dt);
    // The rate that frame() reads; the renderer's by default, tests give their own.
    void set_rate_source(std::function<double()> rate) { rate_ = std::move(rate); }
    // Where the downgrade toast goes; the world's HUD by default.
    std::function<void(const std::string&)> toast;

    // `q_option`: the first "--q=" value, nullopt without one; `pref`: the preference "q".
    static Choice start_choice(const std::optional<std::string>& q_option, const std::string& hash,
                               const nlohmann::json& pref, bool soft, bool mobile);

    static std::string gpu();
    // A phone, or "--phone" among the launch options.
    static bool mobile();
    // The adapter draws in software (swiftshader, llvmpipe).
    static bool soft();
    static bool soft_name(const std::string& gpu_name);

protected:
    void ready() override;

private:
    int first_guess() const;

    QualityState state_{1, true};
    std::function<double()> rate_;
};

}  // namespace olg::game
