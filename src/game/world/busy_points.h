// BusyPoints: the places of a scene that props and grass keep clear of — exits, plants and
// monsters of the scene record.
//
//   std::vector<glm::vec2> busy;
//   BusyPoints::add(obj(sc, "exits"), busy);   // {"x": 32, "y": 62.5, ...}
//   BusyPoints::add(arr(sc, "plant"), busy);   // [27.5, 44.5]
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

namespace olg::game {

struct BusyPoints {
    // Appends every entry of the list that holds two numbers, as a record with "x" and "y" or as
    // a list [x, y, ...]; any other entry (short, not numbers, not finite) is skipped.
    static void add(const nlohmann::json& list, std::vector<glm::vec2>& out);
};

}  // namespace olg::game
