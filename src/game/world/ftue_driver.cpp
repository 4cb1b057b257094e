/*
 * Compares each tutorial value with the step seen before and answers with flags, leaving windows
 * and requests to the caller. view() stores the new step at once, so a change is reported a single
 * time.
 */
#include "game/world/ftue_driver.h"

#include "engine/io/json_read.h"
#include "game/world/win_manager.h"
#include "ui/t.h"

namespace olg::game {

int FtueDriver::step_of(const nlohmann::json& f) {
    return f.is_object() ? num(f, "s", 0) : 0;
}

FtueDriver::Change FtueDriver::view(const nlohmann::json& f, const std::string& primary_kind) {
    Change c;
    c.from = step_;
    c.to = step_of(f);
    step_ = c.to;
    c.changed = c.to != c.from;
    if (c.changed) {
        go_ms_ = 0;
        const bool bag = primary_kind == "bag";
        if (c.from == 9 && c.to >= 10) {
            c.close_all = bag;
            c.open_journal = c.to == 10;
        }
        if (c.from == 11 && c.to == 12) c.close_all = bag;
        c.welcome = c.from == 12 && c.to == 0;
    }
    // Not tied to a step change: it stays true on each view of the step until live_sent() is
    // called.
    c.send_live = c.to == LIVE_STEP && f.is_object() && num(f, "live", 0) == 1 && !live_;
    return c;
}

bool FtueDriver::walk_on(const uint64_t now_ms, const bool fighting) {
    // The now_ms >= go_ms_ test comes before the unsigned subtraction, which would wrap otherwise.
    const bool on = go_ms_ > 0 && now_ms >= go_ms_ && double(now_ms - go_ms_) < ui::T::FT_GO_SEC * 1000.0 && !fighting;
    go_ms_ = 0;
    return on;
}

FtueDriver::Ui FtueDriver::ui_target(const std::string& k, const std::string& primary_kind) {
    if (WinManager::screen(k)) return primary_kind == k ? Ui::none : Ui::screen;
    if (WinManager::section(k)) return primary_kind == "venue:" + k ? Ui::none : Ui::section;
    return Ui::none;
}

}  // namespace olg::game
