// WorldEnvironment: puts an Environment into the world it belongs to (the first one found wins;
// a camera's own environment wins over it).
//
//   world->make_child<WorldEnvironment>()->environment = env;
#pragma once

#include <memory>

#include "engine/core/node.h"
#include "engine/scene3d/cloneable.h"
#include "engine/scene3d/environment.h"

namespace olg {

class WorldEnvironment : public Node, public Cloneable {
public:
    explicit WorldEnvironment(std::string name = "WorldEnvironment") : Node(std::move(name)) {}

    std::shared_ptr<Environment> environment;

    std::unique_ptr<Node> clone_node() const override {
        auto copy = std::make_unique<WorldEnvironment>(name());
        copy->environment = environment;
        return copy;
    }
};

}  // namespace olg
