// Orb: the round button of one fighting technique (a TechniqueButton record). It draws the
// cool-down as a wedge that shrinks clockwise with the seconds left on it, readiness as a ring,
// the crown technique's energy as a gold arc that glows when full, a queued technique as a
// pulsing inner ring and a count in the corner. It reports a tap, a long press (for a tip) and,
// when aimable, a drag that aims at a ground point; it sends nothing to the server itself.
//
//   auto* orb = row->make_child<Orb>();
//   orb->clock = [] { return main->fight->now(); };      // none: no cool-down is drawn
//   orb->set_size_d(T::SKILL_ORB);
//   orb->put(button, fight_view.energy);
//   orb->tap.connect(this, [this] { press_technique(slot); });
//
// It redraws every frame, so a cool-down runs down without further `put` calls.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/ui/button.h"
#include "ui/parts/item_art.h"

namespace olg::ui {

class Orb : public Button {
public:
    static constexpr double HOLD = 0.45;
    static constexpr float AIM_DRAG = 26.0f;
    // Fight-clock times and cool-downs are whole milliseconds that a JSON number holds exactly;
    // anything beyond (a corrupt record, or a cd written directly) is read as this far.
    static constexpr int64_t CD_MAX_MS = int64_t{1} << 53;
    static constexpr std::string_view CROWN_RING = "ui/skin/crown_ring.png";
    static constexpr std::string_view FIST = "res://ui/skin/fist.png";

    explicit Orb(std::string name = "Orb");

    // The fight clock in ms; empty: no cool-down.
    std::function<int64_t()> clock;
    // [ready at, length] of the shown cool-down on the fight clock.
    std::array<int64_t, 2> cd{0, 1};
    bool is_ready = false;
    int count = -1;      // -1: none
    float fill = -1.0f;  // crown energy 0..1; -1: no crown decoration
    bool queued = false;
    bool aimable = false;
    std::string hint;

    // A square of side d with the icon at most d × 0.62 wide.
    void set_size_d(float d);
    // Shows the record; en is the hero's energy in a fight, -1 outside fights.
    void put(const nlohmann::json& b, double en = -1.0);

    // The default fist at once, then the picture (built-in, or from the cache when it arrives).
    void show_icon(const std::string& img, const ItemArt& art = {});

    // Milliseconds of cool-down left now (0 without a clock).
    int64_t left_ms() const;
    // The share of the circle the cool-down wedge covers, 0..1.
    float wedge_fraction() const;
    bool aiming() const { return aiming_; }

    Signal<> tap;
    Signal<const std::string&> tip;
    Signal<> tip_end;
    Signal<glm::vec2, bool> aim;

protected:
    void ready() override;
    void process(double dt) override;
    bool gui_input(const InputEvent& event) override;
    void draw(Canvas& canvas) override;

private:
    void end_long_press();

    bool holding_ = false;
    double held_ = 0.0;
    bool long_press_ = false;
    bool skip_ = false;
    bool aiming_ = false;
    glm::vec2 press_at_{0.0f};
    uint64_t icon_counter_ = 0;
    std::shared_ptr<CanvasTexture> crown_ring_;
};

}  // namespace olg::ui
