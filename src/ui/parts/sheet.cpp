/*
 * Moves a holder panel over a backdrop by means of three numbers: k_ for the rise, and dx_ and dy_
 * for the swipe offset. Tweens and drags change these numbers, and lay_out turns them into the
 * holder's rectangle and fade. open and close run the rise, while early_input follows the finger
 * and hands a finished swipe to release_swipe, which either slides the holder away or snaps it
 * back. Both ways of closing set closing_, which shuts out further gestures and a second close,
 * and end in finish_close, where shut is emitted.
 */
#include "ui/parts/sheet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/input_router.h"
#include "engine/ui/ui_root.h"
#include "ui/parts/fx.h"
#include "ui/t.h"

namespace olg::ui {
namespace {

// The sheet waits a little longer than a scroll area before it decides what a drag is.
constexpr float kDeadK = 1.5f;
// A drag is sideways (or upright) when that component beats the other by this much.
constexpr float kAxisK = 1.2f;
// A sheet dragged fully away fades to 40 %.
constexpr float kFade = 0.6f;

}  // namespace

Sheet::Sheet(std::string name) : Control(std::move(name)) {
    set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    set_mouse_filter(MouseFilter::ignore);
    set_z_index(DRAW_ORDER);
    set_early_input(true);
    hide();

    back_ = make_child<ColorRect>(T::SHADE, "Back");
    back_->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    back_->set_mouse_filter(MouseFilter::stop);

    holder_ = make_child<PanelContainer>("Holder");
    holder_->set_theme_type_variation("Win");
    holder_->set_mouse_filter(MouseFilter::stop);
    scroll_ = holder_->make_child<ScrollContainer>("Scroll");
}

void Sheet::ready() {
    back_->gui_event.connect(this, [this](const InputEvent& e) {
        if (e.is_left_press()) close();
    });
}

Control* Sheet::content() const { return scroll_->child_count() ? dynamic_cast<Control*>(scroll_->child(0)) : nullptr; }

// A first child that is not a Control counts as no content and stays where it is. The downcast
// relies on content() having checked the type.
std::unique_ptr<Control> Sheet::take() {
    Control* c = content();
    if (!c) return nullptr;
    return std::unique_ptr<Control>(static_cast<Control*>(scroll_->remove_child(c).release()));
}

std::unique_ptr<Control> Sheet::open(std::unique_ptr<Control> content) {
    std::unique_ptr<Control> before = take();
    if (content) scroll_->add_child(std::move(content));
    scroll_->set_scroll_vertical(0.0f);
    log_info("Sheet open");
    if (is_visible() && !closing_) {
        lay_out();
        return before;
    }
    // The closing motion has to stop before the state is reset, since its last step calls
    // finish_close and would hide the sheet just opened.
    Fx::stop(motion_);
    Fx::stop(snap_);
    closing_ = false;
    k_ = 0.0f;
    dx_ = dy_ = 0.0f;
    pressing_ = false;
    mode_ = Gesture::none;
    back_->set_modulate(Color::white().with_alpha(0.0f));
    show();
    lay_out();

    motion_ = create_tween(this);
    motion_->tween_method<float>(Fx::opacity(back_), 0.0f, 1.0f, T::WIN_OUT);
    motion_->parallel()
        .tween_method<float>(rise_step(), 0.0f, 1.0f, T::WIN_IN)
        .set_trans(Trans::back)
        .set_ease(Ease::out);
    return before;
}

void Sheet::close() {
    if (!is_visible() || closing_) return;
    Fx::stop(motion_);
    Fx::stop(snap_);
    closing_ = true;
    const Weak<Sheet> w(this);
    const float from_alpha = back_->modulate().a;
    const float from_k = k_;
    motion_ = create_tween(this);
    motion_->tween_method<float>(Fx::opacity(back_), from_alpha, 0.0f, T::WIN_OUT);
    motion_->parallel()
        .tween_method<float>(rise_step(), from_k, 0.0f, T::WIN_OUT)
        .set_trans(Trans::cubic)
        .set_ease(Ease::in);
    motion_->tween_callback([w] {
        if (Sheet* s = w.get()) s->finish_close();
    });
}

// The state is reset and the sheet hidden before shut goes out, so a handler that calls open finds
// a closed sheet and gets the full motion.
void Sheet::finish_close() {
    closing_ = false;
    pressing_ = false;
    mode_ = Gesture::none;
    dx_ = dy_ = 0.0f;
    hide();
    shut.emit();
}

std::function<void(float)> Sheet::rise_step() {
    return [w = Weak<Sheet>(this)](const float k) {
        if (Sheet* s = w.get()) {
            s->k_ = k;
            s->lay_out();
        }
    };
}

std::function<void(glm::vec2)> Sheet::offset_step() {
    return [w = Weak<Sheet>(this)](const glm::vec2 o) {
        if (Sheet* s = w.get()) {
            s->dx_ = o.x;
            s->dy_ = o.y;
            s->lay_out();
        }
    };
}

// Laying out on each frame lets the sheet follow a change in its content's height or in its own
// size without being told.
void Sheet::process(double /*dt*/) { lay_out(); }

void Sheet::lay_out() {
    if (!is_visible()) return;
    const glm::vec2 area = size();
    const Margins m = holder_->theme_style_box("panel").content_margins();
    const float pad = m.top + m.bottom;
    const Control* c = content();
    const float inner_w = std::max(area.x - m.left - m.right, 0.0f);
    const float least = c ? c->least_height(inner_w) : 0.0f;
    const float h = std::min(least + pad, area.y);
    scroll_->set_custom_minimum_size({0.0f, std::max(h - pad, 0.0f)});
    // In an area 800 high, a holder of 300 has its top at 800 with k_ 0, at 650 with 0.5 and at
    // 500 with 1.
    holder_->set_rect({{dx_, area.y - h * k_ + dy_}, {area.x, h}});
    // An empty sheet, or one without room, has no height to fade by.
    const float away = std::max(std::abs(dx_) / std::max(area.x, 1.0f), dy_ / std::max(h, 1.0f));
    holder_->set_modulate(Color::white().with_alpha(1.0f - kFade * std::clamp(away, 0.0f, 1.0f)));
}

// A press is noted but reported as unhandled, so the control below can still take it. A release is
// reported as handled when a gesture was under way, so that a drag does not also end as a tap.
bool Sheet::early_input(const InputEvent& e) {
    if (!is_visible_in_tree() || closing_) return false;
    if (e.kind == InputEvent::Kind::mouse_button && e.button == MouseButton::left) {
        if (e.pressed) {
            pressing_ = holder_->screen_rect().has_point(e.position);
            if (!pressing_) return false;
            start_ = e.position;
            mode_ = Gesture::none;
            scroll_rest_ = 0.0f;
            Fx::stop(snap_);
            return false;
        }
        const Gesture was = mode_;
        pressing_ = false;
        mode_ = Gesture::none;
        if (was == Gesture::swipe) release_swipe();
        return was != Gesture::none;
    }
    if (e.kind != InputEvent::Kind::mouse_motion || !pressing_) return false;
    if (!(e.button_mask & button_mask(MouseButton::left))) {
        pressing_ = false;
        mode_ = Gesture::none;
        return false;
    }
    const glm::vec2 d = e.position - start_;
    if (mode_ == Gesture::none) {
        if (std::hypot(d.x, d.y) <= kDeadK * T::SCROLL_DEAD) return false;
        // Past the dead zone, a move of (30, 20) is a swipe because 30 beats 1.2 × 20 = 24, while
        // (20, 20) has no clear axis and ends the tracking until the next press.
        if (std::abs(d.x) > kAxisK * std::abs(d.y)) {
            mode_ = Gesture::swipe;
        } else if (std::abs(d.y) > kAxisK * std::abs(d.x)) {
            if (d.y > 0.0f && scroll_->scroll_vertical() <= 0.0f)
                mode_ = Gesture::swipe;
            else if (scroll_->can_scroll())
                mode_ = Gesture::scroll;
        }
        if (mode_ == Gesture::none) {
            // Neither a swipe nor a scroll: the press belongs to the control under the finger.
            pressing_ = false;
            return false;
        }
        if (UiRoot* ui = ui_root()) ui->router().begin_scroll(this);
    }
    if (mode_ == Gesture::swipe) {
        // The axis is chosen anew on each move, so a swipe can turn from sideways to down, but one
        // offset is always set to zero. Upward travel counts as 0.
        if (std::abs(d.x) > std::abs(d.y)) {
            dx_ = d.x;
            dy_ = 0.0f;
        } else {
            dx_ = 0.0f;
            dy_ = std::max(d.y, 0.0f);
        }
        lay_out();
        return true;
    }
    // Whole units are scrolled and the fraction is kept: two moves of 0.6 make 1.2, so 1 is
    // applied and 0.2 waits. trunc rounds towards zero, so both directions behave alike.
    scroll_rest_ += e.relative.y;
    const float whole = std::trunc(scroll_rest_);
    scroll_rest_ -= whole;
    scroll_->set_scroll_vertical(scroll_->scroll_vertical() - whole);
    return true;
}

void Sheet::release_swipe() {
    logf("Sheet swipe {} {}", int(std::lround(dx_)), int(std::lround(dy_)));
    // Sideways needs less travel than down: if SWIPE_CLOSE were 100, more than 80 sideways or more
    // than 100 down would close the sheet.
    const float sideways = T::SWIPE_CLOSE * 4.0f / 5.0f;
    if (std::abs(dx_) > sideways || dy_ > T::SWIPE_CLOSE) {
        Fx::stop(motion_);
        closing_ = true;
        const glm::vec2 area = size();
        const glm::vec2 from(dx_, dy_);
        // A drag leaves one offset at zero, so a nonzero dx_ marks a sideways swipe. At width 400,
        // a dx_ of -120 slides on to -400.
        const glm::vec2 to = dx_ != 0.0f ? glm::vec2(dx_ > 0.0f ? area.x : -area.x, 0.0f) : glm::vec2(0.0f, area.y);
        motion_ = create_tween(this);
        motion_->tween_method<float>(Fx::opacity(back_), back_->modulate().a, 0.0f, T::WIN_OUT);
        motion_->parallel()
            .tween_method<glm::vec2>(offset_step(), from, to, T::WIN_OUT)
            .set_trans(Trans::cubic)
            .set_ease(Ease::out);
        motion_->tween_callback([w = Weak<Sheet>(this)] {
            if (Sheet* s = w.get()) s->finish_close();
        });
        return;
    }
    Fx::stop(snap_);
    snap_ = create_tween(this);
    snap_->tween_method<glm::vec2>(offset_step(), glm::vec2(dx_, dy_), glm::vec2(0.0f), T::WIN_OUT)
        .set_trans(Trans::back)
        .set_ease(Ease::out);
}

}  // namespace olg::ui
