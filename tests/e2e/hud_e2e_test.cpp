// The HUD of the real client over the town, against the stand-in server: its position reports,
// its forms and safe area, the windows it opens and refuses, its keys and its fight reaction.
// Every click goes to a point the client reported.
#include <cstdio>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/image_check.h"
#include "tests/support/ocr.h"

namespace olg::test {
namespace {

struct Pt {
    int x = 0, y = 0;
};

// Signed in as the seed account; the world has announced itself.
void enter(E2eHarness& run, const std::vector<std::string>& args, const std::string& level = "city") {
    std::vector<std::string> all{"--nopck"};
    all.insert(all.end(), args.begin(), args.end());
    ASSERT_TRUE(run.start_server());
    ASSERT_TRUE(run.start_client(all));
    ASSERT_TRUE(run.wait_line("^Pr1 drive$"));
    std::string middle = "640 300";
    for (const std::string& a : args) {
        int w = 0, h = 0;
        if (std::sscanf(a.c_str(), "--size=%dx%d", &w, &h) == 2) middle = std::to_string(w / 2) + " " + std::to_string(h / 3);
    }
    ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/", 20000, middle));
    // The login field has the focus when the screen opens; Enter in the password field submits.
    run.drive("type tester");
    run.drive("key Tab");
    run.drive("type tester1");
    run.drive("key Enter");
    ASSERT_TRUE(run.wait_line("^G0 level " + level + "$", 20000));
}

std::optional<Pt> point(E2eHarness& run, const std::string& prefix, int timeout_ms = 15000) {
    if (!eventually([&] { return last_numbers(run, prefix).has_value(); }, timeout_ms)) return std::nullopt;
    const auto v = *last_numbers(run, prefix);
    if (v.size() < 2) return std::nullopt;
    return Pt{v[0], v[1]};
}

Image shot(E2eHarness& run, const std::string& name) { return save_shot(run, "hud_" + name); }

void click(E2eHarness& run, const Pt p) { run.drive("click " + std::to_string(p.x) + " " + std::to_string(p.y)); }

// A pixel of the world's ground as the town's level shows it, also blended with each other and
// under a darkening shade of the HUD: open ground green, road and rock nearly grey (below the
// brightness of the interface's cream text), water blue. The interface's browns, golds and creams
// are none of these.
bool ground_pixel(const glm::u8vec4 p) {
    const int r = p.r, g = p.g, b = p.b;
    if (g >= r && g > b + 20) return true;
    if (b > r) return true;
    return std::abs(r - g) <= 16 && r - b <= 50 && g - b <= 50 && r + g + b < 640;
}

// Pixels of the HUD's text, trim and pictures in a rectangle: brighter than the dark parts of the
// world and not its ground's colours.
int light_pixels(const Image& img, const int x0, const int y0, const int w, const int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const auto p = pixel(img, x, y);
            n += int(p.r) + int(p.g) + int(p.b) > 240 && !ground_pixel(p);
        }
    return n;
}

// The lightest pixel's red, green and blue summed, less the darkest's, over a rectangle.
int contrast(const Image& img, const int x0, const int y0, const int w, const int h) {
    int low = 765, high = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const auto p = pixel(img, x, y);
            low = std::min(low, int(p.r) + int(p.g) + int(p.b));
            high = std::max(high, int(p.r) + int(p.g) + int(p.b));
        }
    return high - low;
}

// The numbers of a report line, once it has been printed.
std::optional<std::vector<int>> reported(E2eHarness& run, const std::string& prefix) {
    if (!eventually([&] { return last_numbers(run, prefix).has_value(); }, 5000)) return std::nullopt;
    return last_numbers(run, prefix);
}

// A line the client printed at any time so far (reports may come before the world's line).
bool saw(E2eHarness& run, const std::string& pattern, int timeout_ms = 15000) {
    return eventually([&] { return run.client().has_line(pattern); }, timeout_ms);
}

// The control under a reported point is this one (a closing window no longer covers it).
bool under(E2eHarness& run, const Pt p, const std::string& path) {
    return screen_shows(run, path, 5000, std::to_string(p.x) + " " + std::to_string(p.y));
}

bool same_pixel(const Image& a, const Image& b, const int x, const int y) {
    return pixel_near(a, x, y, pixel(b, x, y), 6);
}

TEST(HudE2e, DesktopShowsTheTopBarRightColumnAndSectionBarWhereReported) {
    E2eHarness run(e2e_paths());
    const OutputOnFailure dump{run};
    enter(run, {"--size=1280x720"});
    const auto menu = point(run, "L11v sec Menu");
    const auto bag = point(run, "L11v sec Bag");
    ASSERT_TRUE(menu && bag);
    EXPECT_GT(menu->x, bag->x);
    EXPECT_GT(menu->y, bag->y) << "two rows of four";
    EXPECT_GT(menu->x, 1280 - 60);
    EXPECT_GT(menu->y, 720 - 60);
    const Image img = shot(run, "desktop");
    ASSERT_EQ(img.width, 1280);
    EXPECT_GT(light_pixels(img, bag->x - 25, bag->y - 25, 50, 50), 10) << "the bag button is drawn where reported";
    EXPECT_GT(light_pixels(img, 10, 10, 260, 70), 30) << "the top bar's name and trim";
    int dot = 0;  // the connection dot at the top of the right column, green once the link is up
    for (int y = 10; y < 30; ++y)
        for (int x = 1280 - 40; x < 1280 - 10; ++x) dot += pixel(img, x, y).g > 170 && pixel(img, x, y).r < 150;
    EXPECT_GT(dot, 40) << "the right column's connection dot";
}

TEST(HudE2e, EscapeAndTheBarsMenuOpenSettingsAndIOpensTheBag) {
    E2eHarness run(e2e_paths());
    const OutputOnFailure dump{run};
    enter(run, {"--size=1280x720"});
    const auto menu = point(run, "L11v sec Menu");
    ASSERT_TRUE(menu);
    run.drive("key Escape");
    ASSERT_TRUE(run.wait_line("^G1 win settings$"));
    run.drive("key Escape");
    ASSERT_TRUE(under(run, *menu, "/Hud/Bar/Grid/Menu")) << "Escape closed the window";
    run.drive("key I");
    ASSERT_TRUE(run.wait_line("^G1 win bag$"));
    EXPECT_FALSE(run.client().has_line("^G1 win refused bag"));
    run.drive("key Escape");
    ASSERT_TRUE(under(run, *menu, "/Hud/Bar/Grid/Menu")) << "Escape closed the bag";
    click(run, *menu);
    ASSERT_TRUE(run.wait_line("^G1 win settings$"));
}

TEST(HudE2e, UprightPhoneReopensSettingsAndReportsItsParts) {
    E2eHarness run(e2e_paths());
    const OutputOnFailure dump{run};
    enter(run, {"--size=1280x720", "--ui=settings"});
    ASSERT_TRUE(saw(run, "^G1 win settings$"));
    run.drive("size 390 844");
    ASSERT_TRUE(run.wait_line("^L13d reopen settings$"));
    ASSERT_TRUE(run.wait_line("^G1 win settings$"));
    ASSERT_TRUE(run.wait_line("^L13 safe 0 0 0 0$"));
    const auto head = reported(run, "L13 rect head");
    const auto dock = reported(run, "L13 rect dock");
    ASSERT_TRUE(head && dock);
    EXPECT_EQ((*dock)[1] + (*dock)[3], 844) << "the dock stands on the bottom edge";
    EXPECT_EQ((*dock)[2], 390);
    EXPECT_TRUE(point(run, "L11b dock bag"));
    EXPECT_TRUE(point(run, "L11b dock hero"));
    EXPECT_TRUE(saw(run, "^L11b joy off$", 5000));
    const Image img = shot(run, "port_settings");
    EXPECT_EQ(img.width, 390);
}

TEST(HudE2e, SidewaysPhoneKeepsItsInsetsAndRestsTheJoystick) {
    E2eHarness run(e2e_paths());
    const OutputOnFailure dump{run};
    enter(run, {"--size=844x390", "--safe=44,0,44,21"});
    ASSERT_TRUE(run.wait_line("^L13 safe 44 0 44 21$"));
    const auto head = reported(run, "L13 rect head");
    const auto dock = reported(run, "L13 rect dock");
    ASSERT_TRUE(head && dock);
    EXPECT_EQ((*head)[0], 18) << "0.4 of the left inset";
    EXPECT_EQ((*head)[1], 8);
    EXPECT_EQ((*dock)[0], 18);
    EXPECT_GT((*dock)[1], (*head)[1] + (*head)[3]);
    EXPECT_TRUE(reported(run, "LAND rect head"));
    const Image rest = shot(run, "land_joy");
    // The base ring stands around (154, 269): its cream rim on a dark edge 72 px out, left and right
    // of it, where the world alone changes smoothly.
    EXPECT_GT(contrast(rest, 154 - 76, 269 - 6, 8, 12), 150);
    EXPECT_GT(contrast(rest, 154 + 68, 269 - 6, 8, 12), 150);
    EXPECT_EQ(light_pixels(rest, 154 - 20, 269 - 20, 40, 40), 0) << "nothing in its middle";
    run.drive("key Escape");  // nothing on a phone
    const auto side = point(run, "L11b side Settings");
    ASSERT_TRUE(side);
    click(run, *side);
    ASSERT_TRUE(run.wait_line("^G1 win settings$"));
    const Image covered = shot(run, "land_settings");
    EXPECT_FALSE(same_pixel(rest, covered, 154 - 72, 269) && same_pixel(rest, covered, 154 + 72, 269))
        << "the resting base goes while a window is shown";
}

TEST(HudE2e, AFightShutsTheWindowHidesTheBarAndItsEndBringsItBack) {
    E2eHarness run(e2e_paths());
    const OutputOnFailure dump{run};
    enter(run, {"--size=1280x720", "--ui=settings"});
    ASSERT_TRUE(saw(run, "^G1 win settings$"));
    const auto bag = point(run, "L11v sec Bag");
    ASSERT_TRUE(bag);
    const Image before = shot(run, "before_fight");
    ASSERT_TRUE(run.ctl({{"fight", "h1"}}));
    ASSERT_TRUE(run.wait_line("^G3 win shut settings$"));
    run.drive("key I");
    // The shut window fades out over the bar's place first.
    EXPECT_TRUE(eventually([&] {
        const Image during = shot(run, "fight");
        return light_pixels(during, bag->x - 25, bag->y - 25, 50, 50) < light_pixels(before, bag->x - 25, bag->y - 25, 50, 50);
    }, 3000)) << "the section bar hides";
    EXPECT_FALSE(run.client().has_line("^G1 win bag$")) << "I is inert in a fight";
    ASSERT_TRUE(run.ctl({{"fight_end", "h1"}, {"res", "win"}}));
    ASSERT_TRUE(eventually([&] {
        const Image after = shot(run, "after_fight");
        return light_pixels(after, bag->x - 25, bag->y - 25, 50, 50) > 10;
    }));
}

TEST(HudE2e, OnAPhoneTheDockRefusesTheBagDuringAFight) {
    E2eHarness run(e2e_paths());
    const OutputOnFailure dump{run};
    enter(run, {"--size=390x844"});
    const auto bag = point(run, "L11b dock bag");
    const auto side = point(run, "L11b side Settings");
    ASSERT_TRUE(bag && side);
    const Image calm = shot(run, "port_calm");
    ASSERT_GT(light_pixels(calm, side->x - 20, side->y - 20, 40, 40), 20);
    ASSERT_TRUE(run.ctl({{"fight", "h1"}}));
    ASSERT_TRUE(eventually([&] {
        return light_pixels(shot(run, "port_fight"), side->x - 20, side->y - 20, 40, 40) == 0;
    })) << "the side column hides when the fight view arrives";
    click(run, *bag);
    // The error toast fades in 96 below the top.
    const auto toast_shown = [&] {
        const Image refused = shot(run, "port_fight_bag");
        int changed = 0;
        for (int x = 40; x < 350; x += 4)
            for (int y = 96; y < 150; y += 4) changed += !same_pixel(calm, refused, x, y);
        return changed > 20;
    };
    ASSERT_TRUE(eventually(toast_shown, 5000)) << "a toast shows over the top of the screen";
    // Read inside the toast's plate only: around it the world's road is as light as its text.
    EXPECT_TRUE(eventually(
        [&] { return bool(ocr_shows(shot(run, "port_fight_toast"), "В бою — только мир", {28, 100, 334, 34})); },
        3000));
    EXPECT_FALSE(run.client().has_line("^G1 win refused bag")) << "the dock refused before any window";
}


TEST(HudE2e, APhoneWalksIntoTheDoorOfItsLaunchStringAndTheActButtonTakesItBackIn) {
    E2eHarness run(e2e_paths());
    const OutputOnFailure dump{run};
    enter(run, {"--size=390x844", "--hash=#d=shop"});
    ASSERT_TRUE(saw(run, "^G2 door shop$", 30000));
    ASSERT_TRUE(saw(run, "^G1 win venue:shop$"));
    ASSERT_TRUE(eventually([&] { return act_args(run, "venueDoorGo") == std::vector<nlohmann::json>{{"shop"}}; }));
    EXPECT_TRUE(ocr_shows(shot(run, "venue"), "Лавка")) << "the venue's frame is titled with the door's name";
    // In front of the door the act button showed once; inside it is gone and comes back outside.
    const auto acts_shown = [&] {
        int n = 0;
        for (const std::string& line : run.client().lines()) n += line == "L11b act door:shop";
        return n;
    };
    const int before = acts_shown();

    run.drive("key Escape");
    ASSERT_TRUE(saw(run, "^G2 out shop$"));
    ASSERT_TRUE(eventually([&] { return act_args(run, "venueDoorGo").size() == 2; }));
    EXPECT_EQ(act_args(run, "venueDoorGo")[1], nlohmann::json::array({"hub"}));

    ASSERT_TRUE(eventually([&] { return acts_shown() == before + 1; }));
    const auto act = point(run, "L11b act at");
    ASSERT_TRUE(act);
    EXPECT_TRUE(ocr_shows(shot(run, "act"), "Войти", {act->x - 40, act->y - 30, 80, 60}));
    click(run, *act);
    ASSERT_TRUE(eventually([&] { return act_args(run, "venueDoorGo").size() == 3; }));
    EXPECT_EQ(act_args(run, "venueDoorGo")[2], nlohmann::json::array({"shop"}));
}

TEST(HudE2e, OnAMutualConsentLandTheConsentToggleSendsAndReadsItsState) {
    E2eHarness run(e2e_paths());
    const OutputOnFailure dump{run};
    enter(run, {"--size=1280x720", "--hash=#s=land:topi"}, "land:topi");
    std::optional<OcrArea> off;
    ASSERT_TRUE(eventually([&] { return (off = ocr_find(shot(run, "topi"), "Бой с героями: выкл")).has_value(); }));
    click(run, {off->centre().x, off->centre().y});
    ASSERT_TRUE(eventually([&] {
        for (const auto& m : run.seen().value("ws", nlohmann::json::array()))
            if (m.value("t", "") == "pk" && m.value("on", -1) == 1) return true;
        return false;
    }));
    const Image on = shot(run, "topi_pk");
    EXPECT_TRUE(ocr_shows(on, "Бой с героями: вкл"));
    EXPECT_TRUE(ocr_shows(red_turned_over(on), "Тревожная земля", {1280 - 300, 0, 300, 70}, 70)) << "the land's zone under its name";
}

}  // namespace
}  // namespace olg::test
