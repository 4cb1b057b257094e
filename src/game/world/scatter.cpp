/*
 * Turns a level mask and JSON layout into a Plan, an ordered list of Put, Many and Box steps,
 * without making any node itself. nature() and town() each start their own generator from the same
 * seed, so equal input gives an equal plan. The number and order of draws is therefore part of the
 * result: one draw more or less shifts whatever is drawn after it. measure() reduces a model to
 * height 1, and paint() multiplies those sizes by a placed height to cast shadows on the ground
 * maps.
 */
#include "game/world/scatter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/rng.h"
#include "engine/io/json_read.h"
#include "game/world/ground_maps.h"
#include "game/world/level.h"

namespace olg::game {
namespace {

constexpr float TAU = 2.0f * std::numbers::pi_v<float>;
constexpr float PI = std::numbers::pi_v<float>;

// An index past the end gives def, so callers can read optional trailing values without checking
// the length.
float at(const nlohmann::json& a, const size_t i, const float def = 0) {
    return a.is_array() && i < a.size() ? as_num(a[i], def) : def;
}

// A list of at least n elements, of which the first n are numbers.
bool numbers(const nlohmann::json& a, const size_t n) {
    if (!a.is_array() || a.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!a[i].is_number()) return false;
    }
    return true;
}

struct Kind {
    std::string name;
    float base = 1;
};

// "T" and "D" are [name, base height] pairs, "R" plain names; a malformed kind keeps its place in
// the draws and places nothing.
std::vector<Kind> kinds(const nlohmann::json& list, const bool with_height) {
    std::vector<Kind> out;
    for (const auto& k : list.is_array() ? list : nlohmann::json::array()) {
        if (with_height) out.push_back({k.is_array() && !k.empty() ? as_str(k[0], "") : "", at(k, 1, 1)});
        else out.push_back({as_str(k, ""), 1});
    }
    return out;
}

// Needs n of at least 1, since n - 1 would wrap at 0. With n = 3, u = 0.5 picks 1. The min matters
// because a double just below 1 can round to 1.0f in Draws::u(), which would index past the end.
size_t kind_of(const double u, const size_t n) { return std::min(n - 1, size_t(u * double(n))); }

class Draws {
public:
    float u() { return float(rng_.next()); }

private:
    ParkMiller rng_{Scatter::SEED};
};

void add_many(Scatter::Plan& plan, const std::string& pack, const std::vector<Kind>& ks,
              std::vector<std::vector<Scatter::Entry>>& lists, const Scatter::Many& how) {
    // The lists run parallel to ks and are moved out, so the caller must not use them afterwards.
    // Each kind with entries becomes one step carrying the flags of how.
    for (size_t k = 0; k < ks.size(); ++k) {
        if (lists[k].empty() || ks[k].name.empty()) continue;
        Scatter::Many m = how;
        m.pack = pack;
        m.name = ks[k].name;
        m.list = std::move(lists[k]);
        plan.emplace_back(std::move(m));
    }
}

}  // namespace

std::optional<Scatter::PartSize> Scatter::measure(const Aabb& b) {
    // Written as a negated comparison so that a NaN height is refused too; the sum is not finite
    // as soon as one side is infinite or NaN.
    if (!(b.size.y > 0) || !std::isfinite(b.size.x + b.size.y + b.size.z)) return std::nullopt;
    PartSize s;
    s.k = 1.0f / std::max(0.001f, b.size.y);
    // Moves the middle of the footprint to x = z = 0 and the base to y = 0, in the model's own
    // units before scaling. A box 2 wide and 4 high starting at y = 2 gives k = 0.25, off.y = -2
    // and sx = 0.5.
    s.off = {-(b.position.x + b.size.x / 2), -b.position.y, -(b.position.z + b.size.z / 2)};
    s.sx = b.size.x * s.k;
    s.sz = b.size.z * s.k;
    return s;
}

Scatter::Plan Scatter::nature(const LevelMask& mask, const nlohmann::json& set, const nlohmann::json& sc) {
    Plan plan;
    const std::string pack = str(set, "f", "");
    if (pack.empty()) return plan;
    const std::vector<Kind> trees = kinds(arr(set, "T"), true);
    const std::vector<Kind> rocks = kinds(arr(set, "R"), false);
    const std::vector<Kind> details = kinds(arr(set, "D"), true);
    std::vector<std::vector<Entry>> tree_lists(trees.size()), rock_lists(rocks.size()), detail_lists(details.size());
    const int H = mask.rows();
    const int W = mask.width();
    Draws d;

    for (int j = 0; j < H; ++j) {
        for (int i = 0; i < W; ++i) {
            const char c = mask.at(i, j);
            if (c == 'T' && !trees.empty()) {
                const size_t k = kind_of(d.u(), trees.size());
                const float h = trees[k].base * (0.85f + d.u() * 0.3f);
                // Stays within 0.15 of the cell's centre, so a tree does not leave its cell.
                const float x = float(i) + 0.5f + (d.u() - 0.5f) * 0.3f;
                const float z = float(j) + 0.5f + (d.u() - 0.5f) * 0.3f;
                const float yaw = d.u() * TAU;
                // The value is dropped on purpose of the sequence: a tree cell takes six draws,
                // and removing this one would move everything after it.
                d.u();
                tree_lists[k].push_back({x, z, yaw, h});
            } else if (c == '#' && !rocks.empty()) {
                // A neighbour that reads as 0 counts as rock, just like '#'.
                auto rock = [&](int a, int b) { const char n = mask.at(a, b); return n == '#' || n == 0; };
                const bool deep = rock(i - 1, j) && rock(i + 1, j) && rock(i, j - 1) && rock(i, j + 1);
                // Inside solid rock only every second cell is filled, as on a chessboard: (4, 4)
                // is kept and (3, 4) is skipped. The skip comes before any draw, so such a cell
                // uses none.
                if (deep && (i + j) % 2 == 1) continue;
                const size_t k = kind_of(d.u(), rocks.size());
                const float yaw = d.u() * TAU;
                // Deep rock has a fixed height and takes no draw here, so it uses three draws in
                // all and an edge rock four.
                const float h = deep ? 2.0f : 1.3f + d.u() * 0.4f;
                d.u();
                rock_lists[k].push_back({float(i) + 0.5f, float(j) + 0.5f, yaw, h});
            }
        }
    }
    // Rings the map with trees 38 to 88 units from (32, 32). Angle and radius are drawn before the
    // check for an empty list, so a set without trees still spends two draws a turn ahead of the
    // details.
    for (int n = 0; n < 160; ++n) {
        const float angle = d.u() * TAU;
        const float radius = 38 + d.u() * 50;
        if (trees.empty()) continue;
        const size_t k = kind_of(d.u(), trees.size());
        const float yaw = d.u() * TAU;
        const float h = trees[k].base * (1 + d.u() * 0.4f);
        d.u();
        tree_lists[k].push_back({32 + std::cos(angle) * radius, 32 + std::sin(angle) * radius, yaw, h});
    }
    add_many(plan, pack, trees, tree_lists, {.shadow = true, .tree = true, .sway = TREE_SWAY});
    add_many(plan, pack, rocks, rock_lists, {.shadow = true});

    const float dn = num(set, "dn", 0.0f);
    // The negated test also ends here for a NaN density.
    if (details.empty() || !(dn > 0)) return plan;
    std::vector<glm::vec2> busy;
    for (const auto& e : arr(sc, "exits")) busy.emplace_back(num(e, "x", 0.0f), num(e, "y", 0.0f));
    for (const auto& p : arr(sc, "plant")) busy.emplace_back(at(p, 0), at(p, 1));
    // The outermost rows and columns get no details.
    for (int j = 1; j <= H - 2; ++j) {
        for (int i = 1; i <= W - 2; ++i) {
            if (mask.at(i, j) != '.') continue;
            // One draw decides both whether the cell is filled and where in it the detail stands.
            // As u is below dn, a density of 0.1 keeps the offsets between 0.2 and 0.26 on both
            // axes.
            const float u = d.u();
            if (!(u < dn)) continue;
            const float x = float(i) + 0.2f + u * 0.6f;
            const float z = float(j) + 0.2f + u * 0.6f;
            // Keeps details at least 1.6 units away from exits and plants. A refused cell has used
            // only its first draw.
            const bool near_busy = std::any_of(busy.begin(), busy.end(),
                                               [&](const glm::vec2& b) { return std::hypot(b.x - x, b.y - z) < 1.6f; });
            if (near_busy) continue;
            const size_t k = kind_of(d.u(), details.size());
            const float yaw = d.u() * TAU;
            const float h = details[k].base * (0.8f + d.u() * 0.4f);
            d.u();
            detail_lists[k].push_back({x, z, yaw, h});
        }
    }
    add_many(plan, pack, details, detail_lists, {.shadow = false, .sway = DETAIL_SWAY});
    return plan;
}

namespace {

void buildings(Scatter::Plan& plan, const nlohmann::json& lay) {
    std::vector<const nlohmann::json*> entries;
    // Collects pointers into lay instead of copies, named buildings first and homes after them.
    for (const auto& [id, e] : obj(lay, "bld").items()) entries.push_back(&e);
    for (const auto& e : arr(lay, "home")) entries.push_back(&e);
    for (const nlohmann::json* e : entries) {
        // An entry needs a name, x, z, height and turn. The element at index 7, if there is one,
        // is added to the turn: 1.5 with 0.25 there gives 1.75.
        if (!e->is_array() || e->size() < 5 || !(*e)[0].is_string()) continue;
        const float extra = e->size() >= 8 ? at(*e, 7) : 0.0f;
        plan.emplace_back(Scatter::Put{.pack = Scatter::CITY_PACK, .name = (*e)[0].get<std::string>(), .x = at(*e, 1),
                                       .z = at(*e, 2), .h = at(*e, 3, 1), .r = at(*e, 4) + extra});
    }
}

void bridge(Scatter::Plan& plan, const nlohmann::json& lay) {
    const nlohmann::json& b = arr(lay, "bridge");
    const nlohmann::json& river = arr(lay, "river");
    // The river is a pair: element 0 is a number used for the deck's length, element 1 the list of
    // points.
    if (!numbers(b, 2) || river.size() < 2 || !river[1].is_array() || river[1].empty()) return;
    const nlohmann::json& points = river[1];
    const glm::vec2 c(at(b, 0), at(b, 1));
    size_t near = 0;
    float best = INFINITY;
    for (size_t i = 0; i < points.size(); ++i) {
        const float dist = std::hypot(at(points[i], 0) - c.x, at(points[i], 1) - c.y);
        if (dist < best) best = dist, near = i;
    }
    // The river's direction is taken between the neighbours of the nearest point, and at an end
    // the point itself stands in for the one that is not there. Point 3 uses 2 and 4; point 0 uses
    // 0 and 1.
    const nlohmann::json& a = points[near == 0 ? 0 : near - 1];
    const nlohmann::json& e = points[std::min(near + 1, points.size() - 1)];
    // The angle from +z along the river plus a quarter turn lays the box's long z side across the
    // water. A river value of 3 gives a deck 5.4 long.
    const float yaw = std::atan2(at(e, 0) - at(a, 0), at(e, 1) - at(a, 1)) + PI / 2;
    plan.emplace_back(Scatter::Box{.name = "Bridge", .centre = {c.x, 0.12f, c.y}, .size = {4.2f, 0.25f, at(river, 0) + 2.4f},
                                   .yaw = yaw, .colour = Level::hex("#8a6a44"), .rough = 0.9f});
}

int fence_pieces(const float length) {
    // One piece covers about 2.3 units: a side of 10 gives 4.35, so 4 pieces. The finite check and
    // the clamp come before the conversion, because casting NaN or a huge float to int is
    // undefined; a side of length 0 still gets one piece.
    const float n = std::round(length / 2.3f);
    if (!std::isfinite(n)) return 1;
    return int(std::clamp(n, 1.0f, float(Scatter::MAX_FENCE)));
}

void bees(Scatter::Plan& plan, const nlohmann::json& lay) {
    const nlohmann::json& bz = arr(lay, "bees");
    if (!numbers(bz, 4)) return;
    const float cx = at(bz, 0), cz = at(bz, 1), wx = at(bz, 2), wz = at(bz, 3);
    // The first corner is repeated at the end so that corners[side + 1] is valid for the fourth
    // side.
    const glm::vec2 corners[] = {{cx - wx / 2, cz - wz / 2}, {cx + wx / 2, cz - wz / 2}, {cx + wx / 2, cz + wz / 2},
                                 {cx - wx / 2, cz + wz / 2}, {cx - wx / 2, cz - wz / 2}};
    for (int side = 0; side < 4; ++side) {
        const glm::vec2 p0 = corners[side], p1 = corners[side + 1];
        const int n = fence_pieces(std::hypot(p1.x - p0.x, p1.y - p0.y));
        const float yaw = std::atan2(p1.x - p0.x, p1.y - p0.y);
        for (int k = 0; k < n; ++k) {
            // Pieces stand at the middle of equal parts, for n = 4 at 0.125, 0.375, 0.625 and
            // 0.875 of the side.
            const float t = (float(k) + 0.5f) / float(n);
            // The gate replaces the middle piece of the side with the lowest z; a side of one
            // piece is all gate.
            const bool gate = side == 0 && k == n / 2;
            plan.emplace_back(Scatter::Put{.pack = Scatter::CITY_PACK,
                                           .name = gate ? "fence_wood_straight_gate" : "fence_wood_straight",
                                           .x = p0.x + (p1.x - p0.x) * t, .z = p0.y + (p1.y - p0.y) * t, .h = 1.1f, .r = yaw});
        }
    }
    // Two rows of three hives, set in 1.6 from the x edges. With wx = 10 they stand at cx - 3.4,
    // cx and cx + 3.4; the rows are 3 apart whatever wz is.
    for (int k = 0; k < 6; ++k) {
        plan.emplace_back(Scatter::Box{.name = "Hive",
                                       .centre = {cx - wx / 2 + 1.6f + float(k % 3) * (wx - 3.2f) / 2, 0.45f,
                                                  cz - 1.5f + float(k / 3) * 3},
                                       .size = {0.8f, 0.9f, 0.8f}, .colour = Level::hex("#d8a440"), .rough = 0.85f});
    }
}

void gate(Scatter::Plan& plan, const LevelMask& mask, const nlohmann::json& lay, const std::optional<float> wall_sx) {
    const nlohmann::json& g = arr(lay, "gate");
    if (!numbers(g, 3)) return;
    const float x = at(g, 0), half = at(g, 2), gz = at(g, 1) + 0.5f;
    plan.emplace_back(Scatter::Put{.pack = Scatter::CITY_PACK, .name = "wall_straight_gate", .x = x, .z = gz, .h = 4.6f, .r = PI / 2});
    // Without the wall model's measured width the pieces cannot be spaced, so the gate stands
    // alone.
    if (!wall_sx) return;
    // The unit width times the wall's height is the length of one piece; the minimum of 1 keeps
    // the loops below advancing.
    const float len = std::max(1.0f, *wall_sx * 4.6f);
    constexpr int MAX_STEPS = 128;  // far past the map either way
    std::vector<Scatter::Entry> list;
    auto add = [&](const float p) {
        // Pieces over '~' cells are left out, which opens the wall there.
        if (mask.at(int(std::trunc(p)), int(std::trunc(gz))) != '~') list.push_back({p, gz, PI / 2, 4.6f});
    };
    int steps = 0;
    // Starts half a piece beyond the gate's half width plus 1.2: x = 32, half = 2 and len = 2.3
    // put the first centre at 36.35. The step limit ends the loop when x lies so far off that p
    // would need very many steps or no longer changes when len is added.
    for (float p = x + half + len / 2 + 1.2f; p < 66 && steps < MAX_STEPS; p += len, ++steps) add(p);
    steps = 0;
    for (float p = x - half - len / 2 - 1.2f; p > -2 && steps < MAX_STEPS; p -= len, ++steps) add(p);
    if (!list.empty())
        plan.emplace_back(Scatter::Many{.pack = Scatter::CITY_PACK, .name = "wall_straight", .list = std::move(list), .box = true});
}

}  // namespace

// The draws go to the ford stones, the listed trees and the outer ring, in that order. The other
// parts take none, so changing them leaves the random placements as they are.
Scatter::Plan Scatter::town(const LevelMask& mask, const nlohmann::json& lay, const std::optional<float> wall_sx) {
    Plan plan;
    Draws d;
    buildings(plan, lay);
    if (const nlohmann::json& sq = arr(lay, "sq"); numbers(sq, 2))
        plan.emplace_back(Put{.pack = CITY_PACK, .name = "well", .x = at(sq, 0), .z = at(sq, 1), .h = 3.6f, .r = PI});
    if (const nlohmann::json& hill = arr(lay, "hill"); numbers(hill, 3)) {
        const float x = at(hill, 0), z = at(hill, 1), size = at(hill, 2) * 2.5f;
        plan.emplace_back(Put{.pack = CITY_PACK, .name = "hill_single_A", .x = x, .z = z, .h = 2.4f, .r = 0.4f,
                              .shadow = false, .scale = glm::vec3(size, 2.4f, size)});
        // Raised by 1.6 to stand on the hill, which is placed at the same point.
        plan.emplace_back(Put{.pack = CITY_PACK, .name = "windmill", .x = x, .z = z, .h = 9, .r = 0.6f, .y = 1.6f});
    }
    if (const nlohmann::json& ford = arr(lay, "ford"); ford.size() >= 2 && numbers(ford[0], 2) && numbers(ford[1], 2)) {
        const glm::vec2 a(at(ford[0], 0), at(ford[0], 1)), b(at(ford[1], 0), at(ford[1], 1));
        // Nine stones including both ends, each up to 0.15 off the straight line per axis.
        for (int i = 0; i <= 8; ++i) {
            const float t = float(i) / 8;
            const float x = a.x + (b.x - a.x) * t + (d.u() - 0.5f) * 0.3f;
            const float z = a.y + (b.y - a.y) * t + (d.u() - 0.5f) * 0.3f;
            const float yaw = d.u() * 6;
            plan.emplace_back(Put{.pack = CITY_PACK, .name = "rock_single_C", .x = x, .z = z, .h = 0.42f, .r = yaw, .shadow = false});
        }
    }
    bridge(plan, lay);
    bees(plan, lay);

    // Hides the function kinds() within this method; the index matches names below.
    std::vector<Entry> kinds[2];
    for (const auto& t : arr(lay, "tree")) {
        const float yaw = d.u() * 6;
        const float h = 3.6f + d.u() * 0.8f;
        kinds[kind_of(d.u(), 2)].push_back({at(t, 0) + 0.5f, at(t, 1) + 0.5f, yaw, h});
    }
    for (int n = 0; n < 140; ++n) {
        const float angle = d.u() * TAU;
        const float radius = 40 + d.u() * 45;
        const float x = 32 + std::cos(angle) * radius;
        const float z = 32 + std::sin(angle) * radius;
        // Leaves a gap 12 units wide in the ring beyond z = 60. A skipped tree has used two of its
        // five draws.
        if (std::abs(x - 32) < 6 && z > 60) continue;
        const float yaw = d.u() * 6;
        const float h = 4 + d.u() * 1.5f;
        kinds[kind_of(d.u(), 2)].push_back({x, z, yaw, h});
    }
    const char* names[2] = {"tree_single_A", "tree_single_B"};
    for (int k = 0; k < 2; ++k) {
        if (kinds[k].empty()) continue;
        plan.emplace_back(Many{.pack = CITY_PACK, .name = names[k], .list = std::move(kinds[k]), .shadow = true,
                               .tree = true, .sway = TREE_SWAY});
    }
    gate(plan, mask, lay, wall_sx);
    return plan;
}

// The size must come from measure() for the same model, since its unit-height widths are
// multiplied by each height here. Box steps cast nothing.
void Scatter::paint(const Step& step, const PartSize& size, GroundMaps& maps) {
    if (const Put* p = std::get_if<Put>(&step)) {
        if (p->shadow) maps.cast(p->x, p->z, size.sx * p->h / 2, size.sz * p->h / 2, p->r, p->y, p->y + 0.9f * p->h, true);
        return;
    }
    const Many* m = std::get_if<Many>(&step);
    if (!m || !m->shadow) return;
    for (const Entry& e : m->list) {
        if (m->tree) {
            // A tree casts two round shadows, a wide crown and a thin trunk below it, so its yaw
            // is not needed. With a unit width of 0.6 and a height of 5 the crown has radius 1.08
            // and spans heights 2 to 4.75.
            const float rr = std::max(size.sx, size.sz) * e.h * 0.36f;
            maps.cast(e.x, e.z, rr, rr, 0, 0.4f * e.h, 0.95f * e.h);
            maps.cast(e.x, e.z, 0.12f, 0.12f, 0, 0, 0.4f * e.h);
        } else {
            maps.cast(e.x, e.z, size.sx * e.h / 2, size.sz * e.h / 2, e.yaw, 0, 0.85f * e.h, m->box);
        }
    }
}

}  // namespace olg::game
