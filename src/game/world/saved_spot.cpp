/*
 * Keeps the hero's spot as one line of JSON. Writes are decided by comparing whole texts, so a
 * move lost in the rounding costs no disk access, and a spot read back must pass the catalogue and
 * the walk mask before it is returned.
 */
#include "game/world/saved_spot.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/io/files.h"
#include "engine/io/json_read.h"
#include "game/world/scene_book.h"
#include "game/world/walk_grid.h"

namespace olg::game {
namespace {

// Works in double so the dump stays short: 12.3456 becomes 1235 hundredths and is printed as
// 12.35.
double hundredths(const float v) { return std::round(double(v) * 100.0) / 100.0; }

}  // namespace

SavedSpot::SavedSpot(std::string path) : path_(std::move(path)) {}

std::string SavedSpot::text(const std::string& scene, const glm::vec2 p) {
    nlohmann::ordered_json j;
    j["s"] = scene;
    j["x"] = hundredths(p.x);
    j["y"] = hundredths(p.y);
    // The ordered object fixes the key order that write() compares, and the replace handler keeps
    // invalid UTF-8 in a scene id from throwing.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<SavedSpot::Spot> SavedSpot::read(const SceneBook& book) const {
    if (path_.empty()) return std::nullopt;
    const std::optional<std::string> body = read_text_file(path_);
    if (!body) return std::nullopt;
    const std::optional<nlohmann::json> j = parse_json(*body);
    if (!j || !j->is_object()) return std::nullopt;
    Spot spot{str(*j, "s"), num(*j, "x", 0.0), num(*j, "y", 0.0)};
    if (spot.s != SceneBook::TOWN && spot.s.rfind("land:", 0) != 0) return std::nullopt;
    const nlohmann::json& sc = book.catalogue_scene(spot.s);
    if (sc.empty() || !WalkGrid::walk_m(arr(sc, "mask"), spot.x, spot.y)) return std::nullopt;
    return spot;
}

void SavedSpot::write(const std::string& scene, const glm::vec2 p) {
    // The atomic write logs its own failure; after one, the folder is not writable for this run and
    // trying every 3 s would only repeat the line.
    if (path_.empty() || write_failed_) return;
    std::string t = text(scene, p);
    // The first write compares against the file left by an earlier run, so an unchanged spot is
    // not written again.
    if (last_.empty()) last_ = read_text_file(path_).value_or("");
    if (t == last_) return;
    if (!write_file_atomic(path_, t)) {
        write_failed_ = true;
        return;
    }
    last_ = std::move(t);
}

}  // namespace olg::game
