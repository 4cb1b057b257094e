// ItemDialog: the phone's full view of one of the hero's items — a centred panel over a dimmed
// screen with a header (cell, name, kind, key facts, close button), a scrolling body in one or
// two columns (properties, the technique block with its choice orbs, recipe, sources) and a
// footer (durability, equip and take-off). It closes by its button, a press on the backdrop,
// Escape, or a swipe sideways or down. It runs nothing itself: `act` and `pick` hand actions up.
//
//   auto* dlg = hud_layer->make_child<ItemDialog>();
//   dlg->open(item, ItemArt::of(main->art), slot_label);
//   dlg->act.connect(this, [this, dlg](const json& a) { dlg->busy(true); equip(a); });
//   dlg->pick.connect(this, [this](const json& a) { choose_technique(a); });   // then refresh
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/tween.h"
#include "engine/core/weak.h"
#include "engine/ui/box_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "ui/parts/gold_button.h"
#include "ui/parts/item_art.h"
#include "ui/parts/orb.h"

namespace olg::ui {

class ItemDialog : public Control {
public:
    static constexpr int DRAW_ORDER = 20;

    explicit ItemDialog(std::string name = "ItemDialog");

    void open(const nlohmann::json& e, const ItemArt& art = {}, const std::string& slot_name = "");
    void refresh(const nlohmann::json& e);
    void busy(bool on);
    void close();

    // The technique texts by id (the hero view's "prd"); when never set, the hero's are read.
    void set_techniques(nlohmann::json prd) { prd_ = std::move(prd); }

    const nlohmann::json& item() const { return item_; }
    PanelContainer* panel() const { return panel_; }
    ScrollContainer* scroll() const { return scroll_; }
    VBoxContainer* body() const { return body_; }
    // Two columns side by side in this build.
    bool wide() const { return wide_; }
    const std::vector<Weak<Orb>>& orbs() const { return orbs_; }
    std::vector<GoldButton*> footer_buttons() const;
    GoldButton* close_button() const { return close_btn_; }
    PanelContainer* hold_tip() const { return tip_; }
    double k() const { return k_; }

    Signal<const nlohmann::json&> act;
    Signal<const nlohmann::json&> pick;
    Signal<> closed;

protected:
    void ready() override;
    void process(double dt) override;
    bool early_input(const InputEvent& event) override;

private:
    void build(const nlohmann::json& e);
    void build_header(VBoxContainer* column, const nlohmann::json& e);
    // The driver's lines on the least width of each part of the column and of the header.
    void report_least_widths() const;
    VBoxContainer* section(VBoxContainer* column, const std::string& title);
    void build_techniques(VBoxContainer* column, const nlohmann::json& pr);
    Orb* choice_orb(Control* parent, const nlohmann::json& texts, bool lit);
    void build_footer(VBoxContainer* column, const nlohmann::json& e);
    void place();
    void place_later();
    void show_hold_tip(const std::string& text, Orb* orb);
    void hide_hold_tip();
    void animate(double backdrop_to, double k_to, double k_time, bool back_out);
    const nlohmann::json& techniques() const;

    nlohmann::json item_;
    ItemArt art_;
    std::string slot_name_;
    nlohmann::json prd_;
    double k_ = 0.0;
    bool closing_ = false;
    bool wide_ = false;
    glm::vec2 last_view_{0.0f};

    ColorRect* backdrop_ = nullptr;
    PanelContainer* panel_ = nullptr;
    PanelContainer* tip_ = nullptr;
    Label* tip_label_ = nullptr;
    ScrollContainer* scroll_ = nullptr;
    VBoxContainer* body_ = nullptr;
    HBoxContainer* footer_ = nullptr;
    GoldButton* close_btn_ = nullptr;
    std::vector<Weak<Orb>> orbs_;
    std::shared_ptr<Tween> motion_;
    uint64_t tip_shows_ = 0;

    // The gesture.
    bool g_on_ = false;
    glm::vec2 g_press_{0.0f};
    float g_scroll_ = 0.0f;
    bool g_top_ = false;
    glm::vec2 g_panel_{0.0f};
    int g_axis_ = 0;  // 0 none, 1 horizontal, 2 vertical
    bool moved_ = false;
};

}  // namespace olg::ui
