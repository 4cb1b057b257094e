#include "game/ui/venue.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/timer.h"
#include "engine/io/content_fs.h"
#include "engine/io/json_read.h"
#include "engine/ui/box_container.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/input_router.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"
#include "game/drive.h"
#include "game/hero_session.h"
#include "game/launch_string.h"
#include "game/net/api.h"
#include "game/ui/win_host.h"
#include "game/ui/win_services.h"
#include "game/view_read.h"
#include "ui/parts/action_button.h"
#include "ui/parts/bar.h"
#include "ui/parts/card.h"
#include "ui/parts/cell.h"
#include "ui/parts/chips.h"
#include "ui/parts/fx.h"
#include "ui/parts/gold_button.h"
#include "ui/parts/item_record.h"
#include "ui/parts/server_action.h"
#include "ui/parts/sheet.h"
#include "ui/parts/shop_row.h"
#include "ui/parts/tabs.h"
#include "ui/parts/tray.h"
#include "ui/screen.h"
#include "ui/t.h"

namespace olg::game {
namespace {

using nlohmann::json;
using ui::T;

bool picture_key(const std::string& img) {
    if (img.empty()) return false;
    return std::all_of(img.begin(), img.end(), [](const char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// [key, label] or [key, label, phone label], all texts (a key may be a whole number).
bool tab_shape(const json& t) {
    return t.is_array() && (t.size() == 2 || t.size() == 3) && (t[0].is_string() || t[0].is_number_integer()) &&
           t[1].is_string() && (t.size() == 2 || t[2].is_string());
}

std::string key_text(const json& k) {
    if (k.is_string()) return k.get<std::string>();
    if (k.is_number_integer()) return std::to_string(k.get<int64_t>());
    return "";
}

std::string first_letter(const std::string& name) {
    if (name.empty()) return "";
    size_t n = 1;
    const auto lead = static_cast<unsigned char>(name[0]);
    if (lead >= 0xF0)
        n = 4;
    else if (lead >= 0xE0)
        n = 3;
    else if (lead >= 0xC0)
        n = 2;
    return name.substr(0, std::min(n, name.size()));
}

std::string cut_chars(const std::string& text, const size_t chars) {
    size_t at = 0;
    for (size_t count = 0; at < text.size() && count < chars; ++count) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return text.substr(0, at);
}

// The first server button of an item record; empty when it has none.
json first_button(const json& e) {
    const json& btns = arr(e, "btns");
    return !btns.empty() && btns[0].is_object() ? btns[0] : json();
}

}  // namespace

Venue::Venue() : Control("Venue") {}

Venue::~Venue() = default;

bool Venue::phone() const { return T::is_phone(ui::Screen::size(this)); }

bool Venue::narrow() const { return size().x < T::CARD_W * NARROW_K; }

// ---- the rules ----

json Venue::fill_t(const json& action, const std::string& text) {
    if (action.is_string()) return action.get<std::string>() == "$t" ? json(text) : action;
    if (action.is_array()) {
        json out = json::array();
        for (const auto& e : action) out.push_back(fill_t(e, text));
        return out;
    }
    if (action.is_object()) {
        json out = json::object();
        for (const auto& [k, e] : action.items()) out[k] = fill_t(e, text);
        return out;
    }
    return action;
}

std::string Venue::view_path(const std::string& hero_id, const std::string& venue, const json& sel) {
    const json s = sel.is_object() ? sel : json::object();
    return fmt::format("/venue/view?charId={}&v={}&s={}", uri_encode(hero_id), uri_encode(venue), uri_encode(s.dump()));
}

json Venue::launch_selection(const std::string& hash) { return LaunchString::parse(hash).selection; }

std::string Venue::npc_picture(const std::string& img) {
    if (!picture_key(img)) return "";
    const std::string path = "ui/l15/npc_" + img + ".png";
    return ContentFs::exists(path) ? path : "";
}

json Venue::shop_row(const json& e) {
    const json b = first_button(e);
    json x = e.is_object() ? e : json::object();
    const json& gz = obj(e, "gz");
    x["sub"] = gz.is_object() && !gz.empty() ? fmt::format("{} · {}", str(gz, "tn"), str(gz, "qn")) : str(e, "txt");
    const int64_t price = num(e, "pr", int64_t{0});
    x["price"] = price;
    x["cn"] = "";
    x["why"] = str(b, "off");
    x.erase("btn");
    x.erase("off");
    x.erase("ask");
    if (b.is_null()) {
        x["btn"] = str(e, "cn", "—").empty() ? "—" : str(e, "cn", "—");
        x["off"] = true;
        return x;
    }
    const std::string caption = str(b, "n");
    if (!caption.starts_with("Купить") || price <= 0) x["btn"] = caption;
    if (const std::string ask = str(b, "ask"); !ask.empty()) x["ask"] = ask;
    return x;
}

int Venue::tab_index(const json& view) {
    const std::string tab = id_text(view, "tab");
    int index = 0, i = 0;
    for (const auto& t : arr(view, "tabs")) {
        if (!tab_shape(t)) continue;
        if (key_text(t[0]) == tab) index = i;
        ++i;
    }
    return index;
}

std::vector<ui::Tray*> Venue::trays() const {
    std::vector<ui::Tray*> out;
    if (!groups_) return out;
    for (const auto& g : groups_->children()) {
        if (g->is_queued_for_deletion()) continue;  // the last draw's, gone at the frame's end
        for (const auto& n : g->children())
            if (auto* t = dynamic_cast<ui::Tray*>(n.get())) out.push_back(t);
    }
    return out;
}

std::vector<ui::ShopRow*> Venue::rows() const {
    std::vector<ui::ShopRow*> out;
    if (!groups_) return out;
    for (const auto& n : groups_->children())
        if (auto* r = dynamic_cast<ui::ShopRow*>(n.get()); r && !r->is_queued_for_deletion()) out.push_back(r);
    return out;
}

// ---- creation ----

void Venue::ready() {
    box_ = make_child<VBoxContainer>("Box");
    box_->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    box_->add_theme_constant_override("separation", int(T::GAP));
    tabs_ = box_->make_child<ui::Tabs>("Tabs");
    tabs_->hide();
    sub_ = box_->make_child<Label>("", "Sub");
    sub_->set_theme_type_variation("Dim");
    sub_->set_autowrap(true);
    sub_->hide();

    npc_ = box_->make_child<HBoxContainer>("Npc");
    npc_->add_theme_constant_override("separation", int(T::GAP));
    npc_->hide();
    face_ = npc_->make_child<TextureRect>(nullptr, "Face");
    face_->set_custom_minimum_size({T::NPC_FACE, T::NPC_FACE});
    face_->set_ignore_texture_size(true);
    face_->set_stretch_mode(TextureRect::Stretch::keep_aspect_centered);
    letter_ = face_->make_child<Label>("", "L");
    letter_->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    letter_->set_horizontal_alignment(HAlign::center);
    letter_->set_vertical_alignment(VAlign::center);
    letter_->set_theme_type_variation("H2");
    letter_->set_font_color(T::GOLD_L);
    auto* col = npc_->make_child<VBoxContainer>("Col");
    col->set_h_size_flags(SizeFlags::expand_fill);
    col->set_v_size_flags(SizeFlags::shrink_center);
    name_ = col->make_child<Label>("", "Name");
    name_->set_theme_type_variation("H3");
    name_->set_font_color(T::GOLD);
    auto* say_box = col->make_child<VBoxContainer>("Say");
    say_ = say_box->make_child<Label>("", "Line");
    say_->set_autowrap(true);

    split_ = box_->make_child<HBoxContainer>("Split");
    split_->set_v_size_flags(SizeFlags::expand_fill);
    split_->add_theme_constant_override("separation", int(T::GAP));
    scroll_ = split_->make_child<ScrollContainer>("Scroll");
    scroll_->set_h_size_flags(SizeFlags::expand_fill);
    scroll_->set_v_size_flags(SizeFlags::expand_fill);
    auto* list = scroll_->make_child<VBoxContainer>("List");
    list->set_h_size_flags(SizeFlags::expand_fill);
    list->add_theme_constant_override("separation", int(T::GAP));
    bars_ = list->make_child<VBoxContainer>("Bars");
    acts_ = list->make_child<FlowContainer>("Acts");
    acts_->hide();
    groups_ = list->make_child<VBoxContainer>("Groups");
    groups_->add_theme_constant_override("separation", int(T::GAP));
    empty_ = list->make_child<Label>("", "Empty");
    empty_->set_theme_type_variation("Dim");
    empty_->set_autowrap(true);
    empty_->hide();
    hint_ = list->make_child<Label>("", "Hint");
    hint_->set_theme_type_variation("Dim");
    hint_->set_autowrap(true);
    hint_->hide();
    place_ = ui::CardPlace(split_, this);

    tabs_->changed.connect(this, [this](const int i) {
        int n = 0;
        for (const auto& t : arr(v, "tabs")) {
            if (!tab_shape(t)) continue;
            if (n++ == i) {
                choose(json{{"tab", key_text(t[0])}});
                return;
            }
        }
    });
    place_.card->act.connect(this, [this](const json& a) { go(a); });
    place_.sheet->shut.connect(this, [this] {
        item.clear();
        unpick();
    });

    if (!sel.is_object() || sel.empty()) sel = launch_selection(Drive::hash_str());
    width_rule();
    refresh();
}

void Venue::size_changed() {
    Control::size_changed();
    if (box_) width_rule();
}

// ---- reading the view ----

void Venue::refresh() { spawn(this, reload()); }

Task<void> Venue::reload() {
    const uint64_t g = ++gen_;
    const HeroSession* hero = WinServices::hero_of(this);
    const std::string path = view_path(hero ? hero->hero_id() : "", venue, sel);
    ApiResult r;
    for (int attempt = 1; attempt <= T::NET_TRIES; ++attempt) {
        WinServices* services = WinServices::of(this);
        if (!services) break;
        Task<ApiResult> call = services->call_api("GET", path);
        r = co_await call;
        if (r.ok || str(r.data, "error") != "net" || g != gen_ || attempt == T::NET_TRIES) break;
        co_await wait(T::NET_RETRY_SEC);
        if (g != gen_) break;
    }
    if (g != gen_) {
        logf("G2 view late {}", escape_log(venue));
        co_return;
    }
    const auto view = r.data.find("venue");
    if (!r.ok || view == r.data.end() || !view->is_object()) {
        const std::string code = str(r.data, "error");
        logf("G2 view fail {} {}", escape_log(venue), code.empty() ? std::to_string(r.code) : escape_log(code));
        sub_->set_text(NO_LINK);
        sub_->show();
        co_return;
    }
    v = *view;
    logf("G2 view {} {} groups={}", escape_log(venue), escape_log(id_text(v, "tab")), arr(v, "groups").size());
    draw_view();
}

// ---- drawing ----

void Venue::draw_view() {
    const uint64_t g = gen_;
    ++draws_;
    draw_tabs();
    sel["tab"] = id_text(v, "tab");
    help_at.emit(v.contains("help") ? v["help"] : json());
    const std::string subtitle = str(v, "sub");
    sub_->set_text(subtitle);
    sub_->set_visible(!subtitle.empty());
    draw_npc();

    input_rows_.clear();
    inputs_.clear();
    if (WinHost* host = WinServices::host_of(this)) host->tip_hide();
    old_trays_.clear();
    for (ui::Tray* t : trays()) old_trays_.push_back(Weak<ui::Tray>(t));
    old_rows_.clear();
    for (ui::ShopRow* r : rows()) old_rows_.push_back(Weak<ui::ShopRow>(r));
    for (Node* parent : {static_cast<Node*>(bars_), static_cast<Node*>(acts_), static_cast<Node*>(groups_)})
        for (const auto& c : parent->children()) {
            if (auto* ctl = dynamic_cast<Control*>(c.get())) ctl->hide();
            // Shop rows may be filled again below; those left over go after the groups are drawn.
            if (!dynamic_cast<ui::ShopRow*>(c.get())) c->queue_free();
        }
    draw_bars();
    if (venue == "svod") logf("Sv1 page {} {}", escape_log(id_text(sel, "tab")), escape_log(id_text(sel, "pg")));

    int buttons = 0;
    for (const auto& b : arr(v, "acts"))
        if (b.is_object() && action_button(b, acts_)) ++buttons;
    acts_->set_visible(buttons > 0);

    const json& groups = arr(v, "groups");
    trays_made_ = 0;
    rows_made_ = 0;
    for (const auto& group : groups)
        if (group.is_object()) draw_group(group);
    for (size_t i = rows_made_; i < old_rows_.size(); ++i)
        if (ui::ShopRow* r = old_rows_[i].get()) r->queue_free();
    if (!reselect()) hide_card();

    empty_->set_visible(groups.empty());
    const std::string empty_text = str(v, "empty");
    empty_->set_text(empty_text.empty() ? EMPTY : empty_text);
    const std::string hint_text = str(v, "hint");
    hint_->set_text(hint_text);
    hint_->set_visible(!hint_text.empty());

    spawn(this, report(draws_));
    const double every = num(v, "poll", 0.0);
    if (every > 0) spawn(this, poll(g, every));
}

void Venue::draw_tabs() {
    std::vector<std::pair<std::string, std::string>> tabs;  // label, phone label
    json shape = json::array();
    for (const auto& t : arr(v, "tabs")) {
        if (!tab_shape(t)) continue;
        tabs.emplace_back(t[1].get<std::string>(), t.size() == 3 ? t[2].get<std::string>() : t[1].get<std::string>());
        shape.push_back(t);
    }
    const int index = tab_index(v);
    const bool on_phone = phone();
    const std::string form = shape.dump() + (on_phone ? "|phone" : "|wide");
    tabs_->set_visible(!tabs.empty());
    if (form == tabs_form_) {
        // The server may show another tab than the player's last press: the bar follows the content.
        tabs_->select(index);
        return;
    }
    tabs_form_ = form;
    std::vector<std::string> names;
    for (const auto& [label, phone_label] : tabs) names.push_back(on_phone ? phone_label : label);
    tabs_->set_items(names, index);
}

void Venue::draw_npc() {
    const auto it = v.find("npc");
    const bool speaks = it != v.end() && it->is_object();
    npc_->set_visible(speaks);
    if (!speaks) return;
    const json& npc = *it;
    const std::string name = str(npc, "n");
    const std::string picture = npc_picture(str(npc, "img"));
    if (!picture.empty()) {
        face_->set_texture(CanvasTexture::load(picture));
        face_->set_tint(Color::white());
        letter_->set_text("");
    } else {
        face_->set_texture(CanvasTexture::load(MEDAL));
        face_->set_tint(T::SKIN);
        letter_->set_text(first_letter(name));
    }
    name_->set_text(name);
    say_->set_text("«" + str(npc, "say") + "»");
}

void Venue::draw_bars() {
    for (const auto& bar : arr(v, "bars")) {
        if (!bar.is_object()) continue;
        const std::string k = str(bar, "k");
        if (k.empty()) continue;
        const std::string cur = id_text(bar, "cur");
        auto* chips = bars_->make_child<ui::Chips>("Chips");
        chips->set_items(ui::Chips::items_from_json(arr(bar, "items")), cur);
        sel[k] = cur;
        chips->changed.connect(this, [this, k](const std::string& key) {
            json next = sel;
            next[k] = key;
            choose(std::move(next));
        });
    }
}

Control* Venue::action_button(const json& record, Control* into) {
    const ui::ActionButton b = ui::ActionButton::from_json(record);
    if (b.n.empty() && b.off.empty()) return nullptr;
    auto* button = into->add_child(ui::GoldButton::action(record, [this](const json& r) { go(r.value("a", json())); }));
    return button;
}

void Venue::draw_group(const json& g) {
    auto* box = groups_->make_child<VBoxContainer>("Group");
    box->add_theme_constant_override("separation", int(T::GAP) / 2);
    const std::string heading = str(g, "h");
    const std::string note = str(g, "note");
    if (!heading.empty() || !note.empty()) {
        auto* head = box->make_child<HBoxContainer>("Head");
        auto* h = head->make_child<Label>(heading, "H");
        h->set_theme_type_variation("H3");
        h->set_autowrap(true);
        h->set_h_size_flags(SizeFlags::expand_fill);
        auto* n = head->make_child<Label>(note, "Note");
        n->set_theme_type_variation("Dim");
        n->set_autowrap(true);
        n->set_horizontal_alignment(HAlign::right);
        n->set_h_size_flags(SizeFlags::expand_fill);
    }
    if (const std::string txt = str(g, "txt"); !txt.empty()) {
        auto* t = box->make_child<Label>(txt, "Txt");
        t->set_autowrap(true);
    }
    if (const json& bar = g.contains("bar") ? g["bar"] : json(); bar.is_array() && bar.size() == 2) {
        auto* b = box->make_child<ui::Bar>("Bar");
        b->set_custom_minimum_size({0.0f, T::HUD_BAR.y});
        b->set_val(as_num(bar[0], 0), as_num(bar[1], 1));
    }
    // The groups' own buttons stand directly in `Groups`, where the driver's report finds them.
    for (const auto& b : arr(g, "acts"))
        if (b.is_object()) action_button(b, groups_);
    if (const auto inp = g.find("inp"); inp != g.end() && inp->is_object()) input_row(*inp, groups_);
    json items = json::array();
    for (const auto& e : arr(g, "items"))
        if (e.is_object()) items.push_back(e);
    if (items.empty()) {
        if (const std::string empty = str(g, "empty"); !empty.empty()) {
            auto* e = groups_->make_child<Label>(empty, "GroupEmpty");
            e->set_theme_type_variation("Dim");
            e->set_autowrap(true);
        }
        return;
    }
    if (phone() && venue == "shop") {
        shop_rows(items);
        return;
    }
    tray_of(items, groups_->make_child<VBoxContainer>("Tiles"));
}

void Venue::input_row(const json& d, VBoxContainer* into) {
    auto* row = into->make_child<HBoxContainer>("Inp");
    row->add_theme_constant_override("separation", int(T::GAP));
    auto* field = row->make_child<LineEdit>("", "Field");
    field->set_placeholder(str(d, "l"));
    field->set_max_length(size_t(std::max(1, num(d, "max", INPUT_MAX))));
    field->set_custom_minimum_size({0.0f, T::BTN_H});
    field->set_h_size_flags(SizeFlags::expand_fill);
    const json record{{"n", str(d, "n")}, {"k", "gold"}, {"off", str(d, "off")}};
    const size_t index = input_rows_.size();
    auto* button = row->add_child(ui::GoldButton::action(record, [this, index](const json&) { send_input(index); }));
    // Beside a field that takes the width, a wrapping caption would be squeezed to nothing.
    button->set_autowrap(false);
    button->set_h_size_flags(SizeFlags::shrink_center);
    field->text_submitted.connect(this, [this, index](const std::string&) { send_input(index); });
    input_rows_.push_back({Weak<LineEdit>(field), d});
    inputs_.push_back(Weak<LineEdit>(field));
}

void Venue::send_input(const size_t index) {
    if (index >= input_rows_.size()) return;
    LineEdit* field = input_rows_[index].field.get();
    if (!field) return;
    const json d = input_rows_[index].d;
    const std::string text(trim(field->text()));
    if (text.empty() || !str(d, "off").empty()) {
        ui::Fx::shake(field);
        return;
    }
    field->set_text("");
    const json a = d.contains("a") ? d["a"] : json::array();
    go(fill_t(a, text));
}

void Venue::shop_rows(const json& items) {
    const ui::ItemArt art = WinServices::art_of(this);
    for (const auto& e : items) {
        // The last draw's row in this place is filled again: an answer rebuilds no rows.
        const size_t place = rows_made_++;
        if (ui::ShopRow* old = place < old_rows_.size() ? old_rows_[place].get() : nullptr) {
            groups_->move_child(old, groups_->children().size() - 1);
            old->set_meta("item", e);
            old->set_row(shop_row(e), art);
            old->show();
            continue;
        }
        auto* row = groups_->make_child<ui::ShopRow>("Row");
        row->set_meta("item", e);
        row->set_row(shop_row(e), art);
        const Weak<ui::ShopRow> w(row);
        row->picked.connect(this, [this, w](const json&) {
            const ui::ShopRow* r = w.get();
            if (!r) return;
            const json e = r->meta("item");
            item = id_text(e, "id");
            show_card(e);
        });
        row->buy.connect(this, [this, w](const json&) {
            const ui::ShopRow* r = w.get();
            if (!r) return;
            const json e = r->meta("item");
            const json b = first_button(e);
            if (b.is_null()) return;
            // A quantity or price form is the card's to fill.
            if (ui::ItemForm::of(e)) {
                item = id_text(e, "id");
                show_card(e);
                return;
            }
            go(ui::Card::fill(b.value("a", json()), 1, 0, 0));
        });
    }
}

void Venue::tray_of(const json& items, VBoxContainer* holder) {
    const ui::ItemArt art = WinServices::art_of(this);
    const float side = phone() ? T::CELL_PHONE : T::CELL;
    const auto tile = [&art](ui::Cell* c, const json& e) { c->set_tile(e, art, true); };
    // The last draw's tray in this place, when there is one: its cells are filled again in place,
    // so a poll or an action's answer neither rebuilds the tiles nor fades them in once more.
    const size_t place = trays_made_++;
    ui::Tray* old = place < old_trays_.size() ? old_trays_[place].get() : nullptr;
    if (old && old->parent()) {
        std::unique_ptr<Node> taken = old->parent()->remove_child(old);
        auto* t = static_cast<ui::Tray*>(holder->add_child(std::move(taken)));
        const std::vector<ui::Cell*> cells = t->cells();
        if (cells.size() != items.size() || t->cell_size != side) {
            t->cell_size = side;
            t->fill(items, tile);
            return;
        }
        for (size_t i = 0; i < cells.size(); ++i) {
            cells[i]->set_pressed_no_signal(false);
            tile(cells[i], items[i]);
        }
        return;
    }
    auto* t = holder->make_child<ui::Tray>("Tray");
    t->set_h_size_flags(SizeFlags::expand_fill);
    t->cell_size = side;
    t->fill(items, tile);
    t->picked.connect(this, [this](ui::Cell* c) { _pick(c); });
    t->hovered.connect(this, [this](ui::Cell* c, const bool in) { hovered(c, in); });
}

// ---- tiles and the card ----

bool Venue::reselect() {
    if (item.empty()) return false;
    for (ui::Tray* t : trays())
        for (ui::Cell* c : t->cells())
            if (id_text(c->data(), "id") == item) {
                c->set_pressed_no_signal(true);
                show_card(c->data());
                return true;
            }
    return false;
}

void Venue::_pick(ui::Cell* cell) {
    if (!cell || cell->data().is_null()) return;
    if (!cell->is_pressed()) {
        hide_card();
        return;
    }
    for (ui::Tray* t : trays())
        for (ui::Cell* c : t->cells())
            if (c != cell) c->set_pressed_no_signal(false);
    item = id_text(cell->data(), "id");
    show_card(cell->data());
}

void Venue::hovered(ui::Cell* cell, const bool in) {
    WinHost* host = WinServices::host_of(this);
    if (!host) return;
    const json& gz = cell ? obj(cell->data(), "gz") : json();
    if (!in || !cell || !cell->data().is_object() || !gz.is_object() || gz.empty()) {
        host->tip_hide();
        return;
    }
    const UiRoot* root = ui_root();
    const glm::vec2 at = root ? root->router().pointer_position() : cell->screen_rect().center();
    host->tip_item(cell->data(), at, true);
}

void Venue::show_card(const json& record) {
    const HeroSession* hero = WinServices::hero_of(this);
    const std::string slot = hero ? hero->v.slot_label(str(record, "s")) : "";
    place_.card->show_item(record, WinServices::art_of(this), slot, ui::Card::MODE_TILE);
    if (narrow()) {
        place_.side->hide();
        if (place_.in_side()) place_.to_sheet();
        return;
    }
    place_.side->show();
}

void Venue::hide_card() {
    item.clear();
    if (!place_.close()) unpick();  // a shown sheet's `shut` unpicks
}

void Venue::unpick() {
    for (ui::Tray* t : trays())
        for (ui::Cell* c : t->cells()) c->set_pressed_no_signal(false);
    place_.to_side();
}

void Venue::width_rule() {
    const bool is_narrow = narrow();
    place_.side->set_visible(!is_narrow && !item.empty());
    if (!is_narrow && place_.sheet->shown()) {
        // Back beside the list without the sheet's motion or its `shut`: the selection stays.
        place_.to_side();
        place_.sheet->hide();
    } else if (is_narrow && !item.empty() && place_.in_side()) {
        // Narrowed with a card beside the list: it moves into the sheet rather than out of sight.
        place_.to_sheet();
    }
}

// ---- choices and actions ----

void Venue::choose(json new_sel) {
    sel = std::move(new_sel);
    hide_card();
    refresh();
}

void Venue::go(json action) { spawn(this, run(std::move(action))); }

Task<void> Venue::run(json action) {
    const std::string name = ui::ServerAction::name(action);
    const json args = ui::ServerAction::args(action);
    if (name == "@sel") {
        json next = sel;
        if (!args.empty() && args[0].is_object())
            for (const auto& [k, value] : args[0].items()) next[k] = value;
        choose(std::move(next));
        co_return;
    }
    if (name.starts_with("@") && name != "@guild") {
        special.emit(action);
        co_return;
    }
    HeroSession* hero = WinServices::hero_of(this);
    if (!hero) co_return;
    place_.card->busy(true);
    bool ok = false;
    if (name == "@guild") {
        const std::string route = !args.empty() && args[0].is_string() ? args[0].get<std::string>() : "";
        json body = args.size() > 1 && args[1].is_object() ? args[1] : json::object();
        Task<bool> calling = hero->guild(route, std::move(body));
        ok = co_await calling;
    } else {
        Task<bool> acting = hero->act(std::move(action));
        ok = co_await acting;
    }
    // The task is the window's own: a closed window never gets here.
    place_.card->busy(false);
    if (!ok) {
        ui::Fx::shake(place_.card);
        co_return;
    }
    Task<void> reading = reload();
    co_await reading;
}

Task<void> Venue::poll(const uint64_t g, const double seconds) {
    for (;;) {
        co_await wait(seconds);
        if (g != gen_) co_return;
        bool typing = false;
        for (const Weak<LineEdit>& f : inputs_)
            if (const LineEdit* field = f.get(); field && (!field->text().empty() || field->has_focus())) typing = true;
        // The player's typing is never wiped by a poll.
        if (!typing) break;
    }
    refresh();
}

// ---- the position report for the input driver ----

Task<void> Venue::report(const uint64_t draw) {
    co_await wait(REPORT_SEC);
    if (draw != draws_) co_return;
    const auto at = [this](const Control* c) { return ui::Screen::px(this, c->screen_rect().center()); };
    const auto tab_lines = [&] {
        const auto& btns = tabs_->_btns();
        if (!tabs_->is_visible_in_tree()) return;
        for (size_t i = 0; i < btns.size(); ++i) {
            const glm::ivec2 p = at(btns[i]);
            logf("G2 tab {} {} {}", i, p.x, p.y);
        }
    };
    const Control* first = nullptr;
    if (const std::vector<ui::Tray*> ts = trays(); !ts.empty() && !ts.front()->cells().empty())
        first = ts.front()->cells().front();
    else if (const std::vector<ui::ShopRow*> rs = rows(); !rs.empty())
        first = rs.front()->cell();
    if (first) {
        const glm::ivec2 p = at(first);
        logf("G2 cell {} {}", p.x, p.y);
        tab_lines();
        co_await wait(REPORT_SEC);
        if (draw != draws_) co_return;
    }
    int n = 0;
    for (const auto& c : groups_->children()) {
        auto* b = dynamic_cast<ui::GoldButton*>(c.get());
        if (!b || !b->is_visible_in_tree() || b->is_queued_for_deletion()) continue;
        const glm::ivec2 p = at(b);
        logf("G4 act {} {} {} {}", n++, p.x, p.y, escape_log(cut_chars(b->text(), ACT_CAPTION)));
    }
    tab_lines();
    for (const Input& in : input_rows_) {
        const LineEdit* field = in.field.get();
        if (!field || !field->is_visible_in_tree()) continue;
        const Control* button = nullptr;
        for (const auto& c : field->parent()->children())
            if (auto* b = dynamic_cast<ui::GoldButton*>(c.get())) button = b;
        const glm::ivec2 f = at(field);
        const glm::ivec2 b = button ? at(button) : f;
        logf("G5 inp {} {} {} {}", f.x, f.y, b.x, b.y);
    }
}

}  // namespace olg::game
