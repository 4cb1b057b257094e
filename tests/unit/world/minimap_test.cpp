/*
 * Checks the minimap in two ways: static functions (square, picture, route, goal_at) get hand-made
 * JSON scenes, and a live Minimap in a small control tree is laid out, painted and clicked. The
 * fixture owns one scene and one snapshot, and the map's source callback returns that snapshot, so
 * a test edits its fields before it paints or clicks. A new view size takes effect through
 * set_view() and then layout(). Positions are in cells of a 64 by 64 grid and become pixels by the
 * side of the map's square divided by 64.
 */
#include "game/world/minimap.h"

#include <gtest/gtest.h>

#include "engine/ui/recording_canvas.h"
#include "tests/support/log_lines.h"
#include "tests/unit/kit/kit_fixture.h"

namespace olg::game {
namespace {

using nlohmann::json;
using ui::T;

// 64 rows of 64 dots: the full grid as open ground, so a test changes just the rows it cares
// about.
json open_mask() { return json::array_t(64, std::string(64, '.')); }

// Three scenes in a row: a town with an exit to the near land, which leads on to the far land.
struct Scenes {
    std::map<std::string, json> by_id;
    // The returned function captures `this` and hands out references into by_id, so the Scenes
    // object must outlive it. An unknown id gives a static empty object, because the reference has
    // to point at something that lives on after the call.
    Minimap::SceneOf of() {
        return [this](const std::string& id) -> const json& {
            static const json none = json::object();
            const auto it = by_id.find(id);
            return it == by_id.end() ? none : it->second;
        };
    }
};

// route() weighs far_gz against the hero's power. Two exits lie beyond the last whole cell, at
// 63.5 and 63.8, so that a goal point made from them has to be clamped to 63.
Scenes three_scenes(int far_gz) {
    Scenes s;
    s.by_id["city"] = {{"mask", open_mask()}, {"exits", {{{"id", "s"}, {"x", 32}, {"y", 63.5}, {"to", "land:near"}}}}};
    s.by_id["land:near"] = {{"mask", open_mask()},
                            {"land", {{"gz", 0}}},
                            {"exits", {{{"id", "n"}, {"x", 32}, {"y", 0.5}, {"to", "city"}},
                                       {{"id", "e"}, {"x", 63.8}, {"y", 30}, {"to", "land:far"}}}}};
    s.by_id["land:far"] = {{"mask", open_mask()}, {"land", {{"gz", far_gz}}}};
    return s;
}

// Before and After put a sibling on each side of the map, so its index in the parent is 1 and a
// move to the top and back can be seen. snap.sc points at the member sc: a test may edit sc later
// and the snapshot shows the edit.
class MinimapTest : public ui::test::KitTest {
protected:
    MinimapTest() {
        hud = layer->make_child<Control>("Hud");
        hud->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
        hud->set_mouse_filter(MouseFilter::ignore);
        hud->make_child<Control>("Before");
        mini = hud->make_child<Minimap>();
        hud->make_child<Control>("After");
        mini->set_top(120);
        snap.scene_id = "city";
        sc = {{"mask", open_mask()}};
        snap.sc = &sc;
        snap.pos = {32, 32};
        mini->set_source([this] { return snap; });
        mini->set_scene(sc);
        set_view({1920, 1080});
        mini->layout();
    }

    Control* hud = nullptr;
    Minimap* mini = nullptr;
    json sc;
    Minimap::Snapshot snap;
};

TEST_F(MinimapTest, TheSmallMapSitsAtTheRightEdgeInEachFormAndTheBigMapIsACentredSquare) {
    struct Case {
        glm::vec2 view;
        float side;
    };
    // The last check of this test shows a GAP of 10, so the first case gives x = 1920 - 150 - 10 =
    // 1760, the number the click test builds on.
    for (const Case& c : {Case{{1920, 1080}, 150}, Case{{720, 1280}, 104}, Case{{1280, 720}, 150}, Case{{844, 390}, 84}}) {
        SCOPED_TRACE(testing::Message() << c.view.x << "x" << c.view.y);
        set_view(c.view);
        mini->layout();
        EXPECT_EQ(mini->size(), glm::vec2(c.side));
        EXPECT_EQ(mini->position(), glm::vec2(c.view.x - c.side - T::GAP, 120));
    }
    T::SAFE.right = 30;
    set_view({1920, 1080});
    mini->layout();
    EXPECT_EQ(mini->position().x, 1920 - 150 - 10 - 30) << "the right inset stays free";

    // The small square keeps a border of 6 pixels: 150 - 2 * 6 = 138. The big one takes 0.86 of
    // the shorter side, 1080 * 0.86 = 928.8, which centres it at (495.6, 75.6).
    EXPECT_EQ(Minimap::square(false, {150, 150}, {1920, 1080}), Rect2(6, 6, 138, 138));
    const Rect2 big = Minimap::square(true, {1920, 1080}, {1920, 1080});
    EXPECT_NEAR(big.size.x, 928.8f, 1e-3f);
    EXPECT_NEAR(big.position.x, (1920 - 928.8f) / 2, 1e-3f);
    EXPECT_NEAR(big.position.y, (1080 - 928.8f) / 2, 1e-3f);
}

TEST_F(MinimapTest, ThePictureHasAPixelPerCellInTheMapColours) {
    json mask = open_mask();
    mask[0] = "=#~T?";  // short, with a character no colour names
    mask[1] = 7;        // no text: the row stays empty
    const Image img = Minimap::picture(mask);
    ASSERT_EQ(img.width, 64);
    ASSERT_EQ(img.height, 64);
    const auto px = [&](int i, int j) {
        // Rows follow each other with four bytes a pixel: cell (4, 0) starts at byte 16 and cell
        // (3, 1) at (64 + 3) * 4 = 268.
        const std::uint8_t* p = &img.rgba[size_t(j * 64 + i) * 4];
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(px(0, 0), (std::array<int, 4>{0xa8, 0x94, 0x70, 255}));
    EXPECT_EQ(px(1, 0), (std::array<int, 4>{0x3a, 0x34, 0x30, 255}));
    EXPECT_EQ(px(4, 0), (std::array<int, 4>{0x5f, 0x7a, 0x44, 255})) << "an unknown character is open ground";
    EXPECT_EQ(px(5, 0)[3], 0) << "beyond a short row: transparent";
    EXPECT_EQ(px(3, 1)[3], 0);
    EXPECT_EQ(px(63, 63), (std::array<int, 4>{0x5f, 0x7a, 0x44, 255}));
    EXPECT_EQ(Minimap::picture(json()).rgba[3], 0) << "no mask: all transparent";
}

TEST_F(MinimapTest, TheRouteStartsWithTheExitOfTheShortestAllowedWay) {
    Scenes s = three_scenes(0);
    const auto first = Minimap::route(s.of(), "city", "land:far", 0);
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)["id"], "s") << "two exits away: the town's own exit";
    EXPECT_FALSE(Minimap::route(s.of(), "city", "land:nowhere", 0));

    // The far land now has 30. Power 10 finds no way and power 30 does, so a power equal to the
    // land's number is enough.
    s = three_scenes(30);
    EXPECT_FALSE(Minimap::route(s.of(), "city", "land:far", 10)) << "a land above the hero's power is no way";
    EXPECT_TRUE(Minimap::route(s.of(), "city", "land:far", 30));

    s.by_id["cave"] = {{"mask", open_mask()}, {"exits", {{{"id", "out"}, {"x", 3}, {"y", 4}, {"door", "dungeons"}}}}};
    const auto out = Minimap::route(s.of(), "cave", "city", 0);
    ASSERT_TRUE(out) << "an exit with a door leads to the town";
    EXPECT_EQ((*out)["id"], "out");
}

TEST_F(MinimapTest, GoalPointsFollowTheGoalsKind) {
    Scenes s = three_scenes(0);
    // A copy: the monsters and doors added here stay out of the scenes that scene_of serves.
    json land = s.by_id["land:near"];
    land["mon"] = {{{"x", 10}, {"y", 10}}, {{"x", 40}, {"y", 40}}};
    land["doors"] = json::array();
    Minimap::Snapshot at;
    at.scene_id = "land:near";
    at.sc = &land;
    // From here the home (40, 40) is about 5.7 cells away and (10, 10) about 36.8, so the nearest
    // home is the second in the list, not the first.
    at.pos = {36, 36};
    at.scene_of = s.of();

    struct Case {
        const char* what;
        json goal;
        std::optional<glm::vec2> point;
    };
    const Case cases[] = {
        {"no kind", {{"s", "land:near"}}, std::nullopt},
        {"every monster dead: the nearest home", {{"k", "mon"}, {"s", "land:near"}}, glm::vec2(40, 40)},
        {"another scene: the exit towards it", {{"k", "mon"}, {"s", "land:far"}}, glm::vec2(63, 30)},
        {"any land counts here on a land", {{"k", "mon"}, {"s", "land:far"}, {"any", 1}}, glm::vec2(40, 40)},
        {"a door that is not here", {{"k", "door"}, {"s", "land:near"}, {"d", "forge"}}, std::nullopt},
        {"no route", {{"k", "mon"}, {"s", "land:nowhere"}}, std::nullopt},
        {"a kind without points", {{"k", "talk"}, {"s", "land:near"}}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Minimap::goal_at(c.goal, at), c.point) << c.what;

    // The live monster at (30, 30) is about 8.5 cells away, farther than the home at (40, 40), and
    // still wins: live monsters go before homes.
    at.mons = {{{20, 20}, false}, {{30, 30}, true}};
    EXPECT_EQ(Minimap::goal_at({{"k", "mon"}, {"s", "land:near"}}, at), glm::vec2(30, 30)) << "the nearest live one";

    json city = s.by_id["city"];
    city["doors"] = {{{"id", "forge"}, {"x", 40}, {"y", 24}}};
    at.scene_id = "city";
    at.sc = &city;
    EXPECT_EQ(Minimap::goal_at({{"k", "door"}, {"s", "city"}, {"d", "forge"}}, at), glm::vec2(40, 24));
    EXPECT_EQ(Minimap::goal_at({{"k", "mon"}, {"s", "land:near"}, {"any", 1}}, at), glm::vec2(32, 63))
        << "in the town an any-land goal routes out, the exit clamped into the grid";
}

TEST_F(MinimapTest, APaintShowsThePathTheArrowAndTheGoalRingAndSaysTheGoalOnce) {
    test::LogCapture log;
    snap.path = {{32.5f, 28.5f}, {40, 20}};
    snap.goal = {{"k", "door"}, {"s", "city"}, {"d", "forge"}, {"txt", "Дойдите до кузни"}};
    sc["doors"] = {{{"id", "forge"}, {"x", 40}, {"y", 26}}};
    RecordingCanvas canvas;
    mini->paint(canvas, snap);
    mini->paint(canvas, snap);
    EXPECT_EQ(log.lines().count("G5 goal door (40, 26)"), 1) << "printed when it changes only";

    // 138 pixels over 64 cells give k = 2.15625. So 0.3k is about 0.65 and the path takes the
    // minimum width 1.5, and 1.6k is 3.45 and the arrow takes the minimum 5.
    const float k = 138.0f / 64.0f;
    const auto at = [&](glm::vec2 p) { return glm::vec2(6.0f) + p * k; };
    const auto lines = canvas.of_kind(CanvasOp::Kind::polyline);
    ASSERT_GE(lines.size(), 2u);
    const CanvasOp* path = lines[0];
    // The hero's position goes in front of the two path points. The canvas holds both paints, and
    // the first two polylines are the path and the ring of the first one.
    ASSERT_EQ(path->points.size(), 3u);
    EXPECT_EQ(path->points[0], at({32, 32})) << "from the hero";
    EXPECT_EQ(path->points[2], at({40, 20}));
    EXPECT_EQ(path->width, std::max(1.5f, 0.3f * k));
    EXPECT_EQ(lines[1]->points.size(), 25u) << "the goal ring: 24 segments";

    const auto arrow = canvas.of_kind(CanvasOp::Kind::polygon);
    ASSERT_EQ(arrow.size(), 2u);  // once per paint
    EXPECT_EQ(arrow[0]->points[0], at({32, 32}) + glm::vec2(0, 1) * 5.0f) << "yaw 0 faces growing y; side max(5, 1.6k)";

    EXPECT_NE(canvas.find_text("Дойдите до кузни"), nullptr) << "the goal text under the small map";
    canvas.clear();
    mini->set_no_txt(true);
    mini->paint(canvas, snap);
    EXPECT_EQ(canvas.find_text("Дойдите до кузни"), nullptr);
}

TEST_F(MinimapTest, APressOpensTheBigMapAndAPressOnItWalksThereAndClosesIt) {
    test::LogCapture log;
    int index_before = mini->index_in_parent();
    EXPECT_TRUE(click({1760 + 75, 120 + 75}));
    EXPECT_TRUE(mini->big());
    EXPECT_TRUE(log.has("G4 map big"));
    EXPECT_EQ(mini->size(), glm::vec2(1920, 1080));
    EXPECT_EQ(mini->index_in_parent(), int(hud->children().size()) - 1) << "on top of the HUD";

    const Rect2 sq = Minimap::square(true, {1920, 1080}, {1920, 1080});
    // Half and a quarter of the square's side are cells 64 * 0.5 = 32 and 64 * 0.25 = 16, the
    // target in the log line below.
    EXPECT_TRUE(click(sq.position + sq.size * glm::vec2(0.5f, 0.25f)));
    EXPECT_TRUE(log.has("G4 map go 32.0 16.0"));
    EXPECT_TRUE(log.has("G4 map small"));
    EXPECT_FALSE(mini->big());
    EXPECT_EQ(mini->index_in_parent(), index_before) << "back in its place";

    click({1760 + 75, 120 + 75});
    // The big square starts at (495.6, 75.6), so (5, 5) misses it. The press still counts as
    // handled, which keeps it from reaching what lies under the open map.
    EXPECT_TRUE(click({5, 5})) << "outside the square: taken";
    EXPECT_FALSE(mini->big());
    EXPECT_EQ(log.lines().count("G4 map go"), 1) << "and no walk";

    EXPECT_FALSE(key("Escape")) << "the small map leaves Escape alone";
    mini->toggle(true);
    EXPECT_TRUE(key("Escape"));
    EXPECT_FALSE(mini->big());
}

}  // namespace
}  // namespace olg::game
