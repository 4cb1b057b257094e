// An offscreen framebuffer: a colour texture with optional depth, optional MSAA with a resolve
// step, and HDR (RGBA16F) colour where the device renders to float targets.
//
//   RenderTarget rt = RenderTarget::create(1280, 720, {.hdr = true, .samples = 4});
//   rt.bind();                       // and the viewport
//   ... draw ...
//   rt.resolve();                    // MSAA samples into colour(); nothing to do without MSAA
//   RenderTarget::bind_default({w, h});
//   rt.colour().bind(0);
//
// HDR falls back to RGBA8 when float targets are missing or the compatibility path is on;
// is_hdr() tells what was made. A target never has more samples than asked: the most the device
// has at or below that count, else none (samples() tells).
// Rows follow GL: what was drawn at the top of clip space is the texture's last row (v = 1);
// read_rgba() gives rows top first, like a screenshot.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/gfx/pixels.h"
#include "engine/gfx/texture.h"

namespace olg {

struct RenderTargetOptions {
    bool colour = true;          // false: depth only (shadow maps)
    bool depth = true;
    bool depth_texture = false;  // depth kept in a sampled texture (without MSAA)
    bool hdr = false;
    int samples = 1;
    TextureFilter filter = TextureFilter::linear;
};

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(RenderTarget&& other) noexcept;
    RenderTarget& operator=(RenderTarget&& other) noexcept;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    static RenderTarget create(int width, int height, const RenderTargetOptions& options = {});

    bool valid() const { return fbo_ != 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    glm::ivec2 size() const { return {width_, height_}; }
    bool is_hdr() const { return hdr_; }
    int samples() const { return samples_; }
    const RenderTargetOptions& options() const { return options_; }

    // Rebuilds at a new size with the same options; false (and invalid) on failure.
    bool resize(int width, int height);

    void bind() const;
    // The screen (see screen_framebuffer()) and a viewport over all of it.
    static void bind_default(glm::ivec2 drawable_size);
    void resolve() const;

    const Texture& colour() const { return colour_; }
    const Texture& depth() const { return depth_; }
    uint32_t framebuffer_id() const { return fbo_; }

    // The resolved colour as RGBA8, rows top first; float colour is clamped to 0..1.
    Image read_rgba() const;

private:
    void release();

    RenderTargetOptions options_;
    int width_ = 0;
    int height_ = 0;
    bool hdr_ = false;
    int samples_ = 1;
    uint32_t fbo_ = 0;          // what is drawn into
    uint32_t resolve_fbo_ = 0;  // MSAA only: holds colour_
    uint32_t colour_rb_ = 0;    // MSAA colour samples
    uint32_t depth_rb_ = 0;
    Texture colour_;
    Texture depth_;
};

}  // namespace olg
