/*
 * Fills the chat window with the same two sources as the chat panel: the HUD's nearby lines and
 * the fight log, the latter formatted by ChatBox. The constructor builds the widgets; ready()
 * picks the first tab and connects the signals, since both need the node to be in the tree. Every
 * change rebuilds the list through redraw(), but only if it concerns the tab in view. Enter and
 * the send button share send().
 */
#include "game/world/chat_win.h"

#include "engine/core/log.h"
#include "engine/core/task.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/scroll_container.h"
#include "game/fight.h"
#include "game/main.h"
#include "game/world/chat_box.h"
#include "game/world/hud.h"
#include "game/world/world.h"
#include "ui/parts/gold_button.h"
#include "ui/parts/tabs.h"
#include "ui/t.h"

namespace olg::game {

using ui::T;

ChatWin::ChatWin() : Control("ChatWin") {
    set_custom_minimum_size({T::CHAT_W, T::CHAT_BIG.y * 0.7f});
    auto* box = make_child<VBoxContainer>("Box");
    box->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    box->set_theme_type_variation("Gap4");
    tabs_ = box->make_child<ui::Tabs>();
    tabs_->set_items({"Рядом", "Бой"}, 0);
    tabs_->changed.connect(this, [this](int) { redraw(); });
    box->make_child<Control>("Head")->hide();
    scroll_ = box->make_child<ScrollContainer>("Scroll");
    scroll_->set_v_size_flags(SizeFlags::expand_fill);
    scroll_->set_drag_scroll(true);
    list_ = scroll_->make_child<VBoxContainer>("List");
    list_->set_theme_type_variation("Gap4");
    empty_ = box->make_child<Label>("", "Empty");
    empty_->set_theme_type_variation("Dim");
    empty_->set_autowrap(true);
    empty_->set_horizontal_alignment(HAlign::center);
    auto* row = box->make_child<HBoxContainer>("Row");
    row->set_theme_type_variation("Row4");
    edit_ = row->make_child<LineEdit>("", "Edit");
    edit_->set_placeholder("Сказать…");
    edit_->set_max_length(ChatBox::MAX_CHARS);
    edit_->set_h_size_flags(SizeFlags::expand_fill);
    edit_->set_custom_minimum_size({0.0f, T::FIELD_H});
    // The submitted text is ignored: send() reads the field itself, so that the button can use the
    // same path.
    edit_->text_submitted.connect(this, [this](const std::string&) { send(); });
    send_ = row->add_child(ui::GoldButton::make("Отправить"));
    send_->set_name("Send");
    send_->set_custom_minimum_size({0.0f, T::FIELD_H});
    send_->set_focus_mode(FocusMode::keep);
    send_->pressed.connect(this, [this] { send(); });
}

// Takes the nearest Hud among the ancestors, then falls back on the world's. The result may be
// null, for instance when there is no world, so callers check it.
Hud* ChatWin::hud() const {
    // The window manager that opens it lives in the HUD.
    for (Node* n = parent(); n; n = n->parent())
        if (auto* h = dynamic_cast<Hud*>(n)) return h;
    const Main* main = Main::of(this);
    const World* w = main ? main->world.get() : nullptr;
    return w ? w->hud() : nullptr;
}

void ChatWin::ready() {
    const Main* main = Main::of(this);
    Fight* f = main ? main->fight.get() : nullptr;
    // The fight decides the tab only on opening. A fight that starts or ends later redraws the
    // list but, unlike in the chat panel, does not switch tabs.
    const int first = f && f->on() ? 1 : 0;
    tabs_->set_items({"Рядом", "Бой"}, first);
    logf("L11g chat tab {}", first);
    if (Hud* h = hud()) h->chat_changed.connect(this, [this] {
            // Lines that arrive while the other tab is up need no handling, as a tab switch reads
            // the full list again.
            if (tabs_->current == 0) redraw();
        });
    if (f) f->changed.connect(this, [this](const FightView&) {
            if (tabs_->current == 1) redraw();
        });
    redraw();
}

void ChatWin::redraw() {
    list_->remove_all_children();
    // Stays empty when there are lines; its emptiness decides below whether the placeholder is
    // shown.
    std::string empty_text;
    if (tabs_->current == 1) {
        const Main* main = Main::of(this);
        const Fight* f = main ? main->fight.get() : nullptr;
        // ChatBox::fight_lines() already trims the log to its latest entries and removes control
        // characters, so both views show the same text.
        const std::vector<ChatBox::Shown> lines = f ? ChatBox::fight_lines(f->v) : std::vector<ChatBox::Shown>{};
        for (const ChatBox::Shown& s : lines) {
            auto* l = list_->make_child<Label>(s.text, "Line");
            l->set_theme_type_variation("HudSmall");
            l->set_autowrap(true);
            l->set_font_color(s.color);
        }
        if (lines.empty()) empty_text = ChatBox::FIGHT_EMPTY;
    } else {
        const Hud* h = hud();
        if (h)
            for (const ChatLine& c : h->chat()) {
                auto* row = list_->make_child<PanelContainer>("Row");
                row->set_theme_type_variation("RowBox");
                auto* l = row->make_child<Label>(ChatBox::line_text(c), "Text");
                l->set_autowrap(true);
                // Own lines differ by side and colour; the text itself is built the same way for
                // both.
                l->set_horizontal_alignment(c.me ? HAlign::right : HAlign::left);
                l->set_font_color(c.me ? T::GOLD : T::INK);
            }
        // A missing HUD reads to the player as a quiet chat, not as an error.
        if (!h || h->chat().empty()) empty_text = NEAR_EMPTY;
    }
    empty_->set_text(empty_text);
    // The label sits outside the scroll area, so it is hidden when unused to give its space back
    // to the list.
    empty_->set_visible(!empty_text.empty());
    spawn(this, scroll_end());
}

Task<void> ChatWin::scroll_end() {
    // The rebuilt rows are measured in the next layout; scrolling at once would use the old
    // maximum.
    co_await next_frame();
    scroll_->set_scroll_vertical(scroll_->max_scroll());
}

void ChatWin::send() {
    // A blank line stays as typed; so does one the link could not take.
    Hud* h = hud();
    // The trimmed copy serves only to detect a blank line; say() is given the text as typed.
    if (Hud::chat_trim(edit_->text()).empty() || !h) return;
    // The field is cleared only after say() reports success, so a refused line can be sent again
    // without retyping. Focus is left as it was, unlike in the chat panel's submit().
    if (h->say(edit_->text())) edit_->set_text("");
}

}  // namespace olg::game
