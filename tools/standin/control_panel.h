// The test control endpoint (only with --ctl): POST /_ctl with one switch object, GET /_ctl/seen.
//
//   {"fail": PATH, "n": N, "status": S, "html": true}   S 0 drops the connection
//   {"delay": PATH, "ms": MS}        {"stall": PATH, "n": N}
//   {"ws_close": CODE, "reason": R}  close every open link (0: drop them without a close frame)
//   {"refuse_ws": N}                 {"time_scale": K}      {"clear_seen": true}
//   {"reset": true}                  every switch off, the fight clock at normal speed
//   {"fight": HERO}                  a running duel for the hero, pushed to its links at once
//   {"fight_end": HERO, "res": R}    ends it: "win", "lose" or "retreat", the final view pushed
//   {"send": MESSAGE, "hero": HERO}  push MESSAGE (an object with a text "t") to the hero's open link
#pragma once

#include <functional>

#include "tools/standin/fault_switches.h"
#include "tools/standin/game_clock.h"
#include "tools/standin/http_types.h"
#include "tools/standin/seen_log.h"

namespace olg::standin {

class ControlPanel {
public:
    using CloseLinks = std::function<void(int code, const std::string& reason)>;
    // Switches the game itself answers: true when the object held one, error set when it was wrong.
    using GameSwitches = std::function<bool(const Json& sw, std::string& error)>;

    ControlPanel(FaultSwitches& switches, SeenLog& seen, GameClock& clock, CloseLinks close_links)
        : switches_(switches), seen_(seen), clock_(clock), close_links_(std::move(close_links)) {}

    HttpAnswer handle(const HttpCall& call);

    static bool valid_close_code(int64_t code);
    void set_game_switches(GameSwitches game) { game_ = std::move(game); }
    // A close frame carries at most 123 bytes of reason.
    static constexpr size_t kMaxCloseReason = 123;

private:
    HttpAnswer apply(const std::string& body);

    FaultSwitches& switches_;
    SeenLog& seen_;
    GameClock& clock_;
    CloseLinks close_links_;
    GameSwitches game_;
};

}  // namespace olg::standin
