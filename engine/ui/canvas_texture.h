// A picture the interface draws: its size and pixels on the CPU, uploaded to GL the first time
// the GL canvas draws it. Made without a GPU, so controls and themes that hold pictures work in
// headless tests (the recording canvas reports the picture's name and size).
//
//   auto icon = CanvasTexture::load("ui/skin/cell_frame.png");      // content file system, cached
//   auto pic  = CanvasTexture::from_image(std::move(image), "avatar"); // decoded elsewhere
//   auto view = CanvasTexture::from_gl(&render_target.colour(), "preview", true);  // 3D view into 2D
//   canvas.draw_texture(*icon, {{0, 0}, {74, 74}});
//
// Pixels are straight alpha; they are premultiplied at upload. Wrap modes apply to UVs outside
// 0..1 in textured polygons.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/gfx/texture.h"
#include "engine/io/image.h"

namespace olg {

class CanvasTexture : public std::enable_shared_from_this<CanvasTexture> {
public:
    // From a decoded picture (straight alpha RGBA8). Null (logged) for an empty picture.
    static std::shared_ptr<CanvasTexture> from_image(Image image, std::string name = {},
                                                     const TextureOptions& options = {});
    // From encoded bytes (PNG, JPEG, WebP); null on a bad picture.
    static std::shared_ptr<CanvasTexture> from_bytes(std::span<const std::uint8_t> bytes, std::string name = {},
                                                     const TextureOptions& options = {});
    // A GL texture owned elsewhere (a render target); it must outlive this object. `flip_y` for
    // render targets, whose rows are bottom first.
    static std::shared_ptr<CanvasTexture> from_gl(const Texture* texture, std::string name = {}, bool flip_y = false);
    // A content file, decoded once and shared while anybody holds it. Null (logged) when missing.
    static std::shared_ptr<CanvasTexture> load(std::string_view content_path);

    // Where load() reads files; the default reads the content file system. Tests swap it.
    using FileReader = std::function<std::optional<std::vector<std::uint8_t>>(std::string_view path)>;
    static void set_file_reader(FileReader reader);

    const std::string& name() const { return name_; }
    // The content path it was loaded from; "" for pictures made in memory.
    const std::string& content_path() const { return content_path_; }
    int width() const { return width_; }
    int height() const { return height_; }
    glm::vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    bool flip_y() const { return flip_y_; }
    // The CPU pixels (empty for a GL texture from elsewhere).
    const Image& image() const { return image_; }

    void set_wrap(TextureWrap u, TextureWrap v);
    TextureWrap wrap_u() const { return options_.wrap_u; }
    TextureWrap wrap_v() const { return options_.wrap_v; }
    const TextureOptions& options() const { return options_; }

    // The GL texture, uploaded on first use (needs a current GL context). Null when the upload failed.
    const Texture* gl_texture() const;

    CanvasTexture(const CanvasTexture&) = delete;
    CanvasTexture& operator=(const CanvasTexture&) = delete;

private:
    CanvasTexture() = default;

    std::string name_;
    std::string content_path_;
    int width_ = 0;
    int height_ = 0;
    bool flip_y_ = false;
    Image image_;
    TextureOptions options_;
    const Texture* external_ = nullptr;
    mutable Texture uploaded_;
    mutable bool upload_tried_ = false;
    mutable bool wrap_dirty_ = false;
};

}  // namespace olg
