/*
 * Creates, fills and configures 2D GL textures, each owned by one move-only object. Creation
 * checks the context and the size, uploads level 0, sets swizzle, wrap and filter, and gives the
 * texture up again when the GL check fails. The calls that change a texture bind it to whichever
 * unit is active and leave it bound there, so they disturb the caller's binding. The context
 * generation stored at creation decides whether the GL name may still be deleted later.
 */
#include "engine/gfx/texture.h"

#include <utility>

#include <epoxy/gl.h>

#include "engine/core/log.h"
#include "engine/gfx/gl_caps.h"
#include "engine/gfx/pixels.h"

namespace olg {

namespace {

// Keeps the internal format together with the client-side format and type, so that create() and
// update() describe pixels to GL in the same way.
struct FormatInfo {
    GLint internal;
    GLenum format;
    GLenum type;
};

FormatInfo info_of(TextureFormat format) {
    switch (format) {
        case TextureFormat::srgb8_alpha8: return {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE};
        case TextureFormat::r8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
        case TextureFormat::rgba16f: return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
        case TextureFormat::depth24: return {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT};
        case TextureFormat::rgba8: break;
    }
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

GLint wrap_of(TextureWrap wrap) {
    switch (wrap) {
        case TextureWrap::repeat: return GL_REPEAT;
        case TextureWrap::mirrored_repeat: return GL_MIRRORED_REPEAT;
        case TextureWrap::clamp: break;
    }
    return GL_CLAMP_TO_EDGE;
}

}  // namespace

Texture Texture::create(int width, int height, TextureFormat format, const void* pixels,
                        const TextureOptions& options) {
    Texture texture;
    if (!gl_ready()) {
        log_error("texture: no GL context");
        return texture;
    }
    if (width <= 0 || height <= 0 || width > gl_caps().max_texture_size || height > gl_caps().max_texture_size) {
        logf_error("texture: bad size {}x{}", width, height);
        return texture;
    }
    // This comes before info_of() and the assignment to format_, so format() later reports
    // srgb8_alpha8 and not the rgba8 that was asked for. Other formats ignore the srgb option.
    if (format == TextureFormat::rgba8 && options.srgb) format = TextureFormat::srgb8_alpha8;
    const FormatInfo info = info_of(format);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed, while GL's default alignment of 4 expects padding: a 5-byte R8 row
    // would be read as 8 bytes and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, info.internal, width, height, 0, info.format, info.type, pixels);
    // The id must be stored before the setters below run, because they return early while id_ is
    // 0.
    texture.id_ = id;
    texture.generation_ = gl_generation();
    texture.width_ = width;
    texture.height_ = height;
    texture.format_ = format;
    // Only red is stored, and the swizzle fills the other channels when sampling. A texel of 0.5
    // reads as (0.5, 0.5, 0.5, 0.5) with coverage and as (0.5, 0, 0, 1) without.
    if (format == TextureFormat::r8) {
        const GLint coverage[4] = {GL_RED, GL_RED, GL_RED, GL_RED};
        const GLint plain[4] = {GL_RED, GL_ZERO, GL_ZERO, GL_ONE};
        const GLint* swizzle = options.coverage ? coverage : plain;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    }
    texture.set_wrap(options.wrap_u, options.wrap_v);
    // GLES 3.0 treats a depth texture sampled with linear filtering and no comparison as
    // incomplete, so the requested filter is overridden.
    texture.filter_ = format == TextureFormat::depth24 ? TextureFilter::nearest : options.filter;
    // Both branches end in set_filter(). It is needed even without mipmaps, since GL's default
    // minification filter expects them and a texture with level 0 alone would be incomplete.
    if (options.mipmaps && format != TextureFormat::depth24) {
        texture.generate_mipmaps();
    } else {
        texture.set_filter(texture.filter_);
    }
    if (!gl_check("texture create")) texture.release();
    return texture;
}

// The check comes first because create() gets a bare pointer and cannot tell whether the buffer is
// long enough for the size.
Texture Texture::from_image(const Image& image, const TextureOptions& options) {
    if (!is_consistent(image)) {
        log_error("texture: empty or malformed picture");
        return Texture();
    }
    return create(image.width, image.height, TextureFormat::rgba8, image.rgba.data(), options);
}

Texture::~Texture() { release(); }

// The members start at their defaults, so the release() inside the assignment finds id_ 0 and
// deletes nothing.
Texture::Texture(Texture&& other) noexcept { *this = std::move(other); }

Texture& Texture::operator=(Texture&& other) noexcept {
    if (this != &other) {
        release();
        id_ = other.id_;
        generation_ = other.generation_;
        width_ = other.width_;
        height_ = other.height_;
        format_ = other.format_;
        filter_ = other.filter_;
        mipmaps_ = other.mipmaps_;
        // Clearing the id alone hands over ownership, as release() skips an object whose id_ is 0.
        other.id_ = 0;
    }
    return *this;
}

void Texture::release() {
    // A name of another context may stand for one of this context's textures: never delete it here.
    if (id_ && gl_ready() && current()) {
        const GLuint id = id_;
        glDeleteTextures(1, &id);
    }
    id_ = 0;
}

bool Texture::update(const IRect& rect, const void* pixels) {
    if (!id_ || !pixels || rect.empty() || rect.x < 0 || rect.y < 0 || rect.x + rect.w > width_ ||
        rect.y + rect.h > height_ || format_ == TextureFormat::depth24) {
        log_error("texture: update outside the texture");
        return false;
    }
    const FormatInfo info = info_of(format_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, rect.x, rect.y, rect.w, rect.h, info.format, info.type, pixels);
    // Only level 0 was rewritten, so the smaller levels would still show the old pixels. The whole
    // chain is rebuilt however small the rectangle is.
    if (mipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
    return gl_check("texture update");
}

void Texture::generate_mipmaps() {
    if (!id_) return;
    glBindTexture(GL_TEXTURE_2D, id_);
    glGenerateMipmap(GL_TEXTURE_2D);
    // Must be set before set_filter(), which picks a mipmapped minification filter only when this
    // flag is true.
    mipmaps_ = true;
    set_filter(filter_);
}

void Texture::set_filter(TextureFilter filter) {
    if (!id_) return;
    filter_ = filter;
    glBindTexture(GL_TEXTURE_2D, id_);
    const bool linear = filter == TextureFilter::linear;
    GLint min = linear ? GL_LINEAR : GL_NEAREST;
    if (mipmaps_) min = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    // Mipmaps play no part in magnification, and GL accepts only these two values here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
}

void Texture::set_wrap(TextureWrap u, TextureWrap v) {
    if (!id_) return;
    glBindTexture(GL_TEXTURE_2D, id_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap_of(u));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap_of(v));
}

// The unit stays active afterwards, so later calls that bind a texture act on it too. An invalid
// texture has id 0 and unbinds the unit.
void Texture::bind(uint32_t unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, id_);
}

}  // namespace olg
