// The menu screen of the real client against the stand-in: its cards where it reports them, what
// a press on each kind of card does, and its three forms. Every click goes to a reported centre.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/image_check.h"
#include "tests/support/ocr.h"

namespace olg::test {
namespace {

// A card's centre in window pixels, the point to click. The report's width and height are left out
// here; the badge test, which needs them, keeps its own boxes.
struct Card {
    int x = 0, y = 0;
};

class MenuE2e : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so the client's output can still be read
    // from `run` here.
    ~MenuE2e() override {
        if (HasFailure()) std::fprintf(stderr, "---- client output\n%s\n", run.client().output().c_str());
    }
    // The cards of the last report, by id, once all `n` are printed.
    std::map<std::string, Card> cards(const size_t n) {
        // Later lines overwrite earlier ones, so an id printed again gets its newest place. On a
        // timeout the incomplete map is returned without a failure, so callers check its size.
        // Once a full report has been printed, later calls return at once, even before a reopened
        // menu has reported.
        std::map<std::string, Card> out;
        eventually([&] {
            out.clear();
            for (const std::string& line : run.client().lines()) {
                char id[64] = {0};
                Card c;
                int w = 0, h = 0;
                // %63s leaves room in `id` for the terminating zero. All five fields must parse,
                // so a cut-off line is skipped; w and h are read for that check alone.
                if (std::sscanf(line.c_str(), "L13 card %63s %d %d %d %d", id, &c.x, &c.y, &w, &h) == 5) out[id] = c;
            }
            return out.size() >= n;
        });
        return out;
    }
    Image shot(const std::string& name) { return save_shot(run, "menu_" + name); }
    // A toast read while it shows (it fades in, then stays 3.5 s): shots until OCR finds the text.
    // Desktop toasts stand in a band under the top bar.
    bool toast_read(const std::string& name, const std::string& text, const OcrArea area = {0, 80, 1280, 100}) {
        // The pause lets the fade-in pass before the first shot. Each try then takes a new
        // picture, because a toast missed in one may be readable in the next.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return eventually([&] { return bool(ocr_shows(shot(name), text, area)); }, 5000);
    }
    void click(const Card c) { run.drive("click " + std::to_string(c.x) + " " + std::to_string(c.y)); }

    E2eHarness run{e2e_paths()};
};

TEST_F(MenuE2e, InTownTheForgeCardSaysWhereItGoesAndWalksIn) {
    ASSERT_TRUE(enter_world(run, {"--size=1280x720", "--ui=menu"}));
    // The menu is opened by the launch argument, so its report may come before the line that tells
    // of the world. has_line searches all output so far, where wait_line reads on from its last
    // position.
    ASSERT_TRUE(eventually([&] { return run.client().has_line("^L13 menu 15$"); }));
    auto c = cards(15);
    ASSERT_EQ(c.size(), 15u);
    const Image menu = shot("town");
    EXPECT_TRUE(ocr_shows(menu, "Здания Ясноречья"));
    EXPECT_TRUE(ocr_shows(menu, "Разделы"));

    // at() throws on an unknown id, so a missing card fails the test instead of sending a click to
    // 0,0.
    click(c.at("go:forge"));
    EXPECT_TRUE(toast_read("walking", "Идём: Кузня"));
    // Looked for among all lines: the shots' replies move the reading point past it.
    ASSERT_TRUE(eventually([&] { return run.client().has_line("^G1 win venue:forge$"); }, 30000));
    // The whole list is compared, so a second door call would fail as well as a wrong name.
    EXPECT_TRUE(eventually([&] { return act_args(run, "venueDoorGo") == std::vector<nlohmann::json>{{"forge"}}; }));

}

TEST_F(MenuE2e, OnTheLandTheBuildingsSayTheyAreInTown) {
    ASSERT_TRUE(enter_world(run, {"--size=1280x720", "--ui=menu", "--hash=#s=land:les"}, "land:les"));
    const auto c = cards(15);
    ASSERT_EQ(c.size(), 15u);
    EXPECT_TRUE(ocr_shows(shot("land"), "Здания — в Ясноречье"));
    click(c.at("go:forge"));
    EXPECT_TRUE(toast_read("land_forge", "Кузня — в Ясноречье"));
    // Checked after the toast was read, when the click has surely been handled; straight after the
    // click the line's absence would prove nothing.
    EXPECT_FALSE(run.client().has_line("^G2 door forge$"));
}

TEST_F(MenuE2e, APhoneHeldSidewaysShowsOnlyTheBuildings) {
    ASSERT_TRUE(enter_world(run, {"--size=844x390", "--ui=menu"}));
    ASSERT_TRUE(eventually([&] { return run.client().has_line("^L13 menu 15$"); }));
    const auto c = cards(6);
    // cards(6) returns as soon as six ids are there. The pause gives further lines time to arrive,
    // and the second call would then count seven or more.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(cards(6).size(), 6u) << "no section cards";
    EXPECT_TRUE(c.count("go:dungeons"));
    const Image img = shot("sideways");
    EXPECT_TRUE(ocr_shows(img, "Здания Ясноречья"));
    // The other heading was read from the same picture just above, so this one is not missing
    // merely because the shot was unreadable.
    EXPECT_FALSE(ocr_shows(img, "Разделы"));
}

TEST_F(MenuE2e, UprightThePhonesSideMenuOpensBothGridsAndCardsOpenScreens) {
    ASSERT_TRUE(enter_world(run, {"--size=390x844"}));
    const std::optional<std::string> side = run.wait_line("^L11b side Menu ", 15000);
    ASSERT_TRUE(side);
    Card m;
    // The point is reused for every reopening below, as the window keeps its size throughout the
    // test.
    ASSERT_EQ(std::sscanf(side->c_str(), "L11b side Menu %d %d", &m.x, &m.y), 2);
    click(m);
    ASSERT_TRUE(run.wait_line("^L13 menu 15$", 15000));
    const auto c = cards(15);
    ASSERT_EQ(c.size(), 15u);
    EXPECT_TRUE(ocr_shows(shot("upright"), "Разделы"));
    click(c.at("bag"));
    ASSERT_TRUE(run.wait_line("^G1 win bag$", 15000));
    for (const char* screen : {"hero", "chat", "settings", "journal", "book", "news", "svod"}) {
        run.drive("key Escape");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // Taken before the click, so that only lines printed by this opening are counted. The
        // cards of earlier openings are still in the output and would satisfy cards(15) at once.
        const size_t seen = run.client().lines().size();
        click(m);
        ASSERT_TRUE(eventually([&] {
            const auto lines = run.client().lines();
            int n = 0;
            for (size_t i = seen; i < lines.size(); ++i) n += lines[i].starts_with("L13 card ");
            // Lines are counted here, not distinct ids, and the count must be exactly one full
            // report.
            return n == 15;
        })) << screen;
        click(cards(15).at(screen));
        // These four open as venues: "journal" waits for "win venue:journal", while "hero" waits
        // for plain "win hero".
        const bool section = std::string(screen) == "journal" || std::string(screen) == "book" ||
                             std::string(screen) == "news" || std::string(screen) == "svod";
        EXPECT_TRUE(run.wait_line(std::string("^G1 win ") + (section ? "venue:" : "") + screen + "$", 15000)) << screen;
    }

    // Again from the side column: the map card closes the windows and opens the big map.
    run.drive("key Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const size_t before = run.client().lines().size();
    click(m);
    ASSERT_TRUE(eventually([&] {
        const auto lines = run.client().lines();
        int n = 0;
        for (size_t i = before; i < lines.size(); ++i) n += lines[i].starts_with("L13 card ");
        return n == 15;
    }));
    click(cards(15).at("map"));
    EXPECT_TRUE(run.wait_line("^G4 map big$", 15000));
}

// Red badge pixels in the card's top-right corner, where a badge stands.
int badge_red(const Image& img, const int cx, const int cy, const int w, const int h) {
    int n = 0;
    // The window is 56 by 36 px and reaches 16 px past the card's top and right edges. For a 100
    // by 80 card centred at (200, 100) it covers x 210 to 265 and y 44 to 79.
    for (int y = cy - h / 2 - 16; y < cy - h / 2 + 20; ++y)
        for (int x = cx + w / 2 - 40; x < cx + w / 2 + 16; ++x) {
            const auto p = pixel(img, x, y);
            n += p.r > 170 && p.g < 100 && p.b < 100;
        }
    return n;
}

// Light pixels inside the badge's red (its number), found as light pixels with red on both sides.
int badge_light(const Image& img, const int cx, const int cy, const int w, const int h) {
    const auto red = [](const glm::u8vec4 p) { return p.r > 170 && p.g < 100 && p.b < 100; };
    int n = 0;
    for (int y = cy - h / 2 - 16; y < cy - h / 2 + 20; ++y)
        for (int x = cx + w / 2 - 40; x < cx + w / 2 + 16; ++x) {
            const auto p = pixel(img, x, y);
            // Red 3 px to the left and right keeps out light text and trim beside the badge. It
            // also limits the stroke: in a light run of 5 px only the middle one counts, and in a
            // run of 6 or more none does.
            if (p.r > 220 && p.g > 200 && p.b > 180 && red(pixel(img, x - 3, y)) && red(pixel(img, x + 3, y))) ++n;
        }
    return n;
}

TEST_F(MenuE2e, FiveStrongerItemsAndAWaitingRewardShowOnTheBagAndJournalCards) {
    const auto data = standin_data(run, "menu_data",
                                   {{"seed.json", [](nlohmann::json& seed) {
                                         // The edits go by position in the data: the first account
                                         // here, the second goal below. operator[] adds a key that
                                         // is missing, so a renamed one would show only as a
                                         // missing badge later.
                                         auto& hero = seed["accounts"][0]["hero"];
                                         hero["bag"].push_back("plashch");  // no cloak worn: one more "up"
                                     }},
                                    {"world.json", [](nlohmann::json& world) {
                                         // The seeded hero's goal, now with its reward waiting.
                                         world["goals"][1]["txt"] = "Награда ждёт в летописи";
                                     }}});
    ASSERT_TRUE(enter_world(run, {"--size=1280x720", "--ui=menu"}, "city", {"--data=" + data.string()}));
    // Keeps width and height too, since the badge's corner is worked out from the card's centre
    // and size.
    std::map<std::string, std::vector<int>> boxes;
    ASSERT_TRUE(eventually([&] {
        for (const std::string& line : run.client().lines()) {
            char id[64] = {0};
            int x = 0, y = 0, w = 0, h = 0;
            if (std::sscanf(line.c_str(), "L13 card %63s %d %d %d %d", id, &x, &y, &w, &h) == 5) boxes[id] = {x, y, w, h};
        }
        return boxes.size() == 15;
    }));
    const Image img = shot("badges");
    const auto& bag = boxes.at("bag");
    const auto& journal = boxes.at("journal");
    const auto& hero = boxes.at("hero");
    EXPECT_GT(badge_red(img, bag[0], bag[1], bag[2], bag[3]), 40) << "the bag's badge";
    EXPECT_GT(badge_light(img, bag[0], bag[1], bag[2], bag[3]), 4) << "a number on the bag's badge (5 by the unit test)";
    // No light pixels would also be true with no badge at all, so this check needs the next one,
    // which finds the dot's red.
    EXPECT_EQ(badge_light(img, journal[0], journal[1], journal[2], journal[3]), 0) << "a plain dot on the journal's";
    EXPECT_GT(badge_red(img, journal[0], journal[1], journal[2], journal[3]), 20) << "the journal's dot";
    // The comparison card: a few reddish pixels of its own picture are tolerated, well below the
    // 20 that a dot must exceed.
    EXPECT_LT(badge_red(img, hero[0], hero[1], hero[2], hero[3]), 5) << "no badge on the hero card";
}

}  // namespace
}  // namespace olg::test
