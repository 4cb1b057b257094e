// HeroNew: the hero-creation screen. This first cut asks only for a name and creates the hero with
// the first body; the full screen with its lit preview comes with the game-windows issue.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/ui/control.h"

namespace olg {
class Label;
class LineEdit;
}  // namespace olg

namespace olg::ui {
class GoldButton;
}

namespace olg::game {

class Api;

class HeroNew : public Control {
public:
    explicit HeroNew(Api* api);

    // The new hero's id, "" when the answer carried none.
    Signal<const std::string&> done;

protected:
    void ready() override;

private:
    Task<void> create();

    Weak<Api> api_;
    LineEdit* name_ = nullptr;
    Label* message_ = nullptr;
    ui::GoldButton* create_ = nullptr;
};

}  // namespace olg::game
