/*
 * Tests how mushrooms, ferns, flowers and pebbles are scattered over a level mask, turned into
 * meshes and instances, and logged. Placement depends on a seeded random generator, so the number
 * and order of its draws matter as much as the result: one draw more or less shifts everything
 * placed after it. Some tests therefore compare complete lists with golden text, and others count
 * draws by replaying the generator. The rest check the helpers by themselves: busy points,
 * distance fields, ring meshes and transforms.
 */
#include <gtest/gtest.h>

#include "tests/unit/level/source_json.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/scene3d/multimesh.h"
#include "engine/scene3d/multimesh_instance3d.h"
#include "game/world/decor.h"
#include "game/world/level.h"
#include "tests/support/log_lines.h"

namespace olg::game {
namespace {

using test_support::expect_golden;
using test_support::source_json;

// Woods, a road, rocks, and an exit, a plant and a monster: every rule of every kind has cells here.
const std::vector<std::string> FIXTURE{
    "....................",
    "......TTT...........",
    ".....TTTTT.....#....",
    "......TTT.....##....",
    "....................",
    "====================",
    "....................",
    "...........#........",
    "....................",
    ".....TT.............",
    "....................",
    "....................",
};

// The exit, plant and monster are the busy points that props must keep away from. They use three
// shapes on purpose: whole cell numbers, a bare pair, and an object with fractions.
nlohmann::json fixture_scene(const std::string& look) {
    return {{"look", look},
            {"mask", FIXTURE},
            {"exits", {{{"id", "e"}, {"x", 2}, {"y", 8}}}},
            {"plant", {{12.5, 9.5}}},
            {"mon", {{{"kind", "upyr"}, {"x", 8.5}, {"y", 3.5}}}}};
}

// Follows placement with orientation on one generator. orient() continues where scatter() stopped,
// so a second generator or another order would change each yaw and tilt. The fresh seed makes
// equal scenes give equal lists.
Decor::Lists lists_of(const nlohmann::json& sc, const nlohmann::json& look = nlohmann::json::object()) {
    Lcg rnd(Decor::SEED);
    // Without a "t" colour in the look, the ferns take the default tint.
    Decor::Lists l = Decor::scatter(LevelMask(sc["mask"]), Decor::busy(sc), str(sc, "look"),
                                    Level::col(look, "t", Level::hex(Decor::FERN_T)), rnd);
    Decor::orient(l, rnd);
    return l;
}

// Writes a line of counts and then one line per prop. Rounding to three or four decimals keeps
// tiny float differences out of the golden text.
std::string describe(const std::string& title, const Decor::Lists& l) {
    std::string out = fmt::format("{} {} {} {} {}\n", title, l[0].size(), l[1].size(), l[2].size(), l[3].size());
    for (int k = 0; k < Decor::KINDS; ++k) {
        for (const Decor::Entry& e : l[size_t(k)]) {
            out += fmt::format("  {} {:.4f} {:.4f} s{:.4f} c{:.3f},{:.3f},{:.3f} y{:.4f} t{:.4f}\n", Decor::NAMES[size_t(k)], e.x,
                               e.z, e.s, e.colour.r, e.colour.g, e.colour.b, e.yaw, e.tilt);
        }
    }
    return out;
}

TEST(DecorTest, EveryLandRowAndAnUnknownLookGiveTheirGoldenLists) {
    std::string got;
    for (const Decor::LandRow& row : Decor::LAND) got += describe(std::string(row.id), lists_of(fixture_scene(std::string(row.id))));
    got += describe("unknown", lists_of(fixture_scene("tundra")));
    // Both use an empty title, since a differing title alone would make the texts unequal.
    EXPECT_EQ(describe("", lists_of(fixture_scene("tundra"))), describe("", lists_of(fixture_scene("forest"))))
        << "an unknown look takes the forest row";
    expect_golden(got, "decor_fixture");

    // The desert never grows a mushroom, yet its later kinds come out as the golden list has them.
    const Decor::Lists desert = lists_of(fixture_scene("desert"));
    EXPECT_TRUE(desert[Decor::MUSHROOM].empty());
    EXPECT_TRUE(desert[Decor::FERN].empty());
    EXPECT_FALSE(desert[Decor::PEBBLE].empty());
}

TEST(DecorTest, TheStandInTownGivesTheCountsTheClientLogs) {
    const nlohmann::json city = source_json("tools/standin/data/scenes/city.json");
    // The look is passed on here because its "t" colour can tint the ferns and so changes the
    // lists.
    const nlohmann::json look = source_json("tools/standin/data/looks.json")["look"]["city"];
    const Decor::Lists l = lists_of(city, look);
    // The e2e test reads the same four counts from "GR0 decor city".
    expect_golden(fmt::format("city {} {} {} {}\n", l[0].size(), l[1].size(), l[2].size(), l[3].size()), "decor_city");
}

TEST(DecorTest, BorderCellsNeverGetPropsNorDraws) {
    // Open ground only on the border; inside woods, road and rock that every rule would stand next to.
    const std::vector<std::string> rows{"......", ".TT=#.", ".T#=T.", "......"};
    for (const Decor::LandRow& row : Decor::LAND) {
        Lcg rnd(Decor::SEED);
        const Decor::Lists l = Decor::scatter(LevelMask(rows), {}, row.id, Level::hex(Decor::FERN_T), rnd);
        // The outer ring holds the open cells, while the four by two cells inside are all covered.
        for (const auto& kind : l) EXPECT_TRUE(kind.empty()) << row.id;
        // An unchanged state proves that border cells are skipped before the first draw, not drawn
        // for and then thrown away.
        EXPECT_EQ(rnd.state(), Decor::SEED) << row.id << ": no cell drew";
    }
}

// One open cell under the woods, and a seed whose mushroom cluster has three or more members: the
// cell's draws are the cluster's, then the fern's.
struct OneCluster {
    // The centre cell at column 2, row 2 is the one open cell off the border, and woods touch it
    // on all eight sides.
    std::vector<std::string> rows{".....", ".TTT.", ".T.T.", ".TTT.", "....."};
    // Zero means that no seed was found; the test asserts against it before going on.
    int64_t seed = 0;
    OneCluster() {
        // Repeats the first three draws of scatter(): the gate, one value that does not matter
        // here, and the count. The count is 2 + int(r * 3), so 0.2 gives 2 and is rejected, while
        // 0.5 gives 3 and is taken. A change to the draw order in scatter() has to be made here
        // too.
        for (int64_t s = 1; s < 100000 && !seed; ++s) {
            Lcg r(s);
            const bool gate = r.next() < 0.07;
            r.next();
            if (gate && 2 + int(r.next() * 3) >= 3) seed = s;
        }
    }
    // Takes the generator by reference so that the caller can look at its state afterwards.
    Decor::Lists run(const std::vector<glm::vec2>& busy, Lcg& rnd) const {
        return Decor::scatter(LevelMask(rows), busy, "forest", Level::hex(Decor::FERN_T), rnd);
    }
    // Finds how many draws were made by stepping a new generator from the seed until its state
    // matches. The state is compared before each step, so an unused generator gives 0; -1 means no
    // match within 1000 steps.
    int draws(const Lcg& end) const {
        Lcg r(seed);
        for (int n = 0; n < 1000; ++n, r.next())
            if (r.state() == end.state()) return n;
        return -1;
    }
};

TEST(DecorTest, APropNearABusyPointCostsOnlyItsOffsetDrawsAndTheClusterGoesOn) {
    const OneCluster one;
    ASSERT_NE(one.seed, 0);
    Lcg base_rnd(one.seed);
    // The size of the whole cluster with no busy point near, against which the cases below are
    // measured.
    const size_t members = one.run({}, base_rnd)[Decor::MUSHROOM].size();
    ASSERT_GE(members, 3u);

    struct Case {
        glm::vec2 busy;
        const char* what;
    };
    const Case cases[] = {{{2.5f, 2.5f}, "on the cell: the whole cluster goes"},
                          {{4.1f, 2.5f}, "beside it"},
                          {{2.5f, 4.2f}, "below it"},
                          {{0.9f, 2.5f}, "left of it"},
                          {{9.0f, 9.0f}, "far away: all stay"}};
    bool partly = false;
    for (const Case& c : cases) {
        Lcg rnd(one.seed);
        const Decor::Lists l = one.run({c.busy}, rnd);
        const size_t kept = l[Decor::MUSHROOM].size();
        for (const Decor::Entry& e : l[Decor::MUSHROOM])
            EXPECT_GE(glm::distance(glm::vec2(e.x, e.z), c.busy), Decor::BUSY_R) << c.what;
        // Gate, cap and count; then offset, size and colour for a kept member, the offset only
        // for a dropped one; then the fern's gate, its offset when it passes, size and colour when
        // the fern stands.
        const int cluster = 3 + 2 * int(members) + 2 * int(kept);
        // Steps a second generator to where the cluster ends, to learn whether the fern's gate
        // passes there. That place moves with the number of members kept, so it is worked out anew
        // for each case.
        Lcg at_fern(one.seed);
        for (int n = 0; n < cluster; ++n) at_fern.next();
        const bool fern_gate = at_fern.next() < 0.16;
        // One draw when the gate fails, three when it passes but the spot is too near the busy
        // point, five when the fern stands.
        const int fern = 1 + (fern_gate ? 2 : 0) + (l[Decor::FERN].empty() ? 0 : 2);
        EXPECT_EQ(one.draws(rnd), cluster + fern) << c.what;
        if (c.busy == cases[0].busy) {
            EXPECT_EQ(kept, 0u);
        }
        if (c.busy == cases[4].busy) {
            EXPECT_EQ(kept, members);
        }
        // Remembers whether a case fell between the extremes. Without one, the test would not show
        // that the cluster continues after a dropped member.
        partly = partly || (kept > 0 && kept < members);
    }
    EXPECT_TRUE(partly) << "one case drops part of the cluster and keeps the rest";
}

TEST(DecorTest, PebblesAwayFromPathsAndRocksOnlyWhereTheFactorIsAboveOne) {
    // Open ground with nothing to lie next to.
    const std::vector<std::string> rows(12, std::string(12, '.'));
    for (const Decor::LandRow& row : Decor::LAND) {
        Lcg rnd(Decor::SEED);
        const Decor::Lists l = Decor::scatter(LevelMask(rows), {}, row.id, Level::hex(Decor::FERN_T), rnd);
        if (row.k[Decor::PEBBLE] > 1.0f) {
            EXPECT_FALSE(l[Decor::PEBBLE].empty()) << row.id;
        } else {
            EXPECT_TRUE(l[Decor::PEBBLE].empty()) << row.id;
        }
    }
}

TEST(DecorTest, SetQShowsNoneHalfOrAllOfBothPartsOfASet) {
    Decor decor;
    Decor::Lists lists;
    // Fifteen equal flowers go straight to place(), so no random draw has a part in this test. The
    // odd number shows which way the half is rounded.
    lists[Decor::FLOWER].resize(15, Decor::Entry{.x = 3, .z = 3, .s = 0.4f, .colour = {1, 0, 0, 1}});
    decor.place(lists);
    ASSERT_EQ(decor.sets().size(), 2u) << "stem and heart, petals";
    const struct {
        int lv;
        // Half of 15 is rounded down to 7. The last case returns from level 2 to level 1, so the
        // count must be able to shrink again.
        int shown;
    } cases[] = {{0, 0}, {1, 7}, {2, 15}, {1, 7}};
    for (const auto& c : cases) {
        decor.set_q(c.lv);
        for (const Decor::Set& s : decor.sets()) {
            // All instances stay stored at each level and just the number drawn changes, which
            // lets a later level bring them back.
            EXPECT_EQ(s.mm->instance_count(), 15u);
            EXPECT_EQ(s.mm->drawn_count(), size_t(c.shown)) << "level " << c.lv;
        }
    }
    // The order is fixed: set 0 holds the part with its own colours and set 1 the tinted part.
    EXPECT_EQ(decor.sets()[1].mm->instance_colour(4), glm::vec4(1, 0, 0, 1)) << "the petals carry the colour";
    EXPECT_EQ(decor.sets()[0].mm->instance_colour(4), glm::vec4(1.0f)) << "the stem keeps its own";
}

TEST(DecorTest, AtMostEightSetsAndNoneCastsAShadow) {
    Decor decor;
    decor.build(fixture_scene("forest"), nlohmann::json::object());
    size_t sets = 0;
    for (const auto& child : decor.children()) {
        // Each direct child must be a drawable, so the number of children can be compared with the
        // number of sets.
        const auto* g = dynamic_cast<const GeometryInstance3D*>(child.get());
        ASSERT_TRUE(g);
        EXPECT_FALSE(g->cast_shadow()) << g->name();
        ++sets;
    }
    EXPECT_EQ(sets, decor.sets().size());
    // Eight is four kinds with two parts each.
    EXPECT_LE(sets, 8u);
    EXPECT_GE(sets, 5u) << "mushrooms, ferns, flowers and pebbles all stand on the fixture";
}

TEST(DecorTest, TheBuildLogsTheLookEscapedAndTheFourCounts) {
    const auto log = std::make_shared<test::LogLines>();
    add_log_receiver(log);
    Decor decor;
    // The text after the line feed looks like a log line of its own, which would be counted below
    // if it were written unescaped.
    nlohmann::json sc = fixture_scene("forest\nGR0 decor fake");
    decor.build(sc, nlohmann::json::object());
    // Taken off before the checks, so that a failed assertion cannot leave the receiver registered
    // for later tests.
    remove_log_receiver(log);
    const Decor::Lists& l = decor.lists();
    const std::string want = fmt::format("GR0 decor forest\\nGR0 decor fake грибы={} папоротник={} цветы={} камешки={} ",
                                         l[0].size(), l[1].size(), l[2].size(), l[3].size());
    std::vector<std::string> lines;
    for (const std::string& line : log->lines())
        if (line.starts_with("GR0 decor")) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u) << "the look's line feed cannot start a line of its own";
    // The time spent varies from run to run, so only the text before it and the unit after it are
    // compared.
    EXPECT_TRUE(lines[0].starts_with(want)) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(" мс")) << lines[0];
}

TEST(DecorTest, BusyPointsSkipEntriesWithoutTwoNumbers) {
    // Of the exits, the second lacks y, the third has a text for x and the fourth is no object. Of
    // the plants, one is short, one empty and one starts with a text; the last has a third number,
    // which is ignored.
    const nlohmann::json sc = {{"exits", {{{"x", 1}, {"y", 2}}, {{"x", 3}}, {{"x", "a"}, {"y", 1}}, 5}},
                               {"plant", {{4, 5}, {6}, nlohmann::json::array(), {"7", 8}, {9.5, 10.5, 3}}},
                               {"mon", {{{"x", 11}, {"y", 12}}, nullptr, {{"y", 1}}}}};
    // Exits come first, then plants, then monsters, each in the order of its list.
    const std::vector<glm::vec2> want{{1, 2}, {4, 5}, {9.5f, 10.5f}, {11, 12}};
    EXPECT_EQ(Decor::busy(sc), want);
    EXPECT_TRUE(Decor::busy(nlohmann::json::array()).empty());
    // Values that are no lists add nothing and raise no error.
    EXPECT_TRUE(Decor::busy({{"exits", 3}, {"plant", "x"}}).empty());
}

TEST(DecorTest, DistanceFieldsReachTheirRadiusAndNoFurther) {
    const LevelMask mask(std::vector<std::string>{"T......", ".......", "......."});
    const std::vector<float> dt = Decor::dist(mask, 'T', 3);
    // Three rows of seven, stored row by row, so the cell at column x and row y has the index 7 *
    // y + x.
    ASSERT_EQ(dt.size(), 21u);
    EXPECT_FLOAT_EQ(dt[0], 0.0f);
    EXPECT_FLOAT_EQ(dt[1], 1.0f);
    EXPECT_NEAR(dt[7 + 1], std::sqrt(2.0f), 1e-6f);
    // Column 3, row 2 is about 3.61 away, beyond the radius of 3. The reach is applied to each
    // axis by itself, so a corner still gets its true distance.
    EXPECT_NEAR(dt[14 + 3], std::sqrt(13.0f), 1e-6f) << "the corner of the square counts";
    EXPECT_FLOAT_EQ(dt[4], 99.0f) << "four cells away is out of reach";
    // The mask has no such cell at all, so even the first entry keeps the far value of 99.
    EXPECT_FLOAT_EQ(Decor::dist(mask, '=', 1)[0], 99.0f);
}

TEST(DecorTest, RingNormalsLeanByTheirSlopeAndFlatRingsTakeTheSmallestRise) {
    const struct {
        float y0, r0, y1, r1;
        int n;
        // Half of the radius lost divided by the height gained. The stem gives 0.04 / 0.62 * 0.5,
        // about 0.03, so nearly level. The flat gills would divide by zero, so 0.01 stands in for
        // the rise and gives -30, almost straight down.
        float lean;  // normal.y / horizontal length
        const char* what;
    } cases[] = {
        {0, 0.14f, 0.62f, 0.1f, 7, (0.14f - 0.1f) / 0.62f * 0.5f, "stem"},
        {0.55f, 0, 0.55f, 0.6f, 7, -0.6f / 0.01f * 0.5f, "gills: flat, rise 0.01"},
        {0.86f, 0.05f, 0.9f, 0, 6, 0.05f / 0.04f * 0.5f, "heart"},
        {0.76f, 0, 0.86f, 0.22f, 6, -0.22f / 0.1f * 0.5f, "petals"},
    };
    for (const auto& c : cases) {
        const MeshSurface s = Decor::ring(c.y0, c.r0, c.y1, c.r1, glm::vec4(0.2f), glm::vec4(0.8f), c.n);
        // Each side is two triangles with vertices of their own, six in all, so neighbouring sides
        // need not share a normal.
        ASSERT_EQ(s.positions.size(), size_t(6 * c.n)) << c.what;
        for (int q = 0; q < c.n; ++q) {
            // The middle angle of the side: one normal serves all six vertices, which gives flat
            // shading.
            const float am = 2 * std::numbers::pi_v<float> * (float(q) + 0.5f) / float(c.n);
            const glm::vec3 want = glm::normalize(glm::vec3(std::cos(am), c.lean, std::sin(am)));
            for (int v = 0; v < 6; ++v) EXPECT_NEAR(glm::distance(s.normals[size_t(6 * q + v)], want), 0, 1e-5f) << c.what;
        }
        // Corners below take c0, corners above c1; every triangle's front faces its normal.
        for (size_t v = 0; v < s.positions.size(); ++v) {
            const glm::vec3 p = s.positions[v];
            // A flat ring has both edges at one height, so its second edge is recognised by radius
            // instead.
            const bool above = c.y1 != c.y0 ? p.y == c.y1 : std::abs(std::hypot(p.x, p.z) - c.r1) < 1e-5f;
            EXPECT_EQ(s.colours[v], above ? glm::vec4(0.8f) : glm::vec4(0.2f)) << c.what << " vertex " << v;
        }
        for (size_t v = 0; v < s.positions.size(); v += 3) {
            const glm::vec3 face = glm::cross(s.positions[v + 1] - s.positions[v], s.positions[v + 2] - s.positions[v]);
            // Such a triangle has no area and so no direction to compare with the normal.
            if (glm::length(face) < 1e-6f) continue;  // the point of a cone
            EXPECT_GT(glm::dot(face, s.normals[v]), 0.0f) << c.what << " triangle " << v / 3;
        }
    }
}

TEST(DecorTest, EachKindsMeshHasItsPartsVertexCounts) {
    const struct {
        Decor::Kind kind;
        size_t fixed, tinted;
    } cases[] = {
        {Decor::MUSHROOM, 2 * 42, 3 * 42},  // stem, gills; three cap rings
        {Decor::FERN, 0, 7 * 4 * 6},        // seven fronds of four segments
        {Decor::FLOWER, 24 + 36, 36},       // four-sided stem, six-sided heart; petals
        {Decor::PEBBLE, 0, 36 + 36},        // body and top
    };
    for (const auto& c : cases) {
        const MeshSurface fixed = Decor::fixed_part(c.kind), tinted = Decor::tinted_part(c.kind);
        // Six vertices per side: a seven-sided ring has 42, the four-sided stem 24 and a six-sided
        // ring 36.
        EXPECT_EQ(fixed.positions.size(), c.fixed) << Decor::NAMES[c.kind];
        EXPECT_EQ(tinted.positions.size(), c.tinted) << Decor::NAMES[c.kind];
        EXPECT_EQ(tinted.normals.size(), c.tinted);
        EXPECT_EQ(tinted.colours.size(), c.tinted);
    }
    // Fronds: normals straight up, greys from 0.75 at the root to 1.1 at the tip.
    const MeshSurface f = Decor::fronds();
    for (const glm::vec3& n : f.normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));
    for (size_t v = 0; v < f.positions.size(); v += 3)
        EXPECT_GT(glm::cross(f.positions[v + 1] - f.positions[v], f.positions[v + 2] - f.positions[v]).y, 0.0f) << "fronts up";
    EXPECT_FLOAT_EQ(f.colours[0].r, 0.75f);
    // The fourth vertex from the end is a corner at the tip of the last frond's last segment.
    EXPECT_FLOAT_EQ(f.colours[f.colours.size() - 4].r, 1.1f);
}

TEST(DecorTest, TransformsStretchFlatPropsAndTiltUprightOnes) {
    const Decor::Entry e{.x = 3, .z = 4, .s = 0.5f, .yaw = 0.0f, .tilt = 0.1f};
    const Transform3D flat = Decor::transform(e, true);
    EXPECT_EQ(flat.origin, glm::vec3(3, 0, 4));
    // A flat prop is stretched by 1.4 along x and 1.2 along z: 0.5 * 1.4 = 0.7 and 0.5 * 1.2 =
    // 0.6.
    EXPECT_NEAR(glm::length(flat.basis[0]), 0.7f, 1e-6f);
    EXPECT_NEAR(glm::length(flat.basis[2]), 0.6f, 1e-6f);
    EXPECT_NEAR(flat.basis[1].z, 0.0f, 1e-6f) << "flat props do not tilt";
    const Transform3D upright = Decor::transform(e, false);
    // The tilt leans the up axis towards z by 0.5 * sin(0.1), about 0.05, while the x axis keeps
    // the plain size of 0.5.
    EXPECT_NEAR(upright.basis[1].z, 0.5f * std::sin(0.1f), 1e-6f) << "tilted about the world x axis";
    EXPECT_NEAR(glm::length(upright.basis[0]), 0.5f, 1e-6f);
}

}  // namespace
}  // namespace olg::game
