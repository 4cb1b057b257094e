/*
 * Places the phone's chat button and slides the chat panel up from below the screen and back. The
 * HUD calls put() on layout, which decides between phone and desktop state, and a press flips
 * open_; both end in slide(), which moves the panel to match open_. The place functions are pure
 * geometry. A running tween is stopped before another starts, and slide_n_ lets a delayed report
 * notice that a newer slide has replaced its own.
 */
#include "game/world/chat_strip.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/line_edit.h"
#include "game/world/chat_box.h"
#include "ui/parts/fx.h"
#include "ui/screen.h"
#include "ui/t.h"

namespace olg::game {

using ui::T;

ChatStrip::ChatStrip() : Button("", "ChatBtn") {
    set_theme_type_variation("Ring");
    set_icon(CanvasTexture::load("ui/icons/ic_chat.png"));
    set_expand_icon(true);
    set_tooltip("Чат");
    set_custom_minimum_size(T::LAND_SIDE);
    set_focus_mode(FocusMode::none);
    button_down.connect(this, [this] { ui::Fx::press(this); });
    pressed.connect(this, [this] {
        open_ = !open_;
        slide(true);
    });
    // Hidden until put() finds a phone layout.
    hide();
}

void ChatStrip::set_box(ChatBox* box) { box_ = box; }

glm::vec2 ChatStrip::place(const glm::vec2 view, const Margins& safe, const bool sideways, const Rect2& left_box) {
    const glm::vec2 s = T::LAND_SIDE;
    if (sideways) return {(view.x - s.x) / 2.0f, view.y - safe.bottom - s.y - 2.0f};
    // The middle between the potion and food positions, measured from the box's left edge: offsets
    // of 10 and 50 give 30, so a button 40 wide starts 10 to the right of that edge.
    const float mid = (T::LAND_POT.x + T::LAND_FOOD.x) / 2.0f;
    return {left_box.position.x + mid - s.x / 2.0f, left_box.position.y - s.y - LIFT};
}

Rect2 ChatStrip::fallback_box(const glm::vec2 view, const float dock_top) {
    // place() reads only the position, so a zero size will do. With dock_top 600 and a button 40
    // high the box is at y 560, and place() then puts the button at 560 - 40 - 4 = 516.
    return Rect2({view.x / 2.0f, dock_top - T::LAND_SIDE.y}, {0.0f, 0.0f});
}

glm::vec2 ChatStrip::open_at(const glm::vec2 at, const glm::vec2 panel, const glm::vec2 view) {
    // Centres the panel on the button and keeps it a GAP from the edges. The inner max keeps the
    // upper limit from falling below the lower one, which std::clamp does not allow: with a GAP of
    // 8, a panel of 400 in a view of 360 would give -48, so 8 is used and the panel sticks out on
    // the right.
    const float x = std::clamp(at.x + T::LAND_SIDE.x / 2.0f - panel.x / 2.0f, T::GAP,
                               std::max(T::GAP, view.x - panel.x - T::GAP));
    return {x, at.y - panel.y - LIFT};
}

glm::vec2 ChatStrip::closed_at(const glm::vec2 at, const glm::vec2 panel, const glm::vec2 view) {
    // Shares its x with the open place, so the slide is purely vertical, and lies just under the
    // bottom edge of the view.
    return {open_at(at, panel, view).x, view.y + LIFT};
}

// Can be called on every layout. On a phone the position, the button state and the strip's size
// must all be set before slide(), which computes from them.
void ChatStrip::put(const bool on, const bool covered, const glm::vec2 at) {
    ChatBox* box = box_.get();
    const bool phone = on && T::is_phone(ui::Screen::size(this));
    if (!phone) {
        ui::Fx::stop(motion_);
        hide();
        open_ = false;
        phone_ = false;
        if (box) box->strip_look(false, 0.0f);
        return;
    }
    phone_ = true;
    set_visible(!covered);
    // Clearing open_ makes the slide below hide the panel without animation, and the strip stays
    // closed once the cover goes away.
    if (covered) open_ = false;
    set_position(at);
    set_size(T::LAND_SIDE);
    if (box) box->strip_look(true, ui::Screen::size(this).x);
    slide(false);
}

void ChatStrip::slide(const bool animated) {
    ChatBox* box = box_.get();
    if (!box || !phone_) return;
    // Besides ending the motion, this drops the hide at the end of a closing tween, which could
    // otherwise land on a strip just reopened.
    ui::Fx::stop(motion_);
    const glm::vec2 view = ui::Screen::size(this);
    const glm::vec2 panel = box->size();
    const glm::vec2 up = open_at(position(), panel, view);
    const glm::vec2 down = closed_at(position(), panel, view);
    const uint64_t n = ++slide_n_;
    if (open_) {
        const bool was = box->is_visible();
        box->show();
        // A layout while the strip is already open just moves it into place. A hidden panel takes
        // the animated path below even when animated is false.
        if (!animated && was) {
            box->set_position(up);
            return;
        }
        box->set_position(down);
        box->set_modulate(Color(1, 1, 1, 0));
        motion_ = create_tween(box);
        // The tween steps hold the panel weakly, since it may be destroyed while they run.
        Weak<ChatBox> b = box;
        motion_->tween_method<glm::vec2>([b](const glm::vec2 p) { if (ChatBox* x = b.get()) x->set_position(p); },
                                         down, up, T::LAND_CHAT_SEC)
            .set_trans(Trans::quad)
            .set_ease(Ease::out);
        motion_->parallel().tween_method<float>(ui::Fx::opacity(box), 0.0f, 1.0f, T::LAND_CHAT_SEC)
            .set_trans(Trans::quad)
            .set_ease(Ease::out);
        spawn(this, report_write(n));
        return;
    }
    if (!box->is_visible()) return;
    if (!animated) {
        box->hide();
        return;
    }
    motion_ = create_tween(box);
    Weak<ChatBox> b = box;
    // Starts from where the panel is now, so closing during an opening slide does not jump in
    // position.
    motion_->tween_method<glm::vec2>([b](const glm::vec2 p) { if (ChatBox* x = b.get()) x->set_position(p); },
                                     box->position(), down, T::LAND_CHAT_SEC)
        .set_trans(Trans::quad)
        .set_ease(Ease::in);
    motion_->parallel().tween_method<float>(ui::Fx::opacity(box), 1.0f, 0.0f, T::LAND_CHAT_SEC)
        .set_trans(Trans::quad)
        .set_ease(Ease::in);
    // The panel is hidden only as the last step, so the slide and fade stay visible until they
    // finish.
    motion_->tween_callback([b] {
        if (ChatBox* x = b.get()) x->hide();
    });
}

Task<void> ChatStrip::report_write(const uint64_t n) {
    co_await wait(T::LAND_CHAT_SEC + WRITE_REPORT_SEC);
    ChatBox* box = box_.get();
    // After the wait the strip may have closed, slid again or lost its panel; in each case the
    // field's position would be stale, so nothing is printed.
    if (n != slide_n_ || !open_ || !box || !box->is_visible_in_tree()) co_return;
    const glm::vec2 c = box->edit()->screen_rect().center();
    logf("L11b chat write {} {}", ui::Screen::px(this, c.x), ui::Screen::px(this, c.y));
}

}  // namespace olg::game
