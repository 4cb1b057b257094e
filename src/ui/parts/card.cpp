/*
 * Fills one reusable panel from a JSON item record. The constructor builds the fixed tree once, in
 * display order; show_item() then rewrites the labels, frees and rebuilds the variable sections
 * (properties, recipe, costs, form, server buttons) and hides what has nothing to show. Presses
 * leave through act, either as the record's own on/off action or as a server action whose
 * placeholders fill() replaces. The form fields, when present, feed quantity() and unit(), which
 * both the proceeds line and the server buttons read.
 */
#include "ui/parts/card.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/io/json_read.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/texture_rect.h"
#include "ui/parts/idt.h"
#include "ui/parts/item_record.h"
#include "ui/parts/server_action.h"
#include "ui/screen.h"
#include "ui/t.h"

namespace olg::ui {

namespace {

constexpr std::string_view POWER_ICON = "ui/icons/swords.png";

Label* add_label(Control* parent, const std::string& text, const char* variation, const char* name = "Label") {
    auto* l = parent->make_child<Label>(text, name);
    l->set_theme_type_variation(variation);
    return l;
}

}  // namespace

Card::Card(std::string name) : PanelContainer(std::move(name)) {
    set_theme_type_variation("Frame");
    auto* box = make_child<VBoxContainer>("Box");
    box->set_theme_type_variation("Gap4");
    auto* head = box->make_child<HBoxContainer>("Head");
    pic_ = head->make_child<Cell>("Pic");
    pic_->set_toggle_mode(false);
    pic_->set_v_size_flags(SizeFlags::shrink_begin);
    auto* info = head->make_child<VBoxContainer>("Info");
    info->set_h_size_flags(SizeFlags::expand_fill);
    name_ = add_label(info, "", "H3", "Name");
    name_->set_autowrap(true);
    tier_ = add_label(info, "", "Small", "Tier");
    slot_ = add_label(info, "", "Dim", "Slot");
    note_ = add_label(info, "", "Dim", "Note");
    note_->set_autowrap(true);
    note_->set_h_size_flags(SizeFlags::expand_fill);
    gz_ = info->make_child<HBoxContainer>("Gz");
    auto* ic = gz_->make_child<TextureRect>(CanvasTexture::load(POWER_ICON), "Ic");
    ic->set_ignore_texture_size(true);
    ic->set_custom_minimum_size({T::ICON, T::ICON});
    ic->set_stretch_mode(TextureRect::Stretch::keep_aspect_centered);
    ic->set_tint(T::GOLD);
    power_ = add_label(gz_, "", "Num", "N");
    auto* div = box->make_child<ColorRect>(T::SKIN, "Div");
    div->set_custom_minimum_size({0.0f, 1.0f});
    props_ = box->make_child<GridContainer>(2, "Props");
    recipe_ = box->make_child<VBoxContainer>("Recipe");
    recipe_->set_theme_type_variation("Gap4");
    dur_ = add_label(box, "", "Dim", "Dur");
    txt_ = add_label(box, "", "Small", "Txt");
    txt_->set_autowrap(true);
    cost_ = box->make_child<VBoxContainer>("Cost");
    cost_->set_theme_type_variation("Gap4");
    form_ = box->make_child<GridContainer>(2, "Form");
    acts_ = box->make_child<VBoxContainer>("Acts");
    auto* btns = box->make_child<HBoxContainer>("Btns");
    on_ = btns->add_child(GoldButton::make("Надеть"));
    on_->set_name("On");
    on_->set_h_size_flags(SizeFlags::expand_fill);
    off_ = btns->add_child(GoldButton::make("Снять", false));
    off_->set_name("Off");
    off_->set_h_size_flags(SizeFlags::expand_fill);
    // The handler looks the action up in item_ at press time, so this one connection serves
    // whatever record is shown later. A record without the action emits nothing.
    on_->pressed.connect(this, [this] {
        if (const nlohmann::json* a = ItemRecords::own_action(item_, "on")) act.emit(*a);
    });
    off_->pressed.connect(this, [this] {
        if (const nlohmann::json* a = ItemRecords::own_action(item_, "off")) act.emit(*a);
    });
}

void Card::show_item(const nlohmann::json& e, const ItemArt& art, const std::string& slot_name, const int mode) {
    item_ = e;
    // Marks this fill as the newest, so the delayed log of an earlier fill can tell that it is
    // stale.
    ++shows_;
    if (mode == MODE_STACK)
        pic_->set_stack(e, art);
    else if (mode == MODE_TILE)
        pic_->set_tile(e, art, false);
    else
        pic_->set_item(e, art);
    pic_->size_to(T::is_land(Screen::size(this)) ? T::LAND_CARD_IMG : T::CARD_IMG);

    // The tile was filled with its corner switched off, and the text that would stand there goes
    // to the note: a count of 5 without "cn" gives "5". The cell must be filled before
    // corner_text() is read.
    const std::string note = mode == MODE_TILE ? pic_->corner_text() : "";
    note_->set_text(note);
    note_->set_visible(!note.empty());
    name_->set_text(str(e, "n"));
    const int dt = IDT::of(e);
    tier_->set_font_color(dt > 0 ? T::tier_ink(dt) : T::MU);

    // Both branches write the tier, slot and power labels, so nothing of the previous item
    // remains. A record without power data keeps only the slot name.
    if (const auto gz = ItemPower::of(e)) {
        tier_->set_text(gz->tn);
        std::string slot = slot_name.empty() ? "" : slot_name + " · ";
        slot += gz->qn;
        if (gz->r > 0) slot += fmt::format(" · рун: {}", gz->r);
        slot_->set_text(slot);
        std::string power = fmt::format("Мощь {}", gz->g);
        const int wt = num(e, "wt", 0);
        if (wt > 0) {
            // An empty "wk" would leave a space after the number, which the loop below trims.
            std::string weight = fmt::format("   ·   Вес {} {}", wt, str(e, "wk"));
            while (!weight.empty() && weight.back() == ' ') weight.pop_back();
            power += weight;
        }
        power_->set_text(power);
        gz_->show();
    } else {
        tier_->set_text("");
        slot_->set_text(slot_name);
        power_->set_text("");
        gz_->hide();
    }
    tier_->set_visible(!tier_->text().empty());
    slot_->set_visible(!slot_->text().empty());

    props_->free_children();
    for (const auto& [key, text] : ItemRecords::props(e)) {
        add_label(props_, key, "Dim", "K")->set_h_size_flags(SizeFlags::expand_fill);
        add_label(props_, text, "Small", "V")->set_horizontal_alignment(HAlign::right);
    }
    const std::string d = str(e, "d");
    dur_->set_text(d.empty() ? "" : "Прочность " + d);
    dur_->set_visible(!d.empty());
    // Decided before build_buttons(), which hides both buttons again when the record brings server
    // buttons.
    on_->set_visible(ItemRecords::own_action(e, "on") != nullptr);
    off_->set_visible(ItemRecords::own_action(e, "off") != nullptr);

    build_recipe(e, art);
    const std::string txt = str(e, "txt");
    txt_->set_text(txt);
    txt_->set_visible(!txt.empty());
    build_costs(e, art);
    build_form(e);
    build_buttons(e);

    on_->set_text(boolean(e, "up", false) ? "Надеть — сильнее" : str(e, "s") == "offhand" ? "Во вторую руку" : "Надеть");
    print_later();
}

// Adds one line from a row of picture, name, owned amount and needed amount; a row that is not an
// array or has fewer than four entries is skipped. Owning 3 of 5 prints "3 / 5" in ERR, owning 5
// of 5 prints in OK.
void Card::add_need_row(VBoxContainer* column, const nlohmann::json& row, const ItemArt& art) {
    if (!row.is_array() || row.size() < 4) return;
    auto* line = column->make_child<HBoxContainer>("Row");
    line->set_theme_type_variation("Row4");
    auto* icon = line->make_child<TextureRect>(nullptr, "Ic");
    icon->set_ignore_texture_size(true);
    icon->set_custom_minimum_size({T::COST_IC, T::COST_IC});
    icon->set_stretch_mode(TextureRect::Stretch::keep_aspect_centered);
    art.show_in(icon, as_str(row[0], ""));
    auto* name = add_label(line, as_str(row[1], ""), "Small", "Name");
    name->set_h_size_flags(SizeFlags::expand_fill);
    name->set_autowrap(true);
    const int64_t have = as_num(row[2], int64_t{0});
    const int64_t need = as_num(row[3], int64_t{0});
    add_label(line, fmt::format("{} / {}", have, need), "Small", "Have")->set_font_color(have >= need ? T::OK : T::ERR);
}

void Card::build_recipe(const nlohmann::json& e, const ItemArt& art) {
    recipe_->free_children();
    // A record with server buttons shows neither recipe nor sources.
    const bool shop = !arr(e, "btns").empty();
    // Counts headed sections, not lines, and only decides whether the column is visible.
    int rows = 0;
    if (!shop && !arr(e, "rc").empty()) {
        add_label(recipe_, "Из чего создаётся", "H3", "Head")->set_font_color(T::GOLD);
        for (const auto& r : arr(e, "rc")) add_need_row(recipe_, r, art);
        ++rows;
    }
    if (!shop && !arr(e, "src").empty()) {
        add_label(recipe_, "Где достать", "H3", "Head")->set_font_color(T::GOLD);
        for (const auto& s : arr(e, "src")) {
            if (!s.is_array() || s.size() < 2) continue;
            add_label(recipe_, fmt::format("{} — {}", as_str(s[0], ""), as_str(s[1], "")), "Small", "Src")
                ->set_autowrap(true);
        }
        ++rows;
    }
    recipe_->set_visible(rows > 0);
}

void Card::build_costs(const nlohmann::json& e, const ItemArt& art) {
    cost_->free_children();
    for (const auto& r : arr(e, "cost")) add_need_row(cost_, r, art);
    cost_->set_visible(!arr(e, "cost").empty());
}

void Card::build_form(const nlohmann::json& e) {
    form_->free_children();
    // free_children() has just destroyed these widgets, so the pointers must be cleared before
    // quantity(), unit() or write_proceeds() runs again. The early return for a record without a
    // form relies on the values set here: quantity 1, unit 0, no label and no fee.
    qty_ = nullptr;
    price_ = nullptr;
    proceeds_ = nullptr;
    fixed_unit_ = 0;
    line_label_.clear();
    fee_ = 0.0;
    const auto f = ItemForm::of(e);
    if (!f) {
        form_->hide();
        return;
    }
    // Adds a label and a spin box as one row of the two-column grid. proceeds_ is still null while
    // the fields are set up, so a value_changed raised during that time writes nothing.
    const auto field = [this](const char* label) {
        add_label(form_, label, "Dim", "Label");
        auto* spin = form_->make_child<SpinBox>(label);
        spin->set_h_size_flags(SizeFlags::expand_fill);
        spin->set_custom_minimum_size({0.0f, T::FIELD_H});
        spin->value_changed.connect(this, [this](int64_t) { write_proceeds(); });
        return spin;
    };
    // A maximum of 1 leaves no choice, so no field is made and quantity() answers 1.
    if (f->q_max > 1) {
        qty_ = field("Сколько");
        qty_->set_range(f->q_min, f->q_max);
        qty_->set_value_no_signal(f->q_start);
    }
    if (f->has_price) {
        price_ = field("Цена за штуку");
        price_->set_range(1, ItemForm::PRICE_MAX);
        price_->set_value_no_signal(f->price);
    }
    fixed_unit_ = f->u;
    line_label_ = f->l;
    fee_ = f->fee;
    // The proceeds line needs a unit price, from the field or from the record. It is made after
    // the fields and written once by hand, because the starting values were set without a signal.
    if (price_ || fixed_unit_ > 0) {
        proceeds_ = add_label(form_, "", "Dim", "Proceeds");
        proceeds_->set_autowrap(true);
        proceeds_->set_h_size_flags(SizeFlags::expand_fill);
        // Takes the second column beside the proceeds line and so completes its grid row.
        form_->make_child<Control>("Spare");
        write_proceeds();
    }
    form_->set_visible(qty_ || price_ || proceeds_);
}

int64_t Card::quantity() const { return qty_ ? qty_->value() : 1; }
// An editable price wins over the record's fixed unit price.
int64_t Card::unit() const { return price_ ? price_->value() : fixed_unit_; }

// The sum covers the whole lot: unit 120 times quantity 5 is 600, and ItemForm::received() works
// out the payout from that and the fee. With a label only the payout is shown, without one both
// numbers are.
std::string Card::proceeds(const int64_t quantity, const int64_t unit, const std::string& label, const double fee) {
    const int64_t sum = unit * quantity;
    const int64_t received = ItemForm::received(sum, fee);
    if (!label.empty()) return fmt::format("{} {}", label, received);
    return fmt::format("Лот {} · вы получите {}", sum, received);
}

void Card::write_proceeds() {
    if (proceeds_) proceeds_->set_text(proceeds(quantity(), unit(), line_label_, fee_));
}

// Builds a new pair of name and arguments and leaves the action untouched. An argument is replaced
// only when the whole of it equals a placeholder. With q 3, p 150 and u 50, the arguments "$q",
// "$p", "x" become 3, 150, "x".
nlohmann::json Card::fill(const nlohmann::json& action, const int64_t q, const int64_t p, const int64_t u) {
    nlohmann::json args = nlohmann::json::array();
    for (const auto& a : ServerAction::args(action)) {
        if (a == "$q")
            args.push_back(q);
        else if (a == "$p")
            args.push_back(p);
        else if (a == "$u")
            args.push_back(u);
        else
            args.push_back(a);
    }
    return nlohmann::json::array({ServerAction::name(action), args});
}

void Card::build_buttons(const nlohmann::json& e) {
    acts_->free_children();
    server_buttons_.clear();
    const auto& btns = arr(e, "btns");
    for (const auto& b : btns) {
        auto* button = acts_->add_child(GoldButton::action(b, [this](const nlohmann::json& record) {
            // Read at press time, so the amounts are those standing in the fields then. Without a
            // price field "$p" becomes 0, while "$u" still carries the fixed unit price.
            const int64_t q = quantity();
            const int64_t p = price_ ? price_->value() * q : 0;
            act.emit(fill(record.is_object() ? record.value("a", nlohmann::json()) : nlohmann::json(), q, p, unit()));
        }));
        // A non-empty "off" is remembered as a refusal, so that busy(false) does not enable a
        // button the server refused.
        server_buttons_.push_back({button, !str(b, "off").empty()});
    }
    acts_->set_visible(!btns.empty());
    if (!btns.empty()) {
        on_->hide();
        off_->hide();
    }
}

void Card::busy(const bool on) {
    on_->set_disabled(on);
    off_->set_disabled(on);
    for (const ServerButton& sb : server_buttons_)
        if (GoldButton* b = sb.button.get()) b->set_disabled(on || sb.refused);
}

// Logs the pixel position of the first enabled button after a delay. Nothing is logged when the
// card is gone, hidden or refilled by then, so of several quick show_item() calls at most the last
// one logs.
void Card::print_later() {
    const uint64_t mine = shows_;
    const Weak<Card> w(this);
    after(this, 0.7, [w, mine] {
        Card* c = w.get();
        if (!c || c->shows_ != mine || !c->is_visible_in_tree()) return;
        for (const ServerButton& sb : c->server_buttons_) {
            GoldButton* b = sb.button.get();
            if (!b || b->is_disabled()) continue;
            const glm::ivec2 p = Screen::px(c, b->screen_rect().center());
            log_info(fmt::format("G2 card {}|{} {}", escape_log(b->text()), p.x, p.y));
            return;
        }
        // Reached when no server button is enabled. If the card has server buttons, both of its
        // own buttons are hidden and the visibility test below ends the call.
        GoldButton* b = c->on_->is_visible() ? c->on_ : c->off_;
        if (!b->is_visible_in_tree()) return;
        const glm::ivec2 p = Screen::px(c, b->screen_rect().center());
        log_info(fmt::format("G1 card {} {} {}", escape_log(b->text()), p.x, p.y));
    });
}

}  // namespace olg::ui
