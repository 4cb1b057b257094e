/*
 * Feeds hand-made SDL events to the translator and checks the engine events that come out, in
 * number, order and content. Small builders fill in just the SDL fields a test needs, and the
 * fixture passes each batch through one translator. That translator remembers held keys,
 * modifiers, fingers and the pointer between batches, so several tests send one batch to set up
 * state and a second to observe it. Time matters only for double taps, which run on a manual
 * clock.
 */
#include "engine/app/input_translator.h"

#include <cstring>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/clock.h"

namespace olg {
namespace {

using Kind = InputEvent::Kind;

// The clicks value is SDL's own count of clicks in a row; 2 marks the second click of a double
// click.
SDL_Event button(bool down, uint8_t which_button, int x, int y, uint8_t clicks = 1) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = which_button;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The state is SDL's bit mask of the buttons held during the move, built from values such as
// SDL_BUTTON_LMASK.
SDL_Event motion(int x, int y, int dx, int dy, uint32_t state = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    e.motion.state = state;
    return e;
}

SDL_Event key(bool down, SDL_Scancode scancode, SDL_Keycode keycode, uint16_t mod = 0, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = keycode;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Text longer than the event's buffer is cut, and at a byte, which may fall inside a UTF-8
    // character.
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
SDL_Event finger(uint32_t type, int64_t id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class InputTranslatorTest : public ::testing::Test {
protected:
    // The window and the drawable have the same size, so mouse positions come out unchanged, while
    // a finger at (0.5, 0.5) lands on (100, 50).
    InputTranslatorTest() { translator.set_geometry({200, 100}, {200, 100}); }
    // Translates one batch and returns just its events. The translator's state carries over to the
    // next call within the same test.
    std::vector<InputEvent> run(std::vector<SDL_Event> events) {
        std::vector<InputEvent> out;
        translator.translate(events, out);
        return out;
    }
    InputTranslator translator;
};

TEST_F(InputTranslatorTest, MouseButtonsCarryTheHeldMaskAfterTheEvent) {
    const auto out = run({button(true, SDL_BUTTON_LEFT, 10, 20), button(true, SDL_BUTTON_RIGHT, 10, 20),
                          button(false, SDL_BUTTON_LEFT, 11, 21), button(false, SDL_BUTTON_RIGHT, 11, 21)});
    ASSERT_EQ(out.size(), 4u);
    // Each event's mask already includes its own change: left, then left and right, then right
    // alone once left is released, then none.
    const uint32_t left = button_mask(MouseButton::left), right = button_mask(MouseButton::right);
    EXPECT_TRUE(out[0].is_left_press());
    EXPECT_EQ(out[0].button_mask, left);
    EXPECT_EQ(out[0].position, glm::vec2(10, 20));
    EXPECT_EQ(out[1].button, MouseButton::right);
    EXPECT_EQ(out[1].button_mask, left | right);
    EXPECT_TRUE(out[2].is_left_release());
    EXPECT_EQ(out[2].button_mask, right);
    EXPECT_EQ(out[3].button_mask, 0u);
    EXPECT_FALSE(out[0].double_click);
}

TEST_F(InputTranslatorTest, SecondClickCountedBySdlIsADoubleClickOnThePressOnly) {
    const auto out = run({button(true, SDL_BUTTON_LEFT, 5, 5, 2), button(false, SDL_BUTTON_LEFT, 5, 5, 2)});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(out[0].double_click);
    EXPECT_FALSE(out[1].double_click);
}

TEST_F(InputTranslatorTest, MotionCarriesRelativeMoveAndButtonsHeld) {
    const auto out = run({motion(30, 40, 3, -4, SDL_BUTTON_LMASK | SDL_BUTTON_MMASK)});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, Kind::mouse_motion);
    EXPECT_EQ(out[0].position, glm::vec2(30, 40));
    EXPECT_EQ(out[0].relative, glm::vec2(3, -4));
    // The mask comes from the motion event itself, as no button press was sent before it.
    EXPECT_EQ(out[0].button_mask, button_mask(MouseButton::left) | button_mask(MouseButton::middle));
}

TEST_F(InputTranslatorTest, WheelStepsBecomePressReleasePairsAtThePointer) {
    struct Case {
        int y;
        uint32_t direction;
        MouseButton expected;
        size_t pairs;
    };
    // Each wheel step gives one press and one release, so -2 gives four events. A flipped
    // direction reverses the sign, and a zero step gives nothing.
    const Case cases[] = {
        {1, SDL_MOUSEWHEEL_NORMAL, MouseButton::wheel_up, 1},
        {-2, SDL_MOUSEWHEEL_NORMAL, MouseButton::wheel_down, 2},
        {1, SDL_MOUSEWHEEL_FLIPPED, MouseButton::wheel_down, 1},
        {0, SDL_MOUSEWHEEL_NORMAL, MouseButton::none, 0},
    };
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = c.y;
        e.wheel.direction = c.direction;
        e.wheel.mouseX = 50;
        e.wheel.mouseY = 60;
        const auto out = run({e});
        ASSERT_EQ(out.size(), c.pairs * 2) << c.y;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].button, c.expected);
            // Even places are presses and odd ones releases, so each step is finished before the
            // next one starts.
            EXPECT_EQ(out[i].pressed, i % 2 == 0);
            EXPECT_EQ(out[i].position, glm::vec2(50, 60));
        }
    }
}

TEST_F(InputTranslatorTest, KeyPressJoinsTheTextItTypedAndLoneTextStaysText) {
    const auto out = run({key(true, SDL_SCANCODE_A, SDLK_a), text("a"), key(false, SDL_SCANCODE_A, SDLK_a), text("ы")});
    // Four SDL events give three: the "a" is folded into the press just before it. The last text
    // follows a release, has no press to join and stays an event of its own.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].kind, Kind::key);
    EXPECT_TRUE(out[0].pressed);
    EXPECT_EQ(out[0].text, "a");
    EXPECT_EQ(out[0].key_name, "A");
    EXPECT_EQ(out[0].scancode, int(SDL_SCANCODE_A));
    EXPECT_EQ(out[0].keycode, int(SDLK_a));
    EXPECT_EQ(out[1].kind, Kind::key);
    EXPECT_FALSE(out[1].pressed);
    EXPECT_EQ(out[1].text, "");
    EXPECT_EQ(out[2].kind, Kind::text);
    EXPECT_EQ(out[2].text, "ы");
}

TEST_F(InputTranslatorTest, KeyRepeatIsEchoAndKeyStateFollowsPressAndRelease) {
    const auto out = run({key(true, SDL_SCANCODE_W, SDLK_w), key(true, SDL_SCANCODE_W, SDLK_w, 0, true)});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FALSE(out[0].echo);
    EXPECT_TRUE(out[1].echo);
    EXPECT_TRUE(translator.is_key_down(SDL_SCANCODE_W));
    // A separate batch, since the key state can only be asked for between batches and must be seen
    // as down first.
    run({key(false, SDL_SCANCODE_W, SDLK_w)});
    EXPECT_FALSE(translator.is_key_down(SDL_SCANCODE_W));
}

TEST_F(InputTranslatorTest, ModifiersHeldByKeysReachPointerEvents) {
    // SDL's mouse button events carry no modifiers, so the translator has to remember them from
    // the key events. The release of Shift has an empty modifier set, which clears them for the
    // last button event.
    const auto out = run({key(true, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT), button(true, SDL_BUTTON_LEFT, 1, 1),
                          key(false, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), button(false, SDL_BUTTON_LEFT, 1, 1)});
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].key_name, "Shift");
    EXPECT_TRUE(out[0].shift);
    EXPECT_TRUE(out[1].shift);
    EXPECT_FALSE(out[3].shift);
}

TEST_F(InputTranslatorTest, FocusLossLetsGoOfHeldKeysAndSaysSo) {
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    const auto out = run({key(true, SDL_SCANCODE_D, SDLK_d), focus});
    EXPECT_FALSE(translator.is_key_down(SDL_SCANCODE_D));
    // The key press and the focus event are all that comes out: the held key is dropped from the
    // state without a release event for it.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].kind, InputEvent::Kind::focus_lost) << "game nodes let go of their held keys too";
}

TEST_F(InputTranslatorTest, SdlsOwnTouchMouseEventsAreIgnored) {
    SDL_Event press = button(true, SDL_BUTTON_LEFT, 1, 1);
    // SDL marks the mouse events it makes up from touches with this id. The translator emulates
    // the pointer from fingers itself, so letting these through would report one touch twice.
    press.button.which = SDL_TOUCH_MOUSEID;
    SDL_Event move = motion(2, 2, 1, 1);
    move.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_TRUE(run({press, move}).empty());
}

TEST_F(InputTranslatorTest, FingerDrivesAnEmulatedPointerAndReportsTouches) {
    const auto out = run({finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), finger(SDL_FINGERMOTION, 7, 0.625f, 0.5f),
                          finger(SDL_FINGERUP, 7, 0.625f, 0.5f)});
    std::vector<Kind> kinds;
    for (const InputEvent& e : out) kinds.push_back(e.kind);
    // Three finger events give seven. Finger down gives a touch, a pointer move to that place and
    // a left press; the drag gives a touch drag and a move; finger up gives a touch and a left
    // release. The move comes before the press, so the pointer is already in place when the button
    // goes down.
    const std::vector<Kind> expected = {Kind::touch,      Kind::mouse_motion, Kind::mouse_button, Kind::touch_drag,
                                        Kind::mouse_motion, Kind::touch,      Kind::mouse_button};
    ASSERT_EQ(kinds, expected);
    EXPECT_TRUE(out[0].pressed);
    EXPECT_EQ(out[0].position, glm::vec2(100, 50));
    EXPECT_EQ(out[0].touch_index, 0);
    EXPECT_FALSE(out[0].emulated_from_touch);
    EXPECT_TRUE(out[1].emulated_from_touch);
    EXPECT_TRUE(out[2].is_left_press());
    EXPECT_TRUE(out[2].emulated_from_touch);
    EXPECT_EQ(out[2].button_mask, button_mask(MouseButton::left));
    // The finger moved by 0.125 of a window 200 wide, which is 25 pixels.
    EXPECT_EQ(out[3].relative, glm::vec2(25, 0));
    EXPECT_EQ(out[4].button_mask, button_mask(MouseButton::left));
    EXPECT_FALSE(out[5].pressed);
    EXPECT_TRUE(out[6].is_left_release());
    EXPECT_EQ(out[6].button_mask, 0u);
    EXPECT_EQ(out[6].position, glm::vec2(125, 50));
}

TEST_F(InputTranslatorTest, SecondFingerGetsTheNextIndexAndMovesNoPointer) {
    const auto out = run({finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f),
                          finger(SDL_FINGERMOTION, 2, 0.8f, 0.9f)});
    // The first finger accounts for three events, the touch and its emulated move and press. The
    // second finger adds one touch and one drag, with no pointer events.
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[3].kind, Kind::touch);
    EXPECT_EQ(out[3].touch_index, 1);
    EXPECT_EQ(out[4].kind, Kind::touch_drag);
    EXPECT_EQ(out[4].touch_index, 1);
    // The pointer stays where the first finger put it: 0.1 of 200 and 0.1 of 100.
    EXPECT_EQ(translator.pointer_position(), glm::vec2(20, 10));
}

TEST_F(InputTranslatorTest, FreedTouchIndexIsReused) {
    run({finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), finger(SDL_FINGERDOWN, 2, 0.2f, 0.2f), finger(SDL_FINGERUP, 1, 0.1f, 0.1f)});
    const auto out = run({finger(SDL_FINGERDOWN, 3, 0.3f, 0.3f)});
    ASSERT_FALSE(out.empty());
    // Finger 2 still holds index 1, so the new finger takes index 0, which finger 1 gave back.
    // Indices are not tied to SDL's finger ids.
    EXPECT_EQ(out[0].touch_index, 0);
}

TEST_F(InputTranslatorTest, EmulationOffGivesTouchesOnly) {
    translator.set_emulate_mouse_from_touch(false);
    const auto out = run({finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), finger(SDL_FINGERUP, 1, 0.5f, 0.5f)});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, Kind::touch);
    EXPECT_EQ(out[1].kind, Kind::touch);
}

TEST_F(InputTranslatorTest, TwoTapsCloseInTimeAndPlaceAreADoubleClick) {
    struct Case {
        int64_t gap_ms;
        float second_x;
        bool double_click;
    };
    // The second case fails on time alone and the third on place alone: 0.9 against 0.5 is 80
    // pixels away on this window.
    const Case cases[] = {{300, 0.5f, true}, {600, 0.5f, false}, {300, 0.9f, false}};
    for (const Case& c : cases) {
        // Each case has its own clock and translator, so the last tap of one case cannot pair with
        // the first tap of the next.
        ManualClock fake;
        ClockScope scope(fake);
        InputTranslator t;
        t.set_geometry({200, 100}, {200, 100});
        std::vector<InputEvent> out;
        const SDL_Event first[] = {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), finger(SDL_FINGERUP, 1, 0.5f, 0.5f)};
        t.translate(first, out);
        fake.advance_ms(c.gap_ms);
        // Dropped so that the count below covers the second tap only: touch, move and press, with
        // the press at index 2.
        out.clear();
        const SDL_Event second[] = {finger(SDL_FINGERDOWN, 1, c.second_x, 0.5f)};
        t.translate(second, out);
        ASSERT_EQ(out.size(), 3u);
        EXPECT_EQ(out[2].double_click, c.double_click) << c.gap_ms << " ms, x " << c.second_x;
    }
}

TEST_F(InputTranslatorTest, PositionsAreScaledToDrawablePixels) {
    // The drawable is twice the window's size in both directions, as on a high-density screen, so
    // positions and relative moves are both doubled.
    translator.set_geometry({100, 50}, {200, 100});
    const auto out = run({motion(10, 20, 1, 2)});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].position, glm::vec2(20, 40));
    EXPECT_EQ(out[0].relative, glm::vec2(2, 4));
}

}  // namespace
}  // namespace olg
