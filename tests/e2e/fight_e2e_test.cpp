// Fights from the map against the stand-in: the strike key beside the training dummy targets it,
// walks into reach, tells the server where the hero stands and then asks for the fight; presses
// go on until the fight's result. Every line and message checked is one the client printed or the
// server saw.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/image_check.h"

namespace olg::test {
namespace {

using nlohmann::json;

// Plays fights through the real client and compares three records: the lines it printed, the
// messages the server saw and the pixels of its shots. The helpers read the whole record anew on
// each call, so a test notes a count or a point first, acts, and then looks for what was added.
// The fixture holds the one harness that the steps of a test share. Server settings such as the
// time scale or a refused dash go through ctl and have to be in place before the key they are
// meant to affect.
std::vector<json> ws_sent(E2eHarness& run) {
    const json seen = run.seen();
    return seen.is_object() ? seen.value("ws", json::array()).get<std::vector<json>>() : std::vector<json>{};
}

// The index in what the client sent of the first "fo" with that op, or -1.
int first_op(const std::vector<json>& ws, const std::string& op) {
    // A message without "t" or "op" reads as an empty string and does not match. The result is an
    // index into the whole list, so a caller can look at the neighbouring message.
    for (size_t i = 0; i < ws.size(); ++i)
        if (ws[i].value("t", "") == "fo" && ws[i].value("op", "") == op) return int(i);
    return -1;
}

// The window point of the last "G3 mon I X Y …" line for monster i.
std::optional<std::string> mon_point(E2eHarness& run, int i) {
    std::optional<std::string> found;
    // The closing space keeps monster 1 apart from monster 10: "G3 mon 1 " is no prefix of "G3 mon
    // 10 5 7".
    const std::string prefix = "G3 mon " + std::to_string(i) + " ";
    for (const std::string& line : run.client().lines()) {
        if (line.rfind(prefix, 0) != 0) continue;
        std::istringstream in(line.substr(prefix.size()));
        int x = 0, y = 0;
        // Later lines overwrite earlier ones, and a line without two readable numbers leaves the
        // last good point. The "X Y" form can be put straight behind "click ".
        if (in >> x >> y) found = std::to_string(x) + " " + std::to_string(y);
    }
    return found;
}

size_t count_of(const std::vector<json>& ws, const std::string& t) {
    size_t n = 0;
    // Each comparison adds 0 or 1.
    for (const json& m : ws) n += m.value("t", "") == t;
    return n;
}

// The target ring's pale gold over the ground, in a box below a window point.
int ring_px(const Image& img, const glm::ivec2 p) {
    int n = 0;
    for (int y = p.y; y < p.y + 140; ++y)
        for (int x = p.x - 90; x <= p.x + 90; ++x) {
            const glm::u8vec4 c = pixel(img, x, y);
            // Pale gold is bright in red and green with clearly less blue: (230, 200, 120) counts,
            // while (210, 180, 160) does not, since red leads blue by only 50.
            n += c.r > 200 && c.g > 170 && c.b < 170 && c.r - c.b > 60;
        }
    return n;
}

// GoogleTest builds a new fixture for each test, so lines, messages and counts start afresh and no
// fight carries over into the next test.
class FightE2e : public ::testing::Test {
protected:
    Image shot(const std::string& name) { return save_shot(run, "fight_e2e_" + name); }
    // The server saw the hero's point at once before the fight's "on" for monster i.
    void pos_then_on(const int i) {
        const std::vector<json> ws = ws_sent(run);
        const int on = first_op(ws, "on");
        // At least 1, not 0: the check below reads the message before the "on", and index 0 minus
        // 1 would wrap round as a size_t. A missing "on" gives -1 and stops here too.
        ASSERT_GE(on, 1);
        EXPECT_EQ(ws[size_t(on)].value("arg", ""), "@" + std::to_string(i));
        EXPECT_EQ(ws[size_t(on) - 1].value("t", ""), "pos") << "the hero's point goes out at once before the fight";
    }
    // Beside monster 0 of Тёмный лес, with the input driver's report lines; a click on the
    // monster's printed point targets it.
    void beside_monster() {
        ASSERT_TRUE(enter_world(run, {"--hash=#m=les:0&r=1"}, "land:les"));
        ASSERT_TRUE(eventually([&] { return mon_point(run, 0).has_value(); }));
        // The point is read again right before the click, because the monster may have moved since
        // the wait ended.
        run.drive("click " + *mon_point(run, 0));
        ASSERT_TRUE(run.wait_line("^G3 target mon 0$"));
    }
    void TearDown() override {
        // TearDown runs while the harness member still exists, so the client's output can still be
        // read.
        if (HasFailure()) std::fprintf(stderr, "---- client\n%s\n", run.client().output().c_str());
    }
    E2eHarness run{e2e_paths()};
};

TEST_F(FightE2e, TheStrikeKeyBesideTheDummyTargetsItWalksUpSendsPosThenTheFightAndPressesOnToAWin) {
    ASSERT_TRUE(enter_world(run, {"--hash=#c=dummy"}));
    ASSERT_TRUE(run.wait_line("^G0 room city "));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    run.drive("key Space");
    ASSERT_TRUE(run.wait_line("^G3 target mon 0$"));
    ASSERT_TRUE(run.wait_line("^G3 attack 0 "));
    ASSERT_TRUE(run.wait_line("^G3 fight start true ", 10000));
    pos_then_on(0);

    // Strikes and the first technique each second until the dummy's fight ends.
    const auto t0 = std::chrono::steady_clock::now();
    bool won = false;
    // The wait for the result also sets the pace: it lasts up to a second between two rounds of
    // keys and ends early on a win. A press that has no effect only costs that round.
    while (!won && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(60)) {
        run.drive("key Space");
        run.drive("key 1");
        won = run.wait_line("^G3 result win ", 1000).has_value();
    }
    EXPECT_TRUE(won) << "the training fight ends in a win within a minute";
    EXPECT_TRUE(run.wait_line("^G3 out t=", 5000)) << "a won fight hands the hero back at once";
}

TEST_F(FightE2e, AClickedMonsterIsTargetedShowsItsRingAndTheStrikeKeyFightsIt) {
    ASSERT_TRUE(enter_world(run, {"--hash=#m=les:0&r=1"}, "land:les"));
    ASSERT_TRUE(run.ctl({{"time_scale", 0.1}}));  // monsters stand still enough for two shots
    ASSERT_TRUE(eventually([&] { return mon_point(run, 0).has_value(); }));
    std::istringstream at(*mon_point(run, 0));
    glm::ivec2 mid;
    at >> mid.x >> mid.y;
    // Both shots are counted in the box under the same point, so ground that happens to pass the
    // colour test weighs on both sides. With 40 such pixels before, more than 190 are needed
    // after.
    const int before = ring_px(shot("untargeted"), mid);
    run.drive("click " + *mon_point(run, 0));
    ASSERT_TRUE(run.wait_line("^G3 target mon 0$"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int after = ring_px(shot("targeted"), mid);
    EXPECT_GT(after, before + 150) << "the ring under the target: " << before << " -> " << after;
    // Normal time is back before the strike key, so the 10 s limit for the fight's start is not
    // spent in slowed time.
    ASSERT_TRUE(run.ctl({{"time_scale", 1}}));
    run.drive("key Space");
    ASSERT_TRUE(run.wait_line("^G3 attack 0 "));
    ASSERT_TRUE(run.wait_line("^G3 fight start true ", 10000));
    pos_then_on(0);
}

TEST_F(FightE2e, AFallenHeroStaysDownSendsNoPosOnAClickAndGetsUpAfterTheResult) {
    beside_monster();
    run.drive("key Space");
    ASSERT_TRUE(run.wait_line("^G3 fight start true ", 10000));
    ASSERT_TRUE(run.ctl({{"time_scale", 100}}));  // the idle hero falls in a few seconds
    ASSERT_TRUE(run.wait_line("^G3 result lose ", 60000));
    // The speed goes back to normal before the clock is read, since the delay checked below is
    // given in real seconds.
    ASSERT_TRUE(run.ctl({{"time_scale", 1}}));
    const auto result_at = std::chrono::steady_clock::now();
    // Taken before the first click, this count serves both checks: it must stay the same while the
    // hero is down and grow after the second click.
    const size_t pos_before = count_of(ws_sent(run), "pos");
    run.drive("click 640 200");
    ASSERT_TRUE(run.wait_line("^G3 out$", 6000)) << "the interface hands the end over 2.4 s after the result";
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - result_at).count();
    // The limit is below 2.4 s because the clock starts only once the result line has been noticed
    // and the time scale reset.
    EXPECT_GT(waited, 1.5);
    EXPECT_EQ(count_of(ws_sent(run), "pos"), pos_before) << "a click while down walks nowhere";
    // The two endings differ in their line: a bare "G3 out" after a fall, "G3 out t=" after a win.
    EXPECT_FALSE(run.client().has_line("^G3 out t=")) << "a fall holds the hero until the interface lets go";
    run.drive("click 640 200");
    EXPECT_TRUE(eventually([&] { return count_of(ws_sent(run), "pos") > pos_before; }, 10000)) << "up again, it walks";
}

TEST_F(FightE2e, AnIdleMonsterThatReachesTheHeroEngagesIt) {
    ASSERT_TRUE(enter_world(run, {"--hash=#m=les:0&r=1"}, "land:les"));
    ASSERT_TRUE(run.wait_line("^G0 room land:les "));
    ASSERT_TRUE(run.ctl({{"aggro", 6}}));
    // No key or click is sent in this test, so the touch and the fight after it cannot come from
    // the player's input.
    ASSERT_TRUE(run.wait_line("^G3 touch [0-9]+$", 15000));
    ASSERT_TRUE(run.wait_line("^G3 fight start true ", 10000));
    EXPECT_GE(first_op(ws_sent(run), "on"), 0);
}

TEST_F(FightE2e, AClickedForestMonsterFoughtWithTheStrikeKeysFallsAndItsRewardShowsOnce) {
    beside_monster();
    run.drive("key Space");
    ASSERT_TRUE(run.wait_line("^G3 fight start true ", 10000));
    const auto t0 = std::chrono::steady_clock::now();
    bool won = false;
    while (!won && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(90)) {
        run.drive("key Space");
        run.drive("key 1");
        won = run.wait_line("^G3 result win ", 1000).has_value();
    }
    ASSERT_TRUE(won) << "the forest's first monster falls to the seeded hero";
    // The first number must not begin with 0, so a reward line such as "FX reward 0 5" does not
    // pass.
    ASSERT_TRUE(eventually([&] { return run.client().has_line("^FX reward [1-9][0-9]* [0-9]+$"); }, 5000));
    // Gives a second set of reward lines time to appear before they are counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    int rewards = 0;
    for (const std::string& line : run.client().lines()) rewards += line.rfind("FX reward ", 0) == 0;
    EXPECT_EQ(rewards, 1) << "one set of reward lines however the final view came";
}

// The hero's last point the server heard: the last "pos", else the "join".
glm::vec2 last_point(const std::vector<json>& ws) {
    glm::vec2 p{0.0f, 0.0f};
    // The list is in sending order, so a later "pos" replaces the "join". With neither message the
    // point stays (0, 0).
    for (const json& m : ws)
        if (m.value("t", "") == "pos" || m.value("t", "") == "join") p = {m.value("x", 0.0f), m.value("y", 0.0f)};
    return p;
}

// The end point of the last "3D30e2 dash a len x y" line.
std::optional<glm::vec2> dash_end(E2eHarness& run) {
    std::optional<glm::vec2> end;
    for (const std::string& line : run.client().lines()) {
        float a = 0, len = 0, x = 0, y = 0;
        // All four numbers must be read, otherwise the line is skipped. For "3D30e2 dash 0 3 12 8"
        // the end is (12, 8), and a later dash replaces it.
        if (std::sscanf(line.c_str(), "3D30e2 dash %f %f %f %f", &a, &len, &x, &y) == 4) end = glm::vec2(x, y);
    }
    return end;
}

TEST_F(FightE2e, ARefusedDashReturnsToWhereItBeganAndAnAcceptedOneWalksOnFromItsEnd) {
    ASSERT_TRUE(enter_world(run, {}));
    ASSERT_TRUE(run.wait_line("^G0 room city "));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The start is the point the server last heard, noted before the dash, so that the later walk
    // can be compared with it.
    const glm::vec2 start = last_point(ws_sent(run));
    // With n at 1 the refusal is meant for the first dash; the second one further down has to be
    // accepted.
    ASSERT_TRUE(run.ctl({{"dash_refuse", "h1"}, {"n", 1}}));
    run.drive("key Shift");
    ASSERT_TRUE(eventually([&] { return run.client().has_line("^FX say Рывок: ещё [0-9]+ с$"); }, 10000))
        << "the server's cool-down floats over the hero";
    const auto refused_end = dash_end(run);
    ASSERT_TRUE(refused_end);
    ASSERT_GT(glm::distance(*refused_end, start), 1.0f) << "the dash went somewhere";
    // Lets the refusal and the way back finish before the messages are counted, so that the next
    // "pos" belongs to the walk.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));

    size_t sent = count_of(ws_sent(run), "pos");
    const auto first_pos_after = [&](const size_t skip) -> std::optional<glm::vec2> {
        size_t n = 0;
        for (const json& m : ws_sent(run))
            if (m.value("t", "") == "pos" && n++ == skip) return glm::vec2(m.value("x", 0.0f), m.value("y", 0.0f));
        return std::nullopt;
    };
    run.drive("down W");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    run.drive("up W");
    ASSERT_TRUE(eventually([&] { return first_pos_after(sent).has_value(); }));
    const glm::vec2 walked = *first_pos_after(sent);
    // The hero has already walked a little when this "pos" goes out, so the test asks which point
    // is nearer instead of expecting an exact one.
    EXPECT_LT(glm::distance(walked, start), glm::distance(walked, *refused_end)) << "back at the pre-dash point";

    std::this_thread::sleep_for(std::chrono::milliseconds(4500));  // the dash's own cool-down
    const glm::vec2 second_start = last_point(ws_sent(run));
    const auto dashes_logged = [&] {
        const std::vector<std::string> lines = run.client().lines();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("3D30e2 dash ", 0) == 0; });
    };
    const auto dashes = dashes_logged();
    run.drive("key Shift");
    // The old dash line is still in the output, so dash_end would return the refused dash until a
    // new line is logged.
    ASSERT_TRUE(eventually([&] { return dashes_logged() > dashes; }));
    const auto taken_end = dash_end(run);
    ASSERT_TRUE(taken_end);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    // Counted anew after the dash has settled, so any "pos" sent by the dash itself is skipped.
    sent = count_of(ws_sent(run), "pos");
    run.drive("down W");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    run.drive("up W");
    ASSERT_TRUE(eventually([&] { return first_pos_after(sent).has_value(); }));
    const glm::vec2 on = *first_pos_after(sent);
    EXPECT_LT(glm::distance(on, *taken_end), glm::distance(on, second_start)) << "walks on from the dash's end";
}

TEST_F(FightE2e, InAFightARefusedDashIsUndoneAndTheNextPosStartsWhereItBegan) {
    beside_monster();
    run.drive("key Space");
    ASSERT_TRUE(run.wait_line("^G3 fight start true ", 10000));
    ASSERT_TRUE(run.ctl({{"time_scale", 0.2}}));  // the fight lasts while the dash is judged
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Read after the walk to the monster, so it is the hero's place in the fight and not where he
    // entered.
    const glm::vec2 start = last_point(ws_sent(run));
    ASSERT_TRUE(run.ctl({{"dash_refuse", "h1"}, {"n", 1}}));
    run.drive("key Shift");
    // In a fight the dash travels as an "fo" message with the op "dash", so that message is the
    // sign that it was sent.
    ASSERT_TRUE(eventually([&] {
        for (const json& m : ws_sent(run))
            if (m.value("t", "") == "fo" && m.value("op", "") == "dash") return true;
        return false;
    }, 5000)) << "the dash goes out as the fight's op";
    const auto refused_end = dash_end(run);
    ASSERT_TRUE(refused_end);
    ASSERT_GT(glm::distance(*refused_end, start), 1.0f) << "the fight lets the hero move, so the dash has a length";
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));  // refused and undone
    const size_t sent = count_of(ws_sent(run), "pos");
    run.drive("down W");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    run.drive("up W");
    std::optional<glm::vec2> next;
    ASSERT_TRUE(eventually([&] {
        size_t n = 0;
        for (const json& m : ws_sent(run))
            if (m.value("t", "") == "pos" && n++ == sent) next = glm::vec2(m.value("x", 0.0f), m.value("y", 0.0f));
        return next.has_value();
    }, 10000));
    EXPECT_LT(glm::distance(*next, start), glm::distance(*next, *refused_end)) << "from the pre-dash point";
    ASSERT_TRUE(run.ctl({{"time_scale", 1}}));
}

}  // namespace
}  // namespace olg::test
