// Badge: a notification mark on the top-right corner of any control (its host): a count, or a
// pulsing dot for a negative count. It is the host's child named "Badge" and ignores the pointer.
// The host places it by its anchors, so hosts are plain controls and buttons, not containers.
//
//   Badge::put(bag_button, 3);     // "3"
//   Badge::put(menu_button, -1);   // a pulsing dot
//   Badge::put(bag_button, 0);     // gone
#pragma once

#include <memory>

#include "engine/core/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"

namespace olg::ui {

class Badge : public Panel {
public:
    static constexpr const char* NODE_NAME = "Badge";

    Badge();

    // 0 removes the host's badge; anything else makes one when the host has none and shows n.
    // The badge, or null after a removal or for a null host.
    static Badge* put(Control* host, int n);

    // Above 0: the count (99+ past 99) at BADGE_D; otherwise a DOT_D dot, pulsing when negative.
    void set_n(int n);
    int n() const { return n_; }
    bool pulsing() const { return pulse_ && pulse_->is_running(); }
    Label* number() const { return num_; }

private:
    void stop_pulse();

    Label* num_ = nullptr;
    int n_ = 0;
    std::shared_ptr<Tween> pulse_;
};

}  // namespace olg::ui
