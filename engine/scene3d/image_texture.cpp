/*
 * Holds a picture on the CPU and mirrors it into a GL texture on demand. Creating, decoding and
 * updating touch only CPU data; a revision counter tells gpu() when its texture is out of date.
 * Every picture passes the same size check before it is stored.
 */
#include "engine/scene3d/image_texture.h"

#include "engine/core/log.h"
#include "engine/gfx/gl_caps.h"

namespace olg {

ImageTexture::ImageTexture(Image image, const ImageTextureOptions& options)
    : image_(std::move(image)), options_(options) {}

bool ImageTexture::usable(const Image& image) {
    // Widening before multiplying avoids int overflow. A 2 by 2 picture must have exactly 16
    // bytes.
    return !image.empty() && image.rgba.size() == size_t(image.width) * size_t(image.height) * 4;
}

std::shared_ptr<ImageTexture> ImageTexture::create(Image image, const ImageTextureOptions& options) {
    if (!usable(image)) {
        log_error("image texture: empty or inconsistent picture");
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<ImageTexture>(new ImageTexture(std::move(image), options));
}

std::shared_ptr<ImageTexture> ImageTexture::decode(std::span<const uint8_t> bytes, const ImageTextureOptions& options) {
    std::optional<Image> image = decode_image(bytes);
    if (!image) {
        log_error("image texture: picture does not decode");
        return nullptr;
    }
    return create(std::move(*image), options);
}

bool ImageTexture::update(Image image) {
    if (!usable(image)) {
        log_error("image texture: update with an empty or inconsistent picture refused");
        return false;
    }
    image_ = std::move(image);
    // Marks the texture as stale; the upload itself waits for the next gpu() call.
    ++revision_;
    return true;
}

const Texture& ImageTexture::gpu() const {
    // The revision starts at 1 and the uploaded one at 0, so the first call with GL ready uploads.
    // Without GL, the texture is returned as it stands.
    if (!gl_ready() || (uploaded_revision_ == revision_ && texture_.current())) return texture_;
    // Uploaded under a context that has gone: made again in this one.
    if (texture_.valid() && !texture_.current()) texture_ = Texture();
    const TextureFormat format = options_.colour ? TextureFormat::srgb8_alpha8 : TextureFormat::rgba8;
    const bool same_size = texture_.valid() && texture_.width() == image_.width && texture_.height() == image_.height;
    if (same_size && texture_.format() == format) {
        // The same size and format allow the existing storage to be refilled; any other size needs
        // a new texture.
        texture_.update({0, 0, image_.width, image_.height}, image_.rgba.data());  // mipmaps follow
    } else {
        texture_ = Texture::create(image_.width, image_.height, format, image_.rgba.data(),
                                   {.mipmaps = options_.mipmaps, .wrap_u = TextureWrap::repeat, .wrap_v = TextureWrap::repeat});
    }
    uploaded_revision_ = revision_;
    return texture_;
}

}  // namespace olg
