#include "game/ui/world_side.h"

#include "engine/core/log.h"
#include "game/hero.h"
#include "game/main.h"
#include "game/world/fight_map.h"
#include "game/world/hud.h"
#include "game/world/world.h"
#include "game/world/world_model.h"

namespace olg::game {

WorldSide::WorldSide(Hud* hud) : hud_(hud) {}

World* WorldSide::world() const {
    const Hud* h = hud_.get();
    return h ? h->world() : nullptr;
}

FightMap* WorldSide::fmap() const {
    const World* w = world();
    return w ? w->fmap() : nullptr;
}

WorldModel* WorldSide::model() const {
    const World* w = world();
    return w ? w->model() : nullptr;
}

bool WorldSide::far() const {
    const FightMap* m = fmap();
    return m && m->far();
}

bool WorldSide::has_mon(const int i) const {
    const FightMap* m = fmap();
    return m && m->has_mon(i);
}

void WorldSide::swing_now(const bool big) {
    if (FightMap* m = fmap()) m->swing_now(big);
}

void WorldSide::say(const std::string& text) {
    if (FightMap* m = fmap())
        m->say(text);
    else if (Hud* h = hud_.get())
        h->toast(text, true);
}

void WorldSide::aim_show(const glm::vec2 at, const std::string& shape, const bool line) {
    if (FightMap* m = fmap()) m->aim_show(at, shape, line);
}

void WorldSide::aim_hide() {
    if (FightMap* m = fmap()) m->aim_hide();
}

void WorldSide::stand() {
    if (World* w = world()) w->stand();
}

std::optional<glm::vec2> WorldSide::ground_at(const glm::vec2 window_pt) const {
    const World* w = world();
    return w ? w->ground_at(window_pt) : std::nullopt;
}

std::optional<glm::vec2> WorldSide::mouse_ground() const {
    const World* w = world();
    return w ? w->mouse_ground() : std::nullopt;
}

std::string WorldSide::hero_can(const std::string& id) const {
    const World* w = world();
    return w ? w->hero_can(id) : "Герой уже ушёл";
}

void WorldSide::fight_out() {
    if (World* w = world()) w->fight_out();
}

}  // namespace olg::game
