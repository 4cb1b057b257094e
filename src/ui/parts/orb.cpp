/*
 * A round button that tells a tap, a long press and an aiming drag apart, and paints cooldown,
 * readiness, charge and queue over its icon. The state from the server is stored by put and read
 * by draw, with the remaining time worked out from the clock on each call. Pointer events and
 * process share the hold flags, and skip_ carries their outcome to the pressed handler, which then
 * swallows the tap.
 */
#include "ui/parts/orb.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "engine/ui/font.h"
#include "ui/parts/fx.h"
#include "ui/t.h"

namespace olg::ui {

namespace {

constexpr float TOP = -1.5707963f;  // 12 o'clock
constexpr float FULL = 6.2831853f;
constexpr int RING_SEGMENTS = 48;

// Bounding both times before they are subtracted keeps extreme server values from overflowing the
// difference.
int64_t clamp_ms(const int64_t ms, const int64_t least) { return std::clamp(ms, least, Orb::CD_MAX_MS); }

}  // namespace

Orb::Orb(std::string name) : Button("", std::move(name)) {
    set_theme_type_variation("Ring");
    set_focus_mode(FocusMode::keep);
    set_icon_alignment(HAlign::center);
    set_expand_icon(true);
}

void Orb::ready() {
    Button::ready();
    crown_ring_ = CanvasTexture::load(CROWN_RING);
    pressed.connect(this, [this] {
        // A long press or an aiming drag has already used this press, so it must not count as a
        // tap too.
        if (skip_) {
            skip_ = false;
            log_info("Orb skip");
            return;
        }
        tap.emit();
    });
}

void Orb::set_size_d(const float d) {
    set_custom_minimum_size({d, d});
    add_theme_constant_override("icon_max_width", std::round(d * 0.62f));
}

void Orb::put(const nlohmann::json& b, const double en) {
    const auto& c = arr(b, "cd");
    // The pair is the end time on the clock's scale and the full duration. A short list means no
    // cooldown, and the duration is at least 1 because it is a divisor.
    cd = {0, 1};
    if (c.size() >= 2) cd = {clamp_ms(as_num(c[0], int64_t{0}), 0), clamp_ms(as_num(c[1], int64_t{1}), 1)};
    is_ready = num(b, "ok", 0) == 1;
    count = b.is_object() && b.contains("n") ? num(b, "n", -1) : -1;
    queued = num(b, "q", 0) == 1;
    aimable = num(b, "am", 0) == 1;
    // A negative fill means no crown ring at all, unlike 0, which still draws the ring's texture.
    // With a cost of 80, an energy of 20 gives 0.25.
    fill = -1.0f;
    if (b.is_object() && b.contains("crown") && en >= 0.0)
        fill = float(std::clamp(en / std::max(1.0, num(b, "c", 1.0)), 0.0, 1.0));
    hint = str(b, "tip");
    set_tooltip(hint);
    queue_redraw();
}

void Orb::show_icon(const std::string& img, const ItemArt& art) {
    // The number marks this request as the newest. If A is asked for and then B, a late A finds
    // the counter at 2 instead of its own 1 and is dropped. It rises for an empty name too, so an
    // old fetch cannot replace the fallback icon set below.
    const uint64_t mine = ++icon_counter_;
    set_icon(ItemArt::load_builtin(FIST));
    if (img.empty()) return;
    if (ItemArt::is_builtin(img)) {
        if (auto tex = ItemArt::load_builtin(img)) set_icon(std::move(tex));
        return;
    }
    if (!art.has_cache()) return;
    art.fetch(this, img, [this, mine](std::shared_ptr<CanvasTexture> tex) {
        if (tex && icon_counter_ == mine) set_icon(std::move(tex));
    });
}

int64_t Orb::left_ms() const {
    if (!clock) return 0;
    return std::max<int64_t>(0, clamp_ms(cd[0], 0) - clamp_ms(clock(), -CD_MAX_MS));
}

// With an end at 10,000, a duration of 4,000 and the clock at 9,000, 1,000 ms are left and the
// result is 0.25. The clamp holds it at 1 when more time is left than the duration.
float Orb::wedge_fraction() const {
    const int64_t left = left_ms();
    if (left <= 0) return 0.0f;
    return float(std::clamp(double(left) / double(clamp_ms(cd[1], 1)), 0.0, 1.0));
}

void Orb::end_long_press() {
    if (!long_press_) return;
    // Cleared before the signal, so each shown tip is ended once.
    long_press_ = false;
    tip_end.emit();
}

void Orb::process(const double dt) {
    if (holding_) {
        held_ += dt;
        if (held_ >= HOLD && !long_press_) {
            long_press_ = true;
            skip_ = true;
            // The hold is over once the tip shows, which stops the timer; long_press_ stays set
            // until the release or a drag ends the tip.
            holding_ = false;
            tip.emit(hint);
        }
    }
    // The wedge, the seconds and the pulses change with time alone, so a visible orb is repainted
    // each frame.
    if (is_visible_in_tree()) queue_redraw();
}

bool Orb::gui_input(const InputEvent& e) {
    if (e.kind == InputEvent::Kind::mouse_button && e.button == MouseButton::left) {
        if (e.pressed) {
            holding_ = true;
            held_ = 0.0;
            long_press_ = false;
            skip_ = false;
            aiming_ = false;
            press_at_ = e.position;
            Fx::press(this);
        } else {
            holding_ = false;
            const bool was_long = long_press_;
            // Starting to aim has cleared long_press_, so one release sends either the final aim
            // or the end of the tip, not both.
            if (aiming_) {
                aiming_ = false;
                aim.emit(to_screen(e.position), true);
            }
            if (was_long) end_long_press();
        }
    } else if (e.kind == InputEvent::Kind::mouse_motion && aimable && (e.button_mask & button_mask(MouseButton::left))) {
        // Small jitters below AIM_DRAG still count as a tap or a hold. Once passed, aiming lasts
        // until the release, even if the pointer comes back, and an open tip is closed.
        if (!aiming_ && glm::length(e.position - press_at_) > AIM_DRAG) {
            aiming_ = true;
            skip_ = true;
            holding_ = false;
            end_long_press();
        }
        if (aiming_) aim.emit(to_screen(e.position), false);
    }
    // The base runs last, so that skip_ is already settled if it raises pressed during this call.
    return Button::gui_input(e);
}

void Orb::draw(Canvas& canvas) {
    Button::draw(canvas);
    const glm::vec2 s = size();
    const float r = s.x * 0.5f;
    const glm::vec2 c = s * 0.5f;
    const auto font = theme_font();
    const double ms = double(olg::clock().ticks_ms());

    if (fill >= 0.0f) {
        if (const auto& ring = crown_ring_) {
            const float half = r * 1.12f;
            canvas.draw_texture(*ring, {c - glm::vec2(half), glm::vec2(2.0f * half)});
        }
    }
    const int64_t left = left_ms();
    if (left > 0) {
        // The wedge starts at 12 o'clock and shrinks back to it: a fraction of 0.25 covers the
        // quarter up to 3 o'clock.
        canvas.draw_wedge(c, r - 2.0f, TOP, TOP + FULL * wedge_fraction(), T::CD_SHADE, true, 32);
        if (left >= 1000 && font) {
            const float fs = std::round(T::ORB_FONT * std::clamp(s.x / 56.0f, 0.8f, 1.4f));
            // Seconds round up, so 2,300 ms shows 3; in the last second only the wedge remains.
            const std::string secs = std::to_string((left + 999) / 1000);
            const float w = font->width(secs, fs);
            canvas.draw_text(*font, {c.x - w * 0.5f, c.y + 0.35f * fs}, secs, fs, T::INK_L, {4.0f, T::SAY_EDGE});
        }
    } else if (is_ready) {
        canvas.draw_arc(c, r - 1.5f, TOP, TOP + FULL, T::READY, 2.5f, true, RING_SEGMENTS);
    }
    if (fill >= 0.0f) {
        canvas.draw_arc(c, r + 1.0f, TOP, TOP + FULL * fill, T::GOLD_L, 3.0f, true, RING_SEGMENTS);
        if (fill >= 1.0f) {
            Color glow = T::CROWN_GLOW;
            // The glow swings between 0.1 and 1.0 of its own alpha, about once a second (2π × 160
            // ms).
            glow.a *= float(0.55 + 0.45 * std::sin(ms / 160.0));
            canvas.draw_arc(c, r + 4.0f, TOP, TOP + FULL, glow, 3.0f, true, RING_SEGMENTS);
        }
    }
    if (queued) {
        Color q = T::QUEUED;
        q.a *= float(0.5 + 0.5 * std::sin(ms / 90.0));
        canvas.draw_arc(c, r - 4.0f, TOP, TOP + FULL, q, 2.0f, true, RING_SEGMENTS);
    }
    if (count >= 0 && font)
        canvas.draw_text(*font, {s.x * 0.68f, s.y * 0.96f}, std::to_string(count), T::ORB_FONT, T::GOLD_L,
                         {4.0f, T::SAY_EDGE});
}

}  // namespace olg::ui
