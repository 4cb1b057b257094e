#include "gl_fixture.h"

#include <cstdlib>
#include <filesystem>

namespace olg::test {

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
