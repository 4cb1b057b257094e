/*
 * Checks the small motions and helpers in Fx: press, shake, stagger, roll, opacity, stop and
 * format. Motions are started on controls inside the fixture's layer, time is advanced with run(),
 * and the state is sampled at chosen moments. Vibration goes to buzzes and depends on the mobile
 * flag, which a test sets before starting the motion.
 */
#include "ui/parts/fx.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "tests/unit/kit/kit_fixture.h"

namespace olg::ui {
namespace {

class FxTest : public test::KitTest {
protected:
    FxTest() {
        box = layer->make_child<Panel>("Box");
        box->set_rect({100, 50, 80, 40});
        ui.layout();
    }
    Panel* box = nullptr;
};

TEST_F(FxTest, PressSquashesAboutTheCentreAndSpringsBack) {
    mobile = true;
    Fx::press(box);
    EXPECT_EQ(buzzes, std::vector<int>{T::VIBRATE_MS});
    // Half of the 80x40 box; without this pivot it would shrink toward its corner.
    EXPECT_EQ(box->pivot_offset(), glm::vec2(40, 20));
    run(T::PRESS);
    EXPECT_NEAR(box->scale().x, 0.94f, 1e-4f);
    // The way back takes 1.6 times as long as the squash; 0.02 is slack so that the scale has
    // reached exactly 1.
    run(1.6 * T::PRESS + 0.02);
    EXPECT_EQ(box->scale(), glm::vec2(1.0f));
}

TEST_F(FxTest, PressLeavesControlsOutsideTheInterfaceAloneWithoutVibrating) {
    mobile = true;
    Panel loose;
    Fx::press(&loose);
    Fx::press(nullptr);
    run(0.05);
    EXPECT_EQ(loose.scale(), glm::vec2(1.0f));
    EXPECT_TRUE(buzzes.empty());
}

TEST_F(FxTest, ShakeGoesSixPixelsEachWayAndBack) {
    Fx::shake(box);
    std::vector<float> xs;
    for (int i = 0; i < 5; ++i) {
        // Samples the end of five equal legs around x = 100: +6, -6, +6, -6 and back to rest.
        run(T::SHAKE / 5.0);
        xs.push_back(box->position().x);
    }
    EXPECT_EQ(xs, (std::vector<float>{106, 94, 106, 94, 100}));
}

TEST_F(FxTest, ShakeVibratesOnPhonesOnlyAndEvenForAControlThatIsGone) {
    Fx::shake(box);
    EXPECT_TRUE(buzzes.empty());
    mobile = true;
    Fx::shake(nullptr);
    EXPECT_EQ(buzzes, std::vector<int>{T::VIBRATE_ERR_MS});
}

TEST_F(FxTest, ASecondShakeMidWayReturnsTheControlToWhereItRests) {
    Fx::shake(box);
    run(0.07);  // on the way from +6 to -6
    EXPECT_NE(box->position().x, 100.0f);
    // The box is off its rest place here. Taking the current x as the new rest would leave it
    // displaced for good.
    Fx::shake(box);
    run(T::SHAKE + 0.1);
    EXPECT_EQ(box->position().x, 100.0f);
    EXPECT_FALSE(box->has_meta("fx_shake"));
}

TEST_F(FxTest, StaggerStepsEachControlAndStopsCountingAtTheLimit) {
    std::vector<Node*> list{nullptr};
    std::vector<Panel*> panels;
    Node plain("NotAControl");
    list.push_back(&plain);
    for (int i = 0; i < 30; ++i) {
        panels.push_back(layer->make_child<Panel>("P" + std::to_string(i)));
        list.push_back(panels.back());
    }
    Fx::stagger(list);
    for (Panel* p : panels) EXPECT_EQ(p->modulate().a, 0.0f);
    run(T::STAG * 0.5);  // the first starts at once; skipped entries did not count
    EXPECT_GT(panels[0]->modulate().a, 0.0f);
    EXPECT_EQ(panels[1]->modulate().a, 0.0f);
    // The time is now 23.5 steps: panel 23 started at step 23, panel 24 is due at step 24. Later
    // panels share that start instead of waiting for steps 25 to 29.
    run(T::STAG * T::STAG_MAX - T::STAG);  // just before 0.6 s
    EXPECT_GT(panels[23]->modulate().a, 0.0f);
    EXPECT_EQ(panels[24]->modulate().a, 0.0f);
    EXPECT_EQ(panels[29]->modulate().a, 0.0f);
    run(T::STAG);  // past 0.6 s: the 25th and every later one fade together
    EXPECT_GT(panels[24]->modulate().a, 0.0f);
    EXPECT_EQ(panels[24]->modulate().a, panels[29]->modulate().a);
    run(6 * T::STAG);
    EXPECT_EQ(panels[29]->modulate().a, 1.0f);
}

TEST_F(FxTest, RollCountsWithACubicEaseAndEndsOnTheNewestValue) {
    auto* label = layer->make_child<Label>("0");
    Fx::roll(label, 0, 100);
    run(T::NUM_ROLL / 2);
    // A cubic ease-out at half time gives 1 - 0.5^3 = 0.875, so about 87 of 100.
    const int mid = std::stoi(label->text());
    EXPECT_GT(mid, 50);  // ease-out: well past half way at half time
    EXPECT_LT(mid, 100);
    // The first roll still has half its time left, so the new one must replace it or both would
    // write to the label.
    Fx::roll(label, mid, 40, "%d з");
    run(T::NUM_ROLL);
    EXPECT_EQ(label->text(), "40 з");
}

TEST_F(FxTest, RollSetsTheTextAtOnceWhenThereIsNothingToRollOrNoInterface) {
    auto* label = layer->make_child<Label>("");
    Fx::roll(label, 5, 5);
    EXPECT_EQ(label->text(), "5");
    Label loose("");
    Fx::roll(&loose, 1, 300, "+%d");
    EXPECT_EQ(loose.text(), "+300");
    Fx::roll(nullptr, 1, 2);
}

TEST_F(FxTest, AnOpacityStepKeepsTheTintAndLeavesAGoneControlAlone) {
    box->set_modulate(Color(0.5f, 0.25f, 1.0f, 1.0f));
    const auto step = Fx::opacity(box);
    step(0.3f);
    EXPECT_EQ(box->modulate(), Color(0.5f, 0.25f, 1.0f, 0.3f));
    box->queue_free();
    frame();
    step(0.8f);  // nothing to write to: no crash
    Fx::opacity(nullptr)(0.5f);
}

TEST_F(FxTest, StopKillsTheMotionAndLetsItGo) {
    std::shared_ptr<Tween> motion = create_tween(box);
    int steps = 0;
    motion->tween_method<float>([&](float) { ++steps; }, 0.0f, 1.0f, 1.0);
    run(0.1);
    const int before = steps;
    // stop() empties the caller's pointer, so a second one is kept to see that the tween itself
    // was ended.
    const std::shared_ptr<Tween> held = motion;
    Fx::stop(motion);
    EXPECT_EQ(motion, nullptr);
    EXPECT_FALSE(held->is_running());
    run(0.5);
    EXPECT_EQ(steps, before);
    Fx::stop(motion);  // an empty one is fine
}

TEST(FxFormat, ReplacesOneNumberAndReadsNothingElse) {
    EXPECT_EQ(Fx::format("%d", 42), "42");
    // Only the first %d is replaced, and %% becomes a single %. Other sequences stay as they are,
    // even when the number goes unused.
    EXPECT_EQ(Fx::format("%d / %d", 3), "3 / %d");
    EXPECT_EQ(Fx::format("100%% %d", 7), "100% 7");
    EXPECT_EQ(Fx::format("%s %n %", -5), "%s %n %");
}

}  // namespace
}  // namespace olg::ui
