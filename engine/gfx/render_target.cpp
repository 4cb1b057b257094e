/*
 * Builds an offscreen framebuffer and brings what was drawn into a texture or a CPU picture.
 * create goes through resize, which drops what was held and rebuilds it from options_. Without
 * MSAA, drawing lands in colour_ directly; with it, drawing goes to renderbuffers behind fbo_, and
 * resolve has to copy the colour into colour_ before that is sampled. read_rgba resolves by
 * itself. Each object owns its GL ids, and a move hands them over.
 */
#include "engine/gfx/render_target.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/log.h"
#include "engine/gfx/gl_caps.h"

namespace olg {

namespace {

bool framebuffer_complete(const char* what) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logf_error("render target: {} framebuffer incomplete (0x{:x})", what, unsigned(status));
        return false;
    }
    return true;
}

// Used when there is no colour attachment: desktop GL may call a framebuffer incomplete if its
// draw or read buffer names an attachment that is not there.
void no_colour_buffers() {
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
}

// GL gives the smallest count the device has at or above the one asked, so a device with only 4×
// (Mesa's llvmpipe) turns a cheap 2× into 4× at twice the cost. Halve until the device gives no
// more than asked; 1 when it has nothing that small.
int samples_at_most(const GLenum internal_format, const int asked) {
    // Kept for the life of the process, so each pair of format and count is probed once.
    static std::map<std::pair<GLenum, int>, int> known;
    const auto key = std::make_pair(internal_format, asked);
    if (const auto it = known.find(key); it != known.end()) return it->second;
    GLuint probe = 0;
    glGenRenderbuffers(1, &probe);
    glBindRenderbuffer(GL_RENDERBUFFER, probe);
    int found = 1;
    for (int s = asked; s > 1; s /= 2) {
        // One pixel is enough, since only the sample count the driver picked is read back.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, internal_format, 1, 1);
        GLint got = 0;
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &got);
        // On a device with 2, 4 and 8 samples, asking for 6 gets 8, which is refused; the next try
        // asks for 3, gets 4 and keeps it.
        if (got > 1 && got <= asked) {
            found = got;
            break;
        }
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glDeleteRenderbuffers(1, &probe);
    known.emplace(key, found);
    return found;
}

}  // namespace

RenderTarget RenderTarget::create(int width, int height, const RenderTargetOptions& options) {
    RenderTarget target;
    target.options_ = options;
    // A failure hands back a fresh target, so valid() is false and the options are the defaults.
    if (!target.resize(width, height)) return RenderTarget();
    return target;
}

bool RenderTarget::resize(int width, int height) {
    // The old contents go first, so a failed resize leaves an invalid target rather than the
    // former one.
    release();
    if (!gl_ready()) {
        log_error("render target: no GL context");
        return false;
    }
    const GlCaps& caps = gl_caps();
    if (width <= 0 || height <= 0 || width > caps.max_texture_size || height > caps.max_texture_size) {
        logf_error("render target: bad size {}x{}", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    hdr_ = options_.hdr && caps.hdr_targets() && options_.colour;
    const TextureFormat colour_format = hdr_ ? TextureFormat::rgba16f : TextureFormat::rgba8;
    const GLenum colour_internal = hdr_ ? GL_RGBA16F : GL_RGBA8;
    samples_ = std::clamp(options_.samples, 1, caps.max_samples);
    // Probed with the format that will hold the samples: the colour format, or depth when there is
    // no colour.
    if (samples_ > 1) samples_ = samples_at_most(options_.colour ? colour_internal : GL_DEPTH24_STENCIL8, samples_);
    const bool msaa = samples_ > 1;

    // Remembered before anything is bound, so that building a target does not change where the
    // caller draws.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);

    if (options_.colour) {
        colour_ = Texture::create(width, height, colour_format, nullptr, {.filter = options_.filter});
        if (!colour_.valid()) {
            release();
            return false;
        }
    }
    // Without colour, depth is the target's one result and so becomes a texture even if not asked
    // for. MSAA overrides both cases: depth then lives in a renderbuffer and depth() stays an
    // empty texture.
    const bool depth_as_texture = options_.depth && (options_.depth_texture || !options_.colour) && !msaa;
    if (depth_as_texture) {
        depth_ = Texture::create(width, height, TextureFormat::depth24);
        if (!depth_.valid()) {
            release();
            return false;
        }
    }

    GLuint id = 0;
    glGenFramebuffers(1, &id);
    // Stored in the member at once, so release() can free it if a later step fails.
    fbo_ = id;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // The samples need storage of their own; colour_ is attached further down to the resolve
    // framebuffer.
    if (msaa && options_.colour) {
        glGenRenderbuffers(1, &id);
        colour_rb_ = id;
        glBindRenderbuffer(GL_RENDERBUFFER, colour_rb_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, colour_internal, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_rb_);
    } else if (options_.colour) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_.id(), 0);
    } else {
        no_colour_buffers();
    }
    if (depth_as_texture) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.id(), 0);
    } else if (options_.depth) {
        glGenRenderbuffers(1, &id);
        depth_rb_ = id;
        glBindRenderbuffer(GL_RENDERBUFFER, depth_rb_);
        // Colour and depth must have the same sample count, or the framebuffer is incomplete.
        if (msaa) {
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_rb_);
    }
    // Looks at the bound framebuffer, so it has to run before the resolve framebuffer is bound.
    bool ok = framebuffer_complete("draw");
    if (ok && msaa && options_.colour) {
        glGenFramebuffers(1, &id);
        resolve_fbo_ = id;
        glBindFramebuffer(GL_FRAMEBUFFER, resolve_fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_.id(), 0);
        ok = framebuffer_complete("resolve");
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    // gl_check stands on the left so that it runs, and drains the pending errors, even when ok is
    // already false.
    ok = gl_check("render target create") && ok;
    if (!ok) release();
    return ok;
}

RenderTarget::~RenderTarget() { release(); }

// The members start at their defaults, so the assignment has nothing of its own to free.
RenderTarget::RenderTarget(RenderTarget&& other) noexcept { *this = std::move(other); }

RenderTarget& RenderTarget::operator=(RenderTarget&& other) noexcept {
    if (this != &other) {
        release();
        options_ = other.options_;
        width_ = other.width_;
        height_ = other.height_;
        hdr_ = other.hdr_;
        samples_ = other.samples_;
        fbo_ = other.fbo_;
        resolve_fbo_ = other.resolve_fbo_;
        colour_rb_ = other.colour_rb_;
        depth_rb_ = other.depth_rb_;
        colour_ = std::move(other.colour_);
        depth_ = std::move(other.depth_);
        // Without this the destructor of the moved-from target would delete objects that now
        // belong here.
        other.fbo_ = other.resolve_fbo_ = other.colour_rb_ = other.depth_rb_ = 0;
        other.width_ = other.height_ = 0;
    }
    return *this;
}

void RenderTarget::release() {
    // Without a ready context no GL call is made and the ids are merely forgotten.
    if (gl_ready()) {
        GLuint ids[2] = {fbo_, resolve_fbo_};
        // GL ignores id 0 in both delete calls, so unused slots need no test.
        glDeleteFramebuffers(2, ids);
        GLuint buffers[2] = {colour_rb_, depth_rb_};
        glDeleteRenderbuffers(2, buffers);
    }
    // Zeroed ids make a repeated release() do nothing more in GL.
    fbo_ = resolve_fbo_ = colour_rb_ = depth_rb_ = 0;
    colour_ = Texture();
    depth_ = Texture();
    width_ = height_ = 0;
}

void RenderTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    set_viewport({0, 0, width_, height_});
}

void RenderTarget::bind_default(glm::ivec2 drawable_size) {
    glBindFramebuffer(GL_FRAMEBUFFER, screen_framebuffer());
    set_viewport({0, 0, drawable_size.x, drawable_size.y});
}

void RenderTarget::resolve() const {
    // No resolve framebuffer means there are no separate colour samples to copy.
    if (!resolve_fbo_) return;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_fbo_);
    // Source and destination have the same size, as a multisample blit cannot scale. Only colour
    // is copied; multisampled depth stays in its renderbuffer.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

Image RenderTarget::read_rgba() const {
    // An invalid or depth-only target gives an empty picture.
    if (!fbo_ || !options_.colour) return Image();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    resolve();
    // glReadPixels cannot read a multisampled framebuffer, so the resolved one is bound when it
    // exists.
    glBindFramebuffer(GL_FRAMEBUFFER, resolve_fbo_ ? resolve_fbo_ : fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    Image image = make_image(width_, height_);
    if (hdr_) {
        std::vector<float> values(size_t(width_) * size_t(height_) * 4);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_FLOAT, values.data());
        for (size_t i = 0; i < values.size(); ++i) {
            // Clamped before the cast, as a float outside the byte range has no defined
            // conversion. 0.5 becomes 128 and 2.0 becomes 255.
            image.rgba[i] = uint8_t(std::clamp(values[i], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    } else {
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    // GL delivers the bottom row first.
    flip_rows(image);
    return image;
}

}  // namespace olg
