// ImageTexture: a picture for 3D materials, kept on the CPU and uploaded by the renderer the first
// time a material samples it (and again after update()).
//
//   auto tex = ImageTexture::create(std::move(image));                  // colour (sRGB), mipmapped
//   auto mask = ImageTexture::create(std::move(mask_image), {.colour = false, .mipmaps = false});
//   mask->update(std::move(new_pixels));                                  // re-uploaded next frame
//   material->albedo_texture = tex;
//
// Colour pictures (albedo, emission) are sRGB and sample as linear light; data pictures (masks,
// weights, painted shadows) sample the bytes as they are. Pixels are straight alpha, rows top first,
// so UV (0, 0) is the picture's top left.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/gfx/texture.h"
#include "engine/io/image.h"

namespace olg {

struct ImageTextureOptions {
    bool colour = true;
    bool mipmaps = true;
};

class ImageTexture {
public:
    // An empty or inconsistent picture gives nullptr (logged).
    static std::shared_ptr<ImageTexture> create(Image image, const ImageTextureOptions& options = {});
    // PNG, JPEG or WebP bytes; nullptr when they do not decode.
    static std::shared_ptr<ImageTexture> decode(std::span<const uint8_t> bytes, const ImageTextureOptions& options = {});

    ImageTexture(const ImageTexture&) = delete;
    ImageTexture& operator=(const ImageTexture&) = delete;

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const Image& image() const { return image_; }
    const ImageTextureOptions& options() const { return options_; }
    // Replaces the pixels (any size); false and unchanged for an empty or inconsistent picture.
    bool update(Image image);
    uint64_t revision() const { return revision_; }

    // The uploaded texture, made or refreshed on demand; needs a GL context. Renderer use.
    const Texture& gpu() const;

private:
    ImageTexture(Image image, const ImageTextureOptions& options);
    static bool usable(const Image& image);

    Image image_;
    ImageTextureOptions options_;
    uint64_t revision_ = 1;
    mutable Texture texture_;
    mutable uint64_t uploaded_revision_ = 0;
};

}  // namespace olg
