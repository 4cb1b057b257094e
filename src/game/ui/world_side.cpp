#include "game/ui/world_side.h"

#include "engine/core/log.h"
#include "game/hero.h"
#include "game/main.h"
#include "game/world/hud.h"
#include "game/world/world.h"
#include "game/world/world_model.h"

namespace olg::game {

WorldSide::WorldSide(Hud* hud) : hud_(hud) {}

WorldModel* WorldSide::model() const {
    const Hud* h = hud_.get();
    const World* w = h ? h->world() : nullptr;
    return w ? w->model() : nullptr;
}

void WorldSide::say(const std::string& text) {
    if (Hud* h = hud_.get()) h->toast(text, true);
}

void WorldSide::stand() {
    const Hud* h = hud_.get();
    if (World* w = h ? h->world() : nullptr) w->stand();
}

std::optional<glm::vec2> WorldSide::ground_at(const glm::vec2 window_pt) const {
    const Hud* h = hud_.get();
    const World* w = h ? h->world() : nullptr;
    return w ? w->ground_at(window_pt) : std::nullopt;
}

std::optional<glm::vec2> WorldSide::mouse_ground() const {
    const Hud* h = hud_.get();
    const World* w = h ? h->world() : nullptr;
    return w ? w->mouse_ground() : std::nullopt;
}

void WorldSide::fight_out() {
    WorldModel* m = model();
    if (!m) return;
    m->fight_end = false;
    logf("G3 out");
    Hud* h = hud_.get();
    const Main* main = h ? Main::of(h) : nullptr;
    if (Hero* hero = main ? main->hero.get() : nullptr)
        spawn(h, [](Hero* he, Weak<Hud> hud) -> Task<void> {
            Task<bool> read = he->refresh();
            co_await read;
            if (Hud* after = hud.get()) after->after_fight();
        }(hero, hud_));
}

}  // namespace olg::game
