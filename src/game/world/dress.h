// Dress: puts a hero's look on a placed body. For now it knows which own body a look asks for; the
// pieces themselves are put on by a later step, so `apply` leaves the body as it is.
//
//   const std::string key = Dress::body_key(look, *models);   // "m3_body_fox_f", or ""
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/task.h"

namespace olg {
class Node3D;
}

namespace olg::game {

class Models;

class Dress {
public:
    // "m3_body_" + the look's "bd" (default "human_m") when listed, else "m3_body_human_m" when listed, else "".
    static std::string body_key(const nlohmann::json& look, const Models& models);
    // Dresses body in look; with a generation of 0 or more it stops unchanged once the body's "wear" tag moved on.
    static Task<void> apply(Node3D* body, nlohmann::json look, nlohmann::json dress, Models* models, int generation = -1);
};

}  // namespace olg::game
