#include "game/ui/ui_gallery.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/label.h"
#include "game/hero_session.h"
#include "game/ui/win_services.h"
#include "ui/parts/badge.h"
#include "ui/parts/belt.h"
#include "ui/parts/cell.h"
#include "ui/parts/dock.h"
#include "ui/parts/gold_button.h"
#include "ui/parts/idt.h"
#include "ui/parts/item_record.h"
#include "ui/parts/item_tip.h"
#include "ui/parts/pill.h"
#include "ui/parts/shop_row.h"
#include "ui/parts/skill_bar.h"
#include "ui/parts/tabs.h"
#include "ui/parts/target.h"
#include "ui/parts/tray.h"
#include "ui/screen.h"
#include "ui/t.h"

namespace olg::game {
namespace {

using nlohmann::json;
using ui::T;

// How much weaker the worn item of the tooltip's comparison is.
constexpr int WORN_BELOW = 4;

Button* chip(FlowContainer* row, const char* text, const bool on) {
    auto* b = row->make_child<Button>(text, text);
    b->set_theme_type_variation("Chip");
    b->set_toggle_mode(true);
    b->set_pressed_no_signal(on);
    return b;
}

Button* ring_button(FlowContainer* row, const char* name, const char* icon, const int badge) {
    auto* b = row->make_child<Button>("", name);
    b->set_theme_type_variation("RingArt");
    b->set_icon(CanvasTexture::load(icon));
    b->set_custom_minimum_size({T::RING, T::RING});
    ui::Badge::put(b, badge);
    return b;
}

}  // namespace

UiGallery::UiGallery() : VBoxContainer("UiGallery") {}

json UiGallery::all_stacks(const json& view) {
    json out = json::array();
    const json& stacks = obj(view, "stacks");
    for (const json& cat : arr(view, "stackCats")) {
        if (!cat.is_array() || cat.empty() || !cat[0].is_string()) continue;
        for (const json& s : arr(stacks, cat[0].get<std::string>()))
            if (s.is_object()) out.push_back(s);
    }
    if (!out.empty() || arr(view, "stackCats").size() > 0) return out;
    for (const auto& [key, list] : stacks.items())
        for (const json& s : arr(stacks, key))
            if (s.is_object()) out.push_back(s);
    return out;
}

json UiGallery::shop_copy(const json& item, const int price, const char* why) {
    json x = item.is_object() ? item : json::object();
    const int tier = ui::IDT::of(item);
    x["sub"] = fmt::format("Тир {}", tier > 0 ? tier : 1);
    x["price"] = price;
    if (why) x["why"] = why;
    return x;
}

void UiGallery::heading(const char* text) { list_->make_child<Label>(text, text)->set_theme_type_variation("H3"); }

FlowContainer* UiGallery::row(const char* name) {
    auto* r = list_->make_child<FlowContainer>(name);
    r->add_theme_constant_override("h_separation", int(T::GAP));
    r->add_theme_constant_override("v_separation", int(T::GAP));
    return r;
}

void UiGallery::ready() {
    auto* scroll = make_child<ScrollContainer>("Scroll");
    scroll->set_h_size_flags(SizeFlags::expand_fill);
    scroll->set_v_size_flags(SizeFlags::expand_fill);
    list_ = scroll->make_child<VBoxContainer>("List");
    list_->set_h_size_flags(SizeFlags::expand_fill);
    list_->add_theme_constant_override("separation", int(T::GAP));

    const HeroSession* hero = WinServices::hero_of(this);
    const json view = hero ? hero->v.raw() : json::object();
    const json& bag = arr(view, "bag");
    const json stacks = all_stacks(view);
    const ui::ItemArt art = WinServices::art_of(this);
    const bool phone = T::is_phone(ui::Screen::size(this));

    heading("Оформление: «Пергамент»");
    FlowContainer* buttons = row("Buttons");
    buttons->add_child(ui::GoldButton::make("Купить"));
    buttons->add_child(ui::GoldButton::make("Отмена", false));
    buttons->add_child(ui::GoldButton::make("Нельзя"))->set_disabled(true);
    chip(buttons, "Все", true);
    chip(buttons, "Оружие", false);
    list_->make_child<ui::Tabs>("Tabs")->set_items({"Купить", "Продать", "Сумки"}, 0);

    FlowContainer* pills = row("Pills");
    pills->add_child(ui::Pill::make(CanvasTexture::load("ui/icons/ic_gold.png"), int(num(view, "gold", 0)), true));
    pills->add_child(ui::Pill::make(CanvasTexture::load("ui/icons/ic_gems.png"), GEMS, true));
    ring_button(pills, "Journal", "ui/icons/ic_journal.png", 3);
    ring_button(pills, "Bag", "ui/icons/ic_inventory.png", -1);

    heading("Котомка");
    auto* tray = list_->make_child<ui::Tray>("Tray");
    tray->set_theme_type_variation("Tray");
    json firsts = json::array();
    for (size_t i = 0; i < bag.size() && firsts.size() < size_t(BAG_CELLS); ++i)
        if (bag[i].is_object()) firsts.push_back(bag[i]);
    firsts.push_back(nullptr);
    const float side = phone ? T::CELL_PHONE : T::CELL;
    const std::vector<ui::Cell*> cells = tray->fill(firsts, [&](ui::Cell* c, const json& e) {
        if (e.is_object()) c->set_item(e, art);
        else c->set_empty("", art);
        c->size_to(side);
    });
    if (cells.size() > 1) cells.front()->set_pressed_no_signal(true);

    heading("Подсказка вещи (ПК) и рамка цели");
    if (!firsts[0].is_null()) {
        auto* tip = list_->make_child<ui::ItemTip>("Tip");
        const auto power = ui::ItemPower::of(firsts[0]);
        tip->show_tip(firsts[0], power ? power->g - WORN_BELOW : -1);
    }
    list_->make_child<ui::Target>("Target")
        ->set_target({{"n", "Одичавший фермер"},
                      {"gz", 12},
                      {"hp", 140},
                      {"mx", 200},
                      {"marks", json::array({json::array({"fire", 3}), json::array({"frost", 2}),
                                             json::array({"poison", 4}), json::array({"stun", 1})})},
                      {"hint", "Нажмите ещё раз — напасть"}});

    heading("Лавка и пояс");
    const int prices[] = {140, 400};
    for (int i = 0; i < 2 && i < int(firsts.size()) && firsts[size_t(i)].is_object(); ++i)
        list_->make_child<ui::ShopRow>("Shop" + std::to_string(i))
            ->set_row(shop_copy(firsts[size_t(i)], prices[i], i == 1 ? "Мало золота" : nullptr), art);
    json belt = json::object();
    if (stacks.size() > 0) belt["food"] = stacks[0];
    if (stacks.size() > 1) belt["pot"] = stacks[1];
    list_->make_child<ui::Belt>("Belt")->set_belt(belt, art);

    heading(phone ? "Полоса вкладок (телефон)" : "Панель приёмов (ПК) и полоса вкладок (телефон)");
    if (!phone) {
        json slots = json::array();
        const std::pair<const char*, const char*> sample[] = {
            {"pot", "res://ui/icons/potion.png"}, {"food", "res://ui/icons/ic_t_potion.png"},
            {"p1", "res://ui/icons/swords.png"},  {"p2", "res://ui/icons/scroll.png"},
            {"p3", "res://ui/icons/ic_t_rune.png"}, {"crown", "res://ui/icons/swords.png"},
            {"dash", "res://ui/icons/up.png"}};
        for (const auto& [s, ic] : sample) slots.push_back({{"s", s}, {"ic", ic}});
        list_->make_child<ui::SkillBar>("SkillBar")->set_slots(slots, art);
    }
    auto* dock = list_->make_child<ui::Dock>("Dock");
    dock->set_items({{"world", "Мир", CanvasTexture::load("ui/icons/ic_map.png")},
                     {"hero", "Герой", CanvasTexture::load("ui/icons/ic_hero.png")},
                     {"bag", "Котомка", CanvasTexture::load("ui/icons/ic_inventory.png"), true},
                     {"journal", "Летопись", CanvasTexture::load("ui/icons/ic_journal.png")},
                     {"chat", "Общение", CanvasTexture::load("ui/icons/ic_chat.png")}},
                    "world");
    dock->set_badge("journal", 2);

    logf("L11a gallery paper bag={} stacks={}", bag.size(), stacks.size());
}

}  // namespace olg::game
