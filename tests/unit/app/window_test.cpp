/*
 * Exercises a real offscreen window: its GL context, input translation, resizing, frame capture,
 * clipboard and quit handling. Input tests first poll to empty the queue, then inject through the
 * window's injector and poll again, so the events compared have passed through the same
 * translation as polled ones. Drawing tests clear the framebuffer to known colours and read pixels
 * back, directly, through a PNG file or through a callback that runs at swap.
 */
#include "engine/app/window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/gfx/gl_state.h"
#include "engine/gfx/render_target.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/image_check.h"
#include "tests/support/scratch_dir.h"

namespace olg {
namespace {

using Kind = InputEvent::Kind;

class WindowTest : public test::GlTest {
protected:
    int width() const override { return 160; }
    int height() const override { return 120; }
    // Each call collects into a fresh vector, so a test sees just the events since the previous
    // poll.
    std::vector<InputEvent> poll() {
        std::vector<InputEvent> out;
        window().poll_events(out);
        return out;
    }
};

TEST_F(WindowTest, OpensAGl33CoreContextWithTheRequestedSize) {
    EXPECT_EQ(window().gl_api(), GlApi::core33);
    EXPECT_TRUE(window().is_offscreen());
    EXPECT_FALSE(window().gpu_name().empty());
    EXPECT_EQ(window().window_size(), glm::ivec2(160, 120));
    EXPECT_EQ(window().drawable_size(), glm::ivec2(160, 120));
    EXPECT_FLOAT_EQ(window().content_scale(), 1.0f);
}

TEST_F(WindowTest, InjectedClickAndKeyComeBackTranslated) {
    // Discards whatever is already queued, because the exact count below must cover the injected
    // events alone.
    poll();
    window().injector().click({40, 30});
    window().injector().key("Enter", true);
    window().injector().key("Enter", false);
    const auto events = poll();
    // The click makes three events, motion, press and release, and the two key calls make one
    // each.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].kind, Kind::mouse_motion);
    EXPECT_EQ(events[0].position, glm::vec2(40, 30));
    // The pointer counts as starting at (0, 0), so the first motion is as long as its target
    // position.
    EXPECT_EQ(events[0].relative, glm::vec2(40, 30));
    EXPECT_TRUE(events[1].is_left_press());
    EXPECT_EQ(events[1].button_mask, button_mask(MouseButton::left));
    EXPECT_TRUE(events[2].is_left_release());
    // The mask tells what is held after the event: the left bit is set on the press and already
    // gone on the release.
    EXPECT_EQ(events[2].button_mask, 0u);
    EXPECT_EQ(events[3].kind, Kind::key);
    EXPECT_TRUE(events[3].pressed);
    EXPECT_EQ(events[3].scancode, int(SDL_SCANCODE_RETURN));
    EXPECT_EQ(events[3].key_name, "Enter");
    EXPECT_FALSE(events[4].pressed);
}

TEST_F(WindowTest, InjectedInputEventsTakeTheSdlRoad) {
    poll();
    InputEvent tap;
    tap.kind = Kind::touch;
    tap.position = {80, 60};
    tap.pressed = true;
    window().injector().inject(tap);
    tap.pressed = false;
    window().injector().inject(tap);
    InputEvent typed;
    typed.kind = Kind::key;
    typed.pressed = true;
    typed.text = "ж";
    window().injector().inject(typed);
    InputEvent wheel;
    wheel.kind = Kind::mouse_button;
    wheel.button = MouseButton::wheel_down;
    wheel.pressed = true;
    wheel.position = {80, 60};
    window().injector().inject(wheel);
    wheel.pressed = false;
    window().injector().inject(wheel);

    const auto events = poll();
    std::vector<Kind> kinds;
    for (const InputEvent& e : events) kinds.push_back(e.kind);
    // The touch press yields touch, motion and an emulated left press (0 to 2), its release yields
    // touch and a left release (3 and 4), then come the typed key (5) and the wheel press and
    // release (6 and 7).
    const std::vector<Kind> expected = {Kind::touch, Kind::mouse_motion, Kind::mouse_button, Kind::touch,
                                        Kind::mouse_button, Kind::key, Kind::mouse_button, Kind::mouse_button};
    ASSERT_EQ(kinds, expected);
    EXPECT_TRUE(events[2].is_left_press());
    EXPECT_TRUE(events[2].emulated_from_touch);
    EXPECT_EQ(events[2].position, glm::vec2(80, 60));
    EXPECT_TRUE(events[4].is_left_release());
    EXPECT_EQ(events[5].text, "ж");
    EXPECT_EQ(events[6].button, MouseButton::wheel_down);
    EXPECT_TRUE(events[6].pressed);
    EXPECT_FALSE(events[7].pressed);
}

TEST_F(WindowTest, TypedTextIsOneKeyPressPerCharacter) {
    poll();
    window().injector().type_text("Да, ok");
    const auto events = poll();
    // Six characters, although the UTF-8 text has eight bytes, since each Cyrillic letter takes
    // two. Index 3 is the space and index 4 the "o".
    ASSERT_EQ(events.size(), 6u);
    std::string joined;
    for (const InputEvent& e : events) {
        EXPECT_EQ(e.kind, Kind::key);
        EXPECT_TRUE(e.pressed);
        joined += e.text;
    }
    EXPECT_EQ(joined, "Да, ok");
    EXPECT_EQ(events[3].key_name, "Space");
    EXPECT_EQ(events[4].scancode, int(SDL_SCANCODE_O));
}

TEST_F(WindowTest, HeldShiftFromInjectionReachesLaterEvents) {
    poll();
    window().injector().key("Shift", true);
    window().injector().click({5, 5});
    window().injector().key("Shift", false);
    window().injector().click({5, 5});
    const auto events = poll();
    // Shift down is 0, the first click 1 to 3, Shift up 4. The second click is at the same point,
    // so it has no motion and takes just 5 and 6.
    ASSERT_EQ(events.size(), 7u);
    EXPECT_TRUE(events[2].shift);
    EXPECT_FALSE(events[6].shift);
}

TEST_F(WindowTest, ResizeIsReportedAndTheFramebufferFollows) {
    poll();
    window().set_size(300, 200);
    // The size change becomes visible through polling, and the flag lasts until the next poll,
    // which clears it at the end of this test.
    poll();
    EXPECT_TRUE(window().size_changed());
    EXPECT_EQ(window().drawable_size(), glm::ivec2(300, 200));
    RenderTarget::bind_default(window().drawable_size());
    clear_colour({0, 0, 1, 1});
    const Image frame = window().read_frame();
    EXPECT_EQ(frame.width, 300);
    EXPECT_EQ(frame.height, 200);
    // The last pixel of the new size lies outside the old 160 by 120 area, so it is blue only if
    // the framebuffer really grew.
    EXPECT_TRUE(test::pixel_near(frame, 299, 199, {0, 0, 255, 255}));
    poll();
    EXPECT_FALSE(window().size_changed());
}

TEST_F(WindowTest, ScreenshotPngHasTheFrameSizeAndPixelsTopRowFirst) {
    clear_colour({0, 1, 0, 1});
    // The rectangle counts from the top, while GL scissors count from the bottom, hence the target
    // height of 120 as an argument. Rows 0 to 9 turn red and the rest stay green, so row 2 and row
    // 100 reveal an image saved upside down.
    set_scissor(IRect{0, 0, 160, 10}, 120);
    clear_colour({1, 0, 0, 1});
    // The scissor is GL state that outlasts the clear, so it is switched off before going on.
    set_scissor(std::nullopt, 120);
    test::ScratchDir dir;
    ASSERT_TRUE(window().screenshot_png(dir.file("shot.png")));
    const Image shot = test::read_png(dir.file("shot.png"));
    ASSERT_EQ(shot.width, 160);
    ASSERT_EQ(shot.height, 120);
    EXPECT_TRUE(test::pixel_near(shot, 3, 2, {255, 0, 0, 255}));
    EXPECT_TRUE(test::pixel_near(shot, 3, 100, {0, 255, 0, 255}));
}

TEST_F(WindowTest, RequestedScreenshotIsTakenAtSwap) {
    test::ScratchDir dir;
    int reports = 0;
    bool saved = false;
    window().request_screenshot(dir.file("next.png"), [&](bool ok) {
        ++reports;
        saved = ok;
    });
    clear_colour({0.2f, 0.4f, 0.6f, 1.0f});
    window().swap();
    // A second swap proves that a request is used up by the first: the count stays at 1.
    window().swap();
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(saved);
    // Channels scale by 255: 0.2 gives 51, 0.4 gives 102 and 0.6 gives 153.
    EXPECT_TRUE(test::pixel_near(test::read_png(dir.file("next.png")), 80, 60, {51, 102, 153, 255}));
}

TEST_F(WindowTest, RequestedFrameIsHandedOverOnceAtSwap) {
    int reports = 0;
    Image got;
    window().request_frame([&](Image frame) {
        ++reports;
        // The callback receives the image by value, so it can move the pixels out and keep them
        // after the swap.
        got = std::move(frame);
    });
    clear_colour({0.2f, 0.4f, 0.6f, 1.0f});
    window().swap();
    window().swap();
    EXPECT_EQ(reports, 1);
    ASSERT_EQ(got.width, 160);
    ASSERT_EQ(got.height, 120);
    EXPECT_TRUE(test::pixel_near(got, 80, 60, {51, 102, 153, 255}));
}

TEST_F(WindowTest, ScreenshotIntoAMissingFolderReportsFailure) {
    // Starts as true so that the check passes only if the callback runs and reports false.
    bool saved = true;
    window().request_screenshot("/nonexistent-folder/x.png", [&](bool ok) { saved = ok; });
    window().swap();
    EXPECT_FALSE(saved);
}

TEST_F(WindowTest, ClipboardKeepsWhatWasSet) {
    window().set_clipboard_text("Привет");
    EXPECT_EQ(window().clipboard_text(), "Привет");
}

TEST_F(WindowTest, TextInputCanBeStoppedAndStarted) {
    window().stop_text_input();
    EXPECT_FALSE(window().text_input_active());
    window().start_text_input();
    EXPECT_TRUE(window().text_input_active());
}

TEST_F(WindowTest, LinksThatAreNotWebAddressesAreRefused) {
    // Other schemes are refused, and so are an empty string, a scheme with no host, and an https
    // address with a line break in it.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "", "http://", "https://a\nb", "ftp://x"}) {
        EXPECT_FALSE(window().open_url(url)) << url;
    }
}

TEST_F(WindowTest, QuitEventIsSeen) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL copies the event into its queue, so a local variable is enough. The window notices it at
    // the next poll.
    SDL_PushEvent(&quit);
    poll();
    EXPECT_TRUE(window().quit_requested());
}

class GlesWindowTest : public test::GlTest {
protected:
    bool prefer_gles() const override { return true; }
};

TEST_F(GlesWindowTest, GlesContextCanBeAskedFor) {
    EXPECT_EQ(window().gl_api(), GlApi::gles30);
    // The capability record must name the same API as the window, since both describe the one
    // context.
    EXPECT_EQ(gl_caps().api, GlApi::gles30);
}

}  // namespace
}  // namespace olg
