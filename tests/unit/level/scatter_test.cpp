/*
 * Checks the seeded placement of props that Scatter works out from a mask and JSON layouts,
 * without drawing anything. Scatter::town() and Scatter::nature() return a plan, a list of Put,
 * Many and Box steps; the tests either print a plan as text and compare it with a golden file, or
 * pick steps out by name and compare their numbers with values worked out by hand. Since places
 * come from a seeded generator, the number and order of draws is part of the contract: one draw
 * more or less shifts what follows it. The last tests cover the mask itself, the measuring of
 * parts and the painting of their shadows.
 */
#include <gtest/gtest.h>

#include "tests/unit/level/source_json.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/rng.h"
#include "engine/io/json_read.h"
#include "game/world/ground_maps.h"
#include "game/world/scatter.h"

namespace olg::game {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

using test_support::source_json;

// Writes the steps in plan order with a fixed number of decimals, so equal plans give equal text
// and a golden file shows a moved step as well as a changed one. Optional parts such as scale,
// tree and box are printed only when present. A change to any format here changes the golden files
// too.
std::string describe(const Scatter::Plan& plan) {
    std::string out;
    for (const Scatter::Step& s : plan) {
        if (const auto* p = std::get_if<Scatter::Put>(&s)) {
            out += fmt::format("put {} {} {:.4f} {:.4f} h{:.4f} r{:.4f} y{:.2f} {}", p->pack, p->name, p->x, p->z, p->h, p->r,
                               p->y, p->shadow ? "shadow" : "-");
            if (p->scale) out += fmt::format(" scale {:.3f} {:.3f} {:.3f}", p->scale->x, p->scale->y, p->scale->z);
            out += "\n";
        } else if (const auto* m = std::get_if<Scatter::Many>(&s)) {
            out += fmt::format("many {} {} n{} {}{} sway{:.2f}{}\n", m->pack, m->name, m->list.size(), m->shadow ? "shadow" : "-",
                               m->tree ? " tree" : "", m->sway, m->box ? " box" : "");
            for (const Scatter::Entry& e : m->list) out += fmt::format("  {:.4f} {:.4f} {:.4f} {:.4f}\n", e.x, e.z, e.yaw, e.h);
        } else if (const auto* b = std::get_if<Scatter::Box>(&s)) {
            out += fmt::format("box {} {:.3f} {:.3f} {:.3f} size {:.3f} {:.3f} {:.3f} r{:.4f}\n", b->name, b->centre.x, b->centre.y,
                               b->centre.z, b->size.x, b->size.y, b->size.z, b->yaw);
        }
    }
    return out;
}

void expect_golden(const Scatter::Plan& plan, const std::string& name) { test_support::expect_golden(describe(plan), name); }

// Finds the first Many of that name. The pointer leads into the plan, so the plan must be a named
// variable that outlives it; a temporary will do only when the result is merely tested for null.
const Scatter::Many* many_of(const Scatter::Plan& plan, const std::string& name) {
    for (const Scatter::Step& s : plan) {
        if (const auto* m = std::get_if<Scatter::Many>(&s); m && m->name == name) return m;
    }
    return nullptr;
}

// As with many_of(), the pointers are good only while the plan lives, but here each match is kept,
// in plan order.
std::vector<const Scatter::Put*> puts_of(const Scatter::Plan& plan, const std::string& name) {
    std::vector<const Scatter::Put*> out;
    for (const Scatter::Step& s : plan) {
        if (const auto* p = std::get_if<Scatter::Put>(&s); p && p->name == name) out.push_back(p);
    }
    return out;
}

// [[name, height], ...]: spelt out, as a braced pair would read as an object.
nlohmann::json kinds(std::initializer_list<std::pair<const char*, double>> list) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& [name, h] : list) out.push_back(nlohmann::json::array({name, h}));
    return out;
}

struct Stand {
    nlohmann::json looks = source_json("tools/standin/data/looks.json");
    nlohmann::json scene(const std::string& file) { return source_json("tools/standin/data/scenes/" + file + ".json"); }
};

TEST(Scatter, StandInScenesGiveTheirGoldenListsOnEveryBuild) {
    Stand st;
    const nlohmann::json city = st.scene("city");
    const nlohmann::json les = st.scene("land_les");
    const nlohmann::json topi = st.scene("land_topi");
    ASSERT_FALSE(city.is_null());
    // The last argument is the wall piece's length per unit of height: at a wall height of 4.6,
    // 0.44 gives pieces about 2.02 long.
    const Scatter::Plan town = Scatter::town(LevelMask(city["mask"]), city["lay"], 0.44f);
    const Scatter::Plan forest = Scatter::nature(LevelMask(les["mask"]), st.looks["nat"]["forest"], les);
    const Scatter::Plan swamp = Scatter::nature(LevelMask(topi["mask"]), st.looks["nat"]["swamp"], topi);
    expect_golden(town, "town");
    expect_golden(forest, "forest");
    expect_golden(swamp, "swamp");
    // A second run in the same process must print the same text, which shows that no generator
    // state is carried from one call to the next.
    EXPECT_EQ(describe(Scatter::nature(LevelMask(les["mask"]), st.looks["nat"]["forest"], les)), describe(forest));
    EXPECT_EQ(describe(Scatter::town(LevelMask(city["mask"]), city["lay"], 0.44f)), describe(town));

    size_t ring = 0;
    for (const char* n : {"tree_single_A", "tree_single_B"}) {
        for (const Scatter::Entry& e : many_of(town, n)->list) {
            EXPECT_FALSE(std::abs(e.x - 32) < 6 && e.z > 60) << "a ring tree in the gate's lane";
            // Only trees at 40 or more from the middle (32, 32) are counted, as trees of these two
            // names may stand nearer; 1e-3 allows for float rounding.
            ring += std::hypot(e.x - 32, e.z - 32) >= 40 - 1e-3f;
        }
    }
    EXPECT_LT(ring, 140u) << "some ring trees fall in the lane and are dropped";
    EXPECT_GT(ring, 100u);
}

// The first tree of a one-tree wild mask, drawn by hand from the generator.
TEST(Scatter, TreeCellDrawsKindHeightPlaceYawAndADiscard) {
    std::vector<std::string> rows(4, std::string(4, '.'));
    // Rows are z and columns are x, so this tree's cell has its centre at x 2.5, z 1.5.
    rows[1][2] = 'T';
    const nlohmann::json set = {{"f", "p"}, {"T", kinds({{"a", 2.0}, {"b", 4.0}})}, {"R", {"r"}}};
    const Scatter::Plan plan = Scatter::nature(LevelMask(rows), set, {});
    // The generator must start from the seed nature() uses, or none of the values below would
    // match.
    ParkMiller g(11);
    // Declarators in one declaration are evaluated from left to right, so these are the first five
    // values in the order the code under test takes them.
    const double k = g.next(), h = g.next(), x = g.next(), z = g.next(), yaw = g.next();
    const char* kind = k < 0.5 ? "a" : "b";
    const Scatter::Many* m = many_of(plan, kind);
    ASSERT_TRUE(m);
    // The cell's own tree comes before any ring tree of the same kind, so it is the front entry.
    const Scatter::Entry e = m->list.front();
    // The height varies by 15% either way: a base of 2.0 gives 1.7 to 2.3, and a draw of 0.5 gives
    // exactly 2.0. The place below moves at most 0.15 from the cell's centre.
    EXPECT_FLOAT_EQ(e.h, float((k < 0.5 ? 2.0 : 4.0) * (0.85 + h * 0.3)));
    EXPECT_FLOAT_EQ(e.x, float(2.5 + (x - 0.5) * 0.3));
    EXPECT_FLOAT_EQ(e.z, float(1.5 + (z - 0.5) * 0.3));
    EXPECT_NEAR(e.yaw, float(yaw * 2 * std::numbers::pi), 1e-5f);
    EXPECT_TRUE(m->tree);
    EXPECT_FLOAT_EQ(m->sway, Scatter::TREE_SWAY);
}

TEST(Scatter, AnEmptyTreeListStillDrawsTheRingsPlaceAndRadius) {
    const std::vector<std::string> rows(4, std::string(4, '.'));
    const nlohmann::json set = {{"f", "p"}, {"T", nlohmann::json::array()}, {"D", kinds({{"d", 1.0}})}, {"dn", 1.0}};
    const Scatter::Plan plan = Scatter::nature(LevelMask(rows), set, {});
    ParkMiller g(11);
    // Even with no tree kind to place, 320 values are used up before the details. If the empty
    // list skipped them, details would move whenever a set lost its trees.
    for (int i = 0; i < 320; ++i) g.next();
    const double u = g.next();
    const Scatter::Many* d = many_of(plan, "d");
    ASSERT_TRUE(d);
    // The first detail is in cell (1, 1) and keeps 0.2 away from the cell's sides, so x lies
    // between 1.2 and 1.8.
    EXPECT_FLOAT_EQ(d->list.front().x, float(1 + 0.2 + u * 0.6)) << "the first detail draws the 321st value";
    EXPECT_EQ(d->list.size(), 4u) << "the inner 2 × 2 cells of a 4 × 4 mask";
    EXPECT_FALSE(d->shadow);
    EXPECT_FALSE(many_of(plan, "") );
}

// A rock cell with rock all round it is deep, and a deep cell gets a piece only where column plus
// row is even. The same 3 by 3 block is laid twice, one column apart: its middle is first (3, 3),
// sum 6, and then (4, 3), sum 7, so the count goes from 9 to 8.
TEST(Scatter, DeepRockCellsOnOddSquaresGetNothing) {
    std::vector<std::string> rows(8, std::string(8, '.'));
    for (int j = 2; j <= 4; ++j)
        for (int i = 2; i <= 4; ++i) rows[size_t(j)][size_t(i)] = '#';
    const nlohmann::json set = {{"f", "p"}, {"R", {"r"}}};
    const Scatter::Plan even_plan = Scatter::nature(LevelMask(rows), set, {});
    const Scatter::Many* even = many_of(even_plan, "r");
    ASSERT_TRUE(even);
    EXPECT_EQ(even->list.size(), 9u) << "the deep middle (3, 3) is even";
    int tall = 0;
    // The deep piece is exactly 2.0 high, a value float holds exactly, so plain equality is enough
    // to pick it out.
    for (const Scatter::Entry& e : even->list) tall += e.h == 2.0f;
    EXPECT_EQ(tall, 1);

    for (auto& r : rows) r = std::string(8, '.');
    for (int j = 2; j <= 4; ++j)
        for (int i = 3; i <= 5; ++i) rows[size_t(j)][size_t(i)] = '#';
    const Scatter::Plan odd_plan = Scatter::nature(LevelMask(rows), set, {});
    const Scatter::Many* odd = many_of(odd_plan, "r");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->list.size(), 8u) << "the deep middle (4, 3) is odd";
    EXPECT_TRUE(odd->shadow);
    EXPECT_FALSE(odd->box);

    // The map edge counts as rock: a corner rock with rock beside it is deep.
    std::vector<std::string> edge(3, std::string(3, '#'));
    const Scatter::Plan edge_plan = Scatter::nature(LevelMask(edge), set, {});
    const Scatter::Many* e = many_of(edge_plan, "r");
    ASSERT_TRUE(e);
    // All nine cells are deep here, and the even sums are the four corners and the middle.
    EXPECT_EQ(e->list.size(), 5u);
}

TEST(Scatter, DetailsKeepClearOfExitsAndPlants) {
    const std::vector<std::string> rows(6, std::string(6, '.'));
    const nlohmann::json set = {{"f", "p"}, {"D", kinds({{"d", 1.0}})}, {"dn", 1.0}};
    // An exit is an object whose y is the plan's z, while a plant is a bare pair of x and z.
    const nlohmann::json sc = {{"exits", {{{"x", 2.5}, {"y", 2.5}}}}, {"plant", {{4.5, 4.5}}}};
    const Scatter::Plan plan = Scatter::nature(LevelMask(rows), set, sc);
    const Scatter::Many* d = many_of(plan, "d");
    ASSERT_TRUE(d);
    // The inner 4 by 4 cells could hold 16 details; the circles of 1.6 round the exit and the
    // plant must cost some of them.
    EXPECT_LT(d->list.size(), 16u);
    for (const Scatter::Entry& e : d->list) {
        EXPECT_GE(std::hypot(e.x - 2.5f, e.z - 2.5f), 1.6f);
        EXPECT_GE(std::hypot(e.x - 4.5f, e.z - 4.5f), 1.6f);
    }
    EXPECT_TRUE(Scatter::nature(LevelMask(rows), {{"f", ""}, {"D", kinds({{"d", 1.0}})}, {"dn", 1.0}}, sc).empty());
    // With no trees or rock in the mask, a dn of 0 leaves the plan with no steps at all.
    EXPECT_TRUE(Scatter::nature(LevelMask(rows), {{"f", "p"}, {"D", kinds({{"d", 1.0}})}, {"dn", 0}}, sc).empty());
}

TEST(Scatter, BuildingEntries) {
    // An entry is name, x, z, height and turn, and an eighth element is added to the turn: 0.5 +
    // 0.25 = 0.75. The sixth element of "six" must leave its turn at 0.5. The last entry is long
    // enough but has a number for a name, and the call must get past it without throwing.
    const nlohmann::json lay = {{"home",
                                 {{"eight", 1, 2, 5, 0.5, 0, 0, 0.25},
                                  {"six", 3, 4, 6, 0.5, 9},
                                  {"five", 5, 6, 7, 0.5},
                                  {"four", 7, 8, 8},
                                  {42, 1, 1, 1, 1}}}};
    const Scatter::Plan plan = Scatter::town(LevelMask(), lay, std::nullopt);
    ASSERT_EQ(puts_of(plan, "eight").size(), 1u);
    EXPECT_FLOAT_EQ(puts_of(plan, "eight")[0]->r, 0.75f);
    EXPECT_FLOAT_EQ(puts_of(plan, "six")[0]->r, 0.5f);
    EXPECT_FLOAT_EQ(puts_of(plan, "five")[0]->h, 7);
    EXPECT_TRUE(puts_of(plan, "four").empty()) << "under 5 elements is skipped";
}

TEST(Scatter, ShortLayoutEntriesSkipTheirStep) {
    // Each entry lacks something its step needs: the bridge has no river, the gate no third number
    // and the bees no fourth.
    const nlohmann::json lay = {{"bridge", {54, 30}}, {"ford", {{1, 2}}}, {"hill", {3, 4}}, {"gate", {32, 58}},
                                {"bees", {1, 2, 3}}, {"sq", {1}}};
    // Without this check the loop below would also pass on an empty plan.
    EXPECT_TRUE(Scatter::town(LevelMask(), lay, 1.0f).size() > 0);
    for (const Scatter::Step& s : Scatter::town(LevelMask(), lay, 1.0f)) {
        const auto* m = std::get_if<Scatter::Many>(&s);
        EXPECT_TRUE(m && m->tree) << "only the ring trees remain";
    }
    // A river with no points has no nearest one to take a direction from, so there must be no
    // deck.
    const nlohmann::json no_points = {{"bridge", {54, 30}}, {"river", {3, nlohmann::json::array()}}};
    for (const Scatter::Step& s : Scatter::town(LevelMask(), no_points, 1.0f)) EXPECT_FALSE(std::holds_alternative<Scatter::Box>(s));
}

TEST(Scatter, BridgeSpansTheRiverAtItsNearestPoint) {
    // The nearest river point is (10, 9), and the direction is taken between its neighbours (0, 0)
    // and (20, 20). That is 45 degrees, and a quarter turn more lays the deck across the river, at
    // 135 degrees. The deck's centre stays at the bridge's own (10, 10), not at the river point.
    const nlohmann::json lay = {{"bridge", {10, 10}}, {"river", {3, {{0, 0}, {10, 9}, {20, 20}, {30, 40}}}}};
    const Scatter::Plan plan = Scatter::town(LevelMask(), lay, std::nullopt);
    // The deck is the first step of this plan; std::get throws if another kind of step comes
    // before it.
    const auto& deck = std::get<Scatter::Box>(plan.front());
    EXPECT_FLOAT_EQ(deck.yaw, std::atan2(20.0f, 20.0f) + PI / 2);
    EXPECT_FLOAT_EQ(deck.size.z, 5.4f);
    EXPECT_EQ(deck.centre, glm::vec3(10, 0.12f, 10));
}

TEST(Scatter, FenceSidesAndHives) {
    // The entry is the centre x and z, then the sizes along x and z. The first side therefore lies
    // at z 20 - 0.5 = 19.5, and the middle one of its three pieces is the gate.
    const nlohmann::json lay = {{"bees", {20, 20, 6.9, 1}}};
    const Scatter::Plan plan = Scatter::town(LevelMask(), lay, std::nullopt);
    const auto fence = puts_of(plan, "fence_wood_straight");
    const auto gate = puts_of(plan, "fence_wood_straight_gate");
    EXPECT_EQ(fence.size() + gate.size(), 3u + 1u + 3u + 1u) << "6.9 gives 3 pieces, 1 still gives one";
    ASSERT_EQ(gate.size(), 1u);
    EXPECT_FLOAT_EQ(gate[0]->x, 20.0f) << "the middle piece of the first side";
    EXPECT_FLOAT_EQ(gate[0]->z, 19.5f);
    int hives = 0;
    for (const Scatter::Step& s : plan) hives += std::holds_alternative<Scatter::Box>(s);
    EXPECT_EQ(hives, 6);

    // Sizes come from data, so the pieces on each side are capped; otherwise this entry would ask
    // for hundreds of millions of them.
    const Scatter::Plan huge = Scatter::town(LevelMask(), {{"bees", {20, 20, 1e6, 1e9}}}, std::nullopt);
    EXPECT_EQ(puts_of(huge, "fence_wood_straight").size() + puts_of(huge, "fence_wood_straight_gate").size(),
              size_t(4 * Scatter::MAX_FENCE));
}

TEST(Scatter, WallPiecesStepPastWaterAndStopAtTheMapEdges) {
    std::vector<std::string> rows(64, std::string(64, '.'));
    // This is the cell at x 40, z 58, in the row the wall runs along.
    rows[58][40] = '~';
    const nlohmann::json lay = {{"gate", {32, 58, 2.5}}};
    const Scatter::Plan plan = Scatter::town(LevelMask(rows), lay, 2.0f / 4.6f);  // pieces 2 long
    ASSERT_EQ(puts_of(plan, "wall_straight_gate").size(), 1u);
    const Scatter::Many* wall = many_of(plan, "wall_straight");
    ASSERT_TRUE(wall);
    EXPECT_TRUE(wall->box);
    std::vector<float> xs;
    for (const Scatter::Entry& e : wall->list) {
        xs.push_back(e.x);
        EXPECT_FLOAT_EQ(e.z, 58.5f);
        EXPECT_FLOAT_EQ(e.h, 4.6f);
    }
    // +x from 32 + 2.5 + 1 + 1.2 = 36.7 by 2 below 66, skipping 40.7 (over water); −x from 27.3 above −2.
    auto has = [&](const float want) {
        return std::any_of(xs.begin(), xs.end(), [&](const float x) { return std::abs(x - want) < 1e-3f; });
    };
    EXPECT_TRUE(has(36.7f));
    EXPECT_FALSE(has(40.7f));
    // A piece dropped over water leaves a gap, and the next one keeps to the same spacing instead
    // of closing up.
    EXPECT_TRUE(has(42.7f));
    EXPECT_TRUE(has(-0.7f));
    EXPECT_FALSE(has(-2.7f));
    // To the right, 36.7 to 64.7 by 2 is 15 pieces, less the one over water; to the left, 27.3
    // down to -0.7 is 15 more.
    EXPECT_EQ(xs.size(), size_t(15 - 1 + 15));
    EXPECT_EQ(puts_of(Scatter::town(LevelMask(rows), lay, std::nullopt), "wall_straight_gate").size(), 1u)
        << "without the wall piece the gate still stands";
    EXPECT_FALSE(many_of(Scatter::town(LevelMask(rows), lay, std::nullopt), "wall_straight"));
}

TEST(Scatter, AMaskOverSixtyFourIsCut) {
    std::vector<std::string> rows(100, std::string(100, 'T'));
    const LevelMask mask{nlohmann::json(rows)};
    EXPECT_EQ(mask.rows(), 64);
    EXPECT_EQ(mask.width(), 64);
    // Reading outside the mask gives 0, so callers need no bounds check of their own.
    EXPECT_EQ(mask.at(70, 3), 0);
    // Entries that are not strings still count as rows. If they were left out, the water in row 3
    // would move up to row 1.
    const LevelMask odd(nlohmann::json::array({"..", 5, nullptr, "~"}));
    EXPECT_EQ(odd.rows(), 4);
    EXPECT_EQ(odd.at(0, 1), 0);
    EXPECT_EQ(odd.at(0, 3), '~');
}

TEST(Scatter, PartsWithNothingToMeasureAreMissing) {
    EXPECT_FALSE(Scatter::measure(Aabb{}));
    // The box is 4 high, so k is 1/4. sx and sz equal the upper corner's x and z times k: 2 gives
    // 0.5 and 1 gives 0.25.
    const auto s = Scatter::measure(Aabb{{-1, 0, -2}, {2, 4, 1}});
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->k, 0.25f);
    EXPECT_FLOAT_EQ(s->sx, 0.5f);
    EXPECT_FLOAT_EQ(s->sz, 0.25f);
    EXPECT_EQ(s->off, glm::vec3(0, 0, 1.5f));
}

// The shadow map has four cells to a unit, so x 10 is looked up at 40 and 50.1 at 200. The three
// parts stand far apart so that one part's shadow cannot answer for another's.
TEST(Scatter, PaintsPlacedPartsShadows) {
    GroundMaps maps(LevelMask(), nlohmann::json::object(), {.shadows = true});
    Scatter::paint(Scatter::Put{.x = 10, .z = 10, .h = 2, .shadow = true}, {.sx = 1, .sz = 1}, maps);
    EXPECT_TRUE(maps.shadow_at(40, 40));
    Scatter::paint(Scatter::Put{.x = 30, .z = 30, .h = 2, .shadow = false}, {.sx = 1, .sz = 1}, maps);
    EXPECT_FALSE(maps.shadow_at(120, 120));
    Scatter::paint(Scatter::Many{.list = {{50.1f, 50.1f, 0, 4}}, .shadow = true, .tree = true}, {.sx = 0.5f, .sz = 0.5f}, maps);
    EXPECT_TRUE(maps.shadow_at(200, 200)) << "the trunk's contact shadow";
}

}  // namespace
}  // namespace olg::game
