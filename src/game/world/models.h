// Models: the model registry over the catalogue's "files" (model key → server path). This first
// cut keeps the table; downloading, caching and building the models comes with the game world.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/node.h"

namespace olg::game {

class Models : public Node {
public:
    explicit Models(nlohmann::json files) : Node("Models"), files_(files.is_object() ? std::move(files) : nlohmann::json::object()) {}

    const nlohmann::json& files() const { return files_; }

private:
    nlohmann::json files_;
};

}  // namespace olg::game
