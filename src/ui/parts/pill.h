// Pill: an icon and a number in a rounded pill (the gold display), with an optional "+" button.
// The number rolls to each new value after the first; the pill passes the pointer on.
//
//   auto* gold = head->add_child(Pill::make(CanvasTexture::load("ui/icons/coin.png"), hero.gold, true));
//   gold->plus.connect(this, [this] { open_shop(); });
//   gold->set_val(hero.gold);
#pragma once

#include <memory>
#include <optional>

#include "engine/core/signal.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/texture_rect.h"

namespace olg::ui {

class Pill : public PanelContainer {
public:
    explicit Pill(std::string name = "Pill");

    static std::unique_ptr<Pill> make(std::shared_ptr<CanvasTexture> icon, int value, bool with_plus = false);

    // The first value is shown at once; later ones roll from the last shown.
    void set_val(int v);
    // The value last shown; -1 before the first.
    int shown() const { return shown_.value_or(-1); }

    Label* number() const { return num_; }
    TextureRect* icon() const { return icon_; }
    // Null without a "+" button.
    Button* plus_button() const { return plus_btn_; }

    Signal<> plus;

private:
    TextureRect* icon_ = nullptr;
    Label* num_ = nullptr;
    Button* plus_btn_ = nullptr;
    std::optional<int> shown_;  // none until the first value
};

}  // namespace olg::ui
