/*
 * Scatters mushrooms, ferns, flowers and pebbles over a level's open cells and draws them as
 * instanced meshes. build() runs the chain: scatter() picks places, sizes and colours from the
 * mask, orient() adds turns and leans, and place() hands each kind to put(), which makes up to two
 * instance sets, one in fixed colours and one tinted per plant. A single seeded generator feeds
 * the first two steps, so the number and order of draws decide the whole layout. set_q() later
 * thins the sets recorded in sets_ without rebuilding anything.
 */
#include "game/world/decor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "engine/scene3d/multimesh.h"
#include "engine/scene3d/multimesh_instance3d.h"
#include "engine/scene3d/shader_material.h"
#include "game/world/busy_points.h"
#include "game/world/level.h"
#include "game/world/world_shaders.h"

namespace olg::game {
namespace {

constexpr double TAU = 2.0 * std::numbers::pi;
// Stands for "nothing within the search radius". It exceeds any distance dist() can find here (at
// most about 4.24 for radius 3), so "near" tests fail and "far" tests pass on it.
constexpr float NONE = 99.0f;

glm::vec4 pick(const auto& colours, const double u) {
    // Maps a draw to an index: 0.6 with 4 colours gives int(2.4) = 2. The min covers a draw that
    // reaches the end; the list must not be empty, as size() - 1 would wrap.
    const size_t i = std::min(size_t(u * double(colours.size())), colours.size() - 1);
    return Level::hex(colours[i]);
}

// The scatter's position draws: two offsets around the cell centre, x first.
glm::vec2 offset(const glm::vec2 c, const double m, Lcg& rnd) {
    // The two draws are separate statements because C++ leaves the evaluation order of call
    // arguments open. With m = 0.9 a point lies at most 0.45 from the centre on each axis.
    const double dx = (rnd.next() - 0.5) * m;
    const double dz = (rnd.next() - 0.5) * m;
    return {float(c.x + dx), float(c.y + dz)};
}

// True when no busy point lies nearer than BUSY_R; a point exactly at that distance is accepted.
// Comparing squares avoids the root.
bool free_of(const glm::vec2 p, const std::vector<glm::vec2>& busy) {
    return std::none_of(busy.begin(), busy.end(), [&](const glm::vec2 b) {
        const glm::vec2 d = p - b;
        return d.x * d.x + d.y * d.y < Decor::BUSY_R * Decor::BUSY_R;
    });
}

MeshSurface with_material_slot(MeshSurface s, const char* name) {
    s.name = name;
    return s;
}

// The three arrays run in parallel, one entry per vertex, so they have to grow together.
void append(MeshSurface& to, const MeshSurface& from) {
    to.positions.insert(to.positions.end(), from.positions.begin(), from.positions.end());
    to.normals.insert(to.normals.end(), from.normals.begin(), from.normals.end());
    to.colours.insert(to.colours.end(), from.colours.begin(), from.colours.end());
}

// Made per build, not shared across runs: a mesh keeps the GL objects of the context it was drawn in.
std::shared_ptr<Mesh> kind_mesh(const Decor::Kind kind, const bool tinted) {
    MeshSurface s = tinted ? Decor::tinted_part(kind) : Decor::fixed_part(kind);
    // Some kinds have no part of one sort, such as a fern's fixed part; null tells put() to skip
    // it.
    if (s.positions.empty()) return nullptr;
    auto mesh = std::make_shared<Mesh>(fmt::format("{}{}", Decor::NAMES[kind], tinted ? "Tinted" : "Fixed"));
    mesh->add_surface(std::move(s));
    return mesh;
}

}  // namespace

// The first row of LAND doubles as the default for an unknown look, so the reference is always
// valid.
const Decor::LandRow& Decor::land(const std::string_view look_id) {
    for (const LandRow& row : LAND)
        if (row.id == look_id) return row;
    return LAND[0];
}

// For each cell, the straight-line distance in cells to the nearest cell marked c, searched in a
// square window. The cell itself counts, giving 0. Window corners lie beyond r: with r = 1 the
// possible results are 0, 1, 1.41 and NONE. The cost per cell is (2r + 1) squared, 49 lookups for
// r = 3, so r should stay small.
std::vector<float> Decor::dist(const LevelMask& mask, const char c, const int r) {
    const int h = mask.rows(), w = mask.width();
    std::vector<float> out(size_t(h) * size_t(w), NONE);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            float best = NONE;
            for (int dj = -r; dj <= r; ++dj) {
                for (int di = -r; di <= r; ++di) {
                    const int x = i + di, y = j + dj;
                    if (x < 0 || x >= w || y < 0 || y >= h || mask.at(x, y) != c) continue;
                    best = std::min(best, std::sqrt(float(di * di + dj * dj)));
                }
            }
            out[size_t(j) * size_t(w) + size_t(i)] = best;
        }
    }
    return out;
}

std::vector<glm::vec2> Decor::busy(const nlohmann::json& sc) {
    std::vector<glm::vec2> out;
    BusyPoints::add(arr(sc, "exits"), out);
    BusyPoints::add(arr(sc, "plant"), out);
    BusyPoints::add(arr(sc, "mon"), out);
    return out;
}

// Walks the inner cells row by row and tries each kind in a fixed order. A test that fails before
// its && takes no draw, so any change to a condition, a count or the order of draws shifts
// everything placed after it.
Decor::Lists Decor::scatter(const LevelMask& mask, const std::vector<glm::vec2>& busy, const std::string_view look_id,
                            const glm::vec4& fern_t, Lcg& rnd) {
    Lists out;
    const int h = mask.rows(), w = mask.width();
    // An empty mask leaves before any draw or distance work.
    if (h == 0) return out;
    const std::array<float, KINDS>& k = land(look_id).k;
    const std::vector<float> dt = dist(mask, 'T', 3), dp = dist(mask, '=', 1), dr = dist(mask, '#', 1);
    const glm::vec4 white{1.0f};
    const glm::vec4 fern_to = Level::hex(FERN_TO);
    const glm::vec4 pebble_from = Level::hex(PEBBLE_FROM), pebble_to = Level::hex(PEBBLE_TO);

    // The outermost rows and columns get nothing.
    for (int j = 1; j <= h - 2; ++j) {
        for (int i = 1; i <= w - 2; ++i) {
            if (mask.at(i, j) != '.') continue;
            const size_t cell = size_t(j) * size_t(w) + size_t(i);
            const glm::vec2 c{float(i) + 0.5f, float(j) + 0.5f};

            // The limit of 1.5 takes in diagonal neighbours of a tree (1.41) but not cells two
            // away. With a land factor of 1 the chance is 7 percent.
            if (dt[cell] <= 1.5f && rnd.next() < 0.07 * k[MUSHROOM]) {
                const glm::vec4 cap = pick(CAP, rnd.next());
                // Gives 2 to 4: a draw of 0.7 makes 2 + int(2.1) = 4. The cap colour is drawn once
                // for the group, and each mushroom then whitens it slightly.
                const int count = 2 + int(rnd.next() * 3);
                for (int n = 0; n < count; ++n) {
                    const glm::vec2 p = offset(c, 0.9, rnd);
                    // Rejection comes after the position draws and before the size and colour, so
                    // a rejected mushroom uses two draws and a placed one four.
                    if (!free_of(p, busy)) continue;
                    const float s = float(0.2 + rnd.next() * 0.12);
                    out[MUSHROOM].push_back({p.x, p.y, s, Level::mix(cap, white, float(rnd.next() * 0.15))});
                }
            }
            // The upper limit matters because the search window's corners reach past 3: a tree 2
            // cells across and 3 down is 3.61 away and is refused.
            if (dt[cell] >= 1.0f && dt[cell] <= 3.0f && rnd.next() < 0.16 * k[FERN]) {
                const glm::vec2 p = offset(c, 0.6, rnd);
                if (free_of(p, busy)) {
                    const float s = float(0.45 + rnd.next() * 0.3);
                    out[FERN].push_back({p.x, p.y, s, Level::mix(fern_t, fern_to, float(rnd.next() * 0.5))});
                }
            }
            // Flowers need open ground: no tree nearer than two cells and no path on a directly
            // adjoining cell. A path touching only by a corner (1.41) is allowed.
            if (dt[cell] >= 2.0f && dp[cell] > 1.0f && rnd.next() < 0.1 * k[FLOWER]) {
                const glm::vec4 head = pick(HEAD, rnd.next());
                const int count = 3 + int(rnd.next() * 5);
                for (int n = 0; n < count; ++n) {
                    // The spread of 1.6 reaches 0.8 from the centre, so a clump of 3 to 7 flowers
                    // can spill into neighbouring cells, which are not checked against the mask.
                    const glm::vec2 p = offset(c, 1.6, rnd);
                    if (!free_of(p, busy)) continue;
                    const float s = float(0.3 + rnd.next() * 0.16);
                    out[FLOWER].push_back({p.x, p.y, s, head});
                }
            }
            bool pebbles = false;
            // Pebbles get up to two tries. Beside a path or rock the chance is at most 30 percent,
            // as the factor is capped at 1. Lands with a factor above 1 also get a try on any open
            // cell, for instance 8 percent at a factor of 2.
            if (dp[cell] <= 1.0f || dr[cell] <= 1.0f) pebbles = rnd.next() < 0.3 * std::min(1.0f, k[PEBBLE]);
            if (!pebbles && k[PEBBLE] > 1.0f) pebbles = rnd.next() < 0.04 * k[PEBBLE];
            if (pebbles) {
                const int count = 1 + int(rnd.next() * 3);
                for (int n = 0; n < count; ++n) {
                    const glm::vec2 p = offset(c, 0.9, rnd);
                    if (!free_of(p, busy)) continue;
                    const float s = float(0.1 + rnd.next() * 0.16);
                    // Both values are drawn before the nested call so that their order is fixed;
                    // inside its arguments it would be up to the compiler.
                    const float l = float(rnd.next() * 0.12);
                    const float m = float(rnd.next());
                    out[PEBBLE].push_back({p.x, p.y, s, Level::lighten(Level::mix(pebble_from, pebble_to, m), l)});
                }
            }
        }
    }
    return out;
}

// Runs as a separate pass after all placement, so its draws cannot disturb where things stand.
// Flat kinds take one draw per entry, the others two; the lean stays within 0.125 radians, about 7
// degrees.
void Decor::orient(Lists& lists, Lcg& rnd) {
    for (int kind = 0; kind < KINDS; ++kind) {
        for (Entry& e : lists[size_t(kind)]) {
            e.yaw = float(rnd.next() * TAU);
            if (!FLAT[size_t(kind)]) e.tilt = float((rnd.next() - 0.5) * 0.25);
        }
    }
}

Transform3D Decor::transform(const Entry& e, const bool flat) {
    const glm::mat3 yaw = glm::mat3(glm::rotate(glm::mat4(1.0f), e.yaw, glm::vec3(0, 1, 0)));
    const glm::vec3 stretch = flat ? glm::vec3(e.s * 1.4f, e.s, e.s * 1.2f) : glm::vec3(e.s);
    const glm::mat3 scale(glm::vec3(stretch.x, 0, 0), glm::vec3(0, stretch.y, 0), glm::vec3(0, 0, stretch.z));
    const glm::mat3 tilt = glm::mat3(glm::rotate(glm::mat4(1.0f), flat ? 0.0f : e.tilt, glm::vec3(1, 0, 0)));
    Transform3D t;
    // Applied right to left: turn, then stretch, then lean. The uneven stretch of flat kinds
    // therefore follows the world axes whatever the yaw: s = 0.2 gives factors of 0.28, 0.2 and
    // 0.24.
    t.basis = tilt * scale * yaw;
    t.origin = {e.x, 0.0f, e.z};
    return t;
}

// ---- meshes ----

MeshSurface Decor::ring(const float y0, const float r0, const float y1, const float r1, const glm::vec4& c0,
                        const glm::vec4& c1, const int n) {
    // Builds the side of a cone frustum from n flat quads, 6n vertices with no shared ones, so
    // that each face keeps its own normal. A radius of 0 closes that end to a point; one triangle
    // of each quad then has no area.
    MeshSurface s;
    // The upward part of the normal: positive where the ring narrows with height, negative where
    // it widens. The floor of 0.01 allows a flat disc: radii 0 to 0.6 at one height give -0.6 /
    // 0.01 * 0.5 = -30, a normal pointing almost straight down.
    const float lean = (r0 - r1) / std::max(0.01f, y1 - y0) * 0.5f;
    for (int q = 0; q < n; ++q) {
        const float a0 = float(TAU) * float(q) / float(n), a1 = float(TAU) * float(q + 1) / float(n);
        const float am = (a0 + a1) / 2;
        const glm::vec3 p0{r0 * std::cos(a0), y0, r0 * std::sin(a0)}, p1{r0 * std::cos(a1), y0, r0 * std::sin(a1)};
        const glm::vec3 p2{r1 * std::cos(a1), y1, r1 * std::sin(a1)}, p3{r1 * std::cos(a0), y1, r1 * std::sin(a0)};
        const glm::vec3 normal = glm::normalize(glm::vec3(std::cos(am), lean, std::sin(am)));
        // The triangles (P0, P1, P2) and (P0, P2, P3), wound so that their fronts face the normals.
        s.positions.insert(s.positions.end(), {p0, p2, p1, p0, p3, p2});
        s.colours.insert(s.colours.end(), {c0, c1, c0, c0, c1, c1});
        s.normals.insert(s.normals.end(), 6, normal);
    }
    return s;
}

// Seven arching blades around the centre, each a strip of five cross-sections, which makes 7 * 4 *
// 6 = 168 vertices. They are coloured in greys only, leaving the hue to the instance colour.
MeshSurface Decor::fronds() {
    MeshSurface s;
    constexpr int FRONDS = 7, POINTS = 5;
    for (int k = 0; k < FRONDS; ++k) {
        const float a = float(TAU) * float(k) / float(FRONDS) + 0.3f;
        const glm::vec3 d{std::cos(a), 0, std::sin(a)};
        const glm::vec3 side{-d.z, 0, d.x};
        std::array<glm::vec3, POINTS> left, right;
        std::array<glm::vec4, POINTS> grey;
        for (int t = 0; t < POINTS; ++t) {
            const float f = float(t) / 4.0f;
            // The blade rises to about 0.55 past its middle and droops to about 0.39 at the tip,
            // 0.9 from the centre.
            const glm::vec3 centre = d * (0.9f * f) + glm::vec3(0, 0.75f * std::sin(2.2f * f) * (1 - 0.35f * f), 0);
            // Half the width: 0.105 in the middle and 0.015 at both ends, so the blade tapers
            // without closing fully.
            const float w = 0.09f * std::sin(std::numbers::pi_v<float> * f) + 0.015f;
            left[size_t(t)] = centre - side * w;
            right[size_t(t)] = centre + side * w;
            const float g = 0.75f + 0.35f * f;
            grey[size_t(t)] = {g, g, g, 1.0f};
        }
        for (size_t t = 0; t + 1 < POINTS; ++t) {
            // (A left, B left, B right) and (A left, B right, A right), fronts up.
            s.positions.insert(s.positions.end(), {left[t], right[t + 1], left[t + 1], left[t], right[t], right[t + 1]});
            s.colours.insert(s.colours.end(), {grey[t], grey[t + 1], grey[t + 1], grey[t], grey[t], grey[t + 1]});
        }
    }
    s.normals.assign(s.positions.size(), glm::vec3(0, 1, 0));
    return s;
}

// The parts whose colours are the same on every plant. Ferns and pebbles have none and yield an
// empty surface; KINDS is the count, not a kind, and is treated alike.
MeshSurface Decor::fixed_part(const Kind kind) {
    MeshSurface s;
    switch (kind) {
    case MUSHROOM: {
        const glm::vec4 stem{0.93f, 0.9f, 0.82f, 1}, gills{0.9f, 0.84f, 0.74f, 1};
        // The stem ends at 0.62, above the gills at 0.55, so its top is hidden inside the cap.
        append(s, ring(0, 0.14f, 0.62f, 0.1f, stem, stem));
        append(s, ring(0.55f, 0, 0.55f, 0.6f, gills, gills));
        break;
    }
    case FLOWER: {
        const glm::vec4 stem{0.35f, 0.55f, 0.22f, 1}, heart{1, 0.9f, 0.4f, 1};
        append(s, ring(0, 0.025f, 0.8f, 0.02f, stem, stem, 4));
        append(s, ring(0.86f, 0.05f, 0.9f, 0, heart, heart, 6));
        break;
    }
    case FERN:
    case PEBBLE:
    case KINDS:
        break;
    }
    return with_material_slot(std::move(s), "fixed");
}

// The parts that take each instance's colour, hence the white or near-white vertices. Heights and
// radii have to agree with fixed_part(), since both are drawn with the same transforms.
MeshSurface Decor::tinted_part(const Kind kind) {
    const glm::vec4 white{1.0f};
    MeshSurface s;
    switch (kind) {
    case MUSHROOM:
        // Each ring starts at the height and radius where the last one ended, which keeps the cap
        // closed; the first matches the rim of the gills, 0.6 at 0.55.
        append(s, ring(0.55f, 0.6f, 0.72f, 0.48f, white, white));
        append(s, ring(0.72f, 0.48f, 0.84f, 0.26f, white, white));
        append(s, ring(0.84f, 0.26f, 0.88f, 0, white, white));
        break;
    case FERN:
        s = fronds();
        break;
    case FLOWER:
        append(s, ring(0.76f, 0, 0.86f, 0.22f, white, white, 6));
        break;
    case PEBBLE:
        // The slightly darker base shades the pebble towards the ground. There is no bottom face.
        append(s, ring(0, 0.5f, 0.35f, 0.42f, {0.85f, 0.85f, 0.85f, 1}, white, 6));
        append(s, ring(0.35f, 0.42f, 0.55f, 0, white, white, 6));
        break;
    case KINDS:
        break;
    }
    return with_material_slot(std::move(s), "tinted");
}

// ---- the node ----

void Decor::build(const nlohmann::json& sc, const nlohmann::json& look) {
    const int64_t start = clock().ticks_ms();
    // Reseeding on each build makes the same level data give the same layout, however often it is
    // built.
    rnd_ = Lcg(SEED);
    const LevelMask mask(arr(sc, "mask"));
    const std::string look_id = str(sc, "look");
    Lists lists = scatter(mask, busy(sc), look_id, Level::col(look, "t", Level::hex(FERN_T)), rnd_);
    orient(lists, rnd_);
    place(std::move(lists));
    // The counts come from lists_, because the local lists were moved into place() above.
    logf("GR0 decor {} грибы={} папоротник={} цветы={} камешки={} {} мс", escape_log(look_id), lists_[MUSHROOM].size(),
         lists_[FERN].size(), lists_[FLOWER].size(), lists_[PEBBLE].size(), clock().ticks_ms() - start);
}

void Decor::place(Lists lists) {
    lists_ = std::move(lists);
    for (int kind = 0; kind < KINDS; ++kind) put(Kind(kind));
}

void Decor::put(const Kind kind) {
    const std::vector<Entry>& list = lists_[kind];
    if (list.empty()) return;
    // Both parts of a kind share this one material, so they have the same amp and culling.
    auto look = std::make_shared<ShaderMaterial>(WorldShaders::get(SH));
    look->set("amp", AMP[kind]);
    look->cull = CullMode::none;  // fronds, petals and gills are seen from both sides
    for (const bool tinted : {false, true}) {
        std::shared_ptr<Mesh> mesh = kind_mesh(kind, tinted);
        if (!mesh) continue;
        auto mm = std::make_shared<MultiMesh>(mesh);
        mm->set_instance_count(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            // Fixed and tinted sets are filled from the same list in the same order, so index i is
            // the same plant in both. set_q() depends on this: cutting both to the same count
            // never leaves a stem without its cap.
            mm->set_instance_transform(i, transform(list[i], FLAT[kind]));
            if (tinted) mm->set_instance_colour(i, list[i].colour);
        }
        auto* node = make_child<MultiMeshInstance3D>(fmt::format("{}{}", NAMES[kind], tinted ? "Tinted" : "Fixed"));
        node->set_multimesh(mm);
        node->set_material_override(look);
        node->set_cast_shadow(false);
        sets_.push_back({mm, kind, tinted});
    }
}

void Decor::set_q(const int lv) {
    for (const Set& s : sets_) {
        const int full = int(s.mm->instance_count());
        // Level 0 or below shows none, 1 the first half rounded down (7 gives 3), higher levels
        // all. The instance count itself stays unchanged, so a later call can bring everything
        // back.
        s.mm->set_visible_instance_count(lv <= 0 ? 0 : lv == 1 ? full / 2 : full);
    }
}

}  // namespace olg::game
