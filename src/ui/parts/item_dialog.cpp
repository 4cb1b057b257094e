/*
 * Shows one item record as a card over a shaded backdrop and turns drags on it into scrolling or
 * dismissal. Opening and refreshing both go through build, which replaces the panel's whole
 * content from the JSON record; the final size and position follow one frame later, when wrapped
 * text can be measured. A single tween drives the backdrop's opacity and the progress value k_,
 * which process turns into the panel's scale and opacity each frame. Closing reverses that tween,
 * then emits closed and queues the dialog for deletion. Deferred steps hold the dialog weakly and
 * do nothing once it is gone.
 */
#include "ui/parts/item_dialog.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/task.h"
#include "engine/core/timer.h"
#include "engine/io/json_read.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/rich_label.h"
#include "engine/ui/texture_rect.h"
#include "game/hero.h"
#include "game/main.h"
#include "ui/parts/cell.h"
#include "ui/parts/fx.h"
#include "ui/parts/item_record.h"
#include "ui/screen.h"
#include "ui/t.h"

namespace olg::ui {

namespace {

// Without a colour the label keeps the one its theme variation gives; the font size is set on the
// label itself in either case.
Label* label(Control* parent, const std::string& text, const char* variation, const float size,
             const std::optional<Color>& colour = std::nullopt) {
    auto* l = parent->make_child<Label>(text);
    l->set_theme_type_variation(variation);
    l->set_font_size(size);
    if (colour) l->set_font_color(*colour);
    return l;
}

// Weak pointer and function are taken by value, so they live in the coroutine frame across the
// await. The dialog may be freed during that frame, in which case fn is not called.
Task<void> one_frame_later(Weak<ItemDialog> dialog, std::function<void(ItemDialog*)> fn) {
    co_await next_frame();
    if (ItemDialog* d = dialog.get()) fn(d);
}

// The panel's width in this view: ITEM_DLG_W, less on a narrow screen.
float panel_width(const glm::vec2 view) {
    return std::min(T::ITEM_DLG_W, view.x - T::SAFE.left - T::SAFE.right - 2.0f * T::GAP);
}

// Gives an empty string for a short array or a value that is not an array, so callers can index
// texts without checking the length.
std::string text_at(const nlohmann::json& texts, const size_t i) {
    return texts.is_array() && texts.size() > i ? as_str(texts[i], "") : std::string();
}

}  // namespace

ItemDialog::ItemDialog(std::string name) : Control(std::move(name)) {
    set_z_index(DRAW_ORDER);
    set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    // Lets early_input see pointer events on their way to the buttons and orbs, which is how a
    // drag that starts on one of them can still move the panel.
    set_early_input(true);
    backdrop_ = make_child<ColorRect>(T::SHADE, "Backdrop");
    backdrop_->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    backdrop_->gui_event.connect(this, [this](const InputEvent& e) {
        // Reacts to the push, whichever mouse button it is; the release of a drag that ends over
        // the backdrop does not close the card.
        if (e.kind == InputEvent::Kind::mouse_button && e.pressed) close();
    });
    panel_ = make_child<PanelContainer>("Panel");
    panel_->set_theme_type_variation("Win");
    tip_ = make_child<PanelContainer>("HoldTip");
    tip_->set_theme_type_variation("Plate");
    tip_label_ = tip_->make_child<Label>("", "Text");
    tip_label_->set_theme_type_variation("Small");
    tip_label_->set_autowrap(true);
    // The tip can cover the orb being held, so it must not take the pointer from it.
    tip_->set_mouse_filter_recursive(MouseFilter::ignore);
    tip_->hide();
}

// Records the starting size, so that process does not take the first view for a changed one and
// rebuild the card.
void ItemDialog::ready() { last_view_ = parent_size(); }

// Picks the first source at hand: the dialog's own prd_, then the hero's table, then an empty
// object. It returns a reference, so the fallback is static and outlives the call.
const nlohmann::json& ItemDialog::techniques() const {
    static const nlohmann::json empty = nlohmann::json::object();
    if (!prd_.is_null()) return prd_;
    if (game::Main* m = game::Main::of(this))
        if (game::Hero* h = m->hero.get()) return h->v.technique_info();
    return empty;
}

void ItemDialog::open(const nlohmann::json& e, const ItemArt& art, const std::string& slot_name) {
    // Stored before build, because the header and the recipe icons read art_ and slot_name_ while
    // they are made.
    art_ = art;
    slot_name_ = slot_name;
    build(e);
    log_info("L14 card " + escape_log(str(e, "n")));
    // Both values are reset before animate, which starts from whatever it finds in k_ and in the
    // backdrop's opacity.
    k_ = 0.0;
    backdrop_->set_modulate(Color(1, 1, 1, 0));
    animate(1.0, 1.0, T::WIN_IN, true);
    const Weak<ItemDialog> w(this);
    // Logs the positions once the card has had a second to settle. The card may have been closed
    // or hidden by then, and a refresh may have replaced the orbs, hence the checks and the weak
    // orb pointers.
    after(this, 1.0, [w] {
        ItemDialog* d = w.get();
        if (!d || d->closing_ || !d->is_visible_in_tree()) return;
        const Rect2 r = d->panel_->screen_rect();
        const glm::ivec2 at = Screen::px(d, r.position), size = Screen::px(d, r.size);
        log_info(fmt::format("L14 card rect {} {} {} {}", at.x, at.y, size.x, size.y));
        for (const auto& o : d->orbs_)
            if (Orb* orb = o.get(); orb && orb->is_visible_in_tree()) {
                const glm::ivec2 c = Screen::px(d, orb->screen_rect().center());
                log_info(fmt::format("L14 orb {} {}", c.x, c.y));
            }
        d->report_least_widths();
        for (GoldButton* b : d->footer_buttons()) {
            const glm::ivec2 c = Screen::px(d, b->screen_rect().center());
            log_info(fmt::format("L14 card btn {} {} {}", escape_log(b->text()), c.x, c.y));
        }
    });
}

// Logs the minimum width of each live child, tagged "min" for the column and "hd" for the header
// row. A box that is not found is skipped.
void ItemDialog::report_least_widths() const {
    const auto report = [this](const Node* box, const char* tag) {
        if (!box) return;
        for (const auto& child : box->children())
            if (const Control* c = Control::cast(child.get()); c && !c->is_queued_for_deletion())
                log_info(fmt::format("L14 {} {} {}", tag, c->kind(), Screen::px(this, c->combined_minimum_size().x)));
    };
    const Node* column = panel_->find_child("Column");
    report(column, "min");
    report(column ? column->find_child("Head") : nullptr, "hd");
}

// Stops the running motion and starts from the values reached so far, so closing a half-opened
// card carries on from there without a jump. The two tweens run in parallel, and the backdrop
// takes WIN_OUT in both directions; k_time applies to k_ alone.
void ItemDialog::animate(const double backdrop_to, const double k_to, const double k_time, const bool back_out) {
    Fx::stop(motion_);
    motion_ = create_tween(this);
    motion_->set_parallel(true);
    motion_->tween_method<float>(Fx::opacity(backdrop_), backdrop_->modulate().a, float(backdrop_to), T::WIN_OUT);
    auto& kt = motion_->tween_method<double>(
        [w = Weak<ItemDialog>(this)](const double k) {
            if (ItemDialog* d = w.get()) d->k_ = k;
        },
        k_, k_to, k_time);
    // This curve runs past its target before it settles; process clamps k_, so the panel does not
    // grow beyond its full size.
    if (back_out) kt.set_trans(Trans::back).set_ease(Ease::out);
}

void ItemDialog::refresh(const nlohmann::json& e) {
    // Read before build, which replaces scroll_. It is put back a frame later, when the new
    // content has been laid out and there is something to scroll.
    const float at = scroll_ ? scroll_->scroll_vertical() : 0.0f;
    build(e);
    spawn(this, one_frame_later(Weak<ItemDialog>(this), [at](ItemDialog* d) {
              if (d->scroll_) d->scroll_->set_scroll_vertical(at);
          }));
}

void ItemDialog::close() {
    // A repeated call, such as Escape during a swipe's flight, must not restart the motion or emit
    // closed twice.
    if (closing_) return;
    closing_ = true;
    hide_hold_tip();
    animate(0.0, 0.0, T::WIN_OUT, false);
    const Weak<ItemDialog> w(this);
    // Must follow animate, which has just put a new tween into motion_. The signal goes out before
    // queue_free, so listeners still find a living dialog.
    motion_->finished.connect(this, [w] {
        ItemDialog* d = w.get();
        if (!d) return;
        d->closed.emit();
        d->queue_free();
    });
}

void ItemDialog::busy(const bool on) {
    // Affects the footer buttons that exist now; a rebuild creates new ones, which start enabled.
    for (GoldButton* b : footer_buttons()) b->set_disabled(on);
}

std::vector<GoldButton*> ItemDialog::footer_buttons() const {
    std::vector<GoldButton*> out;
    if (!footer_) return out;
    for (const auto& c : footer_->children())
        if (auto* b = dynamic_cast<GoldButton*>(c.get()); b && !c->is_queued_for_deletion()) out.push_back(b);
    return out;
}

// ---- building ----

void ItemDialog::build(const nlohmann::json& e) {
    // Kept for later: the footer buttons look up their action in item_, and a change of view size
    // rebuilds from it. On that path e is item_ itself, which this assignment leaves unchanged.
    item_ = e;
    // The orbs and the footer belong to the content freed on the next line, so their pointers are
    // dropped with it. scroll_, body_ and close_btn_ are set anew further down.
    orbs_.clear();
    panel_->free_children();
    footer_ = nullptr;
    auto* column = panel_->make_child<VBoxContainer>("Column");
    column->add_theme_constant_override("separation", T::GAP);
    build_header(column, e);
    auto* div = column->make_child<ColorRect>(T::GOLD.with_alpha(0.35f), "Div");
    div->set_custom_minimum_size({0.0f, 2.0f});
    scroll_ = column->make_child<ScrollContainer>("Scroll");
    scroll_->set_v_size_flags(SizeFlags::expand_fill);
    // early_input does the scrolling by drag; the container's own handling would move the content
    // a second time.
    scroll_->set_drag_scroll(false);
    body_ = scroll_->make_child<VBoxContainer>("Body");
    body_->add_theme_constant_override("separation", T::GAP);
    body_->set_h_size_flags(SizeFlags::expand_fill);

    const glm::vec2 view = parent_size();
    wide_ = view.x - T::SAFE.left - T::SAFE.right >= T::ITEM_DLG_WIDE;
    // On a narrow view both names mean the body itself, so the sections stack in the order they
    // are built. On a wide one properties and techniques go into the left column, recipe and
    // sources into the right.
    VBoxContainer* a = body_;
    VBoxContainer* b = body_;
    if (wide_) {
        auto* row = body_->make_child<HBoxContainer>("Cols");
        row->add_theme_constant_override("separation", 2.0f * T::GAP);
        // Loops over the addresses of a and b, so that writing through col redirects both
        // variables to the new columns.
        for (VBoxContainer** col : {&a, &b}) {
            *col = row->make_child<VBoxContainer>(col == &a ? "A" : "B");
            (*col)->add_theme_constant_override("separation", T::GAP);
            (*col)->set_h_size_flags(SizeFlags::expand_fill);
            (*col)->set_v_size_flags(SizeFlags::shrink_begin);
        }
    }

    const std::string txt = str(e, "txt");
    // The section appears when there are properties or a description; either alone is enough.
    if (!arr(e, "p").empty() || !txt.empty()) {
        VBoxContainer* content = section(a, "Свойства");
        auto* grid = content->make_child<GridContainer>(2);
        grid->add_theme_constant_override("h_separation", T::GAP);
        for (const auto& [key, text] : ItemRecords::props(e)) {
            label(grid, key, "Dim", T::ITEM_FS)->set_h_size_flags(SizeFlags::expand_fill);
            label(grid, text, "Small", T::ITEM_FS)->set_horizontal_alignment(HAlign::right);
        }
        if (!txt.empty()) label(content, txt, "Small", T::ITEM_FS, T::MU)->set_autowrap(true);
    }
    if (e.is_object() && e.contains("pr") && e["pr"].is_object()) build_techniques(a, e["pr"]);

    if (!arr(e, "rc").empty()) {
        VBoxContainer* content = section(b, "Из чего создаётся");
        for (const auto& r : arr(e, "rc")) {
            // An ingredient is [picture, name, have, need]. Shorter entries are skipped, and
            // further elements are ignored.
            if (!r.is_array() || r.size() < 4) continue;
            auto* row = content->make_child<HBoxContainer>("Row");
            row->add_theme_constant_override("separation", 6.0f);
            auto* icon = row->make_child<TextureRect>(nullptr, "Ic");
            icon->set_ignore_texture_size(true);
            icon->set_custom_minimum_size({T::COST_IC, T::COST_IC});
            icon->set_stretch_mode(TextureRect::Stretch::keep_aspect_centered);
            art_.show_in(icon, as_str(r[0], ""));
            auto* name = label(row, as_str(r[1], ""), "Small", T::ITEM_FS);
            name->set_h_size_flags(SizeFlags::expand_fill);
            name->set_autowrap(true);
            // Both counts fall back to 0. Having exactly enough counts as enough: 5 / 5 takes the
            // OK colour, 3 / 5 the ERR one.
            const int64_t have = as_num(r[2], int64_t{0});
            const int64_t need = as_num(r[3], int64_t{0});
            label(row, fmt::format("{} / {}", have, need), "Small", T::ITEM_FS, have >= need ? T::OK : T::ERR);
        }
    }
    if (!arr(e, "src").empty()) {
        VBoxContainer* content = section(b, "Где достать");
        // A missing tier counts as 1, and one out of range is pulled in: 0 becomes 1 and 7 becomes
        // 5.
        const Color ink = T::tier_ink(std::clamp(num(e, "t", 1), 1, 5));
        for (const auto& s : arr(e, "src")) {
            if (!s.is_array() || s.size() < 2) continue;
            auto* pair = content->make_child<VBoxContainer>("Src");
            pair->add_theme_constant_override("separation", 0.0f);
            label(pair, as_str(s[0], ""), "Small", T::ITEM_FS, ink);
            label(pair, as_str(s[1], ""), "Small", T::ITEM_FS, T::MU)->set_autowrap(true);
        }
    }
    build_footer(column, e);
    // The width is set at once, so the coming layout wraps the text at it; the height and the
    // centred position depend on that wrapping and wait for the next frame.
    place();
    place_later();
}

void ItemDialog::build_header(VBoxContainer* column, const nlohmann::json& e) {
    auto* head = column->make_child<HBoxContainer>("Head");
    head->add_theme_constant_override("separation", T::GAP);
    auto* cell = head->make_child<Cell>("Cell");
    // The cell only displays the item here, so it takes no presses and does not toggle.
    cell->set_disabled(true);
    cell->set_toggle_mode(false);
    cell->size_to(T::ITEM_DLG_CELL);
    cell->set_v_size_flags(SizeFlags::shrink_begin);
    cell->set_item(e, art_);
    auto* text = head->make_child<VBoxContainer>("Text");
    text->add_theme_constant_override("separation", 1.0f);
    text->set_h_size_flags(SizeFlags::expand_fill);
    label(text, str(e, "n"), "H3", T::ITEM_FS_NAME)->set_autowrap(true);
    // The presence of a power block decides whether the item is presented as equipment with a
    // table of facts or as a plain item without one.
    const auto gz = ItemPower::of(e);
    label(text, gz ? "Снаряжение" : "Предмет", "Small", 13.0f, T::MU)->set_autowrap(true);
    if (gz) {
        // Quality and step are coloured by the record's own tier, not by the power block's, and it
        // is clamped to 1..5 like the source colour.
        const int own = std::clamp(num(e, "t", 1), 1, 5);
        auto* facts = text->make_child<GridContainer>(2);
        facts->add_theme_constant_override("h_separation", T::GAP);
        facts->add_theme_constant_override("v_separation", 1.0f);
        const auto fact = [&](const std::string& key, const std::string& value, const Color& colour) {
            // One text wrapped at its spaces, so a narrow phone puts the value under its key
            // instead of breaking words.
            auto* line = facts->make_child<RichLabel>(key);
            line->add_theme_font_size_override(T::ITEM_FS);
            line->append_text(key + ": ", {.color = T::MU});
            line->append_text(value, {.color = colour});
            line->set_h_size_flags(SizeFlags::expand_fill);
        };
        fact("Качество", gz->qn, T::tier_ink(own));
        fact("Ячейка", slot_name_.empty() ? "Предмет" : slot_name_, T::INK);
        fact("Мощь", std::to_string(gz->g), T::GOLD);
        const int wt = num(e, "wt", 0);
        // A positive weight takes the place of the step, so the table shows one or the other.
        if (wt > 0)
            fact("Вес", std::to_string(wt), T::INK);
        else
            fact("Ступень", gz->tn, T::tier_ink(own));
        if (gz->r > 0) fact("Рун", std::to_string(gz->r), T::INK);
    }
    close_btn_ = head->add_child(GoldButton::make("×", false));
    close_btn_->set_custom_minimum_size({T::TOUCH_MIN, T::TOUCH_MIN});
    close_btn_->set_v_size_flags(SizeFlags::shrink_begin);
    close_btn_->pressed.connect(this, [this] { close(); });
}

// Adds a titled row and returns the box for its content. A thin divider goes in front only if the
// column already holds a live child, so the first section of a column starts without one; children
// waiting for deletion do not count.
VBoxContainer* ItemDialog::section(VBoxContainer* column, const std::string& title) {
    bool has = false;
    for (const auto& c : column->children()) has = has || !c->is_queued_for_deletion();
    if (has) {
        auto* div = column->make_child<ColorRect>(T::GOLD.with_alpha(0.18f), "Div");
        div->set_custom_minimum_size({0.0f, 1.0f});
    }
    auto* row = column->make_child<HBoxContainer>(title);
    row->add_theme_constant_override("separation", T::GAP);
    auto* head = label(row, title, "H3", T::ITEM_FS_LAB, T::GOLD);
    head->set_custom_minimum_size({T::ITEM_LAB_W, 0.0f});
    head->set_horizontal_alignment(HAlign::right);
    head->set_autowrap(true);
    head->set_v_size_flags(SizeFlags::shrink_begin);
    auto* content = row->make_child<VBoxContainer>("Content");
    content->add_theme_constant_override("separation", 5.0f);
    content->set_h_size_flags(SizeFlags::expand_fill);
    return content;
}

// Expects texts as [name, description, cooldown, icon]. The hold text is the name, the cooldown if
// there is one, then the description on a new line: ["Удар", "Бьёт", "5 с", ""] gives "Удар  ·
// откат 5 с" above "Бьёт".
Orb* ItemDialog::choice_orb(Control* parent, const nlohmann::json& texts, const bool lit) {
    auto* orb = parent->make_child<Orb>();
    orb->set_size_d(T::ITEM_PR_D);
    orb->is_ready = lit;
    std::string hold = text_at(texts, 0);
    if (!text_at(texts, 2).empty()) hold += "  · откат " + text_at(texts, 2);
    hold += "\n" + text_at(texts, 1);
    orb->hint = hold;
    orb->show_icon(text_at(texts, 3), art_);
    // orbs_ and the tip handler hold the orb weakly, because the panel owns it and a rebuild frees
    // it.
    const Weak<Orb> w(orb);
    orb->tip.connect(this, [this, w](const std::string& text) { show_hold_tip(text, w.get()); });
    orb->tip_end.connect(this, [this] { hide_hold_tip(); });
    orbs_.push_back(w);
    return orb;
}

void ItemDialog::build_techniques(VBoxContainer* column, const nlohmann::json& pr) {
    const auto& prd = techniques();
    // The mere presence of "sg" selects the layout with numbered places, while its row is added
    // only if it is an array. A fixed set shows its orbs without row labels, dimming or taps.
    const bool crown = pr.contains("sg");
    const bool fixed = boolean(pr, "fixed", false);
    VBoxContainer* content = section(column, crown ? "Приёмы" : fixed ? "Черта вещи" : "Черта");
    const auto label_cell = [](Control* row, const std::string& text) {
        auto* l = label(row, text, "Small", T::ITEM_FS, text == "Коронный" ? T::GOLD : T::MU);
        l->set_custom_minimum_size({T::ITEM_PR_LAB, 0.0f});
        l->set_v_size_flags(SizeFlags::shrink_center);
    };
    if (crown && pr["sg"].is_array()) {
        const auto& sg = pr["sg"];
        auto* row = content->make_child<HBoxContainer>("Crown");
        row->add_theme_constant_override("separation", T::GAP);
        label_cell(row, "Коронный");
        // The crown entry is [name, description, icon]; it is rearranged into the order choice_orb
        // reads, with an empty cooldown in third place.
        choice_orb(row, nlohmann::json::array({text_at(sg, 0), text_at(sg, 1), "", text_at(sg, 2)}), true);
    }
    // A key that is not a string is written as its JSON text, so 12 becomes "12". Option ids below
    // are treated the same way, since they are looked up among the string keys of an object.
    const std::string set_key = pr.contains("sc") ? (pr["sc"].is_string() ? pr["sc"].get<std::string>() : pr["sc"].dump())
                                                  : std::string();
    int n = 0;
    for (const auto& r : arr(pr, "rows")) {
        ++n;
        const std::string sl = str(r, "sl");
        const std::string cur = str(r, "cur");
        auto* row = content->make_child<HBoxContainer>("Row");
        row->add_theme_constant_override("separation", 6.0f);
        if (!fixed) label_cell(row, crown ? fmt::format("Место {}", n) : sl == "cloak" ? "Пассив" : "Черта");
        auto* flow = row->make_child<FlowContainer>("Orbs");
        flow->add_theme_constant_override("h_separation", 8.0f);
        flow->add_theme_constant_override("v_separation", 5.0f);
        flow->set_h_size_flags(SizeFlags::expand_fill);
        for (const auto& opt : arr(r, "opts")) {
            const std::string id = opt.is_string() ? opt.get<std::string>() : opt.dump();
            const auto it = prd.is_object() ? prd.find(id) : prd.end();
            // An option the table does not know, or whose entry is not an array, is still shown,
            // with its id as the name and no description or icon.
            const nlohmann::json texts = prd.is_object() && it != prd.end() && it->is_array()
                                             ? *it
                                             : nlohmann::json::array({id, "", "", ""});
            Orb* orb = choice_orb(flow, texts, id == cur);
            if (!fixed && id != cur) orb->set_modulate(Color(1, 1, 1, 0.62f));
            // Taps are connected only for real alternatives; the current choice and fixed sets can
            // still be held for their description.
            if (fixed || id == cur) continue;
            orb->tap.connect(this, [this, sl, set_key, id] {
                // A drag that began on this orb may end as a tap on it. moved_ stays set until the
                // next push, so such a tap does not pick anything.
                if (moved_) return;
                pick.emit(nlohmann::json::array({"skillPickForGo", nlohmann::json::array({sl, set_key, id})}));
            });
        }
    }
    label(content, "Нажмите — выбрать, удержите — описание", "Small", T::ITEM_FS, T::MU)->set_autowrap(true);
}

void ItemDialog::build_footer(VBoxContainer* column, const nlohmann::json& e) {
    footer_ = column->make_child<HBoxContainer>("Footer");
    footer_->add_theme_constant_override("separation", T::GAP);
    const std::string d = str(e, "d");
    // Created even without a durability text, because the label's expansion is what pushes the
    // buttons to the right.
    auto* dur = label(footer_, d.empty() ? "" : "Прочность: " + d, "Dim", 14.0f);
    dur->set_h_size_flags(SizeFlags::expand_fill);
    dur->set_v_size_flags(SizeFlags::shrink_center);
    dur->set_autowrap(true);
    // The handler stores the bare key pointer, so callers must pass a string literal or something
    // that lives as long as the button.
    const auto add = [this](const std::string& text, const bool gold, const char* key) {
        auto* b = footer_->add_child(GoldButton::make(text, gold));
        b->set_custom_minimum_size({T::ITEM_DLG_BTN_W, T::BTN_H});
        b->pressed.connect(this, [this, key] {
            // The action is looked up in item_ at the moment of the press and not stored with the
            // button; if it is no longer there, nothing is emitted.
            if (const nlohmann::json* a = ItemRecords::own_action(item_, key)) act.emit(*a);
        });
    };
    if (ItemRecords::own_action(e, "on")) add(str(e, "s") == "offhand" ? "Во вторую руку" : "Надеть", true, "on");
    if (ItemRecords::own_action(e, "off")) add("Снять", false, "off");
}

// ---- placing ----

void ItemDialog::place() {
    // A first size from what can be measured now. place_later corrects the height and sets the
    // position.
    const float w = panel_width(parent_size());
    panel_->set_custom_minimum_size({w, 0.0f});
    panel_->set_size({w, panel_->combined_minimum_size().y});
}

void ItemDialog::place_later() {
    spawn(this, one_frame_later(Weak<ItemDialog>(this), [](ItemDialog* d) {
              // Repeats the measurement after a layout pass and centres the panel inside the safe
              // area. A hidden dialog is left alone.
              if (!d->is_visible_in_tree()) return;
              const glm::vec2 view = d->parent_size();
              const float w = panel_width(view);
              const float hmax = view.y - T::SAFE.top - T::SAFE.bottom - 2.0f * T::GAP;
              // The body is as wide as the panel inside its margins.
              const Margins m = d->panel_->theme_style_box("panel").content_margins();
              // The larger of the two measures is taken, so text that wraps to more lines at this
              // width is not cut short.
              const float inner = d->body_ ? std::max(d->body_->least_height(w - m.left - m.right),
                                                      d->body_->combined_minimum_size().y)
                                           : 0.0f;
              // Adds the body's height to the panel's own minimum, which relies on the scroll
              // container not reporting its content. With a minimum of 200, a body of 500 and hmax
              // 600 the panel gets 600, and the rest is scrolled.
              const float h = std::min(d->panel_->combined_minimum_size().y + inner, hmax);
              d->panel_->set_size({w, h});
              // Centres within the safe area, not the whole view: width 400 with a left inset of
              // 20, no right one and a panel of 300 gives x = 20 + 80 * 0.5 = 60.
              d->panel_->set_position({T::SAFE.left + (view.x - T::SAFE.left - T::SAFE.right - w) * 0.5f,
                                       T::SAFE.top + (view.y - T::SAFE.top - T::SAFE.bottom - h) * 0.5f});
              // process scales the panel about this point, so it has to follow each change of size
              // to keep the growth centred.
              d->panel_->set_pivot_offset({w * 0.5f, h * 0.5f});
          }));
}

void ItemDialog::process(double) {
    // Clamped because the opening curve overshoots. At k_ = 0.5 the panel stands at scale 0.96 and
    // half opacity.
    const float f = float(std::clamp(k_, 0.0, 1.0));
    panel_->set_scale(glm::vec2(0.92f + 0.08f * f));
    panel_->set_modulate(Color(1, 1, 1, f));
    const glm::vec2 view = parent_size();
    if (view != last_view_ && !closing_) {
        // Stored before the rebuild is spawned, so one change of size starts one rebuild and not
        // another on every frame. During closing no rebuild starts, as it would replace the
        // content and move the panel in mid-flight.
        last_view_ = view;
        spawn(this, one_frame_later(Weak<ItemDialog>(this), [](ItemDialog* d) {
                  d->k_ = 1.0;
                  d->refresh(d->item_);
              }));
    }
}

// ---- the hold tip ----

void ItemDialog::show_hold_tip(const std::string& text, Orb* orb) {
    if (text.empty() || !orb) return;
    tip_label_->set_text(text);
    // Shown first and placed a frame later, because the height of the wrapped text is known only
    // after a layout pass at the new width.
    tip_->show();
    const glm::vec2 view = parent_size();
    const float w = std::min(T::HOLD_TIP_W, view.x - 2.0f * T::GAP);
    tip_->set_custom_minimum_size({w, 0.0f});
    log_info("L14 card tip");
    // Each show and each hide raises the counter. The deferred placement compares its own number
    // and gives up if another tip, or a hide, came in between.
    const uint64_t mine = ++tip_shows_;
    const Weak<Orb> wo(orb);
    spawn(this, one_frame_later(Weak<ItemDialog>(this), [mine, wo, w](ItemDialog* d) {
              Orb* o = wo.get();
              if (!o || d->tip_shows_ != mine || !d->tip_->is_visible()) return;
              const glm::vec2 view = d->parent_size();
              const Rect2 r(d->to_local(o->screen_rect().position), o->screen_rect().size);
              const float th = d->tip_->combined_minimum_size().y;
              float y = r.position.y - th - T::GAP;
              // The tip goes above the orb, or below it when there is no room. With a gap of 10,
              // an orb at y = 60 and a tip 80 high give -30, which is under 10, so the tip moves
              // below the orb.
              if (y < T::GAP) y = r.end().y + T::GAP;
              // The inner max keeps the upper bound from falling under the lower one, which
              // std::clamp requires. On a narrow view w is the view less two gaps, so both bounds
              // meet at GAP.
              const float x = std::clamp(r.center().x - w * 0.5f, T::GAP, std::max(T::GAP, view.x - w - T::GAP));
              d->tip_->set_rect({x, y, w, th});
          }));
}

void ItemDialog::hide_hold_tip() {
    // Also cancels a placement that is still waiting for its frame.
    ++tip_shows_;
    tip_->hide();
}

// ---- gestures ----

bool ItemDialog::early_input(const InputEvent& e) {
    // Follows one left-button drag from push to release. Pointer events return false and go on to
    // the controls beneath, so taps on buttons and orbs keep working; Escape alone is consumed.
    if (closing_) return false;
    if (e.kind == InputEvent::Kind::key && e.pressed && e.key_name == "Escape") {
        close();
        return true;
    }
    if (e.kind == InputEvent::Kind::mouse_button && e.button == MouseButton::left) {
        if (e.pressed) {
            // Records where the drag starts: pointer, scroll offset and panel position. Later
            // steps are computed from these and not from the previous event, so errors do not add
            // up. The axis starts at 0, undecided; 1 means sideways and 2 vertical.
            g_on_ = panel_->screen_rect().has_point(e.position);
            g_press_ = e.position;
            g_scroll_ = scroll_ ? scroll_->scroll_vertical() : 0.0f;
            g_top_ = g_scroll_ <= 0.0f;
            g_panel_ = panel_->position();
            g_axis_ = 0;
            moved_ = false;
            return false;
        }
        // A release without a push on the panel has no recorded start, so the g_ values must not
        // be used.
        if (!g_on_) return false;
        g_on_ = false;
        const glm::vec2 d = e.position - g_press_;
        glm::ivec2 fly{0, 0};
        // A sideways drag dismisses in either direction, a vertical one only downwards and only if
        // the list stood at its top when the drag began.
        if (g_axis_ == 1 && std::abs(d.x) >= T::SWIPE_MIN) fly = {d.x > 0 ? 1 : -1, 0};
        if (g_axis_ == 2 && d.y >= T::SWIPE_MIN && g_top_) fly = {0, 1};
        if (fly != glm::ivec2{0, 0}) {
            log_info(fmt::format("L14 card swipe {} {}", fly.x, fly.y));
            const glm::vec2 from = panel_->position();
            const glm::vec2 to = g_panel_ + glm::vec2(fly) * T::SWIPE_FLY;
            // Must come before the flight is added: close replaces motion_ with a new parallel
            // tween, and the flight joins that one to run alongside the fade.
            close();
            const Weak<ItemDialog> w(this);
            motion_->tween_method<glm::vec2>(
                [w](const glm::vec2 p) {
                    if (ItemDialog* dd = w.get()) dd->panel_->set_position(p);
                },
                from, to, T::WIN_OUT);
        } else {
            // Too short for a dismissal, so the panel returns to where the drag found it.
            panel_->set_position(g_panel_);
            if (g_axis_ == 2)
                log_info(fmt::format("L14 card scroll {}", Screen::px(this, scroll_ ? scroll_->scroll_vertical() : 0.0f)));
        }
        return false;
    }
    if (e.kind == InputEvent::Kind::mouse_motion && g_on_ && (e.button_mask & button_mask(MouseButton::left))) {
        const glm::vec2 d = e.position - g_press_;
        if (g_axis_ == 0 && glm::length(d) >= T::SWIPE_DEAD) {
            // Decided once, when the pointer leaves the dead zone, and kept until the next push. A
            // tie goes to vertical: (6, -9) and (8, 8) both give 2.
            g_axis_ = std::abs(d.y) >= std::abs(d.x) ? 2 : 1;
            moved_ = true;
        }
        if (g_axis_ == 1) panel_->set_position(g_panel_ + glm::vec2(d.x, 0.0f));
        if (g_axis_ == 2) {
            // The content scrolls when it was not at the top or the drag goes up; otherwise the
            // panel follows the pointer down. From an offset of 40, a drag of -25 scrolls to 65,
            // and one of +60 stops at 0.
            if (g_scroll_ > 0.0f || d.y < 0.0f || !g_top_) {
                if (scroll_) scroll_->set_scroll_vertical(std::max(0.0f, g_scroll_ - d.y));
                // The same drag may have pulled the panel down before it turned upwards, so the
                // panel is put back while the content scrolls.
                panel_->set_position(g_panel_);
            } else {
                panel_->set_position(g_panel_ + glm::vec2(0.0f, std::max(d.y, 0.0f)));
            }
        }
    }
    return false;
}

}  // namespace olg::ui
