/*
 * Checks how raw touches, mouse buttons and the wheel turn into taps, detail requests, zoom
 * factors and a walking direction. Each test sends events to a WorldInput wired to a recording
 * Host, then reads both what the Host was told and the vector that WorldInput returns. Event times
 * are passed in as milliseconds, so no clock runs and nothing waits. A gesture needs its press
 * first, then its drags, then its release, because the later events are judged against where and
 * when the press began.
 */
#include "game/world/world_input.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace olg::game {
namespace {

// Records the callbacks for the tests to read. Zoom factors are multiplied together from 1, so the
// field holds the product of a whole gesture, without a clamp.
struct Host : WorldInput::Host {
    void tap(glm::vec2 p) override { taps.push_back(p); }
    void more_at(glm::vec2 p) override { mores.push_back(p); }
    void zoom_by(float f) override { zoom *= f; }
    void empty_path() override { ++emptied; }
    void joy(bool on, glm::vec2 a, glm::vec2 b) override {
        joy_on = on;
        base = a;
        knob = b;
    }
    glm::vec2 joy_home() const override { return {110, 620}; }
    bool land() const override { return landscape; }

    std::vector<glm::vec2> taps, mores;
    float zoom = 1.0f;
    int emptied = 0;
    bool joy_on = false;
    glm::vec2 base{0}, knob{0};
    bool landscape = false;
};

TEST(WorldInput, ATouchTapsWhenShortAsksForDetailsWhenLongAndNothingBetween) {
    struct Case {
        int held_ms;
        float moved_px;
        int taps, mores;
    };
    // Time and movement both have to fit: 399 ms with 10 px still taps, 450 ms falls in the gap
    // between tap and details, and 15 px of movement rules out both. The last row drags 20 px,
    // which is enough to start the joystick, so its release must also switch the joystick off.
    const Case cases[] = {
        {300, 0, 1, 0}, {399, 10, 1, 0}, {450, 0, 0, 0}, {500, 0, 0, 1}, {600, 0, 0, 1}, {300, 15, 0, 0}, {600, 20, 0, 0},
    };
    for (const auto& c : cases) {
        Host host;
        WorldInput in(host);
        in.touch(0, true, {400, 300}, 1000);
        if (c.moved_px > 0) in.touch_drag(0, {400 + c.moved_px, 300});
        in.touch(0, false, {400 + c.moved_px, 300}, 1000 + c.held_ms);
        EXPECT_EQ(int(host.taps.size()), c.taps) << c.held_ms << " ms, " << c.moved_px << " px";
        EXPECT_EQ(int(host.mores.size()), c.mores) << c.held_ms << " ms, " << c.moved_px << " px";
        EXPECT_FALSE(host.joy_on);
    }
}

TEST(WorldInput, JoystickLengthGrowsWithTheDragUpToItsRadius) {
    struct Case {
        float drag;
        float len;
    };
    // Length is drag / 70 capped at 1: 35 px gives 0.5, while 70 and 140 px both give 1.
    const Case cases[] = {{35, 0.5f}, {70, 1.0f}, {140, 1.0f}};
    for (const auto& c : cases) {
        Host host;
        WorldInput in(host);
        in.touch(0, true, {400, 300}, 0);
        in.touch_drag(0, {400, 300 - c.drag});
        EXPECT_NEAR(glm::length(in.joy()), c.len, 1e-5f) << c.drag;
        EXPECT_LT(in.joy().y, 0.0f);
        EXPECT_TRUE(host.joy_on);
        EXPECT_EQ(host.base, glm::vec2(400, 300));
        EXPECT_NEAR(host.knob.y, 300 - std::min(c.drag, 70.0f), 1e-4f) << "the knob stops at 70 px";
        EXPECT_EQ(host.emptied, 1) << "becoming the joystick empties the path once";
        in.touch(0, false, {400, 300 - c.drag}, 100);
        EXPECT_EQ(in.joy(), glm::vec2(0.0f));
        EXPECT_FALSE(host.joy_on);
    }
}

TEST(WorldInput, LandscapeTouchesNearTheRestPointStartFromIt) {
    for (const bool landscape : {true, false}) {
        Host host;
        host.landscape = landscape;
        WorldInput in(host);
        in.touch(0, true, {210, 620}, 0);  // 100 px from the rest point
        in.touch_drag(0, {230, 620});
        // In landscape the base jumps to the rest point, so the finger at x 230 is 120 px away
        // from it and the length is capped at 1. Otherwise the base is the touch itself and the
        // same drag counts as 20 px.
        EXPECT_EQ(host.base, landscape ? glm::vec2(110, 620) : glm::vec2(210, 620)) << landscape;
        EXPECT_NEAR(in.joy().x, landscape ? 1.0f : 20.0f / 70.0f, 1e-5f) << landscape;
    }
}

TEST(WorldInput, SpreadingTwoFingersZoomsInAndBlocksTheTap) {
    Host host;
    WorldInput in(host);
    in.touch(0, true, {300, 300}, 0);
    in.touch(1, true, {500, 300}, 0);
    in.touch_drag(1, {500, 300});  // 200 px apart
    in.touch_drag(1, {550, 300});  // 250 px apart
    // The factor is the old distance over the new one, 200 / 250 = 0.8.
    EXPECT_NEAR(host.zoom, 0.8f, 1e-5f);
    in.touch(1, false, {550, 300}, 100);
    // This finger stayed still and lifts after 120 ms, which alone would be a tap; the second
    // finger is what rules it out.
    in.touch(0, false, {300, 300}, 120);
    EXPECT_TRUE(host.taps.empty());
}

TEST(WorldInput, DistancesAreLogicalWhileTapsKeepWindowPixels) {
    Host host;
    WorldInput in(host);
    in.set_scale(2.0f);
    in.touch(0, true, {400, 300}, 0);
    in.touch_drag(0, {420, 300});  // 20 window px = 10 logical: not yet the joystick
    in.touch(0, false, {420, 300}, 100);
    ASSERT_EQ(host.taps.size(), 1u);
    EXPECT_EQ(host.taps[0], glm::vec2(420, 300));
    in.touch(0, true, {400, 300}, 0);
    in.touch_drag(0, {470, 300});  // 35 logical
    EXPECT_NEAR(in.joy().x, 0.5f, 1e-5f);
    EXPECT_EQ(host.base, glm::vec2(200, 150)) << "the HUD gets logical points";
}

TEST(WorldInput, WheelZoomsAndEmulatedPressesAreLeftToTouches) {
    Host host;
    WorldInput in(host);
    // Six notches multiply to about 0.53, and the recording Host keeps that value as it is.
    for (int i = 0; i < 6; ++i) in.mouse_button(MouseButton::wheel_up, true, {}, false, 0);
    EXPECT_NEAR(host.zoom, std::pow(0.9f, 6.0f), 1e-5f) << "the model clamps to 0.6";
    in.mouse_button(MouseButton::left, true, {5, 5}, true, 0);
    in.mouse_button(MouseButton::right, true, {5, 5}, true, 0);
    EXPECT_TRUE(host.taps.empty());
    EXPECT_TRUE(host.mores.empty());
    in.mouse_button(MouseButton::right, true, {5, 5}, false, 0);
    EXPECT_EQ(host.mores.size(), 1u);
}

TEST(WorldInput, HoldingTheLeftButtonSteersAfter200MsUntilNearThePointer) {
    Host host;
    WorldInput in(host);
    in.mouse_button(MouseButton::left, true, {10, 10}, false, 1000);
    EXPECT_EQ(host.taps.size(), 1u) << "the press taps first";
    const glm::vec2 pos{10, 10};
    // The press came at 1000, so 1199 is 199 ms of holding and 1200 is the first moment that
    // steers. The result is the unit vector from the hero to the ground point.
    EXPECT_EQ(in.mouse_dir(1199, true, glm::vec2(10, 20), pos, false), glm::vec2(0));
    EXPECT_EQ(in.mouse_dir(1200, true, glm::vec2(10, 20), pos, false), glm::vec2(0, 1));
    EXPECT_EQ(host.emptied, 1);
    EXPECT_EQ(in.mouse_dir(1300, true, glm::vec2(10.3f, 10), pos, false), glm::vec2(0)) << "within 0.4";
    EXPECT_EQ(in.mouse_dir(1300, true, std::nullopt, pos, false), glm::vec2(0)) << "a level ray";
    EXPECT_EQ(in.mouse_dir(1300, true, glm::vec2(10, 20), pos, true), glm::vec2(0)) << "a pursuit walks";
    EXPECT_EQ(in.mouse_dir(1300, false, glm::vec2(10, 20), pos, false), glm::vec2(0));
    EXPECT_FALSE(in.holding()) << "released: forgotten";
    // A button reported as down is not enough after a release; steering needs a new press through
    // mouse_button.
    EXPECT_EQ(in.mouse_dir(1400, true, glm::vec2(10, 20), pos, false), glm::vec2(0));
}

TEST(WorldInput, KeyDirectionIsUnitLengthAndUpWalksTowardsSmallerY) {
    // The arguments run up, left, down, right. Opposite keys cancel out, and a zero sum has to
    // skip the normalizing, which would otherwise divide by zero.
    EXPECT_EQ(WorldInput::key_dir(true, false, false, false), glm::vec2(0, -1));
    EXPECT_EQ(WorldInput::key_dir(false, false, true, true), glm::normalize(glm::vec2(1, 1)));
    EXPECT_EQ(WorldInput::key_dir(true, false, true, false), glm::vec2(0));
    EXPECT_EQ(WorldInput::key_dir(false, false, false, false), glm::vec2(0));
}

}  // namespace
}  // namespace olg::game
