// A 2D GL texture: RGBA8 pictures (linear or sRGB), single-channel R8 atlases, RGBA16F and depth
// for render targets. Rows are uploaded top first, so UV (0, 0) is the picture's top left.
//
//   Texture t = Texture::from_image(image, {.srgb = false, .mipmaps = true});
//   Texture atlas = Texture::create(1024, 1024, TextureFormat::r8);
//   atlas.update({x, y, w, h}, glyph_bytes);       // a glyph into the atlas, rows top first
//   t.set_wrap(TextureWrap::mirrored_repeat, TextureWrap::mirrored_repeat);
//   t.bind(0);
//
// An R8 texture samples as (r, r, r, r) by default: premultiplied white with coverage alpha,
// which is what glyphs in the 2D batcher need. Pass `coverage = false` to sample (r, 0, 0, 1).
#pragma once

#include <cstdint>

#include "engine/gfx/gl_caps.h"
#include "engine/gfx/gl_state.h"

namespace olg {

struct Image;

enum class TextureFormat { rgba8, srgb8_alpha8, r8, rgba16f, depth24 };
enum class TextureFilter { nearest, linear };
enum class TextureWrap { clamp, repeat, mirrored_repeat };

struct TextureOptions {
    bool srgb = false;              // RGBA8 pictures only: colour is sRGB, sampled as linear
    bool mipmaps = false;           // built at upload; trilinear sampling when linear
    TextureFilter filter = TextureFilter::linear;
    TextureWrap wrap_u = TextureWrap::clamp;
    TextureWrap wrap_v = TextureWrap::clamp;
    bool coverage = true;           // R8: sample as (r, r, r, r)
};

class Texture {
public:
    Texture() = default;
    ~Texture();
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // `pixels` may be null (contents undefined, e.g. an atlas or a render target); rows top first,
    // tightly packed. Sizes outside 1..max_texture_size give an invalid texture.
    static Texture create(int width, int height, TextureFormat format, const void* pixels = nullptr,
                          const TextureOptions& options = {});
    static Texture from_image(const Image& image, const TextureOptions& options = {});

    bool valid() const { return id_ != 0; }
    // Made in the context that is current now (not in one that has since gone).
    bool current() const { return id_ != 0 && generation_ == gl_generation(); }
    uint32_t id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool has_mipmaps() const { return mipmaps_; }

    // Rewrites a rectangle (top-left origin); refused when it leaves the texture.
    bool update(const IRect& rect, const void* pixels);
    void generate_mipmaps();
    void set_filter(TextureFilter filter);
    void set_wrap(TextureWrap u, TextureWrap v);
    void bind(uint32_t unit) const;

private:
    void release();

    uint32_t id_ = 0;
    uint64_t generation_ = 0;
    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::rgba8;
    TextureFilter filter_ = TextureFilter::linear;
    bool mipmaps_ = false;
};

}  // namespace olg
