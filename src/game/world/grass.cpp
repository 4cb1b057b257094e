/*
 * Plans a field of tufts and draws it as one multimesh. regrow() drops the old field, asks count()
 * for the size and calls build(), which runs plan() over the candidate cells and gives each tuft
 * an instance transform and colour. The order of random draws in plan() is part of the result:
 * adding or moving a draw changes the tufts after it.
 */
#include "game/world/grass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/io/json_read.h"
#include "engine/scene3d/multimesh.h"
#include "engine/scene3d/multimesh_instance3d.h"
#include "engine/scene3d/shader_material.h"
#include "game/world/busy_points.h"
#include "game/world/level.h"
#include "game/world/world_shaders.h"

namespace olg::game {
namespace {

bool grassy(const LevelMask& mask, const int i, const int j) {
    if (i < 0 || j < 0 || i >= mask.width() || j >= mask.rows()) return false;
    const char c = mask.at(i, j);
    return c == '.' || c == 'T';
}

}  // namespace

int Grass::count(const int grass, const double gn) {
    const double n = std::round(double(grass) * gn);  // std::round takes halves away from zero
    // Written as a negated comparison so that NaN lands here too; it yields 0, while a huge or
    // infinite product yields CAP. Past this point the value fits an int. For example, 5 × 0.5 =
    // 2.5 rounds to 3.
    if (!(n <= double(CAP))) {
        static bool told = false;
        if (!told) logf("G6 grass {} × {} tufts capped at {}", grass, gn, CAP);
        told = true;
        return std::isnan(n) ? 0 : CAP;
    }
    return n <= 0 ? 0 : int(n);
}

std::vector<int> Grass::candidates(const LevelMask& mask, const bool town) {
    std::vector<int> out;
    const int h = mask.rows(), w = mask.width();
    // Leaving out the outermost ring means a mask narrower or lower than three cells has no
    // candidates.
    for (int j = 1; j <= h - 2; ++j) {
        for (int i = 1; i <= w - 2; ++i) {
            if (!grassy(mask, i, j)) continue;
            if (town && !(grassy(mask, i - 1, j) && grassy(mask, i + 1, j) && grassy(mask, i, j - 1) &&
                          grassy(mask, i, j + 1)))
                continue;
            // plan() undoes this packing with the same width: at width 64, cell i = 5, j = 2 is
            // 133, and 133 % 64 = 5, 133 / 64 = 2.
            out.push_back(j * w + i);
        }
    }
    return out;
}

std::vector<glm::vec2> Grass::busy(const nlohmann::json& sc) {
    std::vector<glm::vec2> out;
    BusyPoints::add(arr(sc, "plant"), out);
    BusyPoints::add(arr(sc, "exits"), out);
    return out;
}

glm::vec4 Grass::colour(const nlohmann::json& look) {
    return Level::col(look, "gr", Level::col(look, "g", Level::hex(FALLBACK)));
}

std::vector<Grass::Tuft> Grass::plan(const LevelMask& mask, const std::vector<glm::vec2>& busy, const bool town,
                                     const glm::vec4& colour, const int n) {
    std::vector<Tuft> out;
    const std::vector<int> cells = candidates(mask, town);
    if (cells.empty() || n <= 0) return out;
    const int w = mask.width();
    Rng32 rnd(SEED);
    out.reserve(size_t(n));
    // The limit ends the loop even when busy points cover every candidate, so the result may hold
    // fewer than n tufts. The 64-bit type keeps the doubling from overflowing.
    const int64_t tries = int64_t(n) * 2;
    for (int64_t t = 0; t < tries && int(out.size()) < n; ++t) {
        const int cell = cells[rnd.next_u32() % uint32_t(cells.size())];
        const float x = float(cell % w) + rnd.randf();
        const float z = float(cell / w) + rnd.randf();
        // The busy zone is a square, not a circle, and b.y holds the map's z. Around a point at
        // (5, 5) a tuft at (5.9, 5.9) is refused and one at (6.1, 5) is kept.
        const bool near = std::any_of(busy.begin(), busy.end(), [&](const glm::vec2 b) {
            return std::abs(b.x - x) < 1.0f && std::abs(b.y - z) < 1.0f;
        });
        // A refused try has used three draws and an accepted one uses eight. Since n affects just
        // where the loop stops, both kinds fall in the same places for any field size.
        if (near) continue;
        Tuft tuft{.x = x, .z = z};
        tuft.h = 0.18f + rnd.randf() * 0.24f;
        tuft.sx = 0.8f + rnd.randf() * 0.6f;
        tuft.sz = 0.8f + rnd.randf() * 0.6f;
        tuft.yaw = rnd.randf() * 2.0f * std::numbers::pi_v<float>;
        tuft.colour = colour * (0.8f + rnd.randf() * 0.45f);
        out.push_back(tuft);
    }
    return out;
}

Transform3D Grass::transform(const Tuft& t) {
    const glm::mat3 yaw = glm::mat3(glm::rotate(glm::mat4(1.0f), t.yaw, glm::vec3(0, 1, 0)));
    const glm::mat3 scale(glm::vec3(t.sx, 0, 0), glm::vec3(0, t.h, 0), glm::vec3(0, 0, t.sz));
    Transform3D out;
    // The yaw acts first and the scale after it, so sx and sz stretch along the map's axes, not
    // the tuft's own. Swapping the factors would change the shape whenever sx and sz differ.
    out.basis = scale * yaw;
    out.origin = {t.x, 0.0f, t.z};
    return out;
}

MeshSurface Grass::tuft_surface() {
    MeshSurface s;
    s.name = "tuft";
    for (int b = 0; b < 3; ++b) {
        const float a = 2.1f * float(b) + 0.3f, c = std::cos(a), sn = std::sin(a);
        // The factor b − 1 runs −1, 0, 1: the middle blade stands upright at the centre, and the
        // outer two are shifted and lean by opposite signs. Blades are one unit high, so Tuft::h
        // becomes the height in map units.
        const float o = float(b - 1) * 0.05f, w = 0.05f, l = 0.12f * float(b - 1);
        s.positions.insert(s.positions.end(), {{o - w * c, 0, -w * sn}, {o + w * c, 0, w * sn}, {o + l * sn, 1, -l * c}});
        s.uvs.insert(s.uvs.end(), {{0, 0}, {1, 0}, {0.5f, 1}});
    }
    s.normals.assign(s.positions.size(), glm::vec3(0, 1, 0));
    s.colours.assign(s.positions.size(), glm::vec4(1.0f));
    return s;
}

void Grass::build(const nlohmann::json& sc, const nlohmann::json& look, const int n) {
    const LevelMask mask(arr(sc, "mask"));
    const bool town = !obj(sc, "lay").empty();
    const std::vector<Tuft> tufts = plan(mask, busy(sc), town, colour(look), n);
    // Returning before set_ is filled leaves the node without a mesh, and placed() then reports 0.
    if (tufts.empty()) return;
    // A mesh of its own: it keeps the GL objects of the context it was drawn in.
    auto mesh = std::make_shared<Mesh>("Tuft");
    mesh->add_surface(tuft_surface());
    set_ = std::make_shared<MultiMesh>(std::move(mesh));
    set_->set_instance_count(tufts.size());
    for (size_t i = 0; i < tufts.size(); ++i) {
        set_->set_instance_transform(i, transform(tufts[i]));
        set_->set_instance_colour(i, tufts[i].colour);
    }
    // The box spans the whole mask at height 1, which covers the tufts, as plan() makes them about
    // 0.42 high at most.
    set_->set_custom_aabb({{0, 0, 0}, {float(mask.width()), 1, float(mask.rows())}});
    auto look_of = std::make_shared<ShaderMaterial>(WorldShaders::get(SH));
    look_of->cull = CullMode::none;  // single blades, seen from both sides
    auto* node = make_child<MultiMeshInstance3D>("Tufts");
    node->set_multimesh(set_);
    node->set_material_override(look_of);
    node->set_cast_shadow(false);
}

Grass* Grass::regrow(Grass* old, Node3D& level, const nlohmann::json& sc, const nlohmann::json& look, const int grass) {
    // The old field goes even when no new one follows, so the caller must replace its pointer with
    // the result, null included.
    if (old) old->queue_free();
    const int n = count(grass, num(look, "gn", 0.0));
    if (n <= 0) return nullptr;
    auto* made = level.make_child<Grass>();
    made->build(sc, look, n);
    return made;
}

size_t Grass::placed() const { return set_ ? set_->drawn_count() : 0; }

}  // namespace olg::game
