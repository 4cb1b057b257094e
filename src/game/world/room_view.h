// RoomView: the room's heroes and monsters as the world's model holds them, mirrored onto actors
// every frame: made for each new record (a new `gen`), dressed and tagged when the record changes,
// moved towards the record's point, shown or hidden by culling and deaths, with the state's clip,
// threat mark and idle health bar, and a chat bubble while the model keeps one.
//
//   auto* room = world->make_child<RoomView>();
//   room->sync(*model, models, dress, hero);   // each frame, after the model's step
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/core/weak.h"
#include "engine/scene3d/node3d.h"
#include "game/world/world_model.h"

namespace olg {
class Label3D;
}

namespace olg::game {

class Actor;
class Models;

class RoomView : public Node3D {
public:
    static constexpr float BUBBLE_UP = 0.9f;   // above the actor's height
    static constexpr int BUBBLE_FS = 26;
    static constexpr int BUBBLE_EDGE = 8;
    static constexpr float BUBBLE_W = 320.0f;
    static constexpr float HERO_H = 1.9f;

    RoomView() : Node3D("Room") {}

    void sync(const WorldModel& model, Models* models, const nlohmann::json& dress, Actor* hero);
    // The actor of another hero, or null.
    Actor* hero_of(const std::string& id) const;
    Actor* mon_of(int i) const;
    // The look a record wears: "w" when it is a record with something in it, else the rogue.
    static nlohmann::json look_of(const nlohmann::json& p);

private:
    struct Shown {
        Weak<Actor> a;
        uint64_t gen = 0;
        uint64_t rev = 0;
        std::string clip;
        Weak<Label3D> bubble;
        uint64_t bubble_n = 0;
    };
    void sync_heroes(const WorldModel& model, Models* models, const nlohmann::json& dress);
    void sync_mons(const WorldModel& model, Models* models);
    // Puts the bubble b over actor a (or takes it down) when it changed since `seen`.
    static void sync_bubble(Actor& a, const WorldModel::Bubble& b, Shown& seen);

    std::map<std::string, Shown> heroes_;
    std::map<int, Shown> mons_;
    Shown me_;
};

}  // namespace olg::game
