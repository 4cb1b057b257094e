// Pet: a small companion that trots or floats behind its host on the map. An Actor that moves
// itself: it follows a spot 1.1 m behind and 0.7 m to the left of its host (0.9 m straight behind
// when that spot is not walkable), jumps there from afar, hops or hovers, and plays idle, walk and
// run by its own speed. Its body is the entry's model ("f"), optionally tinted, or a chest with eyes
// whose lid flaps as it hops. It frees itself once its host is gone.
//
//   auto* pet = world->make_child<Pet>();
//   pet->host = hero;  pet->world = world;  pet->walkable = [w](float x, float y) { return w->walk(x, y); };
//   spawn(pet, pet->build(models, "lisenok:ev", entry));
#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "game/world/actor.h"

namespace olg::game {

class Pet : public Actor {
public:
    static constexpr float JUMP = 8.0f;
    static constexpr float BEHIND = 1.1f, LEFT = 0.7f, STRAIGHT = 0.9f;
    static constexpr float NEAR = 0.2f;
    static constexpr float V_MAX = 9.0f;
    static constexpr float MOVING = 0.2f;
    static constexpr float H = 0.5f;
    static constexpr float GLOW = 0.45f;

    Pet() : Actor("Pet") {}

    Task<void> build(Models* models, std::string pet_key, nlohmann::json entry);

    struct Pick {
        std::string key;  // "" when the look names no pet the catalogue lists
        nlohmann::json entry;
    };
    // The pet a look asks for among the catalogue's "pet" entries: its id, with ":ev" and the "ev"
    // record merged over the entry when the look's "pe" is on.
    static Pick pick(const nlohmann::json& pets, const nlohmann::json& look);
    // The spot the pet heads for, behind and left of a host at o facing r.
    static glm::vec2 spot_of(glm::vec2 o, float r);
    // Wanted speed at a distance from the spot.
    static float want(float dist);

    Weak<Actor> host;
    Weak<Node> world;
    std::function<bool(float, float)> walkable;  // asked while world lives
    std::string key;
    float fly = 0.0f;
    glm::vec2 ground() const { return p_; }
    float pet_speed() const { return sp_; }
    Node3D* lid() const { return lid_.get(); }

protected:
    void process(double dt) override;

private:
    std::unique_ptr<Node3D> chest();
    void tint(const nlohmann::json& entry);
    void shade_off();

    glm::vec2 p_{0.0f};
    float r_ = 0.0f;
    float sp_ = 0.0f;
    double ph_ = 0.0;
    Weak<Node3D> lid_;
    bool fig_ = false;
};

}  // namespace olg::game
