/*
 * Runs the Quality node inside a small scene tree with a manual clock, a fake frame rate and a
 * scratch data folder, and checks what reaches the outside: signals, toasts and the saved
 * preference. The launch option fixes level 2 before the node is made, so a test that wants
 * automatic behaviour has to call pick(-1) first. After that, run() moves clock and node together,
 * and the callbacks set in SetUp() collect what the node reports.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "game/launch_options.h"
#include "game/prefs.h"
#include "game/world/quality.h"
#include "tests/support/scratch_dir.h"

namespace olg::game {
namespace {

class QualityTest : public ::testing::Test {
protected:
    // The order matters: the data folder, the launch options and the clock must be in place before
    // the node is made, as it starts from them. The options are global to the process, so
    // TearDown() puts plain ones back for later tests.
    void SetUp() override {
        setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
        set_launch_options(LaunchOptions::parse(std::vector<std::string>{"olgrima", "--q=2"}));
        scope_.emplace(clock_);
        q_ = tree_.root()->make_child<Quality>();
        q_->set_rate_source([this] { return rate_; });
        q_->toast = [this](const std::string& t) { toasts_.push_back(t); };
        q_->changed.connect(q_, [this](int lv) { changes_.push_back(lv); });
    }
    void TearDown() override { set_launch_options(LaunchOptions::parse(std::vector<std::string>{"olgrima"})); }
    // Frames of 50 ms on the virtual wall clock.
    void run(const double seconds) {
        for (double t = 0; t < seconds; t += 0.05) {
            // The clock moves first, so the node sees the same 50 ms in its delta and on the wall
            // clock.
            clock_.advance_ms(50);
            q_->frame(0.05);
        }
    }

    // Members are destroyed from the last up: the tree, which owns the node behind q_, goes before
    // the clock scope, and the scope before the clock it refers to.
    test::ScratchDir dir_;
    ManualClock clock_;
    std::optional<ClockScope> scope_;
    SceneTree tree_;
    Quality* q_ = nullptr;
    double rate_ = 60;
    std::vector<std::string> toasts_;
    std::vector<int> changes_;
};

TEST_F(QualityTest, AFixedLevelNeverDropsAndPickSavesTheChoice) {
    ASSERT_EQ(q_->lv(), 2);
    ASSERT_FALSE(q_->automatic());
    rate_ = 5;
    run(20);
    EXPECT_EQ(q_->lv(), 2);
    EXPECT_TRUE(changes_.empty());

    q_->pick(2);
    EXPECT_TRUE(changes_.empty()) << "the current level emits nothing";
    EXPECT_EQ(Prefs::get_v("q"), 2);
    q_->pick(0);
    EXPECT_EQ(changes_, std::vector<int>{0});
    EXPECT_EQ(Prefs::get_v("q"), 0);
    q_->pick(9);
    EXPECT_EQ(q_->lv(), 2) << "clamped to the table";
    q_->pick(-1);
    EXPECT_TRUE(q_->automatic());
    // The fallback of 5 tells a stored null from a key that was never written.
    EXPECT_TRUE(Prefs::get_v("q", 5).is_null()) << "automatic is stored as null";
    EXPECT_EQ(q_->lv(), Quality::soft() ? 0 : Quality::mobile() ? 1 : 2) << "back at the first guess";
}

TEST_F(QualityTest, TheAutomaticDowngradeToastsAndSavesNothing) {
    q_->pick(-1);
    // The first guess depends on the machine, so the level is read here and not assumed. Where it
    // is already 0 there is nothing to drop to, and the test checks that instead.
    const int start = q_->lv();
    if (start == 0) {
        rate_ = 5;
        run(20);
        EXPECT_EQ(q_->lv(), 0) << "level 0 never changes";
        EXPECT_TRUE(toasts_.empty());
        return;
    }
    rate_ = 10;
    run(6.0);
    EXPECT_EQ(q_->lv(), start) << "still within the calm wait";
    run(1.5);
    EXPECT_EQ(q_->lv(), start - 1);
    ASSERT_EQ(toasts_.size(), 1u);
    EXPECT_NE(toasts_[0].find("Мир упрощён для плавности: качество «"), std::string::npos);
    EXPECT_TRUE(Prefs::get_v("q", 5).is_null()) << "a downgrade is not saved";
}

TEST_F(QualityTest, GetQFollowsTheLevel) {
    EXPECT_EQ(q_->get_q().n, "Высокое");
    q_->pick(1);
    EXPECT_EQ(q_->get_q().grass, 7000);
    EXPECT_EQ(q_->get_q().pp, 1);
}

}  // namespace
}  // namespace olg::game
