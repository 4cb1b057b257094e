// Bar: a progress bar with a centred caption ("%d / %d", or a fixed `cap`) whose number rolls to
// each new value over NUM_ROLL. A health bar (`hp`, set before it enters the interface) takes the
// "HpBar" look and turns its caption HP_LOW below 30 %. It ignores the pointer.
//
//   auto* hp = head->make_child<Bar>();
//   hp->hp = true;
//   hp->set_val(hero.hp, hero.hp_max);     // rolls from the last value
//   cast->cap = "Заклинание";  cast->put(elapsed, total);   // at once
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"

namespace olg::ui {

class Bar : public ProgressBar {
public:
    explicit Bar(std::string name = "Bar");

    bool hp = false;
    std::string cap;

    // The maximum becomes max(1, mx); the first value (or any while not attached) is shown at
    // once, later ones roll from the last value set.
    void set_val(int v, int mx);
    // At once, clamped to 0..max(1, mx); no roll and no colour change.
    void put(double v, double mx);

    // The value last set; -1 before the first.
    int shown() const { return shown_.value_or(-1); }
    Label* label() const { return caption_; }

protected:
    void enter_tree() override;

private:
    void show_caption(long long v);

    Label* caption_ = nullptr;
    std::optional<int> shown_;  // none until the first value
    std::shared_ptr<Tween> roll_;
};

}  // namespace olg::ui
