/*
 * Answers the fight map's questions and passes its commands on to the world's current hero, model,
 * room, level and HUD. These parts are looked up anew on each call and may be absent: a query then
 * gives an empty answer, such as nullopt, null or -1, and a command does nothing. The fight
 * session is held weakly, so it can end without this link keeping it alive.
 */
#include "game/world/fight_link.h"

#include "engine/core/log.h"
#include "engine/core/task.h"
#include "engine/io/json_read.h"
#include "game/fight.h"
#include "game/world/actor.h"
#include "game/world/hud.h"
#include "game/world/level.h"
#include "game/world/room_view.h"
#include "game/world/world.h"
#include "ui/t.h"

namespace olg::game {

using nlohmann::json;

WorldFightLink::WorldFightLink(World& world, Fight* fight) : w_(world), fight_(fight) {}

std::string WorldFightLink::scene_id() const { return w_.scene_id(); }

std::optional<glm::vec2> WorldFightLink::hero_pos() const {
    if (!w_.hero()) return std::nullopt;
    return w_.pos();
}

Node3D* WorldFightLink::hero() const { return w_.hero(); }

json WorldFightLink::hero_look() const {
    const WorldModel* m = w_.model();
    return m ? obj(m->me, "w") : json::object();
}

Node3D* WorldFightLink::mon_actor(const int i) const {
    const RoomView* room = w_.room_.get();
    return room ? room->mon_of(i) : nullptr;
}

bool WorldFightLink::mon_known(const int i) const {
    const WorldModel* m = w_.model();
    // An index is known through a model entry or as a position in the scene's own "mon" list, so a
    // monster the scene lists passes before the model has it. The sign test must come before the
    // cast, which would turn -1 into a huge size_t.
    return m && (m->mons.count(i) > 0 || (i >= 0 && size_t(i) < arr(m->sc, "mon").size()));
}

std::optional<glm::vec2> WorldFightLink::mon_goal(const int i) const {
    const WorldModel* m = w_.model();
    if (!m) return std::nullopt;
    const auto it = m->mons.find(i);
    if (it == m->mons.end()) return std::nullopt;
    return glm::vec2(it->second.at.x, it->second.at.y);
}

bool WorldFightLink::fight_end() const { return w_.fight_end(); }

int64_t WorldFightLink::fight_now() const {
    const Fight* f = fight_.get();
    return f ? f->now() : 0;
}

int WorldFightLink::mon_at(const glm::vec2 sp) const {
    const WorldModel* m = w_.model();
    return m ? m->mon_at(sp) : -1;
}

void WorldFightLink::target_clear(const std::string& why) {
    if (WorldModel* m = w_.model()) m->target_clear(why);
}

void WorldFightLink::target_mon(const int i) {
    if (WorldModel* m = w_.model()) m->target_set({WorldModel::Target::Kind::mon, i, ""});
}

void WorldFightLink::fight_op(const std::string& op, const json& arg) {
    // The coroutine takes its data as by-value parameters, not captures: parameters are copied
    // into its frame, while captures would end with this lambda object. The weak handle is
    // resolved when the task runs, so an op for a fight that is gone is dropped.
    const auto run = [](Weak<Fight> fight, std::string o, json a) -> Task<void> {
        Fight* f = fight.get();
        if (!f) co_return;
        Task<bool> asking = f->op(std::move(o), std::move(a));
        co_await asking;
    };
    spawn(&w_, run(fight_, op, arg));
}

void WorldFightLink::toast(const std::string& text, const bool err) {
    if (Hud* h = w_.hud()) h->toast(text, err, ui::T::TOAST_SEC);
}

void WorldFightLink::trees_open(const glm::vec2 c) {
    if (Level* l = w_.level()) l->trees_open(c);
}

void WorldFightLink::trees_back() {
    if (Level* l = w_.level()) l->trees_back();
}

void WorldFightLink::bar_idle(Node3D& a) {
    if (&a == w_.hero()) {
        w_.bar_me();
    } else if (auto* actor = dynamic_cast<Actor*>(&a)) {
        actor->set_hp(-1.0f);  // the room's own bar comes back with its next sync
    }
}

void WorldFightLink::log(const std::string& line) { log_info(line); }

}  // namespace olg::game
