// The style gallery's four sample windows and its confirmation modal, filled from D.
#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "engine/core/input_event.h"
#include "engine/io/json_read.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/center_container.h"
#include "engine/ui/check_box.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/option_button.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/rich_label.h"
#include "engine/ui/tab_bar.h"
#include "engine/ui/tab_container.h"
#include "engine/ui/text_edit.h"
#include "engine/ui/texture_rect.h"
#include "ui/premium/felt_tray.h"
#include "ui/parts/bar.h"
#include "ui/parts/cell.h"
#include "ui/premium/d.h"
#include "ui/premium/p_bar.h"
#include "ui/premium/p_card.h"
#include "ui/premium/p_cell.h"
#include "ui/premium/premium_gallery.h"
#include "ui/t.h"

namespace olg::ui {

namespace {

// The dot of a dot caption: a 10 px box with a filled circle at its centre.
class Dot : public Control {
public:
    // The dot is plain drawing with a fixed colour; to show another colour, make a new one.
    explicit Dot(const Color& color) : Control("Dot"), color_(color) {
        // The circle's radius of 4.5 in a 10 px box leaves half a pixel free at each edge: centred
        // at 5, it runs from 0.5 to 9.5.
        set_custom_minimum_size({10.0f, 10.0f});
        set_v_size_flags(SizeFlags::shrink_center);
        set_mouse_filter(MouseFilter::ignore);
    }

protected:
    void draw(Canvas& canvas) override { canvas.draw_circle(size() * 0.5f, 4.5f, color_); }

private:
    Color color_;
};

// The parent owns the label and the returned pointer only borrows it, so callers can chain a
// setter. Every label starts with the node name "Text"; those that must be found later are renamed
// by the caller. A null variation leaves the theme type untouched.
Label* label(Control* parent, const std::string& text, const char* variation, const bool wrap = false) {
    auto* l = parent->make_child<Label>(text, "Text");
    if (variation) l->set_theme_type_variation(variation);
    l->set_autowrap(wrap);
    return l;
}

// The height is a minimum, not a fixed size, and the minimum width is 0, so a button can shrink
// with its column and wrap its caption. As with label, null means no variation.
Button* tall_button(Control* parent, const std::string& text, const char* variation, const float height = P::BTN_H) {
    auto* b = parent->make_child<Button>(text, "Sample");
    if (variation) b->set_theme_type_variation(variation);
    b->set_custom_minimum_size({0.0f, height});
    b->set_autowrap(true);
    b->set_h_size_flags(SizeFlags::expand_fill);
    return b;
}

// The gaps go on the node as overrides, whereas the row and column boxes in these windows take
// theirs from a theme variation such as "Row8" or "Gap4".
FlowContainer* flow(Control* parent, const int h_gap, const int v_gap, const char* name = "Flow") {
    auto* f = parent->make_child<FlowContainer>(name);
    f->add_theme_constant_override("h_separation", h_gap);
    f->add_theme_constant_override("v_separation", v_gap);
    return f;
}

// Looks the box up by its node name, and callers use the result unchecked, so pass only a panel
// that came from Parts::section.
VBoxContainer* box_of(PanelContainer* section) { return section->get_node_as<VBoxContainer>("box"); }

std::shared_ptr<CanvasTexture> icon(const char* path) { return CanvasTexture::load(path); }

// A key and its value: the key taking the free width, the value in "Num" at the body size.
std::unique_ptr<HBoxContainer> kv_row(const std::string& key, const std::string& value,
                                      const std::optional<Color>& color) {
    auto row = std::make_unique<HBoxContainer>("Kv");
    row->set_theme_type_variation("Row8");
    label(row.get(), key, "Small")->set_h_size_flags(SizeFlags::expand_fill);
    auto* v = label(row.get(), value, "Num");
    v->set_font_size(P::FS_BODY);
    // Without a colour the value keeps what the theme gives "Num". The property rows of _tip rely
    // on that, while _kv always passes a colour.
    if (color) v->set_font_color(*color);
    return row;
}

}  // namespace

// ---- the game cells' picture source ----

Task<std::shared_ptr<CanvasTexture>> PremiumGallery::DemoArt::tex(std::string path) const {
    return art().tex(std::move(path));
}

ItemArt PremiumGallery::DemoArt::art() const { return D::art(); }

// ---- small builders ----

std::unique_ptr<HBoxContainer> PremiumGallery::_kv(const std::string& key, const std::string& value,
                                                   const Color& color) {
    return kv_row(key, value, color);
}

std::unique_ptr<HBoxContainer> PremiumGallery::_dot_label(const std::string& text, const Color& color) {
    auto row = std::make_unique<HBoxContainer>("DotLabel");
    row->set_theme_type_variation("Row4");
    row->make_child<Dot>(color);
    label(row.get(), text, "Small");
    return row;
}

// Builds a detached panel that the caller places with add_child. Rows depend on the record: tier
// and quality appear only above 0, power only when its key exists, and the comparison only beside
// a power. The name and line labels are made in every case.
std::unique_ptr<PanelContainer> PremiumGallery::_tip(const nlohmann::json& rec) {
    auto panel = std::make_unique<PanelContainer>("SampleTip");
    panel->set_theme_type_variation("Frame");
    auto* col = panel->make_child<VBoxContainer>("Column");
    col->set_theme_type_variation("Gap4");
    const int t = int(num(rec, "t", 0.0)), q = int(num(rec, "q", 0.0));
    // Worked out before the tier is checked, so P::tier_col has to accept 0 even though the colour
    // is used only for tiers above it.
    const Color tier_ink = P::tier_col(t).lightened(0.2f);
    auto* name = label(col, str(rec, "n", ""), "H3", true);
    name->set_name("Name");
    if (t > 0) name->set_font_color(tier_ink);
    label(col, str(rec, "line", ""), "Dim")->set_name("Line");
    if (t > 0) col->add_child(_kv("Тир", fmt::format("{} · {}", P::tier_roman(t), P::tier_name(t)), tier_ink));
    if (q > 0) col->add_child(_kv("Качество", std::string(P::quality_name(q)), P::INK));
    // The key's presence decides here, not its value: a record with power 0 still gets the row,
    // unlike tier and quality, where 0 means there is none to show.
    if (rec.contains("pw")) {
        auto* row = col->make_child<HBoxContainer>("Power");
        row->set_theme_type_variation("Row8");
        auto* pw = label(row, fmt::format("Мощь {}", int(num(rec, "pw", 0.0))), "Num");
        pw->set_font_color(P::PW);
        // A comparison of 12 reads "+12 к надетому" in "Good" and one of -5 reads "-5 к надетому"
        // in "Err". The plus is written by hand because formatting adds a sign to negative numbers
        // only. Zero gets no label.
        if (const int cmp = int(num(rec, "cmp", 0.0)); cmp != 0) {
            // The number's own sign: a plain hyphen-minus, unlike the item tooltips' U+2212.
            auto* c = label(row, cmp > 0 ? fmt::format("+{} к надетому", cmp) : fmt::format("{} к надетому", cmp),
                            cmp > 0 ? "Good" : "Err");
            c->set_name("Compare");
            c->set_v_size_flags(SizeFlags::shrink_center);
        }
    }
    // An entry must be an array starting with two strings; anything else is skipped without a row,
    // and elements after the second are ignored. The size test comes before the indexing, which it
    // guards.
    if (const auto it = rec.find("props"); it != rec.end() && it->is_array())
        for (const auto& p : *it)
            if (p.is_array() && p.size() >= 2 && p[0].is_string() && p[1].is_string())
                col->add_child(kv_row(p[0].get<std::string>(), p[1].get<std::string>(), std::nullopt));
    return panel;
}

// ---- 1: the bag ----

std::unique_ptr<Parts::Window> PremiumGallery::_win_bag() {
    // This build appends to tray_ and, through _tiers_section, to tiers_ without clearing them.
    // Both have to be empty on entry, because pick uses a cell's position in tray_ as its record's
    // index in D::ITEMS.
    auto win = Parts::window("Котомка", icon("ui/icons/ic_inventory.png"));
    VBoxContainer* body = win->body();
    auto* tabs = body->make_child<TabBar>("Tabs");
    tabs->set_tabs({"Вещи", "Ресурсы", "Зелья", "Руны"});
    tabs->set_tab_disabled(3, true);

    auto* tray = body->add_child(std::make_unique<FeltTray>());
    // Three columns are only the starting value; fit_tray sets the count and the cell side from
    // the stage's size.
    tray_grid_ = tray->make_child<GridContainer>(3, "Cells");
    tray_grid_->add_theme_constant_override("h_separation", int(P::CELL_GAP));
    tray_grid_->add_theme_constant_override("v_separation", int(P::CELL_GAP));
    // Every record gets a cell, in order and with none skipped, which keeps tray_ and D::ITEMS
    // aligned index for index.
    for (const auto& rec : D::ITEMS) {
        auto* cell = tray_grid_->make_child<PCell>();
        cell->set_item(D::tex(str(rec, "img", "")), int(num(rec, "t", 0.0)), int(num(rec, "k", 0.0)),
                       int(num(rec, "q", 0.0)));
        cell->set_tooltip(_tip_text(rec));  // after the fill, which clears it
        cell->set_disabled(boolean(rec, "dis", false));
        cell->set_pressed_no_signal(boolean(rec, "sel", false));
        // The captured cell is the sender of the signal itself, so the bare pointer is good
        // whenever this handler runs.
        cell->pressed.connect(this, [this, cell] { pick(cell); });
        tray_.push_back(cell);
    }

    label(body, "Рамка и римская цифра — один тир. Качество — отдельно, в подсказке. Демо-данные.", "Muted", true)
        ->set_name("Legend");
    body->add_child(_tiers_section());
    // The first tip describes record 0 whichever cell is marked "sel", so D::ITEMS must hold at
    // least one record. The pointer is kept because pick swaps this panel for another.
    tip_ = body->add_child(_tip(D::ITEMS[0]));

    auto* actions = flow(body, 8, 8, "Actions");
    for (const auto& [text, variation] : {std::pair{"Надеть", "GoldButton"}, std::pair{"Подробнее", "SecondButton"},
                                          std::pair{"Продать", "DangerButton"}})
        tall_button(actions, text, variation);
    return win;
}

// Works from the stage's present size, not the build-time width that sized the tier cells. Columns
// and cell side come from one TrayFit and have to be applied together, or the row would no longer
// match the width it was worked out for.
void PremiumGallery::fit_tray() {
    // Does nothing until both the stage and the bag window's grid exist, so an early call is
    // harmless.
    if (!stage_ || !tray_grid_) return;
    const TrayFit f = tray_fit(stage_->size().x);
    tray_grid_->set_columns(f.columns);
    for (PCell* c : tray_) c->size_to(f.side);
}

void PremiumGallery::pick(PCell* cell) {
    // The position found here serves twice: it rejects a cell that is not in the tray, and it
    // later picks the record for the tip.
    const auto at = std::find(tray_.begin(), tray_.end(), cell);
    if (at == tray_.end() || cell->is_disabled()) return;
    for (PCell* c : tray_) {
        // Each cell is set outright, not toggled, so a second press on the selected cell leaves it
        // selected. The state is set without a signal, so this loop does not set off further
        // handlers.
        c->set_pressed_no_signal(c == cell);
        c->queue_redraw();
    }
    // With no tip in place the selection has still changed; only the swap below is left out.
    if (!tip_) return;
    Node* body = tip_->parent();
    // The place must be read before the old tip is removed. The search needs no bound, because
    // tip_ is by definition among the children of its own parent.
    size_t index = 0;
    while (body->child(index) != tip_) ++index;
    body->remove_child(tip_);
    // The new tip is appended last and then moved back. With the tip at 4 and the actions at 5,
    // removal shifts the actions to 4, the new tip lands at 5, and the move restores tip 4 and
    // actions 5.
    tip_ = body->add_child(_tip(D::ITEMS[size_t(at - tray_.begin())]));
    body->move_child(tip_, index);
}

std::unique_ptr<PanelContainer> PremiumGallery::_tiers_section() {
    auto section = Parts::section("Тиры I–V");
    auto* row = flow(box_of(section.get()), 8, 8, "Tiers");
    // Chosen once per build from the build-time width: 88 from P::PHONE_W upwards, 72 below it.
    // fit_tray does not touch these cells.
    const float side = tier_side(_stage_w());
    for (int t = 1; t <= 5; ++t) {
        auto* col = row->make_child<VBoxContainer>("Tier");
        col->set_theme_type_variation("Gap4");
        auto* cell = col->make_child<PCell>();
        cell->size_to(side);
        // Tier and quality rise together from 1 to 5, so each frame is seen with its own quality.
        // The third argument, which the tray fills from "k", is 12 on the middle tier and 0 on the
        // others.
        cell->set_item(D::tex("demo_axe"), t, t == 3 ? 12 : 0, t);
        // Set after set_item for the same reason as in the tray: filling a cell clears its hover
        // text.
        cell->set_tooltip(
            fmt::format("Тир {} · {}\nКачество: {}", P::tier_roman(t), P::tier_name(t), P::quality_name(t)));
        tiers_.push_back(cell);
        auto* caption = label(col, fmt::format("{} {}", P::tier_roman(t), P::tier_name(t)), "Muted");
        caption->set_font_size(P::FS_BADGE);
        caption->set_horizontal_alignment(HAlign::center);
        // Both possible sides, 88 and 72, are under 100, so the caption is at least 100 wide and
        // the tier's column is wider than its cell. Only a side above 100 would take over.
        caption->set_custom_minimum_size({std::max(side, 100.0f), 0.0f});
    }
    return section;
}

// ---- 2: the hero ----

std::unique_ptr<Parts::Window> PremiumGallery::_win_hero() {
    const nlohmann::json& h = D::HERO;
    auto win = Parts::window("Герой", icon("ui/icons/ic_hero.png"));
    VBoxContainer* body = win->body();

    auto* head = body->make_child<HBoxContainer>("Head");
    head->set_theme_type_variation("Row12");
    // The icon path is passed on as a C string, so PCard::FIST has to be null-terminated.
    head->add_child(Parts::power(int(num(h, "pw", 0.0)), icon(PCard::FIST.data())));
    auto* who = head->make_child<VBoxContainer>("Who");
    who->set_theme_type_variation("Gap4");
    who->set_h_size_flags(SizeFlags::expand_fill);
    label(who, str(h, "name", ""), "HudName")->set_name("Name");
    label(who, str(h, "title", ""), "Dim")->set_name("Title");
    auto* hp = who->make_child<PBar>("Hp");
    hp->set_h_size_flags(SizeFlags::expand_fill);
    // The fallback maximum is 1, not 0, so a record without "hp_max" still gives the bar a usable
    // range.
    hp->set_val(num(h, "hp", 0.0), num(h, "hp_max", 1.0), false);
    auto* zd = who->make_child<PBar>("Zd");
    zd->kind = "zd";
    zd->set_custom_minimum_size({0.0f, P::BAR_H_SM + 4.0f});  // tall enough to carry its numbers
    zd->set_val(num(h, "zd", 0.0), num(h, "zd_max", 1.0), false);

    auto* legend = flow(body, 12, 12, "Legend");
    legend->add_child(_dot_label("Здоровье", P::HP));
    legend->add_child(_dot_label("Задор", P::ZD));
    legend->add_child(_dot_label("Мощь — сила вещей", P::PW));

    auto* xp = body->make_child<HBoxContainer>("Xp");
    xp->set_theme_type_variation("Row8");
    label(xp, "Опыт", "Small")->set_h_size_flags(SizeFlags::expand_fill);
    label(xp, _fmt((long long)num(h, "xp", 0.0)), "Num")->set_font_color(P::XP);

    body->add_child(Parts::divider());

    auto* stats = body->add_child(Parts::section("Характеристики"));
    auto* grid = box_of(stats)->make_child<GridContainer>(3, "Stats");
    if (const auto it = h.find("stats"); it != h.end() && it->is_array())
        for (const auto& s : *it) {
            // Only the shape is checked here. The first three elements must be strings, since
            // get<std::string>() throws on another type.
            if (!s.is_array() || s.size() < 3) continue;
            auto* cell = grid->make_child<VBoxContainer>("Stat");
            cell->set_theme_type_variation("Gap2");
            cell->set_h_size_flags(SizeFlags::expand_fill);
            // The first element is a lookup key for the colour and is never shown; the second is
            // the caption and the third the value. A key that P::STAT does not know gets the
            // ordinary ink.
            const auto colour = P::STAT.find(s[0].get<std::string>());
            cell->add_child(_dot_label(s[1].get<std::string>(), colour != P::STAT.end() ? colour->second : P::INK));
            label(cell, s[2].get<std::string>(), "Num");
        }
    // Ownership passes to the caller on return but the window object stays where it is, so a plain
    // pointer taken now remains good for the handler. The grid follows the window's own width, not
    // the stage's: 419 gives two columns, 420 gives three.
    Control* window = win.get();
    window->resized.connect(grid, [window, grid] { grid->set_columns(stat_columns(window->size().x)); });

    auto* skills = body->add_child(Parts::section("Приёмы"));
    auto* orbs = flow(box_of(skills), 12, 12, "Orbs");
    // The share of zeal that the orbs are shown with: 45 of 60 gives 0.75. A maximum below 1
    // counts as 1, which rules out a division by zero.
    const double zeal = num(h, "zd", 0.0) / std::max(1.0, num(h, "zd_max", 1.0));
    const bool caps = key_caps(_stage_w());
    for (const auto& o : D::ORBS) orbs->add_child(Parts::orb(o, zeal, caps));
    return win;
}

// ---- 3: buttons and fields ----

std::unique_ptr<Parts::Window> PremiumGallery::_win_buttons() {
    // The stage has to exist before this window is built, because its resize signal is connected
    // below without a check.
    auto win = Parts::window("Кнопки и поля");
    VBoxContainer* body = win->body();

    auto* grid = body->make_child<GridContainer>(2, "Buttons");
    tall_button(grid, "Обычная", nullptr);
    tall_button(grid, "Основная", "GoldButton");
    tall_button(grid, "Второстепенная", "SecondButton");
    tall_button(grid, "Неактивная", "GoldButton")->set_disabled(true);
    Button* held = tall_button(grid, "Нажатая", nullptr);
    // Toggle mode comes first, as being held down is a lasting state only for a toggle button.
    held->set_toggle_mode(true);
    held->set_pressed_no_signal(true);
    tall_button(grid, "Опасная", "DangerButton");
    Control* stage = stage_;
    // The handler is tied to the grid, which it changes, and reads the stage's width: 479 gives
    // one column, 480 gives two.
    stage_->resized.connect(grid, [stage, grid] { grid->set_columns(button_columns(stage->size().x)); });
    // The handler acts only on a later resize, so the first column count is set here from the
    // build-time width.
    grid->set_columns(button_columns(_stage_w()));

    focus_ = tall_button(body, "С фокусом (клавиатура)", nullptr);
    focus_->set_name("Focus");
    focus_->set_focus_mode(FocusMode::click);
    Button* focus = focus_;
    // Focus can be taken only inside the tree, and this window is still detached, so the grab
    // waits in after_build_. The lambda holds this build's button instead of reading focus_ when
    // it runs.
    after_build_.push_back([focus] { focus->grab_focus(); });

    auto* chips = flow(body, 8, 8, "Chips");
    for (const char* text : {"Все", "Оружие", "Броня", "Сырьё"}) {
        auto* chip = chips->make_child<Button>(text, "Chip");
        chip->set_theme_type_variation("Chip");
        chip->set_toggle_mode(true);
        chip->set_custom_minimum_size({0.0f, P::TAP_MIN});
        // The string_view makes this a comparison of text; comparing the two char pointers would
        // not be reliable. Only "Все" starts pressed, and the chips are independent toggles with
        // nothing here to release the others.
        chip->set_pressed_no_signal(std::string_view(text) == "Все");
    }

    auto* line = body->make_child<LineEdit>("", "Line");
    line->set_placeholder("Строка ввода: имя гильдии…");
    line->set_custom_minimum_size({0.0f, P::TAP_MIN});
    body->make_child<TextEdit>("Многострочное поле.\nТекст игроков — простым текстом.", "Lines")
        ->set_custom_minimum_size({0.0f, 76.0f});

    auto* options = flow(body, 16, 16, "Options");
    options->make_child<CheckBox>("Левша", "Left")->set_pressed_no_signal(true);
    options->make_child<CheckBox>("Звук", "Sound");
    auto* quality = options->make_child<OptionButton>("Quality");
    for (const char* q : {"Качество: Авто", "Низкое", "Среднее", "Высокое"}) quality->add_item(q);
    quality->select(0);
    quality->set_custom_minimum_size({0.0f, P::TAP_MIN});

    auto* progress = body->make_child<ProgressBar>("Progress");
    // The range is set before the value, so 62 is placed on a scale of 0 to 100.
    progress->set_range(0, 100);
    progress->set_value(62);
    progress->set_show_percentage(false);
    progress->set_custom_minimum_size({0.0f, 14.0f});

    auto* pages = body->make_child<TabContainer>("Pages");
    pages->set_custom_minimum_size({0.0f, 120.0f});
    for (const char* tab : {"Сезон", "Соперники"})
        label(pages->make_child<VBoxContainer>(tab), fmt::format("Содержимое вкладки «{}».", tab), nullptr, true);
    return win;
}

// ---- 4: texts, messages and the comparison ----

std::unique_ptr<Parts::Window> PremiumGallery::_win_misc() {
    auto win = Parts::window("Текст, сообщения, сравнение");
    VBoxContainer* body = win->body();
    // An empty variation is turned into null in the call, because label tests only the pointer and
    // would otherwise set an empty type name.
    for (const auto& [variation, text] :
         {std::pair{"Title", "Заголовок окна"}, std::pair{"H2", "Заголовок раздела"}, std::pair{"H3", "Название предмета"},
          std::pair{"", "Основной текст: подойдите к Кузне Однобрового."},
          std::pair{"Dim", "Вторичный текст: тир IV · Отменное"},
          std::pair{"Muted", "Приглушённый: недоступно до Мощи 25"}, std::pair{"Num", "1 250 · 43 · 12 %"}})
        label(body, text, *variation ? variation : nullptr, true);

    auto* rich = body->make_child<RichLabel>("Summary");
    rich->set_autowrap(true);
    rich->append_text("Сводка боя:", RichStyle{.bold = true});
    rich->append_text(" урон 2 140, получено 860. ");
    rich->append_text("Звание боя: «Принял на грудь»", RichStyle{.color = P::GOLD_HI});

    body->add_child(Parts::divider());

    auto* toast = body->make_child<PanelContainer>("Toast");
    toast->set_theme_type_variation("Toast");
    auto* toast_row = toast->make_child<HBoxContainer>("Row");
    toast_row->set_theme_type_variation("Row12");
    auto* pic = toast_row->make_child<TextureRect>(D::tex("demo_axe"), "Icon");
    // The picture's own size is ignored so that the minimum size set below decides the icon's
    // place; the stretch mode then keeps its proportions inside that square.
    pic->set_ignore_texture_size(true);
    pic->set_stretch_mode(TextureRect::Stretch::keep_aspect_centered);
    pic->set_custom_minimum_size({P::ICON_BIG, P::ICON_BIG});
    pic->set_v_size_flags(SizeFlags::shrink_center);
    auto* toast_text = label(toast_row, "Колун-Ворчун — в Котомке", "ToastText", true);
    toast_text->set_h_size_flags(SizeFlags::expand_fill);
    toast_text->set_v_size_flags(SizeFlags::shrink_center);

    // Each press adds another layer, even while one is still open.
    tall_button(body, "Открыть окно подтверждения", nullptr)->pressed.connect(this, [this] { _confirm(); });
    tall_button(body, "Наведите — подсказка движка", "SecondButton")
        ->set_tooltip("Это всплывающая подсказка (Tooltip) в теме.");

    body->add_child(Parts::divider());

    auto* compare = body->add_child(Parts::section("Сейчас в игре (для сравнения)"));
    VBoxContainer* box = box_of(compare);
    auto* cells = flow(box, 8, 8, "GameCells");
    // Stops at three cells, or sooner when D::ITEMS is shorter.
    for (size_t i = 0; i < 3 && i < D::ITEMS.size(); ++i) {
        const nlohmann::json& rec = D::ITEMS[i];
        auto* cell = cells->make_child<Cell>();
        cell->size_to(T::CELL_PHONE);
        const int t = int(num(rec, "t", 0.0));
        // Nested braces whose pairs start with a string become JSON objects, so "gz" is an object
        // inside the item. The tier is written at both levels, and the record's power goes in as
        // "g".
        nlohmann::json item = {{"img", str(rec, "img", "")},
                               {"t", t},
                               {"gz", {{"g", int(num(rec, "pw", 0.0))}, {"t", t}, {"q", int(num(rec, "q", 0.0))}, {"r", 0}}}};
        // Its parts are made as it enters the stage's tree.
        after_build_.push_back([cell, item = std::move(item)] { cell->set_item(item, DemoArt().art()); });
    }
    auto* bar = box->make_child<Bar>("GameBar");
    bar->hp = true;
    bar->set_custom_minimum_size({220.0f, 22.0f});
    bar->set_h_size_flags(SizeFlags::shrink_begin);
    const nlohmann::json& h = D::HERO;
    // Capturing the reference by value copies the whole hero record into the lambda, so the
    // callback does not depend on D::HERO when it runs.
    after_build_.push_back([bar, h] { bar->set_val(int(num(h, "hp", 0.0)), int(num(h, "hp_max", 1.0))); });
    label(box,
          "Прежний отсек (ui/parts/cell): рамка и цифра — один цвет тира; насечки закалки и точки рун он "
          "дорисовывает сам, когда их нет в данных.",
          "Muted", true);
    return win;
}

// ---- the confirmation modal ----

void PremiumGallery::_confirm() {
    if (!stage_) return;
    auto* layer = stage_->make_child<Control>("Confirm");
    layer->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    // The layer itself lets the pointer through; catching presses is left to the shade, which
    // covers the same area.
    layer->set_mouse_filter(MouseFilter::ignore);
    // Shared by the shade and both buttons, each holding its own copy. The check makes a second
    // press on a closing layer harmless, and the deferred free lets the sender finish its signal
    // before it is destroyed along with the layer.
    const auto close = [layer] {
        if (!layer->is_queued_for_deletion()) layer->queue_free();
    };
    auto* shade = layer->make_child<Panel>("Shade");
    shade->set_theme_type_variation("Shade");
    shade->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    shade->gui_event.connect(layer, [close](const InputEvent& e) {
        // Only the start of a mouse press or a touch closes the layer. Releases and pointer moves
        // do not, nor does the wheel, which is reported as a mouse button.
        const bool press = (e.kind == InputEvent::Kind::mouse_button && e.pressed && !e.is_wheel()) ||
                           (e.kind == InputEvent::Kind::touch && e.pressed);
        if (press) close();
    });
    auto* centre = layer->make_child<CenterContainer>("Centre");
    centre->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    // The centring box covers the whole shade and lies above it, so it has to ignore the pointer;
    // otherwise presses beside the panel would never reach the shade.
    centre->set_mouse_filter(MouseFilter::ignore);
    auto* panel = centre->make_child<PanelContainer>("Modal");
    panel->set_theme_type_variation("Modal");
    // Leaves 16 px on each side of a narrow stage: at a width of 360 the panel asks for at most
    // 328. The width is taken once, on opening, and does not follow a later resize.
    panel->set_custom_minimum_size({std::min(P::MODAL_W, stage_->size().x - 32.0f), 0.0f});
    auto* col = panel->make_child<VBoxContainer>("Column");
    col->set_theme_type_variation("Gap12");
    label(col, "Продать вещь?", "H2")->set_name("Heading");
    label(col, "Колун-Ворчун (тир IV) уйдёт торговцу за 340 золота. Вернуть нельзя.", nullptr, true)->set_name("Text");
    col->add_child(Parts::divider());
    auto* row = col->make_child<HBoxContainer>("Buttons");
    row->set_theme_type_variation("Row12");
    // Both buttons do the same thing, closing the layer; no item is sold in this sample.
    tall_button(row, "Отмена", "SecondButton")->pressed.connect(layer, close);
    tall_button(row, "Продать", "GoldButton")->pressed.connect(layer, close);
    // The new layer was appended after the bands and would cover them, so the bands are moved back
    // to the last place. The index cannot underflow, as the stage holds at least the layer just
    // made.
    if (overlay_) stage_->move_child(overlay_, stage_->children().size() - 1);
}

// No separate list is kept: layers are recognised by the node name that _confirm gives them, so
// the two must change together. New layers are appended and moving the bands does not reorder
// them, so child order is opening order. A layer already closing is left out even while it is
// still in the tree.
std::vector<Control*> PremiumGallery::modal_layers() const {
    std::vector<Control*> out;
    if (!stage_) return out;
    for (const auto& child : stage_->children())
        if (child->name() == "Confirm" && !child->is_queued_for_deletion())
            if (auto* c = dynamic_cast<Control*>(child.get())) out.push_back(c);
    return out;
}

}  // namespace olg::ui
