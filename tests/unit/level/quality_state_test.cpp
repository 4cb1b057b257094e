/*
 * Steps QualityState through 60 Hz frames of a made-up wall clock to see when the level falls, and
 * compares the row QualityParams gives for a level and device with a table. No real time passes: a
 * test keeps its own t and hands it to run(), which moves it on, so calls in a row make one
 * unbroken history for the same state. The rate is passed in as a plain number, so the outcome
 * depends only on the order and length of those calls.
 */
#include <gtest/gtest.h>

#include "game/world/quality_params.h"
#include "game/world/quality_state.h"

namespace olg::game {
namespace {

// A level outside the table takes the nearest row: 5 reads as 2 and -3 as 0. The phone flag
// changes scale, sh and sh2 on each row, but grass only at level 2, to 25000 from 55000.
TEST(QualityParams, LevelRowsTakeTheDeviceRow) {
    struct Case {
        int lv;
        bool phone;
        std::string_view n;
        int grass, pp;
        float px;
        int heroes;
        float scale, sh;
        bool sh2;
    };
    const Case cases[] = {
        {0, false, "Низкое", 0, 0, 0.0f, 15, 1.0f, 35, true},
        {1, false, "Среднее", 7000, 1, 0.5f, 24, 1.0f, 35, true},
        {2, false, "Высокое", 55000, 2, 1.0f, 30, 1.0f, 35, true},
        {0, true, "Низкое", 0, 0, 0.0f, 15, 0.6f, 15, false},
        {1, true, "Среднее", 7000, 1, 0.5f, 24, 0.7f, 20, false},
        {2, true, "Высокое", 25000, 2, 1.0f, 30, 0.8f, 25, false},
        {5, false, "Высокое", 55000, 2, 1.0f, 30, 1.0f, 35, true},
        {-3, false, "Низкое", 0, 0, 0.0f, 15, 1.0f, 35, true},
    };
    for (const Case& c : cases) {
        const QualityParams q = QualityParams::of(c.lv, c.phone);
        SCOPED_TRACE(testing::Message() << "level " << c.lv << (c.phone ? " phone" : " desktop"));
        EXPECT_EQ(q.n, c.n);
        EXPECT_EQ(q.grass, c.grass);
        EXPECT_EQ(q.pp, c.pp);
        EXPECT_FLOAT_EQ(q.px, c.px);
        EXPECT_EQ(q.heroes, c.heroes);
        EXPECT_FLOAT_EQ(q.scale, c.scale);
        EXPECT_FLOAT_EQ(q.sh, c.sh);
        EXPECT_EQ(q.sh2, c.sh2);
    }
}

// Frames at 60 Hz of wall clock with a steady reported rate; returns the seconds at which the
// level stepped down.
std::vector<double> run(QualityState& s, double& t, const double seconds, const double fps) {
    std::vector<double> drops;
    for (const double end = t + seconds; t < end; t += 1.0 / 60) {
        // The loop goes on after a drop, so a second one in the same stretch shows up in the size
        // the caller checks.
        if (s.frame(t, fps)) drops.push_back(t);
    }
    return drops;
}

TEST(QualityState, DowngradesOnlyAfterTheCalmWaitWithThreeLowSamples) {
    QualityState s(2, true);
    double t = 100;  // the wall clock need not start at zero
    EXPECT_TRUE(run(s, t, 6.0, 20).empty()) << "three low samples, but the calm clock is at 6 s or less";
    const std::vector<double> first = run(s, t, 1.5, 20);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(s.lv(), 1);
    EXPECT_TRUE(run(s, t, 3.5, 20).empty()) << "the history starts afresh";
    // Ten seconds is room for the next drop, while the gap to the first one must still exceed
    // FPS_WAIT.
    const std::vector<double> second = run(s, t, 10, 20);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_GT(second[0] - first[0], QualityState::FPS_WAIT);
    EXPECT_EQ(s.lv(), 0);
    EXPECT_TRUE(run(s, t, 30, 5).empty()) << "level 0 never changes";
    EXPECT_TRUE(s.automatic());
}

TEST(QualityState, NoDowngradeWhileTheMeanHoldsOrTheLevelIsFixed) {
    QualityState steady(2, true);
    double t = 0;
    EXPECT_TRUE(run(steady, t, 20, 26).empty()) << "a mean of exactly 26 is not below it";
    QualityState fixed(2, false);
    t = 0;
    EXPECT_TRUE(run(fixed, t, 20, 5).empty());
    QualityState mixed(2, true);
    t = 0;
    // The high samples come first so that the low one cannot pull the mean under 26: two of 60 and
    // one of 10 average about 43.
    run(mixed, t, 7.5, 60);
    EXPECT_TRUE(run(mixed, t, 1.2, 10).empty()) << "one low sample among high ones";
    EXPECT_EQ(mixed.lv(), 2);
}

TEST(QualityState, PickFixesOrReturnsToTheFirstGuess) {
    QualityState s(2, true);
    double t = 0;
    // Eight seconds at a low rate are enough for one drop but not for two, which leaves level 1
    // for pick() to raise.
    run(s, t, 8, 10);
    ASSERT_EQ(s.lv(), 1);
    // -1 asks for automatic; the second argument is the first guess, the level to return to.
    QualityState::Pick p = s.pick(-1, 2);
    EXPECT_TRUE(p.changed) << "automatic again may raise the level";
    EXPECT_TRUE(p.pref.is_null());
    EXPECT_EQ(s.lv(), 2);
    EXPECT_TRUE(s.automatic());

    p = s.pick(2, 2);
    EXPECT_FALSE(p.changed) << "the current level emits nothing";
    EXPECT_EQ(p.pref, 2);
    EXPECT_FALSE(s.automatic());

    p = s.pick(7, 2);
    EXPECT_EQ(s.lv(), 2) << "a level past the table is clamped";
    EXPECT_EQ(p.pref, 2);
    p = s.pick(0, 2);
    EXPECT_TRUE(p.changed);
    EXPECT_EQ(p.pref, 0);
    EXPECT_FALSE(s.set_level(0));
}

}  // namespace
}  // namespace olg::game
