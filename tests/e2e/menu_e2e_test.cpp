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

struct Card {
    int x = 0, y = 0;
};

class MenuE2e : public ::testing::Test {
protected:
    ~MenuE2e() override {
        if (HasFailure()) std::fprintf(stderr, "---- client output\n%s\n", run.client().output().c_str());
    }
    // The cards of the last report, by id, once all `n` are printed.
    std::map<std::string, Card> cards(const size_t n) {
        std::map<std::string, Card> out;
        eventually([&] {
            out.clear();
            for (const std::string& line : run.client().lines()) {
                char id[64] = {0};
                Card c;
                int w = 0, h = 0;
                if (std::sscanf(line.c_str(), "L13 card %63s %d %d %d %d", id, &c.x, &c.y, &w, &h) == 5) out[id] = c;
            }
            return out.size() >= n;
        });
        return out;
    }
    Image shot(const std::string& name) {
        std::filesystem::create_directories(OLG_BUILD_DIR "/test_output");
        const std::string path = std::string(OLG_BUILD_DIR "/test_output/menu_") + name + ".png";
        run.drive("shot " + name + " " + path);
        EXPECT_TRUE(run.wait_line("^Pr1 shot " + name + " .* ok$"));
        return read_png(path);
    }
    void click(const Card c) { run.drive("click " + std::to_string(c.x) + " " + std::to_string(c.y)); }

    E2eHarness run{e2e_paths()};
};

TEST_F(MenuE2e, InTownTheForgeCardSaysWhereItGoesAndWalksIn) {
    ASSERT_TRUE(enter_world(run, {"--size=1280x720", "--ui=menu"}));
    ASSERT_TRUE(eventually([&] { return run.client().has_line("^L13 menu 15$"); }));
    auto c = cards(15);
    ASSERT_EQ(c.size(), 15u);
    const Image menu = shot("town");
    EXPECT_TRUE(ocr_shows(menu, "Здания Ясноречья"));
    EXPECT_TRUE(ocr_shows(menu, "Разделы"));

    click(c.at("go:forge"));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // the toast fades in
    EXPECT_TRUE(ocr_shows(shot("walking"), "Идём: Кузня"));
    ASSERT_TRUE(run.wait_line("^G1 win venue:forge$", 30000));
    EXPECT_TRUE(eventually([&] { return act_args(run, "venueDoorGo") == std::vector<nlohmann::json>{{"forge"}}; }));

}

TEST_F(MenuE2e, OnTheLandTheBuildingsSayTheyAreInTown) {
    ASSERT_TRUE(enter_world(run, {"--size=1280x720", "--ui=menu", "--hash=#s=land:les"}, "land:les"));
    const auto c = cards(15);
    ASSERT_EQ(c.size(), 15u);
    EXPECT_TRUE(ocr_shows(shot("land"), "Здания — в Ясноречье"));
    click(c.at("go:forge"));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // the toast fades in
    const Image said = shot("land_forge");
    EXPECT_TRUE(ocr_shows(said, "Кузня — в Ясноречье", {0, 80, 1280, 80}));
    EXPECT_FALSE(run.client().has_line("^G2 door forge$"));
}

TEST_F(MenuE2e, APhoneHeldSidewaysShowsOnlyTheBuildings) {
    ASSERT_TRUE(enter_world(run, {"--size=844x390", "--ui=menu"}));
    ASSERT_TRUE(eventually([&] { return run.client().has_line("^L13 menu 15$"); }));
    const auto c = cards(6);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(cards(6).size(), 6u) << "no section cards";
    EXPECT_TRUE(c.count("go:dungeons"));
    const Image img = shot("sideways");
    EXPECT_TRUE(ocr_shows(img, "Здания Ясноречья"));
    EXPECT_FALSE(ocr_shows(img, "Разделы"));
}

TEST_F(MenuE2e, UprightThePhonesSideMenuOpensBothGridsAndCardsOpenScreens) {
    ASSERT_TRUE(enter_world(run, {"--size=390x844"}));
    const std::optional<std::string> side = run.wait_line("^L11b side Menu ", 15000);
    ASSERT_TRUE(side);
    Card m;
    ASSERT_EQ(std::sscanf(side->c_str(), "L11b side Menu %d %d", &m.x, &m.y), 2);
    click(m);
    ASSERT_TRUE(run.wait_line("^L13 menu 15$", 15000));
    const auto c = cards(15);
    ASSERT_EQ(c.size(), 15u);
    EXPECT_TRUE(ocr_shows(shot("upright"), "Разделы"));
    click(c.at("bag"));
    ASSERT_TRUE(run.wait_line("^G1 win bag$", 15000));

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

}  // namespace
}  // namespace olg::test
