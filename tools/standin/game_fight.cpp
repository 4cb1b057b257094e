// The game's fight messages on the map and its fight switches: the idle dash, monster touches,
// and the test control's refusals and aggro.
#include <cmath>

#include <fmt/format.h>

#include "tools/standin/game.h"

namespace olg::standin {

void Game::on_dash(LinkId link, const Link& state, const Json& m) {
    const Json& a = jat(m, "a");
    if (!a.is_number() || !std::isfinite(a.get<double>())) {
        send(link, Json{{"t", "err"}, {"e", "bad_msg"}});
        return;
    }
    const Json err = map_fight_.dash(state.hero, clock_.now());
    if (!err.is_null()) send(link, err);
}

void Game::touch_pulse(int64_t now) {
    for (const auto& [hero, index] : map_fight_.touches(now)) push(hero, Json{{"t", "touch"}, {"i", index}});
}

bool Game::fight_control(const Json& sw, std::string& error) {
    bool found = false;
    if (jflag(sw, "reset")) {
        fights_.clear_refusals();
        map_fight_.reset();
    }
    if (sw.contains("fight_refuse")) {
        found = true;
        const std::string hero = jstr(sw, "fight_refuse", "");
        const std::string op = jstr(sw, "op", "");
        const std::string code = jstr(sw, "error", "fault");
        if (!heroes_.find(hero)) {
            error = "\"fight_refuse\" names no hero";
        } else if (op.empty() || code.empty()) {
            error = "\"fight_refuse\" needs an \"op\" and a non-empty \"error\"";
        } else {
            fights_.refuse(hero, op, code, jint_in(sw, "n", 1, 0, 1000));
        }
    }
    if (sw.contains("dash_refuse")) {
        found = true;
        const std::string hero = jstr(sw, "dash_refuse", "");
        if (!heroes_.find(hero)) {
            error = "\"dash_refuse\" names no hero";
        } else {
            fights_.refuse_dash(hero, jint_in(sw, "n", 1, 0, 1000), jint_in(sw, "ms", 1500, 0, 600000));
        }
    }
    if (sw.contains("aggro")) {
        found = true;
        const Json& r = jat(sw, "aggro");
        // A touch farther than a hero may engage from would bring an "on" that is refused as far.
        if (!r.is_number() || !(r.get<double>() >= 0 && r.get<double>() <= FightService::kEngageReach)) {
            error = "\"aggro\" takes a radius of 0 (off) to 6";
        } else {
            map_fight_.set_aggro(r.get<double>());
        }
    }
    return found;
}

}  // namespace olg::standin
