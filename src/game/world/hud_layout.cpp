/*
 * Turns the viewport, the safe-area insets and the sizes of HUD parts into positions and heights.
 * It keeps no state, so results depend on the arguments and the shared T constants alone, and the
 * caller feeds one result into the next, as when the secondary box from phone_boxes goes to
 * act_spot. Insets measured on a device pass through clamp_phone, while those given on the command
 * line are returned as typed. Coordinates grow right and down, so bottom furniture is placed by
 * subtracting from view.y.
 */
#include "game/world/hud_layout.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "ui/t.h"

namespace olg::game {
namespace {

using ui::T;

// A number as strtof reads it; anything else (or trailing junk) is 0.
float number_or_zero(const std::string& text) {
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // The first test catches text with no number at its start, the empty string included; the
    // second catches leftovers, so "12" gives 12 but "12px" gives 0.
    if (end == text.c_str() || *end != '\0') return 0.0f;
    return v;
}

}  // namespace

std::string HudLayout::form(const glm::vec2 view) {
    if (!T::is_phone(view)) return "pc";
    return T::is_land(view) ? "land" : "port";
}

std::optional<Margins> HudLayout::safe_option(const std::vector<std::string>& args) {
    constexpr std::string_view prefix = "--safe=";
    for (const std::string& a : args) {
        // Searching back from position 0 can only match at the start, so this is a starts-with
        // test.
        if (a.rfind(prefix, 0) != 0) continue;
        std::vector<std::string> parts;
        size_t start = prefix.size();
        while (true) {
            const size_t comma = a.find(',', start);
            // Empty parts are kept: "--safe=1,,3,4" still has four parts, and the second reads as
            // 0.
            parts.push_back(a.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        // A wrong count moves on to the next argument instead of ending the search, so a later
        // well-formed one still counts.
        if (parts.size() != 4) continue;
        return Margins(number_or_zero(parts[0]), number_or_zero(parts[1]), number_or_zero(parts[2]),
                       number_or_zero(parts[3]));
    }
    return std::nullopt;
}

Margins HudLayout::phone_safe(const Rect2& safe_rect, const glm::vec2 screen, const float content_scale) {
    // A scale below 1, zero included, counts as 1, so the division can neither enlarge the insets
    // nor divide by zero.
    const float k = std::max(1.0f, content_scale);
    const glm::vec2 end = safe_rect.end();
    // With a 2000 wide screen, a safe rectangle from x 100 to 1900 and a scale of 2, left and
    // right are both 50. A rectangle reaching past the screen gives a negative distance, which the
    // clamp turns into 0.
    return clamp_phone(Margins(safe_rect.position.x / k, safe_rect.position.y / k, (screen.x - end.x) / k,
                               (screen.y - end.y) / k));
}

Margins HudLayout::clamp_phone(const Margins m) {
    return Margins(std::clamp(m.left, 0.0f, SAFE_MAX), std::clamp(m.top, 0.0f, SAFE_MAX),
                   std::clamp(m.right, 0.0f, SAFE_MAX), std::clamp(m.bottom, 0.0f, SAFE_MAX_BOTTOM));
}

float HudLayout::top_h(const bool phone, const float head_h, const float top_bar_h, const Margins& safe) {
    return phone ? head_h + T::GAP + safe.top : top_bar_h + T::GAP;
}

float HudLayout::dock_top(const glm::vec2 view, const Margins& safe, const bool port, const float dock_h) {
    return port ? view.y - safe.bottom - dock_h : view.y - safe.bottom;
}

float HudLayout::land_edge(const Margins& safe) { return safe.left * T::LAND_SAFE_K + T::LAND_PAD; }

HudLayout::Rail HudLayout::rail(const glm::vec2 view, const Margins& safe, const float head_h) {
    Rail r;
    r.top = safe.top + T::LAND_HEAD_TOP + head_h + T::LAND_RAIL_GAP;
    // LAND_HEAD_TOP is already inside r.top; here it is taken off again as room at the bottom. The
    // rest is split evenly among the buttons before the clamp.
    const float h = (view.y - safe.bottom - T::GAP - r.top - T::LAND_HEAD_TOP) / float(RAIL_BUTTONS);
    r.button_h = std::clamp(h, T::LAND_RAIL_MIN, T::LAND_RAIL_H);
    return r;
}

glm::vec2 HudLayout::skill_at(const glm::vec2 view, const glm::vec2 bar, const std::optional<Rect2>& chat,
                              const std::optional<float>& section_x) {
    const float y = view.y - T::GAP - bar.y;
    float low = T::GAP;
    // Only a chat that reaches below the bar's top pushes it right. A chat raised by chat_y ends
    // one GAP above the bar, so the bar can stay centred.
    if (chat && chat->end().y > y) low = chat->end().x + T::GAP;
    const float high = section_x.value_or(view.x) - T::GAP;
    // A 300 wide bar in a 1000 wide view wants x 350. The inner max keeps the upper bound from
    // falling below the lower one, which std::clamp requires; when room runs out, the limit on the
    // left wins.
    const float x = std::clamp((view.x - bar.x) / 2.0f, low, std::max(low, high - bar.x));
    return {x, y};
}

float HudLayout::chat_y(const glm::vec2 view, const glm::vec2 chat, const float section_w, const glm::vec2 skill_bar) {
    float y = view.y - T::GAP - chat.y;
    // The four gaps are the two at the screen edges and the two between the three parts.
    if (view.x - section_w - skill_bar.x - 4.0f * T::GAP < chat.x) y -= skill_bar.y + T::GAP;
    return y;
}

HudLayout::Boxes HudLayout::phone_boxes(const glm::vec2 view, const Margins& safe, const float ring_floor,
                                        const bool left_hand) {
    const glm::vec2 rs = T::LAND_R_BOX, ls = T::LAND_L_BOX;
    const float floor = ring_floor - T::GAP;
    Boxes b;
    // The main box stays in Boxes::right for either hand; with left_hand it is simply placed at
    // the left edge of the screen.
    const float rx = left_hand ? T::GAP + safe.left : view.x - T::GAP - safe.right - rs.x;
    b.right = Rect2({rx, floor - rs.y}, rs);
    const float join = -T::LAND_JOIN;
    // The secondary box goes on the side facing the middle of the screen. A positive LAND_JOIN
    // makes the two boxes overlap by that amount, for either hand.
    const float lx = left_hand ? rx + rs.x + join : rx - ls.x - join;
    b.left = Rect2({lx, floor - ls.y}, ls);
    return b;
}

glm::vec2 HudLayout::act_spot(const Rect2& secondary_box, const float d, const bool land) {
    const float raise = land ? 0.0f : ACT_RAISE_PORT;
    // Centres the button using the standard LAND_L_BOX width, not the width of the box passed in.
    // With the box top at 300 and d 60, y is 240 sideways and 198 upright.
    return {secondary_box.position.x + T::LAND_L_BOX.x * 0.5f - d / 2.0f, secondary_box.position.y - d - raise};
}

glm::vec2 HudLayout::joy_home(const glm::vec2 view, const Margins& safe) {
    return {safe.left + T::LAND_JOY.x, view.y - safe.bottom - T::LAND_JOY.y};
}

}  // namespace olg::game
