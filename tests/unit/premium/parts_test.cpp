/*
 * Builds windows, orbs, sections and the medal through the Parts functions and checks the ops they
 * record on a canvas, so no pixels are needed. One helper lays out a window at a known size, and
 * another redraws the whole ui and picks out the ops that use one named picture. The loops that
 * draw several controls free each one and run a frame before adding the next, so that the counts
 * cover a single control.
 */
#include "ui/premium/parts.h"

#include <cmath>

#include "tests/unit/premium/premium_fixture.h"
#include "ui/premium/p.h"
#include "ui/premium/p_art.h"

namespace olg::ui {
namespace {

using nlohmann::json;

class PartsTest : public test::PremiumTest {
protected:
    // The layer keeps the window and the caller gets a plain pointer, good until the window is
    // freed. Layout runs here so that sizes are settled before a test reads or draws them.
    Parts::Window* add_window(const glm::vec2 size, const bool phone, const bool wood) {
        auto* win = layer->add_child(Parts::window("Котомка", nullptr, phone, wood));
        win->set_rect({0, 0, size.x, size.y});
        ui.layout();
        return win;
    }
    // Clears the canvas, draws the ui again and returns pointers to the recorded ops. The next
    // call clears the canvas, so finish with one result before asking for another.
    std::vector<const CanvasOp*> textured(const std::string& name) {
        canvas.clear();
        ui.draw(canvas);
        std::vector<const CanvasOp*> out;
        for (const CanvasOp* op : canvas.of_kind(CanvasOp::Kind::textured_polygon))
            if (op->texture_name == name) out.push_back(op);
        return out;
    }
    RecordingCanvas canvas;
};

TEST_F(PartsTest, CornerPlatesTakeElevenHundredthsOfTheShorterSideWithinBounds) {
    // 0.11 of the shorter side, held between 46 and 64: 500 gives 55, 900 would give 99 and is cut
    // to 64, 300 would give 33 and is raised to 46. A side of 79 is too short for plates and gives
    // 0.
    const std::pair<glm::vec2, float> cases[] = {
        {{600, 79}, 0}, {{79, 600}, 0}, {{600, 500}, 55}, {{1000, 900}, 64}, {{300, 300}, 46}};
    for (const auto& [size, side] : cases) EXPECT_FLOAT_EQ(Parts::plate_side(size), side) << size.x << "x" << size.y;

    add_window({600, 500}, false, true);
    const auto plates = textured(std::string(Parts::CORNER));
    ASSERT_EQ(plates.size(), 4u);
    EXPECT_EQ(plates[0]->screen_rect, Rect2(0, 0, 55, 55));
    EXPECT_EQ(plates[1]->uvs[0], glm::vec2(1, 0));  // mirrored left to right
    EXPECT_EQ(plates[3]->uvs[0], glm::vec2(1, 1));  // and both ways at the bottom right
}

TEST_F(PartsTest, TheWoodenFrameFollowsThePhoneArgumentAndRepeatsThePlankAlongEachSide) {
    // Both passes use a window 1100 wide, so a difference in the frame can come only from the
    // phone argument and not from the size. In both cases the tile is 14 times the frame: 9 gives
    // 126 and 14 gives 196.
    for (const bool phone : {true, false}) {
        Parts::Window* win = add_window({1100, 640}, phone, true);
        EXPECT_EQ(win->frame(), phone ? 9.0f : 14.0f);
        EXPECT_EQ(win->tile(), phone ? 126.0f : 196.0f);
        const auto sides = textured(std::string(Parts::PLANK));
        ASSERT_EQ(sides.size(), 4u);
        const CanvasOp* top = sides[0];
        ASSERT_EQ(top->points.size(), 12u);
        // The top side's inner corner (W − t, t) in window space, its u its x over the tile.
        const glm::vec2 inner = top->points[10];
        // The frame is measured from one unit inside the window's edge, hence the 1 here and in
        // the u below. With a frame of 14 the corner lies at y 15 and its u is (x - 1) / 196.
        EXPECT_FLOAT_EQ(inner.y, 1 + win->frame());
        EXPECT_FLOAT_EQ(top->uvs[10].x, (inner.x - 1) / win->tile());
        EXPECT_FLOAT_EQ(top->uvs[10].y, 1.0f);
        // The old window has to be gone before the second pass draws, or the sides of both windows
        // would be counted instead of four.
        win->queue_free();
        frame();
    }
}

TEST_F(PartsTest, AMissingPictureDropsOnlyItsPart) {
    // A null picture stands for one that could not be had. It is put in before the window exists,
    // so the first draw already goes without it.
    PArt::put(Parts::PLANK, nullptr);
    Parts::Window* win = add_window({600, 500}, false, true);
    EXPECT_TRUE(textured(std::string(Parts::PLANK)).empty());
    EXPECT_EQ(textured(std::string(Parts::CORNER)).size(), 4u);

    PArt::put(Parts::CORNER, nullptr);
    // This window has already been drawn with its corners, and replacing a picture in PArt does
    // not go through the window, so it is asked to redraw before the next check.
    win->queue_redraw();
    EXPECT_TRUE(textured(std::string(Parts::CORNER)).empty());

    auto* tray = layer->make_child<Control>();
    tray->set_rect({0, 0, 200, 100});
    // Parts::inset is called directly on a canvas of its own, so the counts hold the tray's ops
    // alone and nothing from the window still on the layer.
    RecordingCanvas felt;
    Parts::inset(*tray, felt);
    EXPECT_EQ(felt.count(CanvasOp::Kind::textured_polygon), 1u);
    PArt::put(Parts::FELT, nullptr);
    RecordingCanvas bare;
    Parts::inset(*tray, bare);
    EXPECT_EQ(bare.count(CanvasOp::Kind::textured_polygon), 0u);
    EXPECT_EQ(bare.count(CanvasOp::Kind::line), 9u);  // shadows and lights stay
}

TEST_F(PartsTest, TheWindowHandsOutItsBodyAndCloseButtonAndTitle) {
    Parts::Window* win = add_window({800, 600}, false, false);
    EXPECT_EQ(win->theme_type_variation(), "Win");
    EXPECT_EQ(win->get_node("Column/body"), win->body());
    EXPECT_EQ(win->get_node("Column/Head/close"), win->close_button());
    EXPECT_EQ(win->close_button()->tooltip(), "Закрыть");
    EXPECT_EQ(win->close_button()->size(), glm::vec2(P::WIN_X));
    EXPECT_EQ(win->title()->text(), "Котомка");
    EXPECT_EQ(add_window({390, 600}, true, false)->theme_type_variation(), "WinPhone");
}

TEST_F(PartsTest, OrbsCaptionShortNamesAndCountDownInEighths) {
    struct Case {
        json record;
        std::string caption;
        int digit;
        float cd;
    };
    // The digit is the cooldown in eighths: 0.62 × 8 = 4.96 shows 5 and 0.25 × 8 shows 2. Values
    // outside 0 to 1 are clamped first, so 3.5 shows 8 and -1 shows none. The caption appears for
    // the short names "1" and "Уд" but gives way to the digit while a cooldown runs.
    const Case cases[] = {
        {{{"n", "1"}}, "1", 0, 0},
        {{{"n", "Удар"}}, "", 0, 0},
        {{{"n", "Уд"}}, "Уд", 0, 0},
        {{{"n", "Удар"}, {"cd", 0.62}}, "", 5, 0.62f},
        {{{"n", "1"}, {"cd", 0.25}}, "", 2, 0.25f},
        {{{"n", "Удар"}, {"cd", 3.5}}, "", 8, 1.0f},
        {{{"n", "Удар"}, {"cd", -1}}, "", 0, 0},
    };
    for (const Case& c : cases) {
        const auto orb = Parts::orb(c.record, 0, false);
        EXPECT_EQ(orb->text(), c.caption) << c.record.dump();
        // The tooltip keeps the full name even where the caption is empty, so a long name can
        // still be read.
        EXPECT_EQ(orb->tooltip(), c.record["n"].get<std::string>());
        EXPECT_EQ(orb->digit(), c.digit) << c.record.dump();
        EXPECT_FLOAT_EQ(orb->cd, c.cd) << c.record.dump();
    }
}

TEST_F(PartsTest, TheOrbDrawsItsCooldownSectorZealRingAndDiamond) {
    auto* cool = layer->add_child(Parts::orb({{"n", "Удар"}, {"cd", 0.62}, {"main", true}}, 0, false));
    cool->set_rect({0, 0, P::ORB_MAIN, P::ORB_MAIN});
    canvas.clear();
    ui.draw(canvas);
    const auto wedges = canvas.of_kind(CanvasOp::Kind::wedge);
    ASSERT_EQ(wedges.size(), 1u);
    // Angles are in radians, so dividing the sweep by 2π gives the share of the circle, which must
    // equal the cooldown.
    EXPECT_NEAR((wedges[0]->end_angle - wedges[0]->start_angle) / (2 * 3.14159265f), 0.62f, 1e-4f);
    EXPECT_NE(canvas.find_text("5"), nullptr);
    cool->queue_free();
    frame();

    struct Case {
        double zeal;
        float share;
        Color ring;
    };
    // The ring's sweep is the zeal clamped to 1, so 2.5 draws one full turn and not two and a
    // half. The full colour belongs to a complete ring; at 0.64 the ordinary one is used.
    for (const Case& c : {Case{1.0, 1.0f, P::ZD_FULL}, Case{0.64, 0.64f, P::ZD}, Case{2.5, 1.0f, P::ZD_FULL}}) {
        auto* orb = layer->add_child(Parts::orb({{"n", "Рывок"}, {"zd", true}, {"key", "Q"}}, c.zeal, true));
        orb->set_rect({0, 0, P::ORB, P::ORB});
        canvas.clear();
        ui.draw(canvas);
        const CanvasOp* ring = nullptr;
        // The ring is told from other arcs by its width of 4, so a change to that width in the
        // drawing code has to be made here too.
        for (const CanvasOp* op : canvas.of_kind(CanvasOp::Kind::arc))
            if (op->width == 4.0f) ring = op;
        ASSERT_NE(ring, nullptr) << c.zeal;
        EXPECT_NEAR((ring->end_angle - ring->start_angle) / (2 * 3.14159265f), c.share, 1e-4f) << c.zeal;
        EXPECT_EQ(ring->color, c.ring) << c.zeal;
        EXPECT_EQ(canvas.count(CanvasOp::Kind::polygon), 1u) << "the idle diamond";
        EXPECT_NE(canvas.find_text("Q"), nullptr);
        orb->queue_free();
        frame();
    }
}

TEST_F(PartsTest, ASectionWithoutATitleHasNoHeading) {
    const auto titled = Parts::section("Свойства");
    const auto bare = Parts::section("");
    // The heading is the box's only child at this point. With an empty title no label is added at
    // all, so content added later starts at the top of the box.
    EXPECT_EQ(titled->get_node("box")->child_count(), 1u);
    EXPECT_EQ(bare->get_node("box")->child_count(), 0u);
    EXPECT_EQ(titled->theme_type_variation(), "Section");
}

TEST_F(PartsTest, TheMedalWritesItsValueWithAHint) {
    auto* medal = layer->add_child(Parts::power(1234));
    medal->set_rect({0, 0, P::MEDAL, P::MEDAL});
    canvas.clear();
    ui.draw(canvas);
    const CanvasOp* num = canvas.find_text("1234");
    ASSERT_NE(num, nullptr);
    EXPECT_EQ(num->color, P::GOLD_HI);
    EXPECT_EQ(medal->tooltip(), "Мощь — сила надетых вещей");
    // The count pins the number of circles the medal is built from, so adding or dropping one
    // means changing it here.
    EXPECT_EQ(canvas.count(CanvasOp::Kind::circle), 4u);
}

}  // namespace
}  // namespace olg::ui
