// PBar: the premium health ("hp") or zeal ("zd") bar: a sunken track, the fill with its gloss,
// zeal ticks, a gold edge and the "%d / %d" number, rolling to a new value in P::T_ROLL.
//
//   auto* bar = box->add_child(std::make_unique<PBar>());
//   bar->kind = "zd";                // before use; "hp" by default
//   bar->set_val(hero_zeal, 100);    // rolls from the value shown now; jumps while off screen
//
// It ignores the pointer. A health bar below HP_LOW_K of its maximum turns HP_LOW; a zeal bar at
// 99.9 % or more is full and glows.
#pragma once

#include <memory>
#include <string>

#include "engine/core/tween.h"
#include "engine/ui/control.h"
#include "engine/ui/style_box_flat.h"

namespace olg::ui {

class PBar : public Control {
public:
    explicit PBar(std::string name = "PBar");

    std::string kind = "hp";
    double val = 0.0;    // the value aimed at
    double mx = 1.0;     // never below 1
    double shown = 0.0;  // drawn now

    void set_val(double v, double m, bool roll = true);
    bool low() const;
    bool full() const;

protected:
    void draw(Canvas& canvas) override;
    glm::vec2 minimum_size() const override;

private:
    void show(double v);

    std::shared_ptr<Tween> roll_;
    StyleBoxFlat box_;
};

}  // namespace olg::ui
