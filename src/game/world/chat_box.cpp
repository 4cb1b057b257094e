/*
 * Builds and runs the resizable chat panel: a tab row with a drag grip, a scrolling list and an
 * input field. Chat lines come from the HUD and fight lines from the running fight; either one's
 * change signal leads to redraw(), which rebuilds the whole list from the current tab. Text typed
 * in the field goes out through Hud::say, and grip drags change wh_, which the HUD reads back when
 * asked to lay out. The HUD is held weakly, so each use copes with it being gone. set_hud() has to
 * come before ready(), which makes the connections.
 */
#include "game/world/chat_box.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/scroll_container.h"
#include "game/fight.h"
#include "game/main.h"
#include "game/prefs.h"
#include "game/ui/fight_hud.h"
#include "game/world/hud.h"
#include "ui/parts/tabs.h"
#include "ui/t.h"

namespace olg::game {

using ui::T;

namespace {

// The panel is dark: its lines take the light ink and gold, its empty line a faded light ink.
constexpr Color kDim(T::INK_L.r, T::INK_L.g, T::INK_L.b, 0.6f);

// The grip square: three diagonal strokes across its top-right corner.
class ChatGrip : public Control {
public:
    // The grip stops the mouse so that a drag on it arrives as its own gui_event, which ChatBox
    // handles; the class itself only draws.
    ChatGrip() : Control("Grip") {
        set_custom_minimum_size({T::CHAT_GRIP, T::CHAT_GRIP});
        set_mouse_filter(MouseFilter::stop);
        set_tooltip("Тяните — размер чата");
        set_default_cursor_shape(CursorShape::bdiag_size);
        set_v_size_flags(SizeFlags::shrink_center);
    }

protected:
    void draw(Canvas& canvas) override {
        const float s = size().x;
        // Each stroke runs from the top edge to the right edge, cutting the corner. For a side of
        // 20, k = 0.35 goes from (13, 0) to (20, 7), and a larger k lies further from the corner.
        for (const float k : {0.35f, 0.65f, 0.95f})
            canvas.draw_line({s - s * k, 0.0f}, {s, s * k}, T::MU, 2.0f, true);
    }
};

}  // namespace

// The order of the tab items fixes the indexes used elsewhere: 0 is the nearby chat, 1 the fight
// log. The child pointers kept here are plain observers; the tree owns the nodes.
ChatBox::ChatBox() : PanelContainer("ChatBox"), wh_(T::CHAT_W, T::CHAT_H) {
    set_theme_type_variation("Plate");
    auto* col = make_child<VBoxContainer>("Col");
    col->set_theme_type_variation("Gap4");
    auto* top = col->make_child<HBoxContainer>("Top");
    tabs_ = top->make_child<ui::Tabs>();
    tabs_->set_h_size_flags(SizeFlags::expand_fill);
    tabs_->set_items({"Рядом", "Бой"}, 0);
    // redraw() uses list_, which is still null at this point, so nothing may switch the tab before
    // the list is made below.
    tabs_->changed.connect(this, [this](int) { redraw(); });
    grip_ = top->add_child(std::make_unique<ChatGrip>());
    grip_->gui_event.connect(this, [this](const InputEvent& e) { grip_input(e); });
    scroll_ = col->make_child<ScrollContainer>("Scroll");
    scroll_->set_v_size_flags(SizeFlags::expand_fill);
    list_ = scroll_->make_child<VBoxContainer>("List");
    list_->set_theme_type_variation("Gap2");
    edit_ = col->make_child<LineEdit>("", "Edit");
    edit_->set_placeholder("Сказать… (Enter)");
    edit_->set_max_length(MAX_CHARS);
    edit_->text_submitted.connect(this, [this](const std::string& t) { submit(t); });
    set_custom_minimum_size(T::CHAT_MIN);
}

void ChatBox::set_hud(Hud* hud) { hud_ = hud; }

// The saved size is read first, then the signals are connected, and the closing redraw fills the
// list with whatever already exists.
void ChatBox::ready() {
    set_wh(read_wh(Prefs::get_v("chat")));
    if (Hud* h = hud_.get()) h->chat_changed.connect(this, [this] {
            // New chat lines are ignored while the fight tab is up; switching back redraws from
            // the HUD's full list, so none are lost.
            if (tab() == 0) redraw();
        });
    if (const Main* main = Main::of(this))
        if (Fight* f = main->fight.get()) {
            // Taken before connecting, so a fight already under way does not count as a start and
            // leaves the tab alone.
            fight_seen_ = fight_running(f->v);
            f->changed.connect(this, [this](const FightView& v) { on_fight(v); });
        }
    redraw();
}

// ---- rules ----

glm::vec2 ChatBox::clamp_wh(const glm::vec2 size) { return glm::clamp(size, T::CHAT_MIN, T::CHAT_BIG); }

glm::vec2 ChatBox::read_wh(const nlohmann::json& pref) {
    if (!pref.is_array() || pref.size() != 2 || !pref[0].is_number() || !pref[1].is_number())
        return {T::CHAT_W, T::CHAT_H};
    const glm::vec2 v(as_num(pref[0], T::CHAT_W), as_num(pref[1], T::CHAT_H));
    // The finite check has to precede the clamp, because comparisons with NaN are false and a NaN
    // would pass through it.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return {T::CHAT_W, T::CHAT_H};
    return clamp_wh(v);
}

// Works on UTF-8 bytes: a matched sequence of one, two or three bytes becomes a single space and
// everything else is copied as is. The output is never longer than the input, so the reserve is
// enough. The bounds checks let a sequence cut off at the end of the string be copied unchanged.
std::string ChatBox::one_line(const std::string& t) {
    std::string out;
    out.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (c < 0x20 || c == 0x7f) {
            out += ' ';
        } else if (c == 0xc2 && i + 1 < t.size() && static_cast<unsigned char>(t[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(t[i + 1]) < 0xa0) {
            out += ' ';  // C1 controls
            ++i;
        } else if (c == 0xe2 && i + 2 < t.size() && static_cast<unsigned char>(t[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(t[i + 2]) == 0xa8 || static_cast<unsigned char>(t[i + 2]) == 0xa9)) {
            out += ' ';  // the line and paragraph separators
            i += 2;
        } else {
            out += t[i];
        }
    }
    return out;
}

// Cleaning runs after the name and text are joined, so a line break in either is caught: name
// "Ann" with text "hi\nBob: no" gives "Ann: hi Bob: no".
std::string ChatBox::line_text(const ChatLine& l) { return one_line(fmt::format("{}: {}", l.n, l.t)); }

bool ChatBox::fight_running(const FightView& v) { return v.running(); }

std::vector<ChatBox::Shown> ChatBox::fight_lines(const FightView& v) {
    const std::vector<FightLogEntry> log = v.log();
    // The comparison guards the unsigned subtraction, which would wrap for a short log. A log of
    // CHAT_LOG + 5 entries starts at index 5.
    const size_t from = log.size() > size_t(T::CHAT_LOG) ? log.size() - size_t(T::CHAT_LOG) : 0;
    std::vector<Shown> out;
    for (size_t i = from; i < log.size(); ++i)
        out.push_back({one_line(FightHud::log_text(log[i])), FightHud::log_color(log[i])});
    return out;
}

// ---- state ----

void ChatBox::set_wh(const glm::vec2 size) { wh_ = clamp_wh(size); }

void ChatBox::focus_edit() { edit_->grab_focus(); }

bool ChatBox::busy() const { return edit_->has_focus(); }

int ChatBox::tab() const { return tabs_->current; }

void ChatBox::pick_tab(const int i) { tabs_->_pick(i); }

// Touches the looks and the minimum size only; showing, hiding and placing the strip is done by
// ChatStrip, which reads the size set here.
void ChatBox::strip_look(const bool strip, const float view_w) {
    grip_->set_visible(!strip);
    set_self_modulate(Color(1.0f, 1.0f, 1.0f, strip ? T::LAND_CHAT_ALPHA : 1.0f));
    // Closing the phone strip fades the panel to zero opacity, so going back to desktop has to
    // restore it or the panel would stay invisible.
    if (!strip) set_modulate(Color::white());
    if (strip) {
        // A narrow view limits the width to leave one GAP on either side; the height is fixed.
        const glm::vec2 s(std::min(T::CHAT_POP.x, view_w - 2.0f * T::GAP), T::CHAT_POP.y);
        set_custom_minimum_size(s);
        set_size(s);
    } else {
        set_custom_minimum_size(T::CHAT_MIN);
    }
}

// ---- drawing ----

void ChatBox::redraw() {
    list_->remove_all_children();
    const auto add = [this](const std::string& text, const Color& color, const char* style) {
        auto* l = list_->make_child<Label>(text, "Line");
        l->set_theme_type_variation(style);
        l->set_autowrap(true);
        l->set_font_color(color);
        l->set_mouse_filter(MouseFilter::ignore);
    };
    if (tab() == 1) {
        const Main* main = Main::of(this);
        const Fight* f = main ? main->fight.get() : nullptr;
        // Without a Main or a fight the list is empty, which leads to the same placeholder as an
        // empty log.
        const std::vector<Shown> lines = f ? fight_lines(f->v) : std::vector<Shown>{};
        if (lines.empty()) add(FIGHT_EMPTY, kDim, "Dim");
        for (const Shown& s : lines) add(s.text, s.color, "HudSmall");
    } else {
        const Hud* h = hud_.get();
        if (!h || h->chat().empty()) add(NEAR_EMPTY, kDim, "Dim");
        if (h)
            for (const ChatLine& l : h->chat()) add(line_text(l), l.me ? T::GOLD_L : T::INK_L, "HudSmall");
    }
    // The new labels have no layout yet, so the jump to the bottom is left to a coroutine.
    spawn(this, scroll_end());
}

Task<void> ChatBox::scroll_end() {
    // max_scroll() still reflects the old content until the next layout, hence the wait of one
    // frame.
    co_await next_frame();
    scroll_->set_scroll_vertical(scroll_->max_scroll());
}

void ChatBox::on_fight(const FightView& v) {
    const bool on = fight_running(v);
    // Only a change of the running state moves the tab. A player who returns to tab 0 in mid-fight
    // therefore stays there until the fight ends.
    if (on != fight_seen_) {
        fight_seen_ = on;
        const int want = on ? 1 : 0;
        if (tab() != want) tabs_->_pick(want);
        logf("L11v chat tab {}", want);
    }
    if (tab() == 1) redraw();
}

// ---- input ----

void ChatBox::submit(const std::string& t) {
    Hud* h = hud_.get();
    // A line the link could not take stays in the field; a blank one is dropped.
    const bool gone = Hud::chat_trim(t).empty() || (h && h->say(t));
    if (gone) edit_->set_text("");
    edit_->release_focus();
}

void ChatBox::grip_input(const InputEvent& e) {
    if (e.is_left_press()) {
        // A double click restores the default size and still starts a drag, so the release that
        // follows saves that default.
        if (e.double_click) set_wh({T::CHAT_W, T::CHAT_H});
        dragging_ = true;
        if (Hud* h = hud_.get()) h->layout();
        return;
    }
    if (e.is_left_release() && dragging_) {
        dragging_ = false;
        // The preference is written once, on release, not on each motion event.
        Prefs::put("chat", nlohmann::json::array({wh_.x, wh_.y}));
        return;
    }
    if (e.kind == InputEvent::Kind::mouse_motion && dragging_) {
        // The grip is at the top right and screen y grows downwards, so y is negated: a motion of
        // (10, -5) adds 10 to the width and 5 to the height. Each step is clamped by set_wh(), so
        // motion past a limit is not stored up.
        set_wh(wh_ + glm::vec2(e.relative.x, -e.relative.y));
        if (Hud* h = hud_.get()) h->layout();
    }
}

}  // namespace olg::game
