// FtueDriver: what the HUD's tutorial driver decides, without a node: the step it last saw, the
// effects of a step change, whether the "live" mark still has to go out, and the walk toward the
// goal that one scene change may resume. The HUD feeds it each hero view's "ftue" and acts on the
// answer; the clock is the monotonic milliseconds since the client's start.
//
//   const FtueDriver::Change c = driver.view(v.contains("ftue") ? v["ftue"] : json(), wins->win_kind());
//   if (c.close_all) close_win();
//   if (c.send_live) send_live();      // then live_sent() once the request went out
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace olg::game {

class FtueDriver {
public:
    static constexpr int LIVE_STEP = 9;

    struct Change {
        bool changed = false;  // a step other than the last seen
        int from = 0;
        int to = 0;
        bool close_all = false;     // the bag was the primary window
        bool open_journal = false;  // 9 → 10
        bool welcome = false;       // 12 → 0
        bool send_live = false;     // step 9 asks for "ftueGo" ["live"] and it has not gone out
    };
    // The step number of a "ftue" value: "s" of a record, else 0.
    static int step_of(const nlohmann::json& f);
    // A new hero view's "ftue" with the primary window's kind ("" when none).
    Change view(const nlohmann::json& f, const std::string& primary_kind);

    // The "live" request went out (an action the hero session refused at once did not).
    void live_sent() { live_ = true; }
    bool live() const { return live_; }

    // A tutorial walk began now.
    void walk_began(uint64_t now_ms) { go_ms_ = now_ms == 0 ? 1 : now_ms; }
    // After a scene change: whether to walk on (a walk began within 300 s, no fight runs); the mark
    // is cleared either way, so one scene change only resumes a walk.
    bool walk_on(uint64_t now_ms, bool fighting);
    bool walking() const { return go_ms_ > 0; }

    // Where "@ui" leads: a HUD screen, a section, or nowhere (already the primary window, or a name
    // that is neither).
    enum class Ui { screen, section, none };
    static Ui ui_target(const std::string& k, const std::string& primary_kind);

    int step() const { return step_; }

private:
    int step_ = 0;
    bool live_ = false;
    uint64_t go_ms_ = 0;
};

}  // namespace olg::game
