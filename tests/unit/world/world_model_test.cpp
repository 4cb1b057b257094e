/*
 * Drives a WorldModel through scene entry, walking, server messages, exits, doors, saving and
 * mounts, and checks what it sends, shows and logs. The model talks to a RecordingOut, which keeps
 * outgoing messages, toasts, log lines and hero actions, and whose flags let a test pretend that a
 * fight or a running action is going on. Time comes from a manual clock that the fixture moves
 * together with the frames, so waits are exact. A test enters a scene first, then feeds messages
 * or frames, and answers a recorded action by calling its done callback. The mount tests reuse the
 * same fixture with a catalogue of mounts and pets added.
 */
#include "game/world/world_model.h"

#include <cmath>
#include <limits>
#include <memory>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/io/files.h"
#include "tests/support/scratch_dir.h"
#include "world_fixture.h"

namespace olg::game {
namespace {

// A whole 20 ms, so the cast to milliseconds in frames() loses nothing and the clock stays in step
// with the time given to the model.
constexpr double kFrame = 0.02;

class WorldModelTest : public ::testing::Test {
protected:
    // Builds the model for hero h1 and keeps its saved spot in the scratch directory unless the
    // options name a path. A second call replaces the model but leaves the earlier records in out,
    // so a test that counts them again clears out first.
    void make(nlohmann::json data = test::catalogue(), WorldModel::Options options = {}) {
        if (options.save_path.empty()) options.save_path = dir.file("at.json");
        model = std::make_unique<WorldModel>(out, std::move(data), "h1", options);
    }
    // Makes the model and enters a scene at a point.
    void enter(const std::string& scene, glm::vec2 at, float r = 0.0f) {
        // Keeps a model the test has already made with its own data or options. A result of 0
        // means that the entry was refused.
        if (!model) make();
        ASSERT_NE(model->enter_scene(scene, at, r), 0u);
    }
    // Runs whole frames with the same direction held. The clock moves before the step, so the
    // model sees the time at the end of the frame. The small margin in the loop stops rounding in
    // the sum from adding one frame too many.
    void frames(double seconds, glm::vec2 dir = {0, 0}) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            clock.advance_ms(int64_t(kFrame * 1000));
            model->step(kFrame, dir);
        }
    }
    // Frames until the path is walked (at most `limit` seconds).
    void walk_out(double limit = 20) {
        // Steps with no direction, so any movement comes from the path; the limit keeps a path
        // that is never finished from hanging the test.
        for (double t = 0; t < limit && !model->path.empty(); t += kFrame) frames(kFrame);
    }
    std::vector<std::string> toast_texts() const {
        std::vector<std::string> t;
        for (const auto& x : out.toasts) t.push_back(x.text);
        return t;
    }

    // Members are destroyed in reverse order: the model goes first, while the clock, the recorder
    // and the directory it works with still exist.
    ManualClock clock;
    ClockScope scope{clock};
    test::RecordingOut out;
    olg::test::ScratchDir dir;
    std::unique_ptr<WorldModel> model;
};

// ---- scene entry ----

TEST_F(WorldModelTest, EntrySendsTheUnroundedJoinAndAnUnknownSceneChangesNothing) {
    make();
    EXPECT_EQ(model->enter_scene("city", {32.37f, 50.125f}, 3.1416f), 1u);
    ASSERT_EQ(out.of("join").size(), 1u);
    // The numbers compare as doubles. A float 32.37 merely widened would read 32.3699989 and fail,
    // so the message has to carry the short decimal form.
    EXPECT_EQ(out.of("join")[0], nlohmann::json({{"t", "join"}, {"charId", "h1"}, {"scene", "city"}, {"x", 32.37},
                                                 {"y", 50.125}, {"r", 3.1416}, {"pk", 0}, {"away", 0}, {"rd", 0}}));
    EXPECT_EQ(out.entries, std::vector<uint64_t>{1});
    EXPECT_EQ(model->last_join(), out.of("join")[0]);
    // Both ids are refused with 0, and the scene, the position and the join count stay as they
    // were.
    EXPECT_EQ(model->enter_scene("nowhere", {1, 1}, 0), 0u);
    EXPECT_EQ(model->enter_scene("cave", {1, 1}, 0), 0u);
    EXPECT_EQ(model->scene_id, "city");
    EXPECT_EQ(model->pos, glm::vec2(32.37f, 50.125f));
    EXPECT_EQ(out.of("join").size(), 1u);
}

TEST_F(WorldModelTest, TheLaterOfTwoOverlappingEntriesWins) {
    make();
    const uint64_t first = model->enter_scene("city", {32, 50}, 0);
    const uint64_t second = model->enter_scene("land:les", {32, 5}, 0);
    // The first entry finishes after the second has begun, so its number is out of date: it must
    // neither log a level nor save a spot.
    model->entered(first);
    EXPECT_TRUE(out.lines.empty());
    EXPECT_FALSE(read_text_file(dir.file("at.json")));
    model->entered(second);
    EXPECT_TRUE(out.logged("G0 level land:les"));
    EXPECT_EQ(read_text_file(dir.file("at.json")), R"({"s":"land:les","x":32.0,"y":5.0})");
}

TEST_F(WorldModelTest, StartPointComesFromTheSavedSpotUnlessALaunchKeyReplacesIt) {
    make();
    // Written after the model was made, so start_point has to read the file at the time of the
    // call.
    ASSERT_TRUE(write_file_atomic(dir.file("at.json"), std::string_view(R"({"s":"land:les","x":7.5,"y":8.5})")));
    EXPECT_EQ(model->start_point(LaunchString::parse("")).scene, "land:les");
    EXPECT_EQ(model->start_point(LaunchString::parse("#d=forge")).scene, "city");
    // A raid is not a place to start from again, so the saved point is dropped along with the
    // scene and the city's own start is used.
    ASSERT_TRUE(write_file_atomic(dir.file("at.json"), std::string_view(R"({"s":"raid:abc123_def456","x":7.5,"y":8.5})")));
    const StartKeys::Point p = model->start_point(LaunchString::parse(""));
    EXPECT_EQ(p.scene, "city");
    EXPECT_EQ(p.at, glm::vec2(32, 50));
}

// ---- movement ----

TEST_F(WorldModelTest, ALongFrameMovesNoFurtherThanOneOfATenthOfASecond) {
    enter("city", {32, 40});
    // Walking speed is 5 units a second. The half second counts as 0.1 s and moves 0.5, not 2.5;
    // the 0.05 s frame below is under the cap and moves its full 0.25.
    model->step(0.5, {1, 0});
    EXPECT_NEAR(model->pos.x, 32.5f, 1e-5f);
    model->step(0.05, {1, 0});
    EXPECT_NEAR(model->pos.x, 32.75f, 1e-5f);
}

TEST_F(WorldModelTest, StepFactorsClampTheLookAndCombineHasteWithTheFlag) {
    struct Case {
        nlohmann::json w;
        bool haste, carrying;
        float k;
    };
    // The look's factor is held between 0.8 and 1.2, and a value that is not a number counts as 1.
    // Haste multiplies by 1.3 and carrying by 0.8, so both together give 1.04. Even 1e300, too
    // large for a float, must end at the 1.2 cap before haste applies.
    const Case cases[] = {
        {nlohmann::json::object(), false, false, 1.0f}, {{{"wk", 1.5}}, false, false, 1.2f},
        {{{"wk", 0.5}}, false, false, 0.8f},            {{{"wk", 1.1}}, false, false, 1.1f},
        {{{"wk", "fast"}}, false, false, 1.0f},         {nlohmann::json::object(), true, true, 1.04f},
        {{{"wk", 1e300}}, true, false, 1.2f * 1.3f},
    };
    for (const auto& c : cases) {
        // Entering again puts the hero back at y 40, so the distance checked below belongs to this
        // case alone.
        enter("city", {32, 40});
        model->me = {{"w", c.w}};
        model->haste_until = c.haste ? INT64_MAX : 0;
        model->carrying = c.carrying;
        EXPECT_NEAR(model->step_factor(), c.k, 1e-5f) << c.w.dump();
        model->step(0.1, {0, 1});
        EXPECT_NEAR(model->pos.y, 40 + 0.5f * c.k, 1e-4f) << c.w.dump();
    }
}

TEST_F(WorldModelTest, HalfAJoystickDeflectionWalksAtSevenTenthsAndFiftyPixelsAtFullSpeed) {
    struct Case {
        float deflection, k;
    };
    // Full speed is reached at 50 px of the joystick's 70. Half deflection is 35 px, and 35 / 50
    // gives 0.7.
    for (const Case c : {Case{0.5f, 0.7f}, Case{50.0f / 70.0f, 1.0f}, Case{1.0f, 1.0f}}) {
        enter("city", {32, 40});
        model->step(0.1, {c.deflection, 0});
        EXPECT_NEAR(model->pos.x, 32 + 0.5f * c.k, 1e-4f) << c.deflection;
    }
}

TEST_F(WorldModelTest, StepSlidesAlongAWallAndStopsWhenWalkingStraightIntoIt) {
    test::Mask m;
    // Blocks the whole of column 40 from top to bottom, so no detour exists.
    m.box(40, 0, 40, 63);
    nlohmann::json data = test::catalogue(m);
    make(data);
    enter("city", {39.5f, 30.5f});
    // The step's x part is blocked and its y part is free, so the call still reports movement.
    EXPECT_TRUE(model->step_by({0.5f, -0.5f}));
    EXPECT_EQ(model->pos, glm::vec2(39.5f, 30.0f)) << "diagonal into the wall keeps moving along y";
    // Yaw is atan2(dx, dy): 0 faces larger y and a quarter turn faces larger x.
    EXPECT_NEAR(model->rot, std::atan2(0.5f, -0.5f), 1e-6f);
    EXPECT_FALSE(model->step_by({0.5f, 0.0f}));
    EXPECT_EQ(model->pos, glm::vec2(39.5f, 30.0f));
    EXPECT_NEAR(model->rot, std::atan2(0.5f, 0.0f), 1e-6f) << "the yaw turns even when the step fails";

    model->path = model->path_to({45.5f, 30.5f});  // no way through: the straight walk
    ASSERT_EQ(model->path.size(), 1u);
    walk_out(3);
    EXPECT_TRUE(model->path.empty()) << "a failed step on a path empties it";
    // The hero stops a probe's length before the wall's near edge at x 40, not on the edge itself.
    EXPECT_LE(model->pos.x, 40.0f - WalkGrid::PROBE + 1e-4f);
}

TEST_F(WorldModelTest, APathEndsExactlyOnTheTappedPoint) {
    enter("city", {32.5f, 40.5f});
    ASSERT_TRUE(model->tap_ground({36.3f, 40.7f}));
    walk_out();
    // Compared exactly: the last point of the path is the tapped point and not the middle of its
    // cell.
    EXPECT_EQ(model->pos, glm::vec2(36.3f, 40.7f));
    frames(0.2);
    EXPECT_FALSE(model->running);
}

TEST_F(WorldModelTest, TheStandLockHoldsDirectionsFor450Ms) {
    enter("city", {32, 40});
    model->path = {{40, 40}};
    // Standing drops every source of movement at once: the path, the joystick's vector and the
    // mark on the ground.
    model->stand();
    EXPECT_TRUE(model->path.empty());
    EXPECT_EQ(out.joy_zeroed, 1);
    EXPECT_EQ(out.marks_hidden, 1);
    // 22 frames make 440 ms, still inside the lock. The next five reach 540 ms, so the direction
    // held all along starts to count again.
    frames(0.44, {1, 0});
    EXPECT_EQ(model->pos.x, 32.0f);
    frames(0.1, {1, 0});
    EXPECT_GT(model->pos.x, 32.0f);
}

TEST_F(WorldModelTest, WalksAndTapsAreRefusedInAVenueWhileBusyOrAtAFightsEnd) {
    // One reason at a time: 0 is a venue, 1 is busy, 2 is the end of a fight. All three fields are
    // set on each pass, so nothing carries over from the one before.
    for (const int which : {0, 1, 2}) {
        enter("city", {32, 40});
        model->in_door = which == 0 ? "forge" : "";
        model->busy = which == 1;
        model->fight_end = which == 2;
        model->walk_to({36, 40});
        EXPECT_TRUE(model->path.empty()) << which;
        EXPECT_FALSE(model->tap_ground({36, 40})) << which;
        EXPECT_EQ(model->step(0.1, {1, 0}), WorldModel::Frame::halt) << which;
        EXPECT_EQ(model->pos.x, 32.0f) << which;
    }
}

// ---- the position throttle ----

TEST_F(WorldModelTest, PositionGoesOutAtMostEveryTenthOfASecondAndOnlyAfterAChange) {
    enter("city", {32, 40});
    frames(0.1);
    ASSERT_EQ(out.of("pos").size(), 1u) << "the first triple is news";
    frames(1.0);
    EXPECT_EQ(out.of("pos").size(), 1u) << "standing still sends nothing";
    frames(1.0, {1, 0});
    const auto walked = out.of("pos");
    // One second at one message per 100 ms gives ten, with room for one more because the timer had
    // already run out while the hero stood still.
    EXPECT_GE(walked.size(), 10u);
    EXPECT_LE(walked.size(), 11u);
    const auto& last = walked.back();
    EXPECT_EQ(last["x"], std::round(last["x"].get<double>() * 100) / 100) << "in hundredths";
    frames(0.2);  // the stop itself goes out
    const size_t n = out.of("pos").size();
    model->pos.x += 0.005f;
    frames(0.2);
    EXPECT_EQ(out.of("pos").size(), n) << "0.005 is no change";
    // One frame is enough here. The hero has not sent for longer than the throttle's tenth of a
    // second, so the turn does not have to wait.
    model->rot += 0.02f;
    frames(kFrame);
    EXPECT_EQ(out.of("pos").size(), n + 1) << "a turn on the spot sends at once: the timer was not reset";
}

TEST_F(WorldModelTest, DroppedPositionsAreSentAgainAndALinkComingUpForgetsTheLastOne) {
    enter("city", {32, 40});
    frames(0.2);
    const size_t n = out.of("pos").size();
    out.link_up = false;
    // The hero walks on while messages are being dropped. If those counted as sent, the stop after
    // the link returns would look like old news and the server would keep the old place.
    frames(0.5, {1, 0});
    out.link_up = true;
    frames(0.12);
    ASSERT_EQ(out.of("pos").size(), n + 1) << "the dropped frames never counted as sent";
    // Rounding to hundredths may be off by 0.005; the rest is slack for float error.
    EXPECT_NEAR(out.of("pos").back()["x"].get<double>(), model->pos.x, 0.006);

    frames(0.5);
    const size_t m = out.of("pos").size();
    model->link_state(true);  // the link replays the entry's "join"
    frames(0.12);
    EXPECT_EQ(out.of("pos").size(), m + 1) << "the server hears where the hero stands";
    EXPECT_EQ(out.net.back(), true);
}

// ---- room messages ----

TEST_F(WorldModelTest, RoomTakesTheOwnRecordOnlyForTheCurrentScene) {
    enter("city", {32, 40});
    // One id is a number and the other a string, while the message names its own hero as the
    // string 7.
    const nlohmann::json who = {{{"id", 7}, {"name", "Я"}, {"gz", 3}}, {{"id", "8"}, {"name", "Ты"}}};
    // The message is about another scene than the current one, so it must not touch the own record
    // or even be logged.
    model->on_msg({{"t", "room"}, {"scene", "land:les"}, {"me", "7"}, {"who", who}, {"mon", {{0, 1, 1, 0, 0}}}});
    EXPECT_TRUE(model->me.empty());
    EXPECT_TRUE(out.lines.empty());
    model->on_msg({{"t", "room"}, {"scene", "city"}, {"me", "7"}, {"who", who}, {"mon", {{0, 1, 1, 0, 0}}}});
    EXPECT_EQ(model->me["name"], "Я") << "ids compare as text";
    EXPECT_EQ(out.me_changes, 1);
    EXPECT_TRUE(out.logged("G0 room city 2 1"));

    // An update for another hero leaves the own record alone and does not count as a change; the
    // one for h1 replaces it.
    model->on_msg({{"t", "upd"}, {"p", {{"id", "h2"}, {"name", "Другой"}}}});
    EXPECT_EQ(model->me["name"], "Я");
    model->on_msg({{"t", "upd"}, {"p", {{"id", "h1"}, {"name", "Новое"}}}});
    EXPECT_EQ(model->me["name"], "Новое");
    EXPECT_EQ(out.me_changes, 2);
}

TEST_F(WorldModelTest, ServerIdsInLogLinesAreEscaped) {
    nlohmann::json data = test::catalogue();
    // The id contains a line break followed by text that reads like a log line of its own.
    // Escaping keeps the whole id on one line.
    data["scenes"]["land:a\nG0 level city"] = data["scenes"]["land:les"];
    make(data);
    enter("land:a\nG0 level city", {32, 5});
    model->on_msg({{"t", "room"}, {"scene", "land:a\nG0 level city"}});
    EXPECT_TRUE(out.logged("G0 room land:a\\nG0 level city 0 0"));
}

TEST_F(WorldModelTest, FixMovesTheHeroAndOneWithoutFiniteCoordinatesIsIgnored) {
    enter("city", {32, 40});
    model->on_msg({{"t", "room"}, {"scene", "city"}});  // before it, a "fix" is the old scene's
    model->path = {{40, 40}};
    model->on_msg({{"t", "fix"}, {"x", 10.04}, {"y", 20.06}});
    EXPECT_EQ(model->pos, glm::vec2(10.04f, 20.06f));
    EXPECT_TRUE(model->path.empty());
    // The log shows one decimal: 10.04 becomes 10.0 and 20.06 becomes 20.1, while the position
    // keeps the values as sent.
    EXPECT_TRUE(out.logged("G0 fix 10.0 20.1"));
    // Missing, text and null coordinates are refused. The last two are finite as doubles but lie
    // beyond a float's range of about 3.4e38, so the check has to cover the value as it will be
    // stored.
    const nlohmann::json bad[] = {
        {{"t", "fix"}, {"y", 5}},
        {{"t", "fix"}, {"x", "10"}, {"y", 5}},
        {{"t", "fix"}, {"x", nullptr}, {"y", 5}},
        {{"t", "fix"}, {"x", 1e300}, {"y", 5}},
        {{"t", "fix"}, {"x", 5}, {"y", -1e39}},
    };
    for (const auto& m : bad) model->on_msg(m);
    EXPECT_EQ(model->pos, glm::vec2(10.04f, 20.06f));
    EXPECT_EQ(out.errors.size(), std::size(bad));
}

TEST_F(WorldModelTest, HeraldAndRefusalsToast) {
    enter("city", {32, 40});
    model->on_msg({{"t", "cm"}, {"text", "Праздник"}});
    // A refusal shows its own text when it brings one in why, and otherwise the text kept for its
    // code. The unknown code at the end shows nothing, which is why six messages leave five
    // toasts.
    model->on_msg({{"t", "err"}, {"e", "full"}});
    model->on_msg({{"t", "err"}, {"e", "chal_no"}, {"why", "Он занят"}});
    model->on_msg({{"t", "err"}, {"e", "watch_no"}});
    model->on_msg({{"t", "err"}, {"e", "char"}});
    model->on_msg({{"t", "err"}, {"e", "whatever"}});
    ASSERT_EQ(out.toasts.size(), 5u);
    EXPECT_EQ(out.toasts[0].text, "Глашатай: Праздник");
    EXPECT_FALSE(out.toasts[0].err);
    EXPECT_EQ(out.toasts[0].sec, 3.5);
    EXPECT_EQ(out.toasts[1].text, "В этой пещере уже нет места");
    EXPECT_TRUE(out.toasts[1].err);
    EXPECT_EQ(out.toasts[2].text, "Он занят");
    EXPECT_EQ(out.toasts[3].text, "Смотреть бой нельзя");
    EXPECT_EQ(out.toasts[4].text, "Сервер не узнал героя — войдите заново");
    EXPECT_FALSE(out.toasts[4].err);
}

TEST_F(WorldModelTest, ExitWaitRefusalToastsWholeSecondsAndSendsTheJoinAgainAfterTheWait) {
    enter("city", {32, 40});
    model->on_msg({{"t", "err"}, {"e", "exit_wait"}, {"ms", 2500}});
    ASSERT_EQ(out.toasts.size(), 1u);
    // 2500 ms is rounded up to 3 s, so the player is not told a shorter wait than the real one.
    EXPECT_EQ(out.toasts[0].text, "В бою — уйти можно через 3 с без ударов");
    // The repeated join falls between 2.68 and 2.72 s, about 200 ms after the announced wait has
    // run out.
    frames(2.68);
    EXPECT_EQ(out.of("join").size(), 1u);
    frames(0.04);
    ASSERT_EQ(out.of("join").size(), 2u);
    EXPECT_EQ(out.of("join")[1], out.of("join")[0]);
}

TEST_F(WorldModelTest, FarewellsCloseTheLink) {
    enter("city", {32, 40});
    // A farewell with an unknown reason does nothing; dup and reset below both close the link, and
    // reset also reports a reset.
    model->on_msg({{"t", "bye"}, {"why", "other"}});
    EXPECT_EQ(out.closed, 0);
    model->on_msg({{"t", "bye"}, {"why", "dup"}});
    EXPECT_EQ(out.closed, 1);
    EXPECT_EQ(out.net, std::vector<bool>{false});
    ASSERT_EQ(out.toasts.size(), 1u);
    EXPECT_EQ(out.toasts[0].text, "Герой открыт в другом окне");
    EXPECT_TRUE(out.toasts[0].err);
    EXPECT_EQ(out.toasts[0].sec, 8.0);
    model->on_msg({{"t", "bye"}, {"why", "reset"}});
    EXPECT_EQ(out.closed, 2);
    EXPECT_EQ(out.resets, 1);
}

// ---- exits ----

TEST_F(WorldModelTest, AHitKeepsTheExitShutAndToastsTheWaitEvery1_5s) {
    enter("city", {32, 58});
    // The exit opens 5 s after this message. The clock then skips 2 s, so the hero enters the
    // circle with 3 s left.
    model->on_msg({{"t", "cb"}, {"exit", 5000}});
    clock.advance_ms(2000);
    model->pos = {32, 61.5f};
    // The first toast comes with 2.98 s left and reads 3, the second 1.5 s later with 1.48 s left
    // and reads 2. A third would be due after 3 s, just past this run.
    frames(2.9);
    EXPECT_EQ(model->scene_id, "city");
    ASSERT_EQ(out.toasts.size(), 2u);
    EXPECT_EQ(out.toasts[0].text, "В бою — уйти можно через 3 с без ударов");
    EXPECT_EQ(out.toasts[1].text, "В бою — уйти можно через 2 с без ударов");
    frames(0.2);
    EXPECT_EQ(model->scene_id, "land:les") << "the wait ended without leaving the circle";
}

TEST_F(WorldModelTest, ArrivalPutsTheHeroAtTheArrivalPointFacingAwayAndLocksThatExit) {
    enter("city", {32, 60});
    model->path = model->path_to({32, 62.5f});
    walk_out(2);
    EXPECT_EQ(model->scene_id, "land:les");
    EXPECT_EQ(model->pos, glm::vec2(32, 5));
    EXPECT_EQ(out.of("join").back()["x"], 32);
    EXPECT_EQ(out.of("join").back()["y"], 5);
    EXPECT_EQ(out.of("join").back()["r"], 0);
    // The exit back to the city is locked on arrival; otherwise a hero standing near it could be
    // sent straight back.
    EXPECT_EQ(model->exit_lock, "north");

    // Into a land whose arrival point lies inside the arrival circle: no bounce back.
    model->me = {{"gz", 12}};
    model->pos = {62.5f, 32};
    frames(kFrame);
    ASSERT_EQ(model->scene_id, "land:topi");
    // The hero stands inside the circle of the way back and faces larger x, into the land.
    // Standing there for a second changes nothing, and walking one unit further leaves the circle
    // and lifts the lock.
    EXPECT_EQ(model->pos, glm::vec2(1.5f, 32));
    EXPECT_NEAR(model->rot, 3.14159265f / 2, 1e-5f);
    frames(1.0);
    EXPECT_EQ(model->scene_id, "land:topi");
    frames(0.2, {1, 0});
    EXPECT_EQ(model->exit_lock, "") << "left the circle";
}

TEST_F(WorldModelTest, PowerGateToastsOnceAndLocksTheExit) {
    enter("land:les", {62.5f, 32});
    // One below the 10 that this land asks for. The hero stands in the circle for 50 frames, and
    // the lock is what keeps the toast from repeating.
    model->me = {{"gz", 9}};
    frames(1.0);
    EXPECT_EQ(model->scene_id, "land:les");
    EXPECT_EQ(toast_texts(), std::vector<std::string>{"Земля откроется при Мощи 10"});
    EXPECT_FALSE(out.toasts[0].err);
    EXPECT_EQ(model->exit_lock, "east");
}

TEST_F(WorldModelTest, DuringAFightAnExitToastsOnceUntilTheHeroStepsOutAndBackIn) {
    enter("city", {32, 61.5f});
    out.fight = true;
    frames(1.0);
    EXPECT_EQ(toast_texts(), std::vector<std::string>{"Сначала закончите бой"});
    // One frame outside the circle is enough to forget the earlier toast, so stepping back in
    // shows it again.
    model->pos = {32, 55};
    frames(kFrame);
    model->pos = {32, 61.5f};
    frames(kFrame);
    EXPECT_EQ(out.toasts.size(), 2u);
    EXPECT_EQ(model->scene_id, "city");
}

// ---- doors and venues ----

TEST_F(WorldModelTest, ADoorWithoutAVenueOnlyToastsItsName) {
    enter("city", {12, 44});
    frames(1.0);
    EXPECT_EQ(toast_texts(), std::vector<std::string>{"Корчма придёт в приложение следующими шагами — пока на сайте"});
    EXPECT_EQ(model->in_door, "");
    EXPECT_TRUE(out.acts.empty());
}

TEST_F(WorldModelTest, WalkingIntoAVenueEntersAndOpensItsWindowWhateverTheAnswer) {
    for (const bool ok : {true, false}) {
        // Clears the recorder in place, so the model keeps writing to the same object.
        out = {};
        enter("city", {40, 32});
        // The first pass ends inside the forge with its door locked, so both have to be cleared
        // before the hero can walk in again.
        model->door_lock.clear();
        model->in_door.clear();
        model->door_go(model->door_near(100));
        EXPECT_FALSE(model->path.empty()) << "far doors are walked to";
        walk_out();
        EXPECT_EQ(model->in_door, "forge");
        EXPECT_TRUE(out.logged("G2 door forge"));
        ASSERT_EQ(out.acts.size(), 1u);
        EXPECT_EQ(out.acts[0].a, nlohmann::json::parse(R"(["venueDoorGo",["forge"]])"));
        EXPECT_TRUE(out.venues.empty()) << "the window waits for the answer";
        // Answers the recorded action. The window opens on a refusal too, so a failed call does
        // not leave the hero inside without one.
        out.acts[0].done(ok);
        EXPECT_EQ(out.venues, std::vector<std::string>{"forge Кузня"}) << ok;
        EXPECT_EQ(model->step(kFrame, {1, 0}), WorldModel::Frame::halt);
    }
}

TEST_F(WorldModelTest, ADoorNearByEntersAtOnceAndALeaveBeforeTheAnswerKeepsTheWindowShut) {
    enter("city", {40, 26});
    // The door is close enough here, so the hero is inside without a path to walk first.
    model->door_go(model->door_near(2.0f));
    EXPECT_EQ(model->in_door, "forge");
    EXPECT_EQ(model->door_lock, "forge");
    ASSERT_EQ(out.acts.size(), 1u);
    // The hero leaves while the entry is still unanswered. The late answer must not open a window
    // for a venue he has left, and the leave goes out after that answer, so the server gets the
    // two in order.
    model->venue_out("forge");
    out.acts[0].done(true);
    EXPECT_TRUE(out.venues.empty());
    ASSERT_EQ(out.acts.size(), 2u) << "the leave waited for the entry";
    EXPECT_EQ(out.acts[1].a, nlohmann::json::parse(R"(["venueDoorGo",["hub"]])"));
}

TEST_F(WorldModelTest, LeavingAVenuePutsTheHeroInFrontOrOnTheDoorWhenThatIsBlocked) {
    test::Mask m;
    m.cell(18, 26);  // in front of the shop
    make(test::catalogue(m));
    struct Case {
        const char* door;
        glm::vec2 at;
        const char* lock;
    };
    // The cell before the forge is free, so the hero stands there and no lock is needed. The one
    // before the shop is blocked, so he is put on the door itself, and its lock stops him from
    // entering again.
    for (const Case c : {Case{"forge", {40, 26}, ""}, Case{"shop", {18, 24.6f}, "shop"}}) {
        out = {};
        enter("city", {32, 40});
        model->in_door = c.door;
        model->venue_out("tavern");
        EXPECT_EQ(model->in_door, c.door) << "another venue: nothing";
        model->venue_out(c.door);
        EXPECT_EQ(model->in_door, "");
        EXPECT_NEAR(model->pos.x, c.at.x, 1e-5f) << c.door;
        EXPECT_NEAR(model->pos.y, c.at.y, 1e-5f) << c.door;
        EXPECT_EQ(model->rot, 0.0f);
        EXPECT_EQ(model->door_lock, c.lock) << c.door;
        EXPECT_TRUE(out.logged(std::string("G2 out ") + c.door));
        ASSERT_EQ(out.acts.size(), 1u);
        out.acts[0].done(true);
        // Half a second of frames gives the door the chance to pull him back in, which the
        // position or the lock has to prevent.
        frames(0.5);
        EXPECT_EQ(model->in_door, "") << "the hero does not walk straight back in";
    }
}

TEST_F(WorldModelTest, TheLeaveWaitsUntilTheRunningHeroActionEnds) {
    enter("city", {32, 40});
    model->in_door = "forge";
    // While another hero action runs, the leave is held back; the first frame after it ends sends
    // it.
    out.hero_busy = true;  // a purchase in the venue window
    model->venue_out("forge");
    frames(1.0);
    EXPECT_TRUE(out.acts.empty());
    out.hero_busy = false;
    frames(kFrame);
    ASSERT_EQ(out.acts.size(), 1u);
    EXPECT_EQ(out.acts[0].a, nlohmann::json::parse(R"(["venueDoorGo",["hub"]])"));
}

TEST_F(WorldModelTest, DoorGoIsIgnoredInsideDuringAFightOrWhileBusy) {
    enter("city", {40, 26});
    out.fight = true;
    model->door_go(model->door_near(2.0f));
    // Busy is set before the fight ends, so each call is stopped by one condition alone.
    model->busy = true;
    out.fight = false;
    model->door_go(model->door_near(2.0f));
    EXPECT_EQ(model->in_door, "");
    EXPECT_TRUE(out.acts.empty());
    EXPECT_TRUE(model->door_near(0.5f).empty());
}

// ---- the door tour ----

TEST_F(WorldModelTest, DoorTourWalksTheDoorsAndEndsWhenANewerEntryStarts) {
    WorldModel::Options options;
    options.demo = true;
    make(test::catalogue(), options);
    // The tour starts from the finished entry, not from enter_scene by itself.
    model->entered(model->enter_scene("city", {32, 50}, 0));
    frames(0.4);
    EXPECT_TRUE(model->path.empty()) << "half a second first";
    frames(0.2);
    ASSERT_FALSE(model->path.empty());
    EXPECT_EQ(model->zoom, 1.35f);
    const glm::vec2 shop{18, 24.6f}, spawn{32, 50};
    // The first stop is 2.5 units short of the shop's door, on the straight line back to the
    // hero's start: about (19.2, 26.8).
    const glm::vec2 goal = shop + glm::normalize(spawn - shop) * 2.5f;
    EXPECT_NEAR(model->path.back().x, goal.x, 1e-4f);
    EXPECT_NEAR(model->path.back().y, goal.y, 1e-4f);
    model->enter_scene("land:les", {32, 5}, 0);
    frames(2.0);
    EXPECT_TRUE(model->path.empty()) << "the old scene's tour is over";
}

// ---- away, frame rate, saving ----

TEST_F(WorldModelTest, AwayGoesOutOnlyWithCalmAndTheCalmStartEndsWithTheFirstFight) {
    enter("city", {32, 40});
    // Without the calm option a change to away is not announced at all.
    model->set_away(1);
    EXPECT_TRUE(out.of("away").empty());
    EXPECT_EQ(out.of("join")[0]["away"], 0);

    out = {};
    WorldModel::Options options;
    options.calm = true;
    make(test::catalogue(), options);
    enter("city", {32, 40});
    EXPECT_EQ(out.of("join")[0]["away"], 1);
    model->set_away(0);
    EXPECT_TRUE(out.of("away").empty()) << "calm: still away";
    out.fight = true;
    // The first fight ends the calm start, so the hero is announced as present. Once that is said,
    // the same call after the fight has nothing new to send.
    model->set_away(0, true);
    ASSERT_EQ(out.of("away").size(), 1u);
    EXPECT_EQ(out.of("away")[0], nlohmann::json({{"t", "away"}, {"on", 0}, {"nc", 1}}));
    out.fight = false;
    model->set_away(0);
    EXPECT_EQ(out.of("away").size(), 1u);
    enter("city", {32, 40});
    EXPECT_EQ(out.of("join").back()["away"], 0) << "the calm start is over for good";

    // An idle cave counts as away; starting its run there makes the hero present again.
    enter("cave:kost_ab12cd", {32, 57.5f});
    EXPECT_EQ(out.of("join").back()["away"], 1);
    // The recorder now names this cave as the one being run, and hero_changed has to notice that
    // and report the hero as present.
    out.cave = "cave:kost_ab12cd";
    model->hero_changed();
    EXPECT_EQ(out.of("away").back()["on"], 0);
}

TEST_F(WorldModelTest, FrameRateReportEvery30sWithTheLowestRateAboveZero) {
    enter("city", {32, 40});
    const std::string gpu = "Ольгрима Linux " + std::string(80, 'x');
    // 299 calls of 0.1 s stop just short of the 30 s period. The rate of 0 is left out of the
    // minimum, so 12.4 is the lowest and is reported as 12.
    for (int i = 0; i < 299; ++i) model->frame_rate(0.1, i == 10 ? 0.0 : (i == 20 ? 12.4 : 60.0), 1, 0, gpu);
    EXPECT_TRUE(out.of("fps").empty());
    model->frame_rate(0.1, 59.6, 1, 0, gpu);
    ASSERT_EQ(out.of("fps").size(), 1u);
    const auto m = out.of("fps")[0];
    EXPECT_EQ(m["f"], 60);
    EXPECT_EQ(m["lo"], 12);
    EXPECT_EQ(m["q"], 1);
    EXPECT_EQ(m["m"], 0);
    // The start of the name takes 15 characters but 23 bytes, because its Cyrillic letters take
    // two each. Cutting at 60 bytes would leave 37 of the x's instead of 45.
    EXPECT_EQ(m["g"], "Ольгрима Linux " + std::string(45, 'x')) << "60 characters, not bytes";
    // A whole period without a usable rate reports the starting value 999. It also shows that the
    // 12 from the period before was not carried over.
    for (int i = 0; i < 300; ++i) model->frame_rate(0.1, std::nan(""), 1, 0, gpu);
    EXPECT_EQ(out.of("fps").back()["lo"], 999);
}

TEST_F(WorldModelTest, WalkingSavesTheSpotEveryThreeSecondsButNotInsideAVenue) {
    enter("city", {32, 40});
    model->in_door = "forge";
    frames(4.0);
    // Neither the entry nor four seconds in the venue has written a spot, so the file found below
    // comes from the walk.
    EXPECT_FALSE(read_text_file(dir.file("at.json")));
    model->in_door = "";
    frames(3.1, {1, 0});
    const auto text = read_text_file(dir.file("at.json"));
    ASSERT_TRUE(text);
    EXPECT_NE(text->find(R"("s":"city")"), std::string::npos);
}

}  // namespace
}  // namespace olg::game

namespace olg::game {
namespace {

// ---- mounts and pets ----

class MountModelTest : public WorldModelTest {
protected:
    // Adds three mounts with factors 1.5, 1.25 and 1.0 and one pet that has an evolved form. The
    // clock then skips a minute, well over the wait after a hit that the mounting test finds
    // between 9 and 11 s.
    void SetUp() override {
        nlohmann::json data = test::catalogue();
        data["dress"] = {{"mnt", {{"gnedko", {{"f", "m3_mnt_horse"}}}, {"oslik", nlohmann::json::object()}, {"pony", nlohmann::json::object()}}},
                         {"ride", {{"gnedko", 1.5}, {"oslik", 1.25}, {"pony", 1.0}}},
                         {"pet", {{"lisenok", {{"ev", {{"h", 0.6}}}}}}}};
        make(data);
        enter("city", {32, 40});
        clock.advance_ms(60000);
    }
    // Replaces the whole own record, so nothing from an earlier look stays behind.
    void wear(nlohmann::json w) { model->me = {{"id", "h1"}, {"w", std::move(w)}}; }
};

TEST_F(MountModelTest, TheMountAHeroShowsFollowsItsLookTheRideFactorTheCaveAndTheFight) {
    wear({{"mnt", "gnedko"}});
    // ride_id names the mount that the look offers, riding or not. ride_id_of with true names the
    // one being shown, so it also asks whether the hero is riding.
    EXPECT_EQ(model->ride_id(), "gnedko");
    EXPECT_EQ(model->ride_id_of(model->me["w"], true), "") << "not riding";
    model->riding = true;
    EXPECT_EQ(model->ride_id_of(model->me["w"], true), "gnedko");
    out.fight = true;
    EXPECT_EQ(model->ride_id_of(model->me["w"], true), "") << "on foot in a fight";
    out.fight = false;
    model->fight_end = true;
    EXPECT_EQ(model->ride_id_of(model->me["w"], true), "");
    model->fight_end = false;
    EXPECT_EQ(model->ride_id_of({{"mnt", "pony"}}, true), "") << "a factor of 1 is no mount";
    EXPECT_EQ(model->ride_id_of({{"mnt", "drakon"}}, true), "") << "not in the catalogue";
    EXPECT_TRUE(out.logged("MNT no mount drakon"));
    // For another hero the record decides: rd has to be the number 1, and the same digit as text
    // does not count.
    EXPECT_EQ(model->ride_id_of({{"mnt", "oslik"}}, false, {{"rd", 1}}), "oslik");
    EXPECT_EQ(model->ride_id_of({{"mnt", "oslik"}}, false, {{"rd", 0}}), "");
    EXPECT_EQ(model->ride_id_of({{"mnt", "oslik"}}, false, {{"rd", "1"}}), "");
    enter("cave:kost_ab12cd", {32, 57.5f});
    EXPECT_FALSE(model->riding) << "a rider enters a cave on foot";
    EXPECT_EQ(model->ride_id(), "");
    EXPECT_EQ(model->ride_id_of({{"mnt", "oslik"}}, false, {{"rd", 1}}), "");
}

TEST_F(MountModelTest, MountingIsRefusedWithItsReasonAndSendsRideOtherwise) {
    EXPECT_EQ(model->ride_set(true), "Ездового нет — надеть в Котомке");
    wear({{"mnt", "pony"}});
    EXPECT_EQ(model->ride_set(true), "Ездового нет — надеть в Котомке");
    wear({{"mnt", "gnedko"}});
    // A hit starts the wait: after 9 s mounting is still refused, and after 11 s it no longer is,
    // so the busy flag is what refuses next.
    model->on_msg({{"t", "cb"}});
    clock.advance_ms(9000);
    EXPECT_EQ(model->ride_set(true), "В бою — пешком");
    clock.advance_ms(2000);
    model->busy = true;
    EXPECT_EQ(model->ride_set(true), "Сейчас нельзя");
    model->busy = false;
    EXPECT_EQ(model->ride_set(true), "");
    EXPECT_TRUE(model->riding);
    EXPECT_EQ(out.of("ride").back(), nlohmann::json({{"t", "ride"}, {"on", 1}}));
    EXPECT_TRUE(out.logged("MNT ride 1"));
    // Asking for the state that already holds succeeds with an empty reason and sends nothing.
    EXPECT_EQ(model->ride_set(true), "") << "already riding";
    EXPECT_EQ(out.of("ride").size(), 1u);
    model->on_msg({{"t", "cb"}});
    EXPECT_FALSE(model->riding) << "a hit dismounts";
    EXPECT_TRUE(out.logged("MNT ride 0 quiet"));
    enter("cave:kost_ab12cd", {32, 57.5f});
    // The hit above is still fresh, yet the answer names the cave rather than the fight.
    EXPECT_EQ(model->ride_set(true), "В пещере — пешком");
}

TEST_F(MountModelTest, ADismountParksTheMountBesideTheHeroUntilHeWalksAway) {
    wear({{"mnt", "gnedko"}});
    model->rot = 0.0f;
    ASSERT_EQ(model->ride_set(true), "");
    // life() brings mount_id up to date after mounting or dismounting, and the walking factor is
    // read once that is done.
    model->life(kFrame);
    EXPECT_EQ(model->mount_id, "gnedko");
    EXPECT_NEAR(model->step_factor(), 1.5f, 1e-6) << "riding walks at the mount's factor";
    ASSERT_EQ(model->ride_set(false), "");
    ASSERT_TRUE(model->parked);
    EXPECT_EQ(model->parked->id, "gnedko");
    // Facing larger y at (32, 40), the hero leaves the mount 0.9 to the side along x.
    EXPECT_NEAR(model->parked->at.x, 32.9f, 1e-4);
    EXPECT_NEAR(model->parked->at.y, 40.0f, 1e-4);
    EXPECT_EQ(model->parked->r, 0.0f);
    model->life(kFrame);
    EXPECT_EQ(model->mount_id, "");
    // The distance runs from the mount, not from where the hero got off: from y 40 to 15.5 is
    // 24.5, which keeps it, and to 14 is 26, which drops it.
    model->pos = {32.9f, 15.5f};
    model->life(kFrame);
    EXPECT_TRUE(model->parked) << "24.5 away";
    model->pos = {32.9f, 14.0f};
    model->life(kFrame);
    EXPECT_FALSE(model->parked) << "26 away";
    ASSERT_EQ(model->ride_set(true), "");
    ASSERT_EQ(model->ride_set(false), "");
    ASSERT_TRUE(model->parked);
    ASSERT_EQ(model->ride_set(true), "");
    EXPECT_FALSE(model->parked) << "mounting again takes it";
    ASSERT_EQ(model->ride_set(false), "");
    enter("land:les", {32, 5});
    EXPECT_FALSE(model->parked) << "a scene entry drops it";
}

TEST_F(MountModelTest, TheHeroWalksAtTheMountsFactorRidingAndTheLooksOnFoot) {
    wear({{"mnt", "gnedko"}, {"wk", 1.5}});
    EXPECT_NEAR(model->step_factor(), 1.2f, 1e-6);
    model->haste_until = INT64_MAX;
    model->carrying = true;
    // On foot the factors multiply: the look capped at 1.2, then haste and the load, about 1.25.
    // The mount's 1.5 replaces that product while riding, so neither haste nor the load changes
    // it.
    EXPECT_NEAR(model->step_factor(), 1.2f * 1.3f * 0.8f, 1e-5);
    ASSERT_EQ(model->ride_set(true), "");
    model->life(kFrame);
    EXPECT_NEAR(model->step_factor(), 1.5f, 1e-6);
    model->step(0.1, {0, 1});
    EXPECT_NEAR(model->pos.y, 40 + 0.5f * 1.5f, 1e-4);
    out.fight = true;
    // The fight is noticed in life(), which ends the ride; the factor on foot is back right after
    // it.
    model->life(kFrame);
    EXPECT_FALSE(model->riding) << "a fight dismounts quietly";
    EXPECT_NEAR(model->step_factor(), 1.2f * 1.3f * 0.8f, 1e-5);
}

TEST_F(MountModelTest, AReconnectWhileRidingSaysSoAgain) {
    wear({{"mnt", "gnedko"}});
    ASSERT_EQ(model->ride_set(true), "");
    model->link_state(false);
    model->link_state(true);
    // One message came from mounting and one from the link coming up, since the server has to hear
    // again that the hero rides. Dismounting below sends the third.
    EXPECT_EQ(out.of("ride").size(), 2u);
    EXPECT_EQ(out.of("ride").back()["on"], 1);
    ASSERT_EQ(model->ride_set(false), "");
    model->link_state(true);
    EXPECT_EQ(out.of("ride").size(), 3u) << "on foot nothing more goes";
}

TEST_F(MountModelTest, PetKeysFollowEachHerosLookAndItsEvolvedFlag) {
    wear({{"pet", "lisenok"}});
    model->others["h2"].p = {{"id", "h2"}, {"w", {{"pet", "lisenok"}, {"pe", 1}, {"mnt", "oslik"}}}, {"rd", 1}};
    model->others["h3"].p = {{"id", "h3"}, {"w", {{"pet", "kotik"}}}};
    model->life(kFrame);
    // The key is the pet's id, with :ev added when pe is set. h3 wears a pet that the catalogue
    // lacks, so it gets no entry and the log names the pet.
    EXPECT_EQ(model->pets, (std::map<std::string, std::string>{{"h1", "lisenok"}, {"h2", "lisenok:ev"}}));
    // h2 rides because its look has a mount and its record says rd 1; h1 wears no mount.
    EXPECT_EQ(model->rides, (std::map<std::string, std::string>{{"h2", "oslik"}}));
    EXPECT_TRUE(out.logged("MNT no pet kotik"));
    // The flag works as true here and as 1 for h2 above.
    wear({{"pet", "lisenok"}, {"pe", true}});
    model->life(kFrame);
    EXPECT_EQ(model->pets.at("h1"), "lisenok:ev") << "switching pe changes the key, so the pet is rebuilt";
}

}  // namespace
}  // namespace olg::game
