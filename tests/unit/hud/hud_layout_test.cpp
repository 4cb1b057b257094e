/*
 * Checks the HUD's placement arithmetic on plain numbers, with no node tree or server behind it.
 * Each test hands HudLayout's static functions a viewport, insets and box sizes and compares what
 * comes back. Margins run left, top, right, bottom.
 */
#include "game/world/hud_layout.h"

#include <gtest/gtest.h>

#include "ui/t.h"

namespace olg::game {
namespace {

// 1000x599 is wide enough for desktop but too short, and 700x580 is narrow yet wider than tall, so
// both count as sideways. A width of 899 just misses desktop and 900 reaches it.
TEST(HudLayout, FormFollowsWidthShorterSideAndAspect) {
    const struct {
        glm::vec2 view;
        const char* form;
    } cases[] = {
        {{899, 1000}, "port"}, {{1000, 599}, "land"}, {{900, 700}, "pc"},
        {{700, 580}, "land"},  {{1280, 720}, "pc"},   {{390, 844}, "port"},
    };
    for (const auto& c : cases) EXPECT_EQ(HudLayout::form(c.view), c.form) << c.view.x << "x" << c.view.y;
}

// An empty or non-numeric field reads as 0 and keeps its place, while a wrong number of fields
// makes the search go on to the next option. Nothing is clamped here: 100 stays 100.
TEST(HudLayout, SafeOptionTakesTheFirstWithFourNumbersAsGiven) {
    const struct {
        std::vector<std::string> args;
        std::optional<Margins> safe;
    } cases[] = {
        {{"--safe=10,20,30,40"}, Margins(10, 20, 30, 40)},
        {{"--safe=100,100,100,100"}, Margins(100, 100, 100, 100)},
        {{"--safe=10,20"}, std::nullopt},
        {{"--safe=10,20", "--safe=1,2,3,4"}, Margins(1, 2, 3, 4)},
        {{"--safe=1,2,3,4", "--safe=5,6,7,8"}, Margins(1, 2, 3, 4)},
        {{"--safe=x,2,,4"}, Margins(0, 2, 0, 4)},
        {{"--safe=1,2,3,4,5"}, std::nullopt},
        {{"--size=10,20,30,40"}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = HudLayout::safe_option(c.args);
        ASSERT_EQ(got.has_value(), c.safe.has_value()) << c.args.back();
        if (got) {
            EXPECT_EQ(*got, *c.safe) << c.args.back();
        }
    }
}

TEST(HudLayout, PhoneInsetsAreScaledAndClamped) {
    EXPECT_EQ(HudLayout::clamp_phone(Margins(120, 30, -5, 90)), Margins(80, 30, 0, 60));
    // A safe rectangle 40 px in from the left and 90 from the bottom at content scale 2.
    const Margins m = HudLayout::phone_safe(Rect2(80, 40, 1000 - 80 - 20, 600 - 40 - 180), {1000, 600}, 2.0f);
    // Left 80 / 2 = 40, top 40 / 2 = 20, right 20 / 2 = 10; bottom 180 / 2 = 90 is cut to 60.
    EXPECT_EQ(m, Margins(40, 20, 10, 60));
    // A scale below 1 does not enlarge the insets: 20 stays 20 instead of becoming 40.
    EXPECT_EQ(HudLayout::phone_safe(Rect2(20, 0, 980, 600), {1000, 600}, 0.5f), Margins(20, 0, 0, 0));
}

TEST(HudLayout, SidewaysRailStandsUnderTheHeadWithSixButtonsInBounds) {
    const HudLayout::Rail r = HudLayout::rail({640, 360}, Margins(), 60);
    EXPECT_FLOAT_EQ(r.top, 92.0f);
    // Below the top at 92 there are 268 left, and six buttons of 41.67 take 250 of them.
    EXPECT_NEAR(r.button_h, 41.67f, 0.01f);
    EXPECT_FLOAT_EQ(HudLayout::rail({640, 900}, Margins(), 60).button_h, ui::T::LAND_RAIL_H);
    EXPECT_FLOAT_EQ(HudLayout::rail({640, 300}, Margins(), 60).button_h, ui::T::LAND_RAIL_MIN);
    EXPECT_FLOAT_EQ(HudLayout::land_edge(Margins(44, 0, 44, 21)), 17.6f);
}

// Centred is (1280 - 300) / 2 = 490. A section bar at 700 pulls the bar to 700 - 10 - 300 = 390,
// and a chat ending at 570 pushes it to 580. When both apply, the lower bound wins even though the
// bar then runs past 700.
TEST(HudLayout, SkillBarNeverStandsLeftOfItsLowerBound) {
    const struct {
        const char* what;
        glm::vec2 bar;
        std::optional<Rect2> chat;
        std::optional<float> section_x;
        float x;
    } cases[] = {
        {"centred", {300, 64}, std::nullopt, std::nullopt, 490},
        {"clear of the section bar", {300, 64}, std::nullopt, 900.0f, 490},
        {"pushed left by the section bar", {300, 64}, std::nullopt, 700.0f, 390},
        {"wider than the room left", {900, 64}, std::nullopt, 700.0f, 10},
        {"right of a chat reaching below its top", {300, 64}, Rect2(10, 500, 560, 200), 900.0f, 580},
        {"chat and section bar squeeze it", {300, 64}, Rect2(10, 500, 560, 200), 700.0f, 580},
        {"a chat above the bar does not count", {300, 64}, Rect2(10, 300, 560, 200), 900.0f, 490},
    };
    for (const auto& c : cases) {
        const glm::vec2 at = HudLayout::skill_at({1280, 720}, c.bar, c.chat, c.section_x);
        EXPECT_FLOAT_EQ(at.x, c.x) << c.what;
        EXPECT_FLOAT_EQ(at.y, 720 - 10 - c.bar.y) << c.what;
    }
}

TEST(HudLayout, DesktopChatRisesAboveTheSkillBarOnlyWhenTheBottomLineIsTooNarrow) {
    const struct {
        float width;
        float y;
    } cases[] = {{980, 700 - 10 - 200}, {930, 700 - 10 - 200}, {920, 700 - 10 - 200 - 74}};
    // One line needs 10 + 360 + 10 + 300 + 10 + 230 + 10 = 930, so 930 just fits; at 920 the chat
    // rises by the skill bar's 64 and a gap of 10.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(HudLayout::chat_y({c.width, 700}, {360, 200}, 230, {300, 64}), c.y) << c.width;
}

TEST(HudLayout, PhoneBoxesShareTheirFloorAndTheActButtonStandsOverTheSecondary) {
    const glm::vec2 view{844, 390};
    const Margins safe(44, 0, 44, 21);
    const float floor = 390 - 21;
    const HudLayout::Boxes right = HudLayout::phone_boxes(view, safe, floor, false);
    EXPECT_EQ(right.right, Rect2(844 - 10 - 44 - 184, floor - 10 - 158, 184, 158));
    EXPECT_EQ(right.left, Rect2(right.right.position.x - 104, floor - 10 - 48, 100, 48));
    const HudLayout::Boxes left = HudLayout::phone_boxes(view, safe, floor, true);
    EXPECT_EQ(left.right.position.x, 54);
    EXPECT_EQ(left.left.position.x, 54 + 188);
    // (100 - 46) / 2 = 27 centres the button over the small box; with false it stands 42 higher.
    EXPECT_EQ(HudLayout::act_spot(right.left, 46, true), glm::vec2(right.left.position.x + 27, right.left.position.y - 46));
    EXPECT_EQ(HudLayout::act_spot(right.left, 46, false),
              glm::vec2(right.left.position.x + 27, right.left.position.y - 46 - 42));
}

TEST(HudLayout, JoystickRestsAboveTheBottomLeftInsets) {
    EXPECT_EQ(HudLayout::joy_home({844, 390}, Margins(44, 0, 44, 21)), glm::vec2(154, 269));
}

}  // namespace
}  // namespace olg::game
