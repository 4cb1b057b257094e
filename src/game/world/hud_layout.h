// HudLayout: the sums of the HUD's layouts as plain functions of the viewport, the safe-area
// insets and the sizes of the parts, so they can be checked without an interface.
//
//   const std::string form = HudLayout::form(view);                 // "pc", "land" or "port"
//   const auto safe = HudLayout::safe_option(launch_options().args); // "--safe=l,t,r,b"
//   const HudLayout::Rail r = HudLayout::rail(view, T::SAFE, head_h);
//   const HudLayout::Boxes b = HudLayout::phone_boxes(view, T::SAFE, floor, left_hand);
//   act->set_position(HudLayout::act_spot(b.left, d, land));
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/canvas.h"
#include "engine/ui/style_box.h"

namespace olg::game {

class HudLayout {
public:
    HudLayout() = delete;

    static constexpr float SAFE_MAX = 80.0f;         // left, top and right insets on phones
    static constexpr float SAFE_MAX_BOTTOM = 60.0f;  // the bottom inset on phones
    static constexpr int RAIL_BUTTONS = 6;           // the dock shows six of its eight on the rail
    static constexpr float ACT_RAISE_PORT = 42.0f;   // room over the secondary box upright

    // "pc" off phones, else "land" when sideways, else "port".
    static std::string form(glm::vec2 view);

    // The first "--safe=" whose value is four comma-separated numbers, as given; a part that is
    // no number reads as 0. Nothing when no argument qualifies.
    static std::optional<Margins> safe_option(const std::vector<std::string>& args);
    // A phone's safe rectangle as distances from the screen edges, divided by the content scale
    // (at least 1) and clamped to 0..80 (bottom 0..60).
    static Margins phone_safe(const Rect2& safe_rect, glm::vec2 screen, float content_scale);
    static Margins clamp_phone(Margins m);

    // Height taken at the top: the phone head's or the desktop top bar's least height plus GAP
    // (plus the top inset on phones).
    static float top_h(bool phone, float head_h, float top_bar_h, const Margins& safe);
    // Where the bottom furniture begins: above the dock upright, else the bottom inset.
    static float dock_top(glm::vec2 view, const Margins& safe, bool port, float dock_h);

    // The sideways rail: its top and the height of one button (clamped to 40..44).
    struct Rail {
        float top = 0.0f;
        float button_h = 0.0f;
    };
    static Rail rail(glm::vec2 view, const Margins& safe, float head_h);
    // Left edge of the sideways head and rail.
    static float land_edge(const Margins& safe);

    // The desktop skill bar's corner: bottom centre, clear of the chat panel (when it reaches
    // below the bar's top) and of the section bar (its x, or none when hidden).
    static glm::vec2 skill_at(glm::vec2 view, glm::vec2 bar, const std::optional<Rect2>& chat,
                              const std::optional<float>& section_x);
    // The desktop chat panel's top: on the bottom line, or raised above the skill bar when the
    // bottom line cannot hold the section bar, the skill bar and the chat side by side.
    static float chat_y(glm::vec2 view, glm::vec2 chat, float section_w, glm::vec2 skill_bar);

    // The phone fight boxes: the main box ("RingR") and the secondary one ("RingL") beside it on
    // its inner side, both standing on floor - GAP.
    struct Boxes {
        Rect2 right;
        Rect2 left;
    };
    static Boxes phone_boxes(glm::vec2 view, const Margins& safe, float ring_floor, bool left_hand);
    // The top-left corner of the act button of diameter d over the secondary box.
    static glm::vec2 act_spot(const Rect2& secondary_box, float d, bool land);

    // Where the joystick rests on a sideways phone.
    static glm::vec2 joy_home(glm::vec2 view, const Margins& safe);
};

}  // namespace olg::game
