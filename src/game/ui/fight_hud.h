// FightHud: the fight interface over the world, made by the HUD inside its own creation, so the
// fight session's `changed` and `done` reach it after the HUD and before the world.
//
// Its press core turns a technique's slot into what the player should see and what the server is
// sent: a press during a fight (refusals, the local strike or cast, the dash, the optimistic
// cool-down, the wait for the fight operation and its undo), the idle press outside fights, the
// press an approach makes on arrival, the fight keys, and the result of a finished fight. What
// each slot shows (ready, cool-down, a waiting press, an idle cool-down) is data (`look`), which
// the technique buttons draw.
//
//   hud->fight_ui()->press("p1");                 // as a tap on its button
//   FightHud::SlotLook l = hud->fight_ui()->look("dash");
//   label->set_text(FightHud::log_text(e));       // the fight log's formatters need no instance
//
// Lines: "G3 attack go %s %s t=%d", "IDLE %s %s", "G3 result %s t=%d".
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/weak.h"
#include "engine/ui/canvas.h"
#include "engine/ui/control.h"
#include "game/fight_view.h"

namespace olg::game {

class Fight;
class FightSide;
class Hero;
class HeroView;
class Hud;

class FightHud : public Control {
public:
    static constexpr int64_t IDLE_CD_MIN = 400;  // ms: the least idle cool-down
    static constexpr double REWARD_SEC = 2.4;    // a lost fight's hero gets up this late
    // The fight keys' actions, in the order their bindings are compared (a shared key: the last wins).
    static constexpr const char* KEYS[] = {"p1", "p2", "p3", "p4", "crown", "dash", "pot", "food", "tab", "auto", "mount"};

    // What a slot's button shows.
    struct SlotLook {
        nlohmann::json b = nlohmann::json::object();  // its record, {} without one
        std::array<int64_t, 2> cd{0, 1};              // [ready at, length] on the fight clock
        bool ready = false;
        bool waiting = false;  // its press awaits the answer; the optimistic cool-down shows
        bool idle = false;     // the cool-down shown is the idle one
    };

    explicit FightHud(std::unique_ptr<FightSide> side);
    ~FightHud() override;

    // ---- presses ----
    // Presses the technique of a slot, aimed at a ground point or not.
    void press(const std::string& slot, std::optional<glm::vec2> aim = std::nullopt);
    // Presses the first button whose "op" and "arg", as text, equal the pair [op, arg].
    void press_op(const nlohmann::json& then);
    // The current button list: the view's "btns" in a fight, else the idle ring's "b".
    const nlohmann::json& btns() const;
    // The record of a slot in it, {} when none.
    const nlohmann::json& btn(const std::string& slot) const;
    SlotLook look(const std::string& slot) const;
    // The fight keys: true when the key press was taken.
    bool key(int scancode);

    // ---- reading ----
    // The fight clock (the session's), 0 without one.
    int64_t now() const;
    // The cast display {"n", "from", "at", "x", "mv", "own"}; {} when none.
    const nlohmann::json& cast_shown() const { return cv_; }
    // A summary waiting for the fight clock to reach its "u"; none when there is none.
    const std::optional<FightSummary>& sum_pending() const { return sum_; }
    void next_target();
    void set_auto(bool on);
    static bool auto_on();
    void mount_tap();
    FightSide* side() const { return side_.get(); }
    void set_side(std::unique_ptr<FightSide> side);

    // "%d с · %s": the entry's second and text.
    static std::string log_text(const FightLogEntry& e);
    // The entry's colour by its class.
    static Color log_color(const FightLogEntry& e);

    // A slot's refusal: the slot and the reason floated (may be empty); its button shakes.
    Signal<const std::string&, const std::string&> refused;
    // A press went through or an engagement began: its button plays the press motion.
    Signal<const std::string&> pressed;

protected:
    void ready() override;
    void process(double dt) override;
    void unhandled_input(InputEvent& event) override;

private:
    Task<void> run_press(std::string slot, std::optional<glm::vec2> aim);
    void free_press(const std::string& slot, const nlohmann::json& b);
    void refuse(const std::string& slot, const std::string& why);
    void on_view(const FightView& v);
    void on_done(const FightView& v);
    Task<void> out_later(int64_t t0);
    void sum_say(const FightSummary& s);
    void sum_tick();
    Fight* fight() const;
    Hero* hero() const;
    Hud* hud() const;

    std::unique_ptr<FightSide> side_;
    std::map<std::string, std::array<int64_t, 2>> idle_;  // slot → the idle cool-down
    std::map<std::string, std::array<int64_t, 2>> opt_;   // slot → the optimistic cool-down of its waiting press
    nlohmann::json cv_ = nlohmann::json::object();
    std::optional<FightSummary> sum_;
    int64_t done_t0_ = -1;
    bool live_ = false;
    bool first_live_ = false;  // the auto preference is still to be sent for the running fight
};

}  // namespace olg::game
