// PArt: the premium look's own pictures (frames, plank, felt), each read from the content once,
// with the sampling the drawing needs, and kept for the run — a missing one is remembered as
// missing, so no frame ever asks the file system again.
//
//   static constexpr TextureOptions WOOD{.mipmaps = true, .wrap_u = TextureWrap::mirrored_repeat, ...};
//   if (const auto plank = PArt::get(PLANK, WOOD)) canvas.draw_textured_polygon(*plank, pts, uvs);
#pragma once

#include <memory>
#include <string_view>

#include "engine/gfx/texture.h"
#include "engine/ui/canvas_texture.h"

namespace olg::ui {

class PArt {
public:
    PArt() = delete;

    // The picture at a content path, null when it is missing or broken (logged once).
    static std::shared_ptr<CanvasTexture> get(std::string_view path, const TextureOptions& options);
    // Puts a picture (or its absence) in place of the file; tests only.
    static void put(std::string_view path, std::shared_ptr<CanvasTexture> picture);
    // Forgets every picture, so the next get reads the files again; tests only.
    static void forget();
};

}  // namespace olg::ui
