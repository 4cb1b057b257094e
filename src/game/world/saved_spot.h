// SavedSpot: the hero's last scene and map point in "at.json" of the per-user folder, a compact
// object {"s": scene id, "x", "y"} with the point rounded to 0.01.
//
//   SavedSpot spot(olg::user_path("at.json"));
//   if (auto at = spot.read(book)) start_at(at->s, at->x, at->y);
//   spot.write(scene_id, pos);               // every 3 s of walking and after each entry
//
// Reading is defensive: a missing or unreadable file, text that is no JSON object, a scene that is
// not the town or a land of the catalogue, or a point that is not walkable there (NaN, huge
// numbers) gives nothing, and the hero starts at the town's spawn. Writing goes through an atomic
// replace and only when the text changed; after a failed write (logged once) no more are tried.
#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>

namespace olg::game {

class SceneBook;

class SavedSpot {
public:
    static constexpr const char* FILE = "at.json";

    struct Spot {
        std::string s;
        double x = 0.0;
        double y = 0.0;
    };

    // An empty path reads nothing and writes nothing.
    explicit SavedSpot(std::string path);

    std::optional<Spot> read(const SceneBook& book) const;
    void write(const std::string& scene, glm::vec2 p);

    // The file's text for a spot: {"s":…,"x":…,"y":…} with x and y rounded to 0.01.
    static std::string text(const std::string& scene, glm::vec2 p);

private:
    std::string path_;
    std::string last_;          // the text last written or read
    bool write_failed_ = false;
};

}  // namespace olg::game
