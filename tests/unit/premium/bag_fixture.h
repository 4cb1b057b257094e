// Premium bag tests: the premium theme, the window tests' stub services under a root "Main" (a
// hero session answering as the test says, a HUD writing down what it is asked), the bench's
// demo view, and the bag on the layer at a chosen viewport and size.
#pragma once

#include <memory>

#include "tests/unit/premium/premium_fixture.h"
#include "tests/unit/windows/win_fixture.h"
#include "ui/premium/data.h"
#include "game/ui/bag.h"
#include "ui/premium/p_bag.h"

namespace olg::ui::test {

class PBagTest : public PremiumTest {
protected:
    PBagTest() {
        services = tree.root()->make_child<game::test::StubMain>();
        services->hero = &hero;
        host = layer->make_child<game::test::StubHost>();
        host->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
        services->host = host;
    }
    ~PBagTest() override {
        layer->remove_all_children();
        tree.free_now(services);
    }

    // The bag in a viewport of `view`, `size` large (the viewport's size when not given).
    PBag* open(const nlohmann::json& v, const glm::vec2 view, glm::vec2 size = {0, 0}) {
        ui.set_window_size(view);
        hero.v = game::HeroView(v);
        bag = layer->add_child(std::make_unique<PBag>());
        bag->set_position({0, 0});
        bag->set_size(size.x > 0 ? size : view);
        run(0.1);
        return bag;
    }
    void resize(const glm::vec2 size) {
        bag->set_size(size);
        run(0.1);
    }
    PCell* cell(const size_t i) const { return bag->_cells().at(i); }
    // A press on the cell as the player makes it: the group toggles it, then the bag picks.
    void tap(PCell* c) {
        ui.layout();
        click(ui.to_window(c->screen_rect().center()));
        run(0.05);
    }
    std::vector<std::string> pressed_keys() const {
        std::vector<std::string> out;
        for (PCell* c : bag->_cells())
            if (c->is_pressed()) out.push_back(game::Bag::key_of(PBag::entry_of(c)));
        return out;
    }
    void alt(PCell* c) {
        spawn(bag, bag->_alt(c));
        run(0.1);
    }

    game::test::StubHero hero;
    game::test::StubMain* services = nullptr;
    game::test::StubHost* host = nullptr;
    PBag* bag = nullptr;
};

}  // namespace olg::ui::test
