// The populated room of the real client against the stand-in's bots: other heroes come, walk,
// stand, leave and are dropped; bushes are gathered and grow again; loot bags are taken and rolled
// for; a bot's invitation and a party show in the log and in the tags' colour.
#include <chrono>
#include <cmath>
#include <map>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/image_check.h"

namespace olg::test {
namespace {

using nlohmann::json;

// The pixel checks assume a client window of this size: count() skips points outside it, and the
// bush test passes it to camera_px.
constexpr glm::vec2 kView{1280, 720};

// Recorded WebSocket messages whose t field equals the argument, in the order the server lists
// them, so back() is the latest. The list is empty when none match, and back() needs at least one.
std::vector<json> sent(E2eHarness& run, const std::string& t) {
    std::vector<json> out;
    for (const auto& m : run.seen().value("ws", json::array()))
        if (m.value("t", "") == t) out.push_back(m);
    return out;
}

// Rounds to whole pixels in the "x y" form that the driver's click command takes: (12.6, 7.4)
// becomes "13 7".
std::string at_px(glm::vec2 p) { return std::to_string(int(std::lround(p.x))) + " " + std::to_string(int(std::lround(p.y))); }

// One round of report lines: the bushes and other heroes printed before the minimap's line.
struct Round {
    // Bush index to its point in window pixels.
    std::map<int, glm::vec2> bushes;
    // Bot id, such as "b1", to its point in window pixels; the player's own hero is not among
    // them.
    std::map<std::string, glm::vec2> others;
};

// Collects lines until a mini line closes the round, relying on every wait_line call moving on to
// a later line. Returns nullopt when 15 s pass without a report line or a line does not parse.
std::optional<Round> next_round(E2eHarness& run) {
    Round r;
    // The coordinates are optional so that a mini line without them still matches. "^G4 bush 0 512
    // 300" gives bush, 0, 512 and 300 as groups 1 to 4.
    static const std::regex line(R"(^G4 (bush|oth|mini) (\S+)(?: (-?\d+) (-?\d+))?)");
    for (;;) {
        const auto got = run.wait_line("^G4 (bush|oth|mini) ", 15000);
        if (!got) return std::nullopt;
        std::smatch m;
        if (!std::regex_search(*got, m, line)) return std::nullopt;
        // This return must come before the conversion below: a mini line may have no coordinates,
        // and std::stof throws on an empty group.
        if (m[1] == "mini") return r;
        const glm::vec2 p{std::stof(m[3]), std::stof(m[4])};
        if (m[1] == "bush") r.bushes[std::stoi(m[2])] = p;
        else r.others[m[2]] = p;
    }
}

// Returns once the client reports the picture as taken, so that the caller can read the file
// straight away. The path comes back even after a failure, because EXPECT_ does not end the
// function.
std::string shot(E2eHarness& run, const std::string& name) {
    const std::string path = (run.data_home() / (name + ".png")).string();
    run.drive("shot " + name + " " + path);
    EXPECT_TRUE(run.wait_line("^Pr1 shot " + name + " .* ok$")) << name;
    return path;
}

// Pixels in a box around p (dx either side, from dy_top to dy_bottom relative to p) that pass.
int count(const Image& img, glm::vec2 p, int dx, int dy_top, int dy_bottom, const std::function<bool(glm::u8vec4)>& ok) {
    // Both ends of the box are included: dx 30 with -30 to 25 covers 61 by 56 pixels. Points off
    // the screen are skipped, so a box at the edge just counts fewer.
    int n = 0;
    for (int y = int(p.y) + dy_top; y <= int(p.y) + dy_bottom; ++y)
        for (int x = int(p.x) - dx; x <= int(p.x) + dx; ++x)
            if (x >= 0 && y >= 0 && x < int(kView.x) && y < int(kView.y) && ok(pixel(img, x, y))) ++n;
    return n;
}

// The name tag stands above the point printed at half the figure's height.
int tag_pixels(const Image& img, glm::vec2 p, glm::u8vec4 colour, int tolerance) {
    // Screen y grows downwards, so this box runs from 120 to 20 pixels above the point and 60 to
    // either side, which leaves out the lower part of the figure.
    return count(img, p, 60, -120, -20, [&](glm::u8vec4 c) {
        // The channels are promoted to int before subtracting, so a difference may be negative.
        // Alpha is not compared.
        return std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
               std::abs(c.b - colour.b) <= tolerance;
    });
}

constexpr glm::u8vec4 kWhite{255, 255, 255, 255};
// The tag colour expected on bots in the hero's own party.
constexpr glm::u8vec4 kParty{0x8f, 0xe0, 0x7a, 255};

// The bushes' sunlit leaves: brighter than any ground of the forest.
bool leaf(glm::u8vec4 c) { return c.g > 150 && c.g > c.r + 40 && c.g > c.b + 60; }

// GoogleTest builds a new fixture for each test, so every test has its own harness and must start
// the server and then the client itself.
class RoomE2e : public ::testing::Test {
protected:
    // Starts both programs, logs in through the form and waits until the named level is reported.
    // It returns void because the ASSERT_ macros require that.
    void enter(const std::vector<std::string>& server, const std::vector<std::string>& client, const std::string& level) {
        ASSERT_TRUE(run.start_server(server));
        std::vector<std::string> args{"--nopck"};
        args.insert(args.end(), client.begin(), client.end());
        ASSERT_TRUE(run.start_client(args));
        ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
        log_in(run, "tester", "tester1");
        ASSERT_TRUE(run.wait_line("^G0 level " + level + "$", 20000));
    }
    // Makes the named bots stand still, so that a position read from one round can still be used
    // on a later screenshot. The server must already be running.
    void stale(std::initializer_list<const char*> ids) {
        for (const char* id : ids) ASSERT_TRUE(run.ctl({{"bot", id}, {"do", "stale"}})) << id;
    }

    E2eHarness run{e2e_paths()};
};

// Compares three rounds: six bots at first, then one more, then one gone and another added. The
// standing bots serve as fixed points for the pixel checks, while the walking ones must change
// position.
TEST_F(RoomE2e, BotsStandInTownWithWhiteTagsAndComeWalkAndGo) {
    ASSERT_TRUE(run.start_server({"--bots=6"}));
    stale({"b1", "b3", "b5"});  // the three without a rank colour stand still
    ASSERT_TRUE(run.start_client({"--nopck"}));
    ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
    log_in(run, "tester", "tester1");
    // The room's count includes the player's hero: six bots and the hero make 7.
    ASSERT_TRUE(run.wait_line("^G0 room city 7 1$", 20000));
    const auto first = next_round(run);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->others.size(), 6u);
    const Image town = read_png(shot(run, "bots"));
    // Tags under the bottom row of the HUD (the skill bar) are hidden: only those above it are read.
    std::vector<std::string> seen_stale;
    for (const char* id : {"b1", "b3", "b5"}) {
        // These are window pixels: with a height of 720, a bot whose point is below 600 is
        // skipped.
        if (first->others.at(id).y > 600) continue;
        seen_stale.push_back(id);
        EXPECT_GT(tag_pixels(town, first->others.at(id), kWhite, 40), 8) << id << " at " << at_px(first->others.at(id));
    }
    // Two are needed: one will leave, and the other stays to show that tags are still being drawn
    // and found.
    ASSERT_GE(seen_stale.size(), 2u) << "two standing bots whose tags show";
    const std::string gone = seen_stale[0], kept = seen_stale[1];

    ASSERT_TRUE(run.ctl({{"bots", 1}}));
    // The newcomer's line marks the moment after which a round must hold seven others.
    ASSERT_TRUE(run.wait_line("^G0 in Зорян$"));
    const auto second = next_round(run);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->others.size(), 7u);
    for (const char* id : {"b1", "b3", "b5"})
        EXPECT_LE(glm::distance(second->others.at(id), first->others.at(id)), 1.0f) << id << " stood";
    // Counts walkers displaced by more than 5 pixels; two of the three are enough, so one that
    // happens to be pausing does not fail the test.
    int moved = 0;
    for (const char* id : {"b2", "b4", "b6"}) moved += glm::distance(second->others.at(id), first->others.at(id)) > 5.0f;
    EXPECT_GE(moved, 2) << "the walking bots moved";

    // The departure comes before the new arrival, so the arrival's line also shows that the
    // departure is past. The total is again 7 - 1 + 1 = 7, which is why the missing id is checked
    // by itself.
    ASSERT_TRUE(run.ctl({{"bot", gone}, {"do", "leave"}}));
    ASSERT_TRUE(run.ctl({{"bots", 1}}));
    ASSERT_TRUE(run.wait_line("^G0 in Искра$"));
    const auto third = next_round(run);
    ASSERT_TRUE(third);
    EXPECT_FALSE(third->others.count(gone));
    EXPECT_EQ(third->others.size(), 7u);
    const Image after = read_png(shot(run, "left"));
    // Positions from the first round still hold here, because both bots were told to stand still.
    EXPECT_LT(tag_pixels(after, first->others.at(gone), kWhite, 40), 3) << "ground where " << gone << " stood";
    EXPECT_GT(tag_pixels(after, first->others.at(kept), kWhite, 40), 8) << kept << " still there";
}

TEST_F(RoomE2e, ABotDroppedWithoutAWordIsFreedByTheRoomAfterAReconnect) {
    ASSERT_TRUE(run.start_server({"--bots=2"}));
    ASSERT_TRUE(run.start_client({"--nopck"}));
    ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
    log_in(run, "tester", "tester1");
    ASSERT_TRUE(run.wait_line("^G0 room city 3 1$", 20000));
    ASSERT_EQ(next_round(run)->others.size(), 2u);
    ASSERT_TRUE(run.ctl({{"bot", "b1"}, {"do", "drop"}}));
    // Closing the hero's own socket forces the reconnect. The room line then has to say 2, the
    // hero and b2, where it said 3 before.
    ASSERT_TRUE(run.ctl({{"ws_close", 1011}}));
    ASSERT_TRUE(run.wait_line("^G0 room city 2 1$", 20000));
    const auto round = next_round(run);
    ASSERT_TRUE(round);
    EXPECT_EQ(round->others.size(), 1u);
    EXPECT_TRUE(round->others.count("b2"));
}

TEST_F(RoomE2e, AClickedBushIsGatheredShrinksAndGrowsAgain) {
    enter({}, {"--hash=#p=les:0&r=1"}, "land:les");
    const auto round = next_round(run);
    ASSERT_TRUE(round);
    ASSERT_TRUE(round->bushes.count(0));
    // The bush's place in the world, in the same units as the pos messages, whereas the round
    // holds its place on the screen.
    const glm::vec2 bush{24.5f, 12.5f};
    // The baseline for the later counts. With 400 leaf pixels here, the picked bush must show
    // fewer than 100 and the regrown one more than 200.
    const int ripe = count(read_png(shot(run, "ripe")), round->bushes.at(0), 30, -30, 25, leaf);
    ASSERT_GT(ripe, 200) << "leaves at " << at_px(round->bushes.at(0));

    run.drive("click " + at_px(round->bushes.at(0)));
    ASSERT_TRUE(run.wait_line("^G4 plant 0$", 15000));
    json act;
    // act stays null until a gather request turns up among the recorded ones, and is_object() then
    // ends the polling.
    ASSERT_TRUE(eventually([&] {
        for (const auto& r : run.seen().value("http", json::array()))
            if (r.value("path", "") == "/api/act" && r["body"].value("action", "") == "plantGatherGo") act = r["body"];
        return act.is_object();
    }));
    EXPECT_EQ(act["args"], json::array({"land:les", 0}));
    // The last recorded position must lie within 1.45 of the bush, so the hero has to have walked
    // there.
    const json pos = sent(run, "pos").back();
    EXPECT_LE(glm::distance(glm::vec2(pos["x"].get<float>(), pos["y"].get<float>()), bush), 1.45f) << "pos went out first";

    // Step back towards the camera, so the hero does not hide the bush.
    run.drive("down S");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    run.drive("up S");
    // Leaves time for the hero to stop and for the final position to be recorded; the projection
    // below depends on it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    const json last = sent(run, "pos").back();
    const glm::vec2 hero{last["x"].get<float>(), last["y"].get<float>()};
    // The hero has moved and the view with it, so the bush's old pixel no longer applies. Its new
    // one is worked out from the hero's last position.
    const glm::vec2 at = camera_px(hero, bush, 0.3f, kView);
    EXPECT_LT(count(read_png(shot(run, "picked")), at, 30, -30, 25, leaf), ripe / 4) << "shrunk at " << at_px(at);

    ASSERT_TRUE(run.ctl({{"time_scale", 200}}));  // 45 s of regrowth in a quarter second
    // Every poll takes a new screenshot under the same name, until more than half of the first
    // leaf count is back.
    EXPECT_TRUE(eventually([&] { return count(read_png(shot(run, "regrown")), at, 30, -30, 25, leaf) > ripe / 2; }, 8000));
    ASSERT_TRUE(run.ctl({{"time_scale", 1}}));
}

TEST_F(RoomE2e, ABagForTheHeroIsTakenItemByItemAndAnUnvotedRollEndsWithNobody) {
    enter({}, {"--hash=#m=les:0&r=1"}, "land:les");  // 3 m beside monster 0
    ASSERT_TRUE(run.wait_line("^G0 room land:les "));
    EXPECT_TRUE(run.wait_line(R"(^G3 mon 0 -?\d+ -?\d+ 3\.0 s0$)")) << "the monsters' report with &r=1";
    ASSERT_TRUE(run.ctl({{"loot", "h1"}, {"x", 32}, {"y", 24.5}, {"items", {{{"tpl", "mech"}}, {{"tpl", "mech"}}}}}));
    // The line gives the bag's id and then its pixel, which is where the click below goes.
    const auto bag = run.wait_line(R"(^3D30v4b bag \d+ -?\d+ -?\d+$)");
    ASSERT_TRUE(bag);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(*bag, m, std::regex(R"(bag (\d+) (-?\d+) (-?\d+))")));
    const std::string id = m[1];
    run.drive("click " + std::string(m[2]) + " " + std::string(m[3]));
    // A single click must lead to both items being taken, indexes 0 and 1, before the bag
    // disappears.
    ASSERT_TRUE(run.wait_line("^3D30v4b take " + id + " 0$"));
    ASSERT_TRUE(run.wait_line("^3D30v4b take " + id + " 1$"));
    ASSERT_TRUE(run.wait_line("^3D30v4b bag gone " + id + "$"));
    int takes = 0;
    for (const auto& r : run.seen().value("http", json::array()))
        takes += r.value("path", "") == "/api/act" && r["body"].value("action", "") == "lootTakeGo";
    EXPECT_EQ(takes, 2);
    // The hero view the client reads again holds both swords.
    const auto login = run.http("POST", "/api/auth/login", R"({"login":"tester","password":"tester1"})");
    // Keeps the name=value part before the first semicolon, as a Cookie header must not carry
    // attributes: "a=b; Path=/" becomes "a=b".
    const std::string cookie = login.header("Set-Cookie").substr(0, login.header("Set-Cookie").find(';'));
    const auto view = json::parse(run.http("GET", "/api/hero/view?charId=h1", "", {"Cookie: " + cookie}).body, nullptr, false);
    int swords = 0;
    for (const auto& it : view["hero"]["bag"]) swords += it.value("n", "") == "Ратный меч";
    // A lower bound, so a sword that was in the bag beforehand does no harm.
    EXPECT_GE(swords, 2);

    ASSERT_TRUE(run.ctl({{"loot", "h1"}, {"x", 29.5}, {"y", 26}, {"items", {{{"tpl", "mech"}, {"roll", 1}}}}, {"roll_ms", 1500}}));
    // The two spaces after "win" enclose an empty winner's name: nobody voted within the 1500 ms
    // of the roll.
    EXPECT_TRUE(run.wait_line("^3D30v4b win  Ратный меч$", 10000));
}

TEST_F(RoomE2e, ABotsInvitationAndAPartyWithBotsShowInTheLogAndTheTags) {
    ASSERT_TRUE(run.start_server({"--bots=2"}));
    // The tags are looked for at positions read before the invitation and the party, so the bots
    // must not walk in between.
    stale({"b1", "b2"});
    ASSERT_TRUE(run.start_client({"--nopck"}));
    ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
    log_in(run, "tester", "tester1");
    ASSERT_TRUE(run.wait_line("^G0 room city 3 1$", 20000));
    const auto round = next_round(run);
    ASSERT_TRUE(round);
    ASSERT_TRUE(run.ctl({{"bot", "b1"}, {"do", "invite"}, {"hero", "h1"}}));
    ASSERT_TRUE(run.wait_line("^G4 pinv Бажен$"));
    // The party is set directly through the server's control, without the hero answering the
    // invitation. Its three members are the hero and both bots.
    ASSERT_TRUE(run.ctl({{"party", {"h1", "b1", "b2"}}, {"lead", "b1"}}));
    ASSERT_TRUE(run.wait_line("^G4 party 3$"));
    // The party line can come before the frame that shows the new tag colour, so the screenshot
    // waits a little.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Image party = read_png(shot(run, "party"));
    for (const char* id : {"b1", "b2"})
        EXPECT_GT(tag_pixels(party, round->others.at(id), kParty, 20), 20) << id << " at " << at_px(round->others.at(id));
    ASSERT_TRUE(run.ctl({{"kick", "h1"}}));
    // A count of 0 means that the hero is in no party any more.
    ASSERT_TRUE(run.wait_line("^G4 party 0$"));
}

}  // namespace
}  // namespace olg::test
