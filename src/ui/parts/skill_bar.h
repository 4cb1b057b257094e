// SkillBar: the desktop row of technique orbs in a fixed slot order, each with the key that fires
// it written under it, followed by the auto-fight toggle and the mount button. The bar connects
// nothing to its orbs: the owner takes each with `orb` and connects to it.
//
//   bar->set_slots(json::array({{{"s", "p1"}, {"ic", b["img"]}}, ...}), ItemArt::of(main->art));
//   if (Orb* o = bar->orb("p1")) o->tap.connect(this, [this] { press("p1"); });
//   bar->auto_toggled.connect(this, [this](bool on) { set_auto(on); });
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/panel_container.h"
#include "ui/parts/item_art.h"
#include "ui/parts/orb.h"

namespace olg::ui {

class SkillBar : public PanelContainer {
public:
    static constexpr std::array<const char*, 8> ORDER = {"pot", "food", "p1", "p2", "crown", "p3", "p4", "dash"};

    explicit SkillBar(std::string name = "SkillBar");

    // Rebuilds the orbs from entries {"s": slot, "ic": icon picture path}; slots outside ORDER
    // are ignored, and a later entry for a slot replaces an earlier one. Key labels show the
    // bindings of the moment.
    void set_slots(const nlohmann::json& list, const ItemArt& art = {});
    Orb* orb(std::string_view slot) const;
    // Our names for Space, Shift and Tab, else the platform's name of the key.
    static std::string key_name(int code);

    Button* auto_btn() const { return auto_btn_; }
    Button* mount_btn() const { return mount_btn_; }
    HBoxContainer* row() const { return row_; }

    Signal<bool> auto_toggled;
    Signal<> mount;

private:
    VBoxContainer* add_tail(Button*& button, const char* text, const char* tip, const char* key);

    HBoxContainer* row_ = nullptr;
    Button* auto_btn_ = nullptr;
    Button* mount_btn_ = nullptr;
    std::map<std::string, Orb*, std::less<>> orbs_;
};

}  // namespace olg::ui
