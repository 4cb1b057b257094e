/*
 * Works out the scene, position and yaw the hero starts with. choose first fills a point from the
 * saved spot or the town's spawn, then lets the launch string's start key overwrite it. A key that
 * names something missing, or a spot with no walkable neighbour, leaves that first point standing,
 * so there is a result in every case. Scenes come from SceneBook and walkability from
 * WalkGrid::walk_m on the scene's own mask, so no grid has to be built beforehand.
 */
#include "game/world/start_keys.h"

#include <cmath>
#include <span>

#include "engine/io/json_read.h"
#include "game/world/scene_book.h"
#include "game/world/walk_grid.h"

namespace olg::game {
namespace {

// Order is preference: beside() takes the first offset that lands on a walkable cell, so the
// straight ones are tried before the diagonals.
constexpr glm::vec2 kMonsterOffsets[] = {{3, 0}, {-3, 0}, {0, 3}, {0, -3}, {2, 2}, {-2, -2}};
constexpr glm::vec2 kPlantOffsets[] = {{0, 3}, {3, 0}, {-3, 0}, {0, -3}, {2, 2}, {-2, 2}};
constexpr glm::vec2 kDummyOffsets[] = {{3, 0}, {0, 3}, {-3, 0}, {0, -3}};

glm::vec2 pair_at(const nlohmann::json& v) {
    // Anything but a list of two or more values counts as the origin.
    if (!v.is_array() || v.size() < 2) return {0.0f, 0.0f};
    return {as_num(v[0], 0.0f), as_num(v[1], 0.0f)};
}

// The first walkable of place + offset, in the offsets' order.
std::optional<glm::vec2> beside(const nlohmann::json& mask, const glm::vec2 place, std::span<const glm::vec2> offsets) {
    for (const glm::vec2 d : offsets) {
        const glm::vec2 p = place + d;
        if (WalkGrid::walk_m(mask, p.x, p.y)) return p;
    }
    return std::nullopt;
}

}  // namespace

StartKeys::Point StartKeys::town(SceneBook& book) {
    const nlohmann::json& spawn = arr(book.scene_of(SceneBook::TOWN), "spawn");
    // The third spawn value is the yaw; a spawn with only a position faces yaw 0.
    return {SceneBook::TOWN, pair_at(spawn), spawn.size() >= 3 ? as_num(spawn[2], 0.0f) : 0.0f, std::nullopt};
}

StartKeys::Point StartKeys::choose(SceneBook& book, const std::optional<SavedSpot::Spot>& saved,
                                   const LaunchString& ls) {
    Point p = saved ? Point{saved->s, {float(saved->x), float(saved->y)}, 0.0f, std::nullopt} : town(book);
    switch (ls.start) {
        case LaunchString::Start::none: break;
        case LaunchString::Start::scene: {
            if (ls.scene == "cave") break;
            const nlohmann::json& sc = book.scene_of(ls.scene);
            if (sc.empty()) break;
            glm::vec2 at = pair_at(arr(sc, "spawn"));
            // A cave spawn at y = 10 gives a start at y = 7.5; the mask is not consulted for this
            // step.
            if (ls.scene.rfind("cave:", 0) == 0) at.y -= CAVE_BACK;
            p = {ls.scene, at, 0.0f, std::nullopt};
            break;
        }
        case LaunchString::Start::monster:
        case LaunchString::Start::plant: {
            const std::string id = "land:" + ls.land;
            const nlohmann::json& sc = book.scene_of(id);
            const bool mon = ls.start == LaunchString::Start::monster;
            const nlohmann::json& list = arr(sc, mon ? "mon" : "plant");
            // The negative test must precede the cast, since -1 as size_t would be a huge number.
            // An index equal to the list's size is out of range as well.
            if (sc.empty() || ls.index < 0 || size_t(ls.index) >= list.size()) break;
            const nlohmann::json& e = list[size_t(ls.index)];
            // Monsters are objects with "x" and "y", while plants are plain [x, y] pairs.
            const glm::vec2 place = mon ? glm::vec2(num(e, "x", 0.0f), num(e, "y", 0.0f)) : pair_at(e);
            if (const auto at = mon ? beside(arr(sc, "mask"), place, kMonsterOffsets)
                                    : beside(arr(sc, "mask"), place, kPlantOffsets)) {
                p = {id, *at, 0.0f, std::nullopt};
            }
            break;
        }
        case LaunchString::Start::dummy: {
            const nlohmann::json& sc = book.scene_of(SceneBook::TOWN);
            for (const auto& m : arr(sc, "mon")) {
                if (num(m, "dm", 0) != 1) continue;
                const glm::vec2 place{num(m, "x", 0.0f), num(m, "y", 0.0f)};
                if (const auto at = beside(arr(sc, "mask"), place, kDummyOffsets)) {
                    p = {SceneBook::TOWN, *at, 0.0f, std::nullopt};
                }
            }
            break;
        }
        case LaunchString::Start::door: {
            for (const auto& d : arr(book.scene_of(SceneBook::TOWN), "doors")) {
                if (str(d, "id") != ls.door) continue;
                const glm::vec2 door{num(d, "x", 0.0f), num(d, "y", 0.0f)};
                const float r = num(d, "r", 0.0f);
                // Yaw r faces (sin r, cos r) on the map. A door at (10, 20) with r = 0 puts the
                // hero at (10, 23) and keeps (10, 20) as the goal.
                p = {SceneBook::TOWN, door + DOOR_FRONT * glm::vec2(std::sin(r), std::cos(r)), 0.0f, door};
                break;
            }
            break;
        }
    }
    return p;
}

}  // namespace olg::game
