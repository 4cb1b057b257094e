// HeroSession: the hero session as the windows see it — the current view, its `changed` and
// `said` signals and the awaited hero action. `Hero` is the game's; a development bench that runs
// a window without a server offers its own.
//
//   HeroSession* hero = WinServices::of(this)->hero_session();
//   hero->changed.connect(this, [this](const HeroView& v) { redraw(v); });
//   const bool ok = co_await acting;     // Task<bool> acting = hero->act(item["on"]);
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "game/hero_view.h"

namespace olg::game {

class HeroSession {
public:
    virtual ~HeroSession() = default;

    // a: a ServerAction [name, args]; true once the server took it and the view was read again.
    virtual Task<bool> act(nlohmann::json a) = 0;
    // A guild request (POST /guild/<route>); a session without a server refuses it.
    virtual Task<bool> guild(std::string route, nlohmann::json body) {
        (void)route;
        (void)body;
        co_return false;
    }
    // The hero's id ("charId" of the server's calls); "" without a server.
    virtual std::string hero_id() const { return ""; }

    HeroView v;
    Signal<const HeroView&> changed;
    Signal<const std::string&, bool> said;  // text, err
};

}  // namespace olg::game
