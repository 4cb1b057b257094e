// The fight interface of the real client against the stand-in: its orbs where it reports them,
// the fight keys and a click on an orb as the fight operations the server sees, a refused dash's
// orb ready again, typed text kept from the fight keys, and the phone's boxes. Every click goes
// to a point the client reported.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <optional>
#include <sstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/image_check.h"

namespace olg::test {
namespace {

using nlohmann::json;

// Checks the fight interface from both ends: what the client reports and draws, and which fight
// operations reach the server. A test enters the town, has the server open a fight, reads where
// the orbs stand from the client's lines and sends keys or clicks to those points. A reported
// point is the last two numbers of the newest line with its prefix, and nothing comes back if none
// appears in time. Shots back up the reports by counting or averaging pixels round the same point,
// and text in the picture is read by OCR.
std::optional<glm::ivec2> point(E2eHarness& run, const std::string& prefix, const int timeout_ms = 15000) {
    if (!eventually([&] { return last_numbers(run, prefix).has_value(); }, timeout_ms)) return std::nullopt;
    const auto v = *last_numbers(run, prefix);
    if (v.size() < 2) return std::nullopt;
    return glm::ivec2(v[v.size() - 2], v[v.size() - 1]);
}

// The fight operations of that name the server saw, over the link or by REST.
std::vector<json> fight_ops(E2eHarness& run, const std::string& op) {
    // Messages from the link come first and REST bodies after them, so front() is the earliest
    // link message if there is one and is not the earliest overall when both ways were used.
    std::vector<json> out;
    const json seen = run.seen();
    for (const auto& m : seen.value("ws", json::array()))
        if (m.value("t", "") == "fo" && m.value("op", "") == op) out.push_back(m);
    for (const auto& h : seen.value("http", json::array())) {
        // A request without a body, or with one that is not an object, is passed over before its
        // "op" is asked for, since value() throws on anything but an object.
        const json& body = h.contains("body") ? h["body"] : json();
        if (h.value("path", "").ends_with("/fight") && body.is_object() && body.value("op", "") == op) out.push_back(body);
    }
    return out;
}

Image shot(E2eHarness& run, const std::string& name) { return save_shot(run, "fight_hud_e2e_" + name); }

glm::ivec3 px_at(const Image& img, const int x, const int y) {
    // Four bytes a pixel, row after row: in a 1280 wide image (2, 1) starts at (1280 + 2) x 4 =
    // 5128. There is no range check here, so callers have to clip, as both loops below do.
    const size_t i = (size_t(y) * size_t(img.width) + size_t(x)) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]};
}

// Interface pixels (the orbs' browns, golds and wedges) rather than the town's green ground, in
// the square of half side r about c.
int interface_pixels(const Image& img, const glm::ivec2 c, const int r) {
    int n = 0;
    for (int y = c.y - r; y <= c.y + r; ++y)
        for (int x = c.x - r; x <= c.x + r; ++x) {
            // Points outside the image are left out and not counted as interface, so an orb at the
            // edge can only score lower.
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
            const glm::ivec3 p = px_at(img, x, y);
            // Ground is green at least as strong as red and more than 20 above blue: (90, 120, 60)
            // is ground, (120, 90, 50) is interface.
            if (!(p.g >= p.r && p.g > p.b + 20)) ++n;
        }
    return n;
}

// The mean brightness in the square of half side r about c.
double brightness(const Image& img, const glm::ivec2 c, const int r) {
    double sum = 0.0;
    int n = 0;
    // The square is cut to the image first, so the mean covers real pixels only. If nothing is
    // left, n stays 0 and the result is 0 instead of a division by zero.
    for (int y = std::max(0, c.y - r); y <= std::min(img.height - 1, c.y + r); ++y)
        for (int x = std::max(0, c.x - r); x <= std::min(img.width - 1, c.x + r); ++x) {
            const glm::ivec3 p = px_at(img, x, y);
            sum += (p.r + p.g + p.b) / 3.0;
            ++n;
        }
    return n ? sum / n : 0.0;
}

// Returns void because the ASSERT macros leave the function without a value.
void enter(E2eHarness& run, const std::vector<std::string>& args) {
    ASSERT_TRUE(enter_world(run, args));
    ASSERT_TRUE(eventually([&] { return run.client().has_line("^G0 room city "); }));
}

TEST(FightHudE2e, TheFightKeysAreTheOperationsTheServerSeesAndTypedTextIsNot) {
    E2eHarness run(e2e_paths());
    // Declared after the harness it refers to, so it is destroyed first, while the client's output
    // still exists.
    const OutputOnFailure dump{run};
    enter(run, {"--size=1280x720"});
    ASSERT_TRUE(run.ctl({{"fight", "h1"}}));
    ASSERT_TRUE(run.wait_line("^G3 fight push true res= "));
    const auto p1 = point(run, "G3 orb p1");
    const auto crown = point(run, "G3 orb crown");
    ASSERT_TRUE(p1 && crown) << "the orbs are reported";
    EXPECT_TRUE(point(run, "G3 pill Auto")) << "the skill bar's auto toggle";
    const Image before = shot(run, "ready");
    // The square is 25 x 25 = 625 pixels, so more than 500 means at least four fifths of it is not
    // ground.
    EXPECT_GT(interface_pixels(before, *p1, 12), 500) << "an orb stands where p1 is reported";

    run.drive("key 1");
    // Exactly one "pr" is expected, and that count is the base for the cool-down check below.
    ASSERT_TRUE(eventually([&] { return fight_ops(run, "pr").size() == 1; }, 15000)) << "key 1: p1's technique";
    // The crown may still cool down from the strike before: Space once a second until it goes.
    bool hit = false;
    for (int i = 0; i < 10 && !hit; ++i) {
        run.drive("key Space");
        hit = eventually([&] { return !fight_ops(run, "hit").empty(); }, 1000);
    }
    ASSERT_TRUE(hit) << "Space: the crown's strike";
    run.drive("key Shift");
    ASSERT_TRUE(eventually([&] { return !fight_ops(run, "dash").empty(); }, 5000));
    EXPECT_TRUE(fight_ops(run, "dash").front()["arg"].is_number()) << "the dash goes out with its angle";

    // While p1 cools down its key is refused at once: still one "pr".
    run.drive("key 1");
    run.drive("key 1");
    // Nothing can be waited for when no message should come, so the test gives a wrong one time to
    // arrive and then counts.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_EQ(fight_ops(run, "pr").size(), 1u);

    // Typed into the chat, "1" and Shift are text.
    const size_t ops = run.seen().value("ws", json::array()).size();
    run.drive("key Enter");
    run.drive("type 1");
    run.drive("key Shift");
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    size_t fo_after = 0;
    const json ws = run.seen().value("ws", json::array());
    // A "tick" is left out, so one sent during the pause does not fail the test; any other fight
    // op does.
    for (size_t i = ops; i < ws.size(); ++i) fo_after += ws[i].value("t", "") == "fo" && ws[i].value("op", "") != "tick";
    EXPECT_EQ(fo_after, 0u) << "no fight operation from typed text";
}

TEST(FightHudE2e, ATapOnAPhoneOrbSendsItsOpAndARefusedDashLeavesItReady) {
    E2eHarness run(e2e_paths());
    const OutputOnFailure dump{run};
    enter(run, {"--size=844x390"});
    ASSERT_TRUE(run.ctl({{"fight", "h1"}}));
    ASSERT_TRUE(run.wait_line("^G3 fight push true res= "));
    const auto dash = point(run, "G3 orb dash");
    ASSERT_TRUE(dash);
    for (const char* box : {"^LAND rect ringR ", "^LAND rect ringL ", "^LAND rect pills "})
        EXPECT_TRUE(eventually([&] { return run.client().has_line(box); }, 5000)) << box;
    // Taken before the refusal is set up, as the picture of a ready orb that the later shot is
    // compared with.
    const Image ready = shot(run, "dash_ready");
    EXPECT_GT(interface_pixels(ready, *dash, 10), 200) << "the dash orb stands where it is reported";
    ASSERT_TRUE(run.ctl({{"dash_refuse", "h1"}, {"n", 1}}));
    run.drive("click " + std::to_string(dash->x) + " " + std::to_string(dash->y));
    ASSERT_TRUE(eventually([&] { return !fight_ops(run, "dash").empty(); }, 5000)) << "a tap on the orb sends its op";
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const Image after = shot(run, "dash_refused");
    // Compares mean brightness over 29 x 29 pixels, which tolerates small changes in the picture:
    // from 120 before, 108 to 132 passes.
    EXPECT_NEAR(brightness(after, *dash, 14), brightness(ready, *dash, 14), 12.0)
        << "no cool-down wedge: the orb is ready again after the refusal";
}

TEST(FightHudE2e, AHoldShowsTheTipTheAutoPreferenceWaitsForTheFightAndAWinIsReported) {
    E2eHarness run(e2e_paths());
    const OutputOnFailure dump{run};
    enter(run, {"--size=1280x720"});
    run.drive("key X");
    ASSERT_TRUE(run.wait_line("^G3 fight auto pref true$"));
    // Without this pause the list could be empty merely because the message was still on its way.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(fight_ops(run, "auto").empty()) << "outside a fight the preference is only saved";

    ASSERT_TRUE(run.ctl({{"fight", "h1"}}));
    // X is not pressed again, so the op has to come from the preference saved before the fight.
    ASSERT_TRUE(eventually([&] { return !fight_ops(run, "auto").empty(); }, 10000)) << "the first running view takes it";
    EXPECT_EQ(fight_ops(run, "auto").front()["arg"], 1);

    const auto p1 = point(run, "G3 orb p1");
    ASSERT_TRUE(p1);
    run.drive("hold " + std::to_string(p1->x) + " " + std::to_string(p1->y) + " 900");
    EXPECT_TRUE(run.wait_line("^Tip show$", 5000));
    EXPECT_TRUE(run.wait_line("^Tip end$", 5000));

    ASSERT_TRUE(run.ctl({{"fight_end", "h1"}, {"res", "win"}}));
    EXPECT_TRUE(run.wait_line("^G3 result win t=[0-9]+$", 10000));
}

// A toast read while it shows: shots until OCR finds the text in the toasts' band.
bool toast_read(E2eHarness& run, const std::string& name, const std::string& text) {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // Every try takes a new shot, because a toast is on screen only for a while and one early
    // picture could miss it. The band covers the full width from row 80 to row 240.
    return eventually([&] { return bool(ocr_shows(shot(run, name), text, {0, 80, 1280, 160})); }, 4000);
}

TEST(FightHudE2e, AWonFightToastsTheVictoryAndALostOneThePatchOfDefeatThenLetsGo) {
    E2eHarness run(e2e_paths());
    const OutputOnFailure dump{run};
    enter(run, {"--size=1280x720"});
    ASSERT_TRUE(run.ctl({{"fight", "h1"}}));
    ASSERT_TRUE(run.wait_line("^G3 fight push true res= "));
    ASSERT_TRUE(run.ctl({{"fight_end", "h1"}, {"res", "win"}}));
    ASSERT_TRUE(run.wait_line("^G3 result win t=[0-9]+$", 10000));
    EXPECT_TRUE(toast_read(run, "won", "Победа"));
    std::this_thread::sleep_for(std::chrono::milliseconds(4000));  // the toasts go

    ASSERT_TRUE(run.ctl({{"fight", "h1"}}));
    ASSERT_TRUE(run.wait_line("^G3 fight push true res= "));
    ASSERT_TRUE(run.ctl({{"fight_end", "h1"}, {"res", "lose"}}));
    ASSERT_TRUE(run.wait_line("^G3 result lose t=[0-9]+$", 10000));
    const auto lost_at = std::chrono::steady_clock::now();
    EXPECT_TRUE(toast_read(run, "lost", "Поражение"));
    ASSERT_TRUE(eventually([&] { return run.client().has_line("^G3 out"); }, 8000));
    EXPECT_GT(std::chrono::duration<double>(std::chrono::steady_clock::now() - lost_at).count(), 2.0)
        << "the fallen hero is let go 2.4 s after the result";
}

TEST(FightHudE2e, TheDummysTrainingFightLogsInTheFightTabAndItsSummaryComesAtItsTime) {
    E2eHarness run(e2e_paths());
    const OutputOnFailure dump{run};
    enter(run, {"--size=1280x720", "--hash=#c=dummy"});
    ASSERT_TRUE(run.wait_line("^G0 room city "));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    run.drive("key Space");
    ASSERT_TRUE(run.wait_line("^G3 fight start true ", 15000));
    ASSERT_TRUE(run.wait_line("^L11v chat tab 1$", 5000)) << "the chat shows the fight's log";
    bool logged = false;
    const std::regex second_line("[0-9]+ с");
    const auto t0 = std::chrono::steady_clock::now();
    bool won = false;
    while (!won && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(60)) {
        run.drive("key Space");
        run.drive("key 1");
        // One readable log line is enough. After that no more shots are taken, and the rounds go
        // on with keys alone.
        if (!logged) {
            const Image img = shot(run, "fight_log");
            // The same shot is read with several cut values, since text over the game picture may
            // be legible with one and not another. Once a line is found, || skips the remaining
            // OCR runs.
            for (const int cut : {-1, 80, 110, 140})
                logged = logged || std::regex_search(ocr_text(img, {14, 560, 330, 100}, cut), second_line);
        }
        won = run.wait_line("^G3 result win ", 1000).has_value();
    }
    ASSERT_TRUE(won);
    EXPECT_TRUE(logged) << "the \"Бой\" tab showed \"%d с · %s\" lines during the fight";
    // Sped up only after the win, so the fight itself ran at normal speed.
    ASSERT_TRUE(run.ctl({{"time_scale", 20}}));  // the fight clock reaches the summary's "u"
    ASSERT_TRUE(eventually([&] { return run.client().has_line("^G3 sum "); }, 20000));
    ASSERT_TRUE(run.ctl({{"time_scale", 1}}));
    EXPECT_TRUE(eventually([&] { return bool(ocr_shows(shot(run, "summary"), "Итог боя:", {10, 510, 360, 200})); }, 6000))
        << "the summary line in the chat";
    EXPECT_FALSE(ocr_shows(shot(run, "no_toast"), "Победа", {0, 80, 1280, 160})) << "a won training fight toasts nothing";
}

// The orbs' reported centres in a fight at this size, with the hand preference written before the start.
std::map<std::string, glm::ivec2> orbs_for(const std::string& size, const std::string& hand) {
    E2eHarness run(e2e_paths());
    const OutputOnFailure dump{run};
    std::filesystem::create_directories(run.data_home() / "olgrima");
    // The preference must be on disk before enter_world is called with the client's arguments. The
    // temporary stream closes at the end of this statement, so the file is complete by then.
    std::ofstream(run.data_home() / "olgrima" / "prefs.json") << json{{"hand", hand}}.dump();
    std::map<std::string, glm::ivec2> out;
    // EXPECT is used because ASSERT cannot return from a function that has to give back a map.
    EXPECT_TRUE(enter_world(run, {"--size=" + size}));
    EXPECT_TRUE(run.ctl({{"fight", "h1"}}));
    EXPECT_TRUE(run.wait_line("^G3 fight push true res= "));
    // A slot that is never reported is left out of the map, so the caller checks count() before it
    // uses at().
    for (const char* slot : {"crown", "p1", "p2", "dash"})
        if (const auto p = point(run, std::string("G3 orb ") + slot)) out[slot] = *p;
    return out;
}

TEST(FightHudE2e, UprightTheOrbsStandOnTheRingArcAndTheLeftHandMirrorsThem) {
    // Each call is a full run with its own harness, and the first has ended before the second
    // starts, so the two preferences do not mix.
    const auto right = orbs_for("390x844", "r");
    const auto left = orbs_for("390x844", "l");
    for (const char* slot : {"crown", "p1", "p2", "dash"}) {
        ASSERT_TRUE(right.count(slot) && left.count(slot)) << slot;
        // Mirrored points add up to the width: an orb at x = 300 for the right hand belongs at 90
        // for the left, 390 together. The height must stay the same.
        EXPECT_NEAR(right.at(slot).x + left.at(slot).x, 390, 4) << slot << ": mirrored about the screen's middle";
        EXPECT_NEAR(right.at(slot).y, left.at(slot).y, 1) << slot;
    }
    // 195 is half the width of 390. Since the sums above tie both hands together, checking the
    // right one settles the side for the left.
    EXPECT_GT(right.at("crown").x, 195) << "the right hand's crown on the right";
    EXPECT_LT(right.at("p1").x, right.at("crown").x) << "p1 begins the arc left of the crown";
    EXPECT_LT(right.at("p1").y, right.at("crown").y) << "the arc runs over the crown";
}

}  // namespace
}  // namespace olg::test
