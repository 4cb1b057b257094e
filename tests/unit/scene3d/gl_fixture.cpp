/*
 * Draws a world offscreen with a renderer and target made for that one call, and writes pictures
 * out as PNG files. Nothing is kept from one shot to the next, so settings and time have to be
 * passed in each time.
 */
#include "gl_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "engine/gfx/render_target.h"

namespace olg::test {

Image render_shot(const Node& world, const glm::ivec2 size, const RenderSettings& settings, RenderStats* const stats,
                  const double time) {
    Renderer3D renderer;
    EXPECT_TRUE(renderer.valid());
    renderer.set_settings(settings);
    renderer.set_time(time);
    RenderTarget target = RenderTarget::create(size.x, size.y, {.depth = false});
    renderer.render_to(world, target);
    if (stats) *stats = renderer.stats();
    return target.read_rgba();
}

std::string save_shot(const Image& image, const std::string& name) {
    const char* build = std::getenv("OLG_BUILD_DIR");
    const std::filesystem::path dir = std::filesystem::path(build ? build : OLG_BUILD_DIR) / "test_shots" / "scene3d";
    // With an error code, a folder that can't be made doesn't throw here.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string path = (dir / (name + ".png")).string();
    write_png_file(image, path);
    return path;
}

}  // namespace olg::test
