/*
 * Passes questions and orders from HUD code to the world, its fight map and its model, looking
 * each one up again on every call. The lookup runs from the held HUD to its world and on to the
 * map or model, and stops at the first null. A missing link therefore turns an order into a no-op
 * and a question into false, null, nullopt or a fallback text. Pointers returned here are not
 * kept, so callers should ask again rather than store them.
 */
#include "game/ui/world_side.h"

#include "engine/core/log.h"
#include "game/hero.h"
#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/label3d.h"
#include "game/main.h"
#include "game/world/actor.h"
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

// The fight map gets the text first; without one it becomes an error toast, and with no HUD either
// it is dropped.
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

bool WorldSide::has_hero() const {
    const World* w = world();
    return w && w->hero();
}

// Lifts the hero's position along Y before projecting: at height 1, an `up` of 2 projects the
// point at height 3. The behind-camera test must come first, since projecting such a point would
// give a misleading screen position.
std::optional<glm::vec2> WorldSide::hero_up(const float up) const {
    const World* w = world();
    const Actor* hero = w ? w->hero() : nullptr;
    const Camera3D* cam = w ? w->cam() : nullptr;
    if (!hero || !cam) return std::nullopt;
    const glm::vec3 p = hero->global_position() + glm::vec3(0.0f, up, 0.0f);
    if (cam->is_behind(p)) return std::nullopt;
    return cam->world_to_screen(p);
}

// Nullopt means there is no tag to ask about; false means the tag exists but it or a parent is
// hidden.
std::optional<bool> WorldSide::me_tag() const {
    const World* w = world();
    const Actor* hero = w ? w->hero() : nullptr;
    const Label3D* tag = hero ? hero->tag() : nullptr;
    if (!tag) return std::nullopt;
    return tag->is_visible_in_tree();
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
