// The interface of a kit test drawn into its GL window and saved under test_output/, with a check
// that something was drawn over the whole picture, not one flat colour.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/window.h"
#include "engine/gfx/gl_state.h"
#include "engine/gfx/pixels.h"
#include "engine/gfx/render_target.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/ui_root.h"

namespace olg::ui::test {

inline void draw_and_save(UiRoot& ui, Window& window, const std::string& name) {
    CanvasRenderer renderer;
    ASSERT_TRUE(renderer.valid());
    const glm::ivec2 size = window.drawable_size();
    RenderTarget::bind_default(size);
    clear_colour({0.0f, 0.0f, 0.0f, 1.0f});
    ui.layout();
    renderer.begin_frame(size, ui.interface_scale());
    ui.draw(renderer);
    renderer.end_frame();
    const Image shot = window.read_frame();
    const std::filesystem::path dir = std::filesystem::path(OLG_BUILD_DIR) / "test_output";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(write_png_file(shot, (dir / name).string()));
    const glm::u8vec4 corner = pixel_at(shot, 0, 0);
    int differing = 0;
    for (int y = 0; y < shot.height; y += 17)
        for (int x = 0; x < shot.width; x += 17)
            if (pixel_at(shot, x, y) != corner) ++differing;
    EXPECT_GT(differing, 100) << name;
}

}  // namespace olg::ui::test
