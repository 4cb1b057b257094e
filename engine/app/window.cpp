/*
 * Opens an SDL window with a GL context, turns SDL's events into InputEvents and presents frames.
 * create runs open, which starts SDL video and tries two GL APIs in turn through open_with; when
 * both fail, close cleans up and the caller gets null. In a frame, poll_events comes first and
 * refreshes size and geometry, the caller draws, and swap serves waiting captures through
 * read_frame before presenting. Under the offscreen driver sync_screen keeps a framebuffer that
 * stands in for the window's surface, and read_frame reads that one.
 */
#include "engine/app/window.h"

#include <algorithm>
#include <cstring>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/app/sdl_log.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/gfx/gl_debug.h"

namespace olg {

namespace {

constexpr float desktop_dpi = 96.0f;
constexpr float phone_dpi = 160.0f;

void set_context_attributes(GlApi api) {
    // Starts from SDL's defaults, because open may come here twice: without the reset, the
    // forward-compatible flag of a core 3.3 attempt would carry over into the GLES 3.0 attempt
    // that follows it.
    SDL_GL_ResetAttributes();
    if (api == GlApi::gles30) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

bool is_web_address(std::string_view url) {
    // Something must follow the scheme.
    const auto starts_with = [url](std::string_view prefix) {
        return url.size() > prefix.size() && starts_with_nocase(url, prefix);
    };
    if (!starts_with("http://") && !starts_with("https://")) return false;
    // Control characters refuse the whole address. The cast matters where char is signed: a UTF-8
    // byte such as 0xD0 would be negative there, count as below 0x20 and refuse the address too.
    return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

}  // namespace

Window::Window() : injector_(*this) {}

std::unique_ptr<Window> Window::create(const WindowOptions& options) {
    std::unique_ptr<Window> window(new Window());
    if (!window->open(options)) return nullptr;
    return window;
}

Window::~Window() { close(); }

bool Window::open(const WindowOptions& options) {
    // Touches are turned into mouse input by InputTranslator, for real and injected fingers alike.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    route_sdl_log();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logf_error("window: no video ({})", SDL_GetError());
        return false;
    }
    // Set only after SDL_InitSubSystem succeeds, so close quits the subsystem exactly when it was
    // started.
    video_ready_ = true;
    const GlApi first = options.prefer_gles ? GlApi::gles30 : GlApi::core33;
    const GlApi second = options.prefer_gles ? GlApi::core33 : GlApi::gles30;
    if (open_with(options, first) || open_with(options, second)) return true;
    close();
    return false;
}

bool Window::open_with(const WindowOptions& options, GlApi api) {
    set_context_attributes(api);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    const int width = std::max(1, options.width);
    const int height = std::max(1, options.height);
    // SDL reads the GL attributes when it creates the window, so a second API gets a new window
    // and the failed attempt destroys its own.
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        logf_error("window: cannot open for {} ({})", gl_api_name(api), SDL_GetError());
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        logf_error("window: no {} context ({})", gl_api_name(api), SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    api_ = api;
    window_id_ = SDL_GetWindowID(window_);
    const bool vsync = options.vsync && !is_offscreen();
    // -1 asks for adaptive sync, where a late frame is shown at once; where that is not supported
    // the call fails and plain vsync is set.
    if (vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!vsync) SDL_GL_SetSwapInterval(0);
    GlCaps::detect(api);
    GlDebug::install();
    sync_screen();
    translator_.set_geometry(window_size(), drawable_size());
    logf("window: {}x{} ({} driver), drawable {}x{}", window_size().x, window_size().y, video_driver(),
         drawable_size().x, drawable_size().y);
    return true;
}

void Window::sync_screen() {
    if (!is_offscreen() || !context_) return;
    const glm::ivec2 size = drawable_size();
    // Nothing to do while the size holds, so open, set_size and poll_events can all call this
    // without remaking the framebuffer.
    if (screen_.valid() && screen_.size() == size) return;
    screen_ = RenderTarget::create(size.x, size.y, {.depth = true});
    set_screen_framebuffer(screen_.framebuffer_id());
    RenderTarget::bind_default(size);
}

void Window::set_cursor(const CursorShape shape) {
    if (shape == cursor_ || !video_ready_) return;
    cursor_ = shape;
    if (shape == CursorShape::bdiag_size && !bdiag_) bdiag_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZENESW);
    SDL_SetCursor(shape == CursorShape::bdiag_size && bdiag_ ? bdiag_ : SDL_GetDefaultCursor());
}

// Takes things down in reverse order of making: screen_ is emptied while its context still exists,
// the context goes before its window, and video goes last. Handles are cleared on the way, so the
// destructor's call after a failed open finds nothing left.
void Window::close() {
    if (bdiag_) {
        SDL_FreeCursor(bdiag_);
        bdiag_ = nullptr;
    }
    set_screen_framebuffer(0);
    screen_ = RenderTarget();
    if (context_) {
        GlCaps::reset();
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (video_ready_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        video_ready_ = false;
    }
    api_ = GlApi::none;
}

// Gathers the queue first and translates it in one call, because the translator joins a key press
// with the text event after it. Geometry is updated during the gathering, so after a resize the
// whole batch is converted with the newest size.
void Window::poll_events(std::vector<InputEvent>& out) {
    size_changed_ = false;
    std::vector<SDL_Event> events;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            quit_ = true;
            continue;
        }
        if (e.type == SDL_WINDOWEVENT && e.window.windowID == window_id_) {
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                size_changed_ = true;
                sync_screen();
                translator_.set_geometry(window_size(), drawable_size());
            } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                quit_ = true;
            }
        }
        events.push_back(e);
    }
    translator_.translate(events, out);
}

void Window::swap() {
    if (!window_) return;
    if (!pending_shots_.empty() || !pending_frames_.empty()) {
        // One read serves the waiting screenshots and frame requests alike, and it must come
        // before SDL_GL_SwapWindow, after which the back buffer's content is undefined.
        const Image frame = read_frame();
        std::vector<PendingShot> shots;
        // The list is moved out before the callbacks run. A callback that requests another
        // screenshot adds to the emptied member, so it gets the next frame and the vector being
        // looped over does not change under the loop.
        shots.swap(pending_shots_);
        for (PendingShot& shot : shots) {
            const bool ok = !frame.empty() && write_png_file(frame, shot.path);
            if (shot.done) shot.done(ok);
        }
        std::vector<std::function<void(Image)>> frames;
        frames.swap(pending_frames_);
        for (auto& done : frames)
            if (done) done(frame);
    }
    SDL_GL_SwapWindow(window_);
}

std::string Window::gpu_name() const { return gl_caps().renderer; }

std::string Window::gl_version() const { return gl_caps().version; }

std::string Window::video_driver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? std::string(name) : std::string();
}

bool Window::is_offscreen() const { return video_driver() == "offscreen"; }

bool Window::has_input_focus() const {
    if (!window_) return false;
    return is_offscreen() || (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

glm::ivec2 Window::window_size() const {
    glm::ivec2 size{0};
    if (window_) SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 Window::drawable_size() const {
    glm::ivec2 size{0};
    if (window_) SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

void Window::set_size(int width, int height) {
    if (!window_ || width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        logf_error("window: refused size {}x{}", width, height);
        return;
    }
    SDL_SetWindowSize(window_, width, height);
    // The offscreen framebuffer follows at once, while size_changed_ and the translator's geometry
    // wait for SDL's event in the next poll_events.
    sync_screen();
}

void Window::set_title(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

float Window::display_dpi() const {
    if (!window_) return 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    float dpi = 0.0f;
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) return 0.0f;
    return dpi > 0.0f ? dpi : 0.0f;
}

float Window::content_scale() const {
    const glm::ivec2 window = window_size();
    const glm::ivec2 drawable = drawable_size();
    // A 1280-wide window with a 2560-wide drawable gives 2.
    if (window.x > 0 && drawable.x > window.x) return float(drawable.x) / float(window.x);
    const float dpi = display_dpi();
    if (dpi <= 0.0f) return 1.0f;
    // On a desktop 144 DPI gives 144 / 96 = 1.5 and 72 DPI is raised from 0.75 to 1; on a phone
    // 480 DPI gives 480 / 160 = 3.
    return std::max(1.0f, dpi / (is_mobile() ? phone_dpi : desktop_dpi));
}

Image Window::read_frame() const {
    const glm::ivec2 size = drawable_size();
    if (!window_ || size.x <= 0 || size.y <= 0) return Image();
    Image image;
    if (screen_.valid()) {
        image = screen_.read_rgba();
    } else {
        image = make_image(size.x, size.y);
        // The caller's framebuffer binding is put back after the read, since a capture can be
        // asked for in the middle of other drawing.
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        // GL returns the bottom row first; the picture is wanted with the top row first.
        flip_rows(image);
    }
    if (!gl_check("read frame")) return Image();
    // Every fourth byte from index 3 is alpha. It is set to 255 because blending can leave other
    // values there, and a saved PNG would then look see-through.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

bool Window::screenshot_png(const std::string& path) const {
    const Image frame = read_frame();
    return !frame.empty() && write_png_file(frame, path);
}

void Window::request_screenshot(std::string path, std::function<void(bool)> done) {
    pending_shots_.push_back({std::move(path), std::move(done)});
}

void Window::request_frame(std::function<void(Image)> done) { pending_frames_.push_back(std::move(done)); }

bool Window::open_url(std::string_view url) const {
    if (!is_web_address(url)) {
        log_error("window: refused to open a link that is not http or https");
        return false;
    }
    const std::string text(url);
    if (SDL_OpenURL(text.c_str()) != 0) {
        logf_error("window: cannot open link ({})", SDL_GetError());
        return false;
    }
    return true;
}

std::string Window::clipboard_text() const {
    char* text = SDL_GetClipboardText();
    std::string out = text ? std::string(text) : std::string();
    SDL_free(text);
    return out;
}

void Window::set_clipboard_text(const std::string& text) const { SDL_SetClipboardText(text.c_str()); }

void Window::start_text_input() const { SDL_StartTextInput(); }

void Window::stop_text_input() const { SDL_StopTextInput(); }

bool Window::text_input_active() const { return SDL_IsTextInputActive() == SDL_TRUE; }

void Window::set_text_input_rect(const IRect& rect) const {
    const glm::vec2 ratio = translator_.pixel_ratio();
    // Drawable pixels go back to SDL's window units: with a ratio of 2, x 300 and w 50 become 150
    // and 25. Fractions are cut off towards zero.
    SDL_Rect r{int(float(rect.x) / ratio.x), int(float(rect.y) / ratio.y), int(float(rect.w) / ratio.x),
               int(float(rect.h) / ratio.y)};
    SDL_SetTextInputRect(&r);
}

std::string Window::os_name() {
    const char* platform = SDL_GetPlatform();
    return platform ? platform : "";
}

bool Window::is_mobile() {
    const char* platform = SDL_GetPlatform();
    return platform && (std::strcmp(platform, "Android") == 0 || std::strcmp(platform, "iOS") == 0);
}

}  // namespace olg
