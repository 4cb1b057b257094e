// Quality: the world's graphics-quality level, 0 "Низкое", 1 "Среднее", 2 "Высокое". This cut
// makes the start choice and answers the platform queries the world reports; the levels' effects,
// the automatic downgrade and the settings' pick come with the world's graphics.
//
//   Quality* q = world->make_child<Quality>();   // decides lv and auto on start
//   send_fps(q->lv(), Quality::mobile(), Quality::gpu());
//
// The start choice, first match: the first "--q=" (its whole number clamped to 0..2, any other
// text 0); the launch string's first "q=" after "#" or "&" followed by 0, 1 or 2; a stored
// preference "q" that is a number (clamped); else automatic, starting at 0 on a software adapter,
// 1 on a phone and 2 elsewhere.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"

namespace olg::game {

class Quality : public Node {
public:
    struct Choice {
        int lv = 1;
        bool automatic = true;
    };

    Quality() : Node("Quality") {}

    int lv() const { return lv_; }
    bool automatic() const { return auto_; }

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
    int lv_ = 1;
    bool auto_ = true;
};

}  // namespace olg::game
