// The platform window: an SDL2 window with its GL context, the input it receives, and the
// operating-system services that go with a window (clipboard, text input, links, DPI).
//
//   auto window = Window::create({.title = "Ольгрима", .width = 1280, .height = 720});
//   if (!window) return 1;                         // the reason is in the log
//   std::vector<InputEvent> events;
//   while (!window->quit_requested()) {
//       events.clear();
//       window->poll_events(events);               // translated, injected ones included
//       if (window->size_changed()) ...            // SIZE_CHANGED seen in this poll
//       ... draw into the default framebuffer at drawable_size() ...
//       window->swap();                            // pending screenshots are taken first
//   }
//
// The context is GL 3.3 core; when that cannot be made it falls back to GLES 3.0 (gl_api()
// says which, and engine/gfx writes its shaders for it). Under SDL's offscreen driver
// (SDL_VIDEODRIVER=offscreen, Mesa's software renderer through EGL) vsync is off.
// The offscreen driver's surface keeps its first size, so there the window draws into a
// framebuffer of its own that follows resizes: bind the screen with RenderTarget::bind_default.
// Sizes: window_size() is in SDL's window units, drawable_size() in framebuffer pixels; they
// differ only where the system scales windows (HiDPI). Input events, screenshots and the 2D
// batcher all use drawable pixels.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/app/input_injector.h"
#include "engine/app/input_translator.h"
#include "engine/core/input_event.h"
#include "engine/gfx/gl_caps.h"
#include "engine/gfx/gl_state.h"
#include "engine/gfx/render_target.h"
#include "engine/gfx/pixels.h"

struct SDL_Window;
struct SDL_Cursor;

namespace olg {

struct WindowOptions {
    std::string title = "Ольгрима";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool hidden = false;
    bool vsync = true;          // off anyway under the offscreen driver
    bool prefer_gles = false;   // ask for GLES 3.0 first (tests of that path; phones)
};

class Window {
public:
    // Null when no window or GL context can be made; the reason is logged.
    static std::unique_ptr<Window> create(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Events since the last poll, appended to `out`.
    void poll_events(std::vector<InputEvent>& out);
    bool size_changed() const { return size_changed_; }
    bool quit_requested() const { return quit_; }
    void request_quit() { quit_ = true; }

    // Presents the frame; screenshots asked for with request_screenshot are read before.
    void swap();

    GlApi gl_api() const { return api_; }
    std::string gpu_name() const;
    std::string gl_version() const;
    std::string video_driver() const;
    bool is_offscreen() const;
    // Whether the window has the keyboard focus; an offscreen window, steered by injected input
    // only, always counts as focused.
    bool has_input_focus() const;

    glm::ivec2 window_size() const;
    glm::ivec2 drawable_size() const;
    // Resizes the window; the change is reported by the next poll (size_changed()).
    void set_size(int width, int height);
    void set_title(const std::string& title);
    // Display DPI, 0 when the system does not say (the offscreen driver).
    float display_dpi() const;
    // How much larger than a 96-DPI screen things should be drawn: the drawable-to-window ratio
    // where the system scales windows itself, else the display DPI over 96 (160 on phones), at
    // least 1.
    float content_scale() const;

    // The frame drawn so far into the default framebuffer (call after drawing, before swap()),
    // RGBA rows top first, opaque.
    Image read_frame() const;
    bool screenshot_png(const std::string& path) const;
    // Saves the next frame as PNG at swap() time and reports whether it was written.
    void request_screenshot(std::string path, std::function<void(bool ok)> done);
    // Hands the next frame to `done` at swap() time, before it is shown (an empty Image when it
    // cannot be read). The callback runs inside swap(): record the picture, act on it later.
    void request_frame(std::function<void(Image frame)> done);

    // Opens an http or https address in the system browser; other schemes are refused.
    bool open_url(std::string_view url) const;
    std::string clipboard_text() const;
    void set_clipboard_text(const std::string& text) const;
    void start_text_input() const;
    void stop_text_input() const;
    bool text_input_active() const;
    // Where the text being typed sits, so an input method places its candidates there.
    void set_text_input_rect(const IRect& rect) const;
    // The system pointer's look; changes only when the shape does.
    void set_cursor(CursorShape shape);

    InputInjector& injector() { return injector_; }
    InputTranslator& translator() { return translator_; }
    const InputTranslator& translator() const { return translator_; }
    uint32_t sdl_window_id() const { return window_id_; }

    static bool is_mobile();
    // The operating system's name as SDL gives it ("Linux", "Windows", "Android").
    static std::string os_name();

private:
    Window();
    bool open(const WindowOptions& options);
    bool open_with(const WindowOptions& options, GlApi api);
    void close();
    // Under the offscreen driver: a screen framebuffer of the current drawable size.
    void sync_screen();

    SDL_Window* window_ = nullptr;
    CursorShape cursor_ = CursorShape::arrow;
    SDL_Cursor* bdiag_ = nullptr;  // made at its first use
    void* context_ = nullptr;
    uint32_t window_id_ = 0;
    GlApi api_ = GlApi::none;
    bool video_ready_ = false;
    bool quit_ = false;
    bool size_changed_ = false;
    RenderTarget screen_;
    InputTranslator translator_;
    InputInjector injector_;
    struct PendingShot {
        std::string path;
        std::function<void(bool)> done;
    };
    std::vector<PendingShot> pending_shots_;
    std::vector<std::function<void(Image)>> pending_frames_;
};

}  // namespace olg
