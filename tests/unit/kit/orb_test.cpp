/*
 * Drives one orb through put(), a hand-set clock and injected mouse input, then compares its
 * fields, its signals and the shapes it draws with what is expected. The fixture's handlers write
 * each tap, tip and aim into counters and lists, which the input tests read back. Drawing goes to
 * a recording canvas, so wedges, arcs and numbers can be counted without a GL window. Cool-downs
 * are ready times on the orb's own clock, so a test moves them by setting now, not by letting
 * frames pass.
 */
#include "ui/parts/orb.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/ui/recording_canvas.h"
#include "tests/unit/kit/kit_fixture.h"

namespace olg::ui {
namespace {

using nlohmann::json;

class OrbTest : public test::KitTest {
protected:
    OrbTest() {
        orb = layer->make_child<Orb>();
        orb->set_size_d(56);
        orb->set_rect({200, 200, 56, 56});
        // Not the virtual clock: run() lets a press grow long while the cool-down stands still.
        orb->clock = [this] { return now; };
        orb->tap.connect([this] { ++taps; });
        orb->tip.connect([this](const std::string& t) { tips.push_back(t); });
        orb->tip_end.connect([this] { ++tip_ends; });
        orb->aim.connect([this](glm::vec2 p, bool final) { aims.push_back({p, final}); });
        ui.layout();
        frame();
    }
    // Returned whole because of_kind and find_text point into the canvas; keep it in a variable
    // for as long as those pointers are used.
    RecordingCanvas draw() {
        RecordingCanvas canvas;
        ui.draw(canvas);
        return canvas;
    }
    glm::vec2 centre() const { return orb->screen_rect().center(); }

    Orb* orb = nullptr;
    int64_t now = 100'000;
    int taps = 0;
    int tip_ends = 0;
    std::vector<std::string> tips;
    std::vector<std::pair<glm::vec2, bool>> aims;
};

TEST_F(OrbTest, TheWedgeCoversWhatIsLeftOfTheCoolDownWithWholeSecondsOnIt) {
    // Each cd is the ready time and the full length in ms. With 2500 of 5000 left the fraction is
    // 0.5 and 2.5 s rounds up to "3"; with 900 left the wedge is 0.18 and no number is drawn. In
    // the clamped case the number still comes from the real 9000 ms. A length of 0 with time left
    // counts as a full circle.
    const struct {
        json cd;
        float fraction;
        const char* number;
    } cases[] = {
        {nullptr, 0.0f, nullptr},
        {{100'000 + 2500, 5000}, 0.5f, "3"},
        {{100'000 + 900, 5000}, 0.18f, nullptr},
        {{100'000 - 10, 5000}, 0.0f, nullptr},
        // A ready time past the length (a clock jump) is clamped to a full circle.
        {{100'000 + 9000, 3000}, 1.0f, "9"},
        {{100'000 + 4000, 0}, 1.0f, "4"},
    };
    for (const auto& c : cases) {
        json b = {{"s", "p1"}, {"ok", 1}};
        // The null case leaves "cd" out altogether, as for an orb with no cool-down.
        if (!c.cd.is_null()) b["cd"] = c.cd;
        orb->put(b);
        EXPECT_NEAR(orb->wedge_fraction(), c.fraction, 1e-5) << c.cd.dump();
        const auto canvas = draw();
        const auto wedges = canvas.of_kind(CanvasOp::Kind::wedge);
        if (c.fraction > 0.0f) {
            ASSERT_EQ(wedges.size(), 1u) << c.cd.dump();
            // The wedge starts at twelve o'clock and sweeps by its share of a full turn.
            EXPECT_NEAR(wedges[0]->start_angle, -M_PI / 2, 1e-5);
            EXPECT_NEAR(wedges[0]->end_angle - wedges[0]->start_angle, 2 * M_PI * c.fraction, 1e-4);
            // Half of the 56 px size, less 2.
            EXPECT_FLOAT_EQ(wedges[0]->radius, 26.0f);
            // The ready ring waits for the cool-down even when "ok" is 1.
            EXPECT_EQ(canvas.count(CanvasOp::Kind::arc), 0u) << c.cd.dump();
        } else {
            EXPECT_TRUE(wedges.empty()) << c.cd.dump();
            EXPECT_EQ(canvas.count(CanvasOp::Kind::arc), 1u) << c.cd.dump();
        }
        if (c.number)
            EXPECT_NE(canvas.find_text(c.number), nullptr) << c.cd.dump();
        else
            EXPECT_EQ(canvas.texts().size(), 0u) << c.cd.dump();
    }
}

TEST_F(OrbTest, CoolDownsBeyondTheFightClocksRangeAreReadAtItsEdge) {
    constexpr int64_t most = std::numeric_limits<int64_t>::max();
    constexpr int64_t least = std::numeric_limits<int64_t>::min();
    // Seconds are rounded up, as on the orb. The string must outlive the table, which keeps only
    // its c_str().
    const std::string far_secs = std::to_string((Orb::CD_MAX_MS + 999) / 1000);
    // Ready time and clock are each held within CD_MAX_MS of zero before they are subtracted, so
    // the difference cannot overflow. The widest gap, the largest ready time against the smallest
    // clock, is therefore 2 * CD_MAX_MS.
    const struct {
        const char* what;
        json cd;
        int64_t now;
        int64_t left;
        const char* number;
    } cases[] = {
        {"the largest whole number at clock 0", {most, most}, 0, Orb::CD_MAX_MS, far_secs.c_str()},
        {"a huge floating-point number", {1e300, 1e300}, 0, Orb::CD_MAX_MS, far_secs.c_str()},
        {"the largest, read by a clock far below zero", {most, 5000}, least, 2 * Orb::CD_MAX_MS, nullptr},
        {"the smallest whole number", {least, least}, 100'000, 0, nullptr},
    };
    for (const auto& c : cases) {
        now = c.now;
        orb->put({{"cd", c.cd}});
        EXPECT_EQ(orb->left_ms(), c.left) << c.what;
        EXPECT_FLOAT_EQ(orb->wedge_fraction(), c.left > 0 ? 1.0f : 0.0f) << c.what;
        const auto canvas = draw();
        EXPECT_EQ(canvas.count(CanvasOp::Kind::wedge), c.left > 0 ? 1u : 0u) << c.what;
        if (c.number) {
            EXPECT_NE(canvas.find_text(c.number), nullptr) << c.what;
        }
    }
    // The owner may write the cool-down directly: the same edge holds.
    now = 100'000;
    orb->cd = {least, least};
    EXPECT_EQ(orb->left_ms(), 0);
    orb->cd = {most, least};
    // Only the ready time is held at the edge here; the clock is in range and is subtracted as it
    // is.
    EXPECT_EQ(orb->left_ms(), Orb::CD_MAX_MS - now);
    EXPECT_FLOAT_EQ(orb->wedge_fraction(), 1.0f);
}

TEST_F(OrbTest, WithoutAClockNoCoolDownIsShown) {
    orb->clock = nullptr;
    orb->put({{"cd", {100'000 + 2500, 5000}}, {"ok", 1}});
    EXPECT_EQ(orb->left_ms(), 0);
    EXPECT_EQ(draw().count(CanvasOp::Kind::wedge), 0u);
}

TEST_F(OrbTest, TheCrownArcFollowsEnergyOnlyInFights) {
    const json crown = {{"s", "crown"}, {"crown", 1}, {"c", 50}};
    orb->put(crown, 25);
    // The second argument is the energy and "c" the cost: 25 of 50 fills half, and 60 of 50 stops
    // at 1.
    EXPECT_FLOAT_EQ(orb->fill, 0.5f);
    orb->put(crown, 60);
    EXPECT_FLOAT_EQ(orb->fill, 1.0f);
    int glow_arcs = 0;
    const RecordingCanvas canvas = draw();  // kept: of_kind points into it
    // The glow is told from other arcs by its radius, 4 px outside the orb's own 28.
    for (const CanvasOp* op : canvas.of_kind(CanvasOp::Kind::arc)) glow_arcs += op->radius == 32.0f;
    EXPECT_EQ(glow_arcs, 1);
    orb->put(crown, -1);
    EXPECT_FLOAT_EQ(orb->fill, -1.0f);
    // Without "crown" the fill stays at -1, whatever the energy.
    orb->put({{"s", "p1"}}, 40);
    EXPECT_FLOAT_EQ(orb->fill, -1.0f);
}

TEST_F(OrbTest, PutReadsCountQueueAimAndTip) {
    orb->put({{"n", 3}, {"q", 1}, {"am", 1}, {"tip", "Огненный шар"}});
    EXPECT_EQ(orb->count, 3);
    EXPECT_TRUE(orb->queued);
    EXPECT_TRUE(orb->aimable);
    EXPECT_EQ(orb->hint, "Огненный шар");
    EXPECT_EQ(orb->tooltip(), "Огненный шар");
    EXPECT_NE(draw().find_text("3"), nullptr);
    // put() replaces the whole state: keys left out go back to their defaults and do not keep the
    // last values.
    orb->put(json::object());
    EXPECT_EQ(orb->count, -1);
    EXPECT_EQ(orb->cd, (std::array<int64_t, 2>{0, 1}));
}

TEST_F(OrbTest, AHeldPressTipsAndItsReleaseEndsTheTipWithoutATap) {
    orb->put({{"tip", "Щит"}});
    press(centre());
    // The two runs place the long-press threshold between 0.3 and 0.5 s.
    run(0.3);
    EXPECT_TRUE(tips.empty());
    run(0.2);
    EXPECT_EQ(tips, std::vector<std::string>{"Щит"});
    release(centre());
    EXPECT_EQ(tip_ends, 1);
    EXPECT_EQ(taps, 0);
    // A short click afterwards taps again, so the held press leaves nothing behind.
    click(centre());
    EXPECT_EQ(taps, 1);
}

TEST_F(OrbTest, ADragOnAnOrbThatDoesNotAimStillTaps) {
    orb->put(json::object());
    drag(centre(), centre() + glm::vec2(20, 0));
    EXPECT_TRUE(aims.empty());
    EXPECT_EQ(taps, 1);
}

TEST_F(OrbTest, ADragBeyond26PxOnAnAimableOrbAimsAndNeverTaps) {
    orb->put({{"am", 1}});
    // One pixel over the threshold. drag() covers 27 px in 7 moves, the sixth ending at about 23,
    // so only the last move aims; the release then adds the final aim, which makes the two asked
    // for below.
    const glm::vec2 to = centre() + glm::vec2(0, -27);
    drag(centre(), to);
    ASSERT_GE(aims.size(), 2u);
    for (size_t i = 0; i + 1 < aims.size(); ++i) EXPECT_FALSE(aims[i].second);
    EXPECT_TRUE(aims.back().second);
    EXPECT_EQ(aims.back().first, to);
    EXPECT_EQ(taps, 0);
    // Aiming that starts during a long press ends the tip.
    aims.clear();
    press(centre());
    run(0.5);
    ASSERT_EQ(tips.size(), 1u);
    // The step to 28 px is the first beyond 26, and there aiming takes over from the tip. The
    // release must not end the tip a second time.
    for (int x = 4; x <= 32; x += 4) move(centre() + glm::vec2(float(x), 0));
    EXPECT_EQ(tip_ends, 1);
    EXPECT_FALSE(aims.empty());
    release(centre() + glm::vec2(32, 0));
    EXPECT_EQ(tip_ends, 1);
    EXPECT_EQ(taps, 0);
}

}  // namespace
}  // namespace olg::ui
