#include "gl_fixture.h"

#include <cstdlib>
#include <filesystem>

#include <SDL2/SDL.h>

#include "engine/gfx/gl_caps.h"

namespace olg::test {

namespace {

struct Context {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;

    Context() {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LP_NUM_THREADS", "2", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        window = SDL_CreateWindow("scene3d tests", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) return;
        gl = SDL_GL_CreateContext(window);
        if (!gl) return;
        GlCaps::detect(GlApi::core33);
    }
    ~Context() {
        GlCaps::reset();
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

}  // namespace

bool gl_context_available() {
    static Context context;
    return context.gl != nullptr;
}

std::string save_shot(const Image& image, const std::string& name) {
    const char* build = std::getenv("OLG_BUILD_DIR");
    const std::filesystem::path dir = std::filesystem::path(build ? build : OLG_BUILD_DIR) / "test_shots" / "scene3d";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string path = (dir / (name + ".png")).string();
    write_png_file(image, path);
    return path;
}

}  // namespace olg::test
