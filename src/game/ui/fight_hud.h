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
// Its views: on phones the orbs in two boxes ("RingR" the strikes, "RingL" potion and food) by
// the ring table, mirrored for the left hand, with the side pills ("Pills": mount, "Auto",
// "Next"); on desktop the skill bar; the target card and "Far" ("Top"), the cast bar over the
// hero and the hold tip ("Tip").
//
// Lines: "G3 attack go %s %s t=%d", "IDLE %s %s", "G3 result %s t=%d", "G3 sum …", "Tip show",
// "Tip end", and the position report "G3 orb %s %d %d", "G3 pill|G3 idle %s %d %d", "L11g card",
// "L11g mobs", "L11g me tag" in window pixels.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/weak.h"
#include "engine/ui/canvas.h"
#include "engine/ui/control.h"
#include "game/fight_view.h"

namespace olg {
class Button;
class Label;
class PanelContainer;
class VBoxContainer;
}  // namespace olg

namespace olg::ui {
class Bar;
class Orb;
class SkillBar;
}  // namespace olg::ui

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
    static constexpr int64_t CAST_LINGER = 400;  // ms the cast bar stays after the cast's end
    static constexpr float CAST_W = 200.0f, CAST_HPX = 18.0f;
    static constexpr float CAST_H = 2.6f;        // the bar stands this high over the hero's ground point
    static constexpr float HOLD_TIP_W = 210.0f;
    static constexpr float PILL = 36.0f;
    static constexpr glm::vec2 RING_R{184.0f, 158.0f}, RING_L{100.0f, 48.0f};
    // An orb's place in its box for the right hand: box, centre, diameter.
    struct RingSpot {
        bool main_box;
        glm::vec2 c;
        float d;
    };
    static RingSpot ring_spot(const std::string& slot);
    // The slot's box: the strikes always, and on phones the dash, go to "RingR".
    static bool is_right(const std::string& slot, bool phone);
    // The orb's centre in a box of width box_w, mirrored for the left hand.
    static glm::vec2 orb_at(const std::string& slot, float box_w, bool left);
    // The button list's signature: "s=k" pairs joined by commas.
    static std::string signature(const nlohmann::json& list);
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

    // ---- layout ----
    void set_left(bool on);
    bool left() const { return left_; }
    glm::vec2 bar_size() const;
    // {"ringR", "ringL", "pills"}: the three controls the HUD places by and reports.
    std::vector<std::pair<const char*, Control*>> rects() const;
    void layout();
    // The orb shown for a slot, null for none.
    ui::Orb* orb(const std::string& slot) const;
    ui::SkillBar* skill_bar() const { return bar_; }
    ui::Bar* cast_bar() const { return cast_; }
    PanelContainer* tip() const { return tip_; }
    Control* card() const;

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
    void build();
    void sync();
    void put_orbs();
    void rebuild(const nlohmann::json& list);
    void place();
    void place_phone(glm::vec2 view);
    void show_parts();
    void tog_look(Button* b, bool on);
    void card_draw();
    void cast_draw();
    void aim_hover();
    void on_aim(const std::string& slot, glm::vec2 at, bool final);
    void show_tip(const std::string& text, Weak<ui::Orb> orb);
    Task<void> tip_later(Weak<ui::Orb> orb, uint64_t n);
    void ask_report();
    Task<void> report_later(uint64_t n);
    void report();
    bool phone() const;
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
    VBoxContainer* top_ = nullptr;
    PanelContainer* card_ = nullptr;
    Label* card_name_ = nullptr;
    Label* card_sub_ = nullptr;
    Label* far_ = nullptr;
    VBoxContainer* pills_ = nullptr;
    Button* mnt_ = nullptr;
    Button* auto_ = nullptr;
    Button* next_ = nullptr;
    Control* ring_r_ = nullptr;
    Control* ring_l_ = nullptr;
    PanelContainer* tip_ = nullptr;
    Label* tip_text_ = nullptr;
    ui::SkillBar* bar_ = nullptr;
    ui::Bar* cast_ = nullptr;
    std::map<std::string, Weak<ui::Orb>> orbs_;
    std::map<Button*, int> looks_;  // the toggles' remembered looks
    std::string sig_;
    std::optional<bool> pc_;
    bool left_ = false;
    bool hover_ = false;
    bool shown_ = false;       // the controls were shown last frame
    uint64_t target_n_ = 0;
    uint64_t report_n_ = 0;
    uint64_t tip_n_ = 0;
    std::map<std::string, std::array<int64_t, 2>> idle_;  // slot → the idle cool-down
    std::map<std::string, std::array<int64_t, 2>> opt_;   // slot → the optimistic cool-down of its waiting press
    nlohmann::json cv_ = nlohmann::json::object();
    std::optional<FightSummary> sum_;
    int64_t done_t0_ = -1;
    bool live_ = false;
    bool first_live_ = false;  // the auto preference is still to be sent for the running fight
};

}  // namespace olg::game
