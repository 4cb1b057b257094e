#include "engine/ui/canvas_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/gfx/gl_caps.h"
#include "engine/gfx/gl_state.h"
#include "engine/gfx/render_target.h"
#include "engine/ui/canvas_effect.h"
#include "engine/ui/canvas_geometry.h"
#include "engine/ui/canvas_list.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/font.h"
#include "engine/ui/glyph_atlas.h"

namespace olg {

// What a list made in the batch, in window pixels, and everything that made it so.
struct CompiledList final : CanvasListCache {
    glm::mat3 to_window{1.0f};
    std::optional<Rect2> clip;
    Color modulate;
    uint64_t atlas_generation = 0;
    bool clipped_away = false;  // some of it fell outside the clip: moved, it may not
    std::vector<uint64_t> effect_revisions;
    std::vector<const Texture*> textures;  // GL textures of the list's pictures
    struct Part {
        CanvasState state;  // material -1: it is kept whole below
        std::optional<CanvasMaterial> material;
        uint32_t first_vertex = 0, vertex_count = 0;
        uint32_t first_index = 0, index_count = 0;  // indices relative to the part's first vertex
    };
    std::vector<Part> parts;
    std::vector<CanvasVertex> vertices;
    std::vector<uint32_t> indices;
    // Drawn again unchanged, a list of many triangles is baked: its pixels are drawn once into
    // the renderer's bake texture, and from then on it is one textured quad.
    uint32_t reuses = 0;
    uint64_t strip_generation = 0;  // of the strip its pictures and its bake are placed in
    bool baked = false;
    glm::vec2 bake_origin{0.0f};  // window pixels, whole: the quad's top left as made
    IRect bake_region;            // on page 0, rows top first
};

namespace {

// Brightens a texture beyond what a vertex colour can: a tint with channels above 1 is drawn as
// tint / boost with this shader multiplying by boost.
constexpr std::string_view kBoostSnippet = R"(
uniform float boost;
vec4 fragment(vec4 colour, vec2 uv) {
    vec4 t = texture_straight(uv);
    return vec4(min(t.rgb * colour.rgb * boost, vec3(1.0)), t.a * colour.a);
}
)";

glm::u8vec4 bytes(const Color& c) { return c.to_rgba8(); }

// Columns beside each glyph page (and rows, at least) for white, small pictures and baked lists,
// and the largest picture (either side) that goes there; larger ones keep a texture of their own.
constexpr int kStripWidth = 1024;
constexpr int kStripHeight = 2048;
constexpr int kLargestShared = 256;
// The white block at the strip's top left: its centre samples pure white under linear filtering.
constexpr int kWhiteBlock = 2;
// Baking: the least triangles and the largest side (window pixels) of a list worth it, how many
// times a list recorded again is drawn unchanged before it is, and how many frames a full strip
// waits before it starts over.
constexpr size_t kBakeLeastTriangles = 48;
constexpr float kBakeLargest = 200.0f;
constexpr uint32_t kBakeAfterReuses = 2;
constexpr uint64_t kBakeRestartFrames = 60;

// Whether a picture may be drawn from the shared page: sampled the same way as its own texture
// would be (linear, clamped, no mipmaps, linear colour) and small enough.
bool shareable(const CanvasTexture& picture) {
    const TextureOptions& o = picture.options();
    return !picture.image().empty() && !picture.flip_y() && !o.mipmaps && !o.srgb && o.filter == TextureFilter::linear &&
           o.wrap_u == TextureWrap::clamp && o.wrap_v == TextureWrap::clamp && picture.width() <= kLargestShared &&
           picture.height() <= kLargestShared;
}

bool within_unit(const std::span<const glm::vec2> uvs) {
    for (const glm::vec2 uv : uvs)
        if (uv.x < 0.0f || uv.y < 0.0f || uv.x > 1.0f || uv.y > 1.0f) return false;
    return true;
}

// The current space (logical pixels) into window pixels.
glm::mat3 window_transform(const glm::mat3& transform, const float scale) {
    glm::mat3 to_window(1.0f);
    to_window[0][0] = scale;
    to_window[1][1] = scale;
    return to_window * transform;
}

// Window pixels per unit of the current space (its mean scale factor).
float window_pixels_per_unit(const glm::mat3& t, const float scale) {
    return std::sqrt(std::fabs(t[0][0] * t[1][1] - t[1][0] * t[0][1])) * scale;
}

uint64_t next_renderer_id() {
    static uint64_t last = 0;
    return ++last;
}

// A made list's triangles into the frame's batch, moved by whole window pixels.
void add_parts(CanvasBatch& batch, const CompiledList& made, const glm::vec2 offset) {
    const std::span<const CanvasVertex> vertices(made.vertices);
    const std::span<const uint32_t> indices(made.indices);
    for (const CompiledList::Part& part : made.parts)
        batch.add_prepared(part.state, part.material ? &*part.material : nullptr,
                           vertices.subspan(part.first_vertex, part.vertex_count),
                           indices.subspan(part.first_index, part.index_count), offset);
}

bool same_effects(const CanvasList& list, const std::vector<uint64_t>& revisions) {
    const auto& effects = list.effects();
    if (effects.size() != revisions.size()) return false;
    for (size_t i = 0; i < effects.size(); ++i)
        if ((effects[i] ? effects[i]->revision() : 0) != revisions[i]) return false;
    return true;
}

bool same_textures(const CanvasList& list, const std::vector<const Texture*>& textures) {
    const auto& pictures = list.textures();
    if (pictures.size() != textures.size()) return false;
    for (size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i]->gl_texture() != textures[i]) return false;
    return true;
}

}  // namespace

struct CanvasRenderer::Impl {
    struct Effect {
        std::shared_ptr<const CanvasEffect> effect;
        std::optional<CanvasMaterial> material;  // nullopt: draw plainly
    };
    std::vector<Effect> effects;
    std::map<std::shared_ptr<const CanvasEffectShader>, std::shared_ptr<const CanvasShader>> shaders;
    std::shared_ptr<const CanvasShader> boost;
    // The GL texture of a glyph page: the page's coverage as premultiplied white (RGBA), then a
    // strip of kStripWidth columns that starts with a block of white and, on page 0, holds small
    // pictures and baked lists. Shapes, text, those pictures and lists all sample one texture,
    // so they share draws.
    struct Page {
        Texture texture;
        uint64_t revision = 0;  // atlas page revision uploaded
    };
    // Pointers to page textures sit in the batch until it is drawn: pages never move.
    std::vector<std::unique_ptr<Page>> pages;
    uint64_t atlas_generation = 0;
    // Pictures in page 0's strip, by picture (the weak pointer tells a new picture at a freed
    // one's address); their places hold until the atlas starts over.
    struct Placed {
        std::weak_ptr<const CanvasTexture> picture;
        IRect rect;  // the picture's own pixels, inside a one-texel border copied from its edges
    };
    std::unordered_map<const CanvasTexture*, Placed> placed;
    // Shelves in page 0's free space: the strip beside the glyphs (starting after the white
    // block), then the rows below them. When both are full they start over (a while later, so a
    // space too small for what is on screen does not start over every frame).
    struct Shelves {
        IRect area;
        int x = 0, y = 0, h = 0;
    };
    Shelves shelves[2];
    uint64_t strip_generation = 1;
    bool strip_full = false, strip_clear = false;
    uint64_t frames = 0, strip_started = 0;
    int applied_clips = 0;
    std::optional<IRect> applied_clip;
    std::vector<CanvasVertex> scratch;
    std::vector<uint32_t> scratch_indices;
    std::vector<glm::u8vec4> texels;
    // Lists are made here, apart from the frame's batch, so their triangles keep the clips they
    // were made under (the frame's batch leaves out clips that cut nothing).
    CanvasBatch making;
    // Lists are baked into a target the size of page 0 (a texture is never drawn into while it
    // is sampled), at end_frame, then copied to their places on it.
    RenderTarget bake_target;
    CanvasBatch baking;
    std::vector<IRect> baked;  // places on page 0 to copy this frame
    uint32_t page_framebuffer = 0;
    const Texture* page_framebuffer_texture = nullptr;

    ~Impl() {
        if (page_framebuffer && gl_ready()) glDeleteFramebuffers(1, &page_framebuffer);
    }

    void start_shelves(const int page_size) {
        shelves[0] = {IRect{page_size, 0, kStripWidth, std::max(page_size, kStripHeight)}, kWhiteBlock + 1, 0, kWhiteBlock};
        shelves[1] = {IRect{0, page_size, page_size, std::max(0, kStripHeight - page_size)}};
    }

    // A place in page 0's free space (page texture pixels), or none when it is full.
    std::optional<IRect> allocate(const int page_size, const int w, const int h) {
        if (shelves[0].area.w == 0) start_shelves(page_size);
        for (Shelves& s : shelves) {
            if (s.x + w > s.area.w) {
                s.y += s.h + 1;
                s.x = 0;
                s.h = 0;
            }
            if (s.x + w > s.area.w || s.y + h > s.area.h) continue;
            const IRect place{s.area.x + s.x, s.area.y + s.y, w, h};
            s.x += w + 1;
            s.h = std::max(s.h, h);
            return place;
        }
        if (!strip_full) strip_started = frames;
        strip_full = true;
        return std::nullopt;
    }

    // An atlas started over has new pages: the textures of the old ones are dropped, and the
    // pictures placed on them.
    void follow_atlas(const GlyphAtlas& atlas) {
        if (atlas_generation == atlas.generation()) return;
        pages.clear();
        placed.clear();
        shelves[0] = shelves[1] = Shelves{};
        ++strip_generation;
        atlas_generation = atlas.generation();
    }

    std::shared_ptr<const CanvasShader> shader_for(const std::shared_ptr<const CanvasEffectShader>& source) {
        if (const auto it = shaders.find(source); it != shaders.end()) return it->second;
        auto compiled = std::make_shared<const CanvasShader>(source->name(), source->source());
        if (!compiled->valid()) logf_error("canvas: effect \"{}\" did not build", source->name());
        shaders.emplace(source, compiled);
        return compiled;
    }
};

CanvasRenderer::CanvasRenderer(GlyphAtlas* atlas)
    : impl_(std::make_unique<Impl>()), atlas_(atlas ? *atlas : GlyphAtlas::shared()), id_(next_renderer_id()) {}

CanvasRenderer::~CanvasRenderer() = default;

void CanvasRenderer::begin_frame(const glm::ivec2 target_size, const float scale) {
    Impl& im = *impl_;
    ++im.frames;
    if (im.strip_full && im.frames - im.strip_started >= kBakeRestartFrames) {
        // Full of pictures and lists that may be gone: start over; what is still drawn is placed
        // (and baked) again.
        ++im.strip_generation;
        im.placed.clear();
        im.shelves[0] = im.shelves[1] = Impl::Shelves{};
        im.strip_full = false;
        im.strip_clear = true;
        im.strip_started = im.frames;
    }
    batch_.clear();
    reset_stacks();
    set_scale(scale);
    target_size_ = glm::max(target_size, glm::ivec2(0));
    impl_->effects.clear();
    impl_->applied_clips = 0;
    impl_->applied_clip.reset();
}

void CanvasRenderer::end_frame() {
    if (!impl_->effects.empty()) log_error("canvas: frame ended with effects still pushed");
    Impl& im = *impl_;
    // Glyph pages: made as they are first drawn; what changed since this renderer's last
    // upload goes up here (several renderers may share one atlas).
    im.follow_atlas(atlas_);
    const int size = atlas_.page_size();
    for (size_t p = 0; p < im.pages.size(); ++p) {
        if (!im.pages[p] || !im.pages[p]->texture.valid()) continue;
        Impl::Page& page = *im.pages[p];
        const auto dirty = atlas_.changed_since(static_cast<int>(p), page.revision);
        if (!dirty) continue;
        const std::vector<uint8_t>& src = atlas_.page_pixels(static_cast<int>(p));
        im.texels.resize(static_cast<size_t>(dirty->w) * static_cast<size_t>(dirty->h));
        glm::u8vec4* out = im.texels.data();
        for (int y = 0; y < dirty->h; ++y) {
            const uint8_t* row = &src[static_cast<size_t>(dirty->y + y) * static_cast<size_t>(size) + static_cast<size_t>(dirty->x)];
            for (int x = 0; x < dirty->w; ++x) *out++ = glm::u8vec4(row[x]);
        }
        page.texture.update(*dirty, im.texels.data());
    }
    if (im.strip_clear || !im.baking.empty()) draw_bakes();
    if (target_size_.x > 0 && target_size_.y > 0) batch2d_.draw(batch_, target_size_);
}

void CanvasRenderer::draw_bakes() {
    Impl& im = *impl_;
    GLint outer_target = 0;
    GLint outer_viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &outer_target);
    glGetIntegerv(GL_VIEWPORT, outer_viewport);
    const Texture* page = page_texture(0);
    if (im.page_framebuffer_texture != page) {
        if (!im.page_framebuffer) glGenFramebuffers(1, &im.page_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, im.page_framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, page->id(), 0);
        im.page_framebuffer_texture = page;
    }
    const int size = atlas_.page_size();
    if (im.strip_clear) {
        glBindFramebuffer(GL_FRAMEBUFFER, im.page_framebuffer);
        set_viewport({0, 0, page->width(), page->height()});
        // All of the strip but its white block (the page's rows as GL counts them: no flip).
        glEnable(GL_SCISSOR_TEST);
        glScissor(size + kWhiteBlock, 0, kStripWidth - kWhiteBlock, page->height());
        clear_colour(glm::vec4(0.0f));
        glScissor(size, kWhiteBlock, kWhiteBlock, page->height() - kWhiteBlock);
        clear_colour(glm::vec4(0.0f));
        glScissor(0, size, size, std::max(0, page->height() - size));
        clear_colour(glm::vec4(0.0f));
        glDisable(GL_SCISSOR_TEST);
        if (im.bake_target.valid()) {
            im.bake_target.bind();
            clear_colour(glm::vec4(0.0f));
        }
        im.strip_clear = false;
    }
    if (!im.baking.empty() && im.bake_target.valid()) {
        im.bake_target.bind();
        batch2d_.draw(im.baking, im.bake_target.size());
        // The target's rows run bottom up from what was drawn at its top; the page's run top
        // down: each place is copied upside down.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, im.bake_target.framebuffer_id());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, im.page_framebuffer);
        const int rows = im.bake_target.height();
        for (const IRect& r : im.baked)
            glBlitFramebuffer(r.x, rows - r.y - r.h, r.x + r.w, rows - r.y, r.x, r.y + r.h, r.x + r.w, r.y, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
    }
    im.baking.clear();
    im.baked.clear();
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(outer_target));
    set_viewport({outer_viewport[0], outer_viewport[1], outer_viewport[2], outer_viewport[3]});
}

bool CanvasRenderer::draw_baked(CompiledList& made, const glm::vec2 offset) {
    if (!made.baked && (++made.reuses < kBakeAfterReuses || !bake(made))) return false;
    const Texture* page = page_texture(0);
    const glm::vec2 texture_size(page->width(), page->height());
    const IRect& r = made.bake_region;
    const glm::vec2 low = made.bake_origin + offset, high = low + glm::vec2(r.w, r.h);
    const glm::vec2 uv0 = glm::vec2(r.x, r.y) / texture_size, uv1 = glm::vec2(r.x + r.w, r.y + r.h) / texture_size;
    const glm::u8vec4 white(255);
    const CanvasVertex quad[4] = {{low, uv0, white}, {{high.x, low.y}, {uv1.x, uv0.y}, white}, {high, uv1, white},
                                  {{low.x, high.y}, {uv0.x, uv1.y}, white}};
    static constexpr uint32_t order[6] = {0, 1, 2, 0, 2, 3};
    CanvasState state;
    state.texture = page;
    state.clip = made.parts.front().state.clip;
    batch_.add_prepared(state, nullptr, quad, order);
    return true;
}

bool CanvasRenderer::bake(CompiledList& made) {
    Impl& im = *impl_;
    if (made.parts.empty()) return false;
    // Only premultiplied drawing under one clip composes the same from a baked picture, and only
    // shaders that do not read where they draw shade the same in the bake. Lists of many
    // triangles are worth baking, and so are shaded ones, which would take draws of their own.
    bool shaded = false;
    for (const CompiledList::Part& part : made.parts) {
        if (part.state.blend != BlendMode::premultiplied || part.state.clip != made.parts.front().state.clip) return false;
        if (part.material) {
            if (!part.material->shader() || part.material->shader()->reads_target()) return false;
            shaded = true;
        }
    }
    if (!shaded && made.indices.size() / 3 < kBakeLeastTriangles) return false;
    glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const CanvasVertex& v : made.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    low = glm::floor(low) - 1.0f;
    high = glm::ceil(high) + 1.0f;
    const glm::vec2 size = high - low;
    if (size.x > kBakeLargest || size.y > kBakeLargest) return false;
    if (!im.bake_target.valid()) {
        const Texture* page = page_texture(0);
        im.bake_target = RenderTarget::create(page->width(), page->height(), {.depth = false});
        if (!im.bake_target.valid()) return false;
        GLint outer_target = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &outer_target);
        glBindFramebuffer(GL_FRAMEBUFFER, im.bake_target.framebuffer_id());
        glDisable(GL_SCISSOR_TEST);
        clear_colour(glm::vec4(0.0f));
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(outer_target));
    }
    const std::optional<IRect> place = im.allocate(atlas_.page_size(), int(size.x), int(size.y));
    if (!place) return false;
    made.baked = true;
    made.bake_region = *place;
    made.bake_origin = low;
    im.baked.push_back(*place);
    const glm::vec2 into = glm::vec2(place->x, place->y) - low;
    const std::span<const CanvasVertex> vertices(made.vertices);
    const std::span<const uint32_t> indices(made.indices);
    for (const CompiledList::Part& part : made.parts) {
        CanvasState whole = part.state;
        whole.clip.reset();
        im.baking.add_prepared(whole, part.material ? &*part.material : nullptr,
                               vertices.subspan(part.first_vertex, part.vertex_count),
                               indices.subspan(part.first_index, part.index_count), into);
    }
    return true;
}

// ---- state ----

float CanvasRenderer::prepare(const Texture* texture, const CanvasMaterial* override_material) {
    Impl& im = *impl_;
    const float s = scale();
    batch_.set_transform(window_transform(transform(), s));

    // Clip: the canvas already intersects nested clips, so one batch level is enough.
    std::optional<IRect> want;
    if (const auto& c = clip()) {
        const int x0 = static_cast<int>(std::floor(c->position.x * s)), y0 = static_cast<int>(std::floor(c->position.y * s));
        const int x1 = static_cast<int>(std::ceil(c->end().x * s)), y1 = static_cast<int>(std::ceil(c->end().y * s));
        want = IRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    if (want != im.applied_clip) {
        while (im.applied_clips > 0) {
            batch_.pop_clip();
            --im.applied_clips;
        }
        if (want) {
            batch_.push_clip(*want);
            ++im.applied_clips;
        }
        im.applied_clip = want;
    }

    const CanvasMaterial* material =
        !im.effects.empty() && im.effects.back().material ? &*im.effects.back().material : override_material;
    if (material) {
        // A shader may read the UVs or sample around them: it gets the texture as it is.
        batch_.set_material(*material);
        batch_.set_texture(texture);
        batch_.set_uv_transform({0.0f, 0.0f}, {1.0f, 1.0f});
    } else if (!texture) {
        // Plain shapes sample the white block of the glyph page in use, so text and pictures
        // around them stay in one draw.
        batch_.clear_material();
        const Texture* page = nullptr;
        for (const auto& p : im.pages)
            if (p && &p->texture == batch_.state().texture) page = &p->texture;
        if (!page) page = page_texture(0);
        batch_.set_texture(page);
        const glm::vec2 texture_size(page->width(), page->height());
        batch_.set_uv_transform(glm::vec2(float(atlas_.page_size() + kWhiteBlock / 2), float(kWhiteBlock / 2)) / texture_size,
                                {0.0f, 0.0f});
    } else {
        batch_.clear_material();
        batch_.set_texture(texture);
        batch_.set_uv_transform({0.0f, 0.0f}, {1.0f, 1.0f});
    }

    const float k = window_pixels_per_unit(transform(), s);
    return k > 1e-6f ? 1.0f / k : 1.0f;
}

// ---- shapes ----

namespace {

// A filled outline with the given triangles and, when feathered, a one-pixel soft edge: the
// fill is pulled in by half the feather and a ring fades out to half the feather outside.
void fill_shape(CanvasBatch& batch, std::vector<CanvasVertex>& verts, std::vector<uint32_t>& idx,
                const std::span<const glm::vec2> pts, const std::span<const uint32_t> triangles, const glm::u8vec4 colour,
                const float feather) {
    const size_t n = pts.size();
    if (n < 3 || triangles.size() < 3) return;
    verts.clear();
    idx.clear();
    if (feather <= 0.0f) {
        for (const glm::vec2 p : pts) verts.push_back({p, {0, 0}, colour});
        batch.add_triangles(verts, triangles);
        return;
    }
    const auto normals = outline_normals(pts, polygon_area2(pts) > 0.0f ? 1.0f : -1.0f);
    const float half = feather * 0.5f;
    const glm::u8vec4 clear{colour.r, colour.g, colour.b, 0};
    for (size_t i = 0; i < n; ++i) verts.push_back({pts[i] - normals[i] * half, {0, 0}, colour});
    for (size_t i = 0; i < n; ++i) verts.push_back({pts[i] + normals[i] * half, {0, 0}, clear});
    idx.assign(triangles.begin(), triangles.end());
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t j = (i + 1) % static_cast<uint32_t>(n);
        const uint32_t oi = i + static_cast<uint32_t>(n), oj = j + static_cast<uint32_t>(n);
        idx.insert(idx.end(), {i, oi, oj, i, oj, j});
    }
    batch.add_triangles(verts, idx);
}

// A stroke along points (closed or open), `width` wide, with feathered sides.
void stroke(CanvasBatch& batch, std::vector<CanvasVertex>& verts, std::vector<uint32_t>& idx,
            const std::span<const glm::vec2> pts_in, const glm::u8vec4 colour_in, const float width, const float feather,
            const bool closed) {
    std::vector<glm::vec2> pts;
    pts.reserve(pts_in.size());
    for (const glm::vec2 p : pts_in)
        if (pts.empty() || glm::distance(pts.back(), p) > 1e-5f) pts.push_back(p);
    if (closed && pts.size() > 2 && glm::distance(pts.front(), pts.back()) <= 1e-5f) pts.pop_back();
    const size_t n = pts.size();
    if (n < 2 || width <= 0.0f) return;

    glm::u8vec4 colour = colour_in;
    float half = width * 0.5f;
    float core = half;
    float edge = half;
    if (feather > 0.0f) {
        // Lines thinner than a pixel fade instead of shrinking.
        if (width < feather) {
            colour.a = static_cast<uint8_t>(std::lround(colour.a * (width / feather)));
            half = feather * 0.5f;
        }
        core = std::max(half - feather * 0.5f, 0.0f);
        edge = half + feather * 0.5f;
    }
    const glm::u8vec4 clear{colour.r, colour.g, colour.b, 0};
    const auto seg_normal = [](const glm::vec2 a, const glm::vec2 b) {
        const glm::vec2 d = glm::normalize(b - a);
        return glm::vec2(-d.y, d.x);
    };
    verts.clear();
    idx.clear();
    for (size_t i = 0; i < n; ++i) {
        glm::vec2 normal;
        const bool has_prev = closed || i > 0, has_next = closed || i + 1 < n;
        if (has_prev && has_next) {
            const glm::vec2 a = seg_normal(pts[(i + n - 1) % n], pts[i]);
            const glm::vec2 b = seg_normal(pts[i], pts[(i + 1) % n]);
            glm::vec2 m = a + b;
            const float len_sq = glm::dot(m, m);
            normal = len_sq > 1e-6f ? m * (2.0f / std::max(len_sq, 0.25f)) : a;
        } else if (has_next) {
            normal = seg_normal(pts[i], pts[i + 1]);
        } else {
            normal = seg_normal(pts[i - 1], pts[i]);
        }
        verts.push_back({pts[i] + normal * edge, {0, 0}, clear});
        verts.push_back({pts[i] + normal * core, {0, 0}, colour});
        verts.push_back({pts[i] - normal * core, {0, 0}, colour});
        verts.push_back({pts[i] - normal * edge, {0, 0}, clear});
    }
    const size_t segments = closed ? n : n - 1;
    for (size_t s = 0; s < segments; ++s) {
        const uint32_t a = static_cast<uint32_t>(4 * s), b = static_cast<uint32_t>(4 * ((s + 1) % n));
        for (uint32_t k = 0; k < 3; ++k) {
            if (feather <= 0.0f && k != 1) continue;
            idx.insert(idx.end(), {a + k, a + k + 1, b + k + 1, a + k, b + k + 1, b + k});
        }
    }
    if (feather <= 0.0f) {
        // Without feathering the core is the whole width.
        for (size_t i = 0; i < n; ++i) {
            verts[4 * i + 1].position = verts[4 * i].position;
            verts[4 * i + 2].position = verts[4 * i + 3].position;
            verts[4 * i + 1].colour = verts[4 * i + 2].colour = colour;
        }
    }
    batch.add_triangles(verts, idx);
}

std::vector<uint32_t> fan(const size_t n) {
    std::vector<uint32_t> idx;
    for (uint32_t i = 1; i + 1 < n; ++i) idx.insert(idx.end(), {0u, i, i + 1});
    return idx;
}

}  // namespace

void CanvasRenderer::draw_rect(const Rect2& rect, const Color& color) {
    if (rect.empty()) return;
    prepare(nullptr);
    batch_.add_rect(rect.position, rect.end(), bytes(color * modulate()));
}

void CanvasRenderer::draw_rect_outline(const Rect2& rect, const Color& color, const float width) {
    if (rect.empty() || width <= 0.0f) return;
    prepare(nullptr);
    const glm::u8vec4 c = bytes(color * modulate());
    const float w = std::min(width, std::min(rect.size.x, rect.size.y) * 0.5f);
    const glm::vec2 p = rect.position, e = rect.end();
    batch_.add_rect(p, {e.x, p.y + w}, c);
    batch_.add_rect({p.x, e.y - w}, e, c);
    batch_.add_rect({p.x, p.y + w}, {p.x + w, e.y - w}, c);
    batch_.add_rect({e.x - w, p.y + w}, {e.x, e.y - w}, c);
}

void CanvasRenderer::draw_gradient_rect(const Rect2& rect, const Color& top_left, const Color& top_right,
                                        const Color& bottom_right, const Color& bottom_left) {
    if (rect.empty()) return;
    prepare(nullptr);
    const Color& m = modulate();
    const glm::vec2 p = rect.position, e = rect.end();
    batch_.add_quad({p, {0, 0}, bytes(top_left * m)}, {{e.x, p.y}, {1, 0}, bytes(top_right * m)},
                    {e, {1, 1}, bytes(bottom_right * m)}, {{p.x, e.y}, {0, 1}, bytes(bottom_left * m)});
}

void CanvasRenderer::draw_texture(const CanvasTexture& texture, const Rect2& rect, const Color& tint,
                                  const std::optional<Rect2>& source) {
    if (rect.empty() || texture.width() <= 0 || texture.height() <= 0) return;
    Color c = tint * modulate();
    std::optional<CanvasMaterial> boost;
    const float most = std::max(std::max(c.r, c.g), c.b);
    if (most > 1.0f) {
        if (!impl_->boost) impl_->boost = std::make_shared<const CanvasShader>("canvas_tint_boost", kBoostSnippet);
        if (impl_->boost->valid()) {
            CanvasMaterial m(impl_->boost);
            m.set("boost", most);
            boost = std::move(m);
            c = Color(c.r / most, c.g / most, c.b / most, c.a);
        }
    }
    const Rect2 src = source.value_or(Rect2({0, 0}, texture.size()));
    glm::vec2 uv0 = src.position / texture.size();
    glm::vec2 uv1 = src.end() / texture.size();
    if (texture.flip_y()) {
        uv0.y = 1.0f - uv0.y;
        uv1.y = 1.0f - uv1.y;
    }
    const glm::vec2 corners[2] = {uv0, uv1};
    if (!prepare_picture(texture, corners, boost ? &*boost : nullptr)) return;
    batch_.add_rect(rect.position, rect.end(), bytes(c), uv0, uv1);
}

bool CanvasRenderer::prepare_picture(const CanvasTexture& picture, const std::span<const glm::vec2> uvs,
                                     const CanvasMaterial* override_material) {
    const bool plain = !override_material && (impl_->effects.empty() || !impl_->effects.back().material);
    if (const IRect* at = plain && within_unit(uvs) ? placed_picture(picture) : nullptr) {
        const Texture* page = page_texture(0);
        prepare(page);
        const glm::vec2 texture_size(page->width(), page->height());
        batch_.set_uv_transform(glm::vec2(at->x, at->y) / texture_size, glm::vec2(at->w, at->h) / texture_size);
        return true;
    }
    const Texture* gl = picture.gl_texture();
    if (!gl) return false;
    prepare(gl, override_material);
    return true;
}

const IRect* CanvasRenderer::placed_picture(const CanvasTexture& picture) {
    Impl& im = *impl_;
    im.follow_atlas(atlas_);
    if (const auto it = im.placed.find(&picture); it != im.placed.end()) {
        if (it->second.picture.lock().get() == &picture) return &it->second.rect;
        im.placed.erase(it);  // a freed picture's address, taken by a new one
    }
    std::weak_ptr<const CanvasTexture> owner = picture.weak_from_this();
    if (!shareable(picture) || owner.expired()) return nullptr;
    page_texture(0);
    const int w = picture.width() + 2, h = picture.height() + 2;
    const std::optional<IRect> at = im.allocate(atlas_.page_size(), w, h);
    if (!at) return nullptr;
    const IRect place = *at;

    // Premultiplied, with the edge texels repeated around it: linear sampling at the picture's
    // edge then reads what a clamped texture of its own would.
    const Image& image = picture.image();
    im.texels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const int sy = std::clamp(y - 1, 0, image.height - 1);
        for (int x = 0; x < w; ++x) {
            const int sx = std::clamp(x - 1, 0, image.width - 1);
            const uint8_t* in = &image.rgba[(static_cast<size_t>(sy) * static_cast<size_t>(image.width) + static_cast<size_t>(sx)) * 4];
            const unsigned a = in[3];
            im.texels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = {
                uint8_t((in[0] * a + 127) / 255), uint8_t((in[1] * a + 127) / 255), uint8_t((in[2] * a + 127) / 255), uint8_t(a)};
        }
    }
    im.pages[0]->texture.update(place, im.texels.data());
    const IRect inner{place.x + 1, place.y + 1, picture.width(), picture.height()};
    return &im.placed.emplace(&picture, Impl::Placed{std::move(owner), inner}).first->second.rect;
}

void CanvasRenderer::draw_textured_polygon(const CanvasTexture& texture, const std::span<const glm::vec2> points,
                                           const std::span<const glm::vec2> uvs, const Color& tint) {
    if (points.size() < 3 || uvs.size() != points.size()) {
        if (uvs.size() != points.size()) log_error("canvas: textured polygon needs one UV per point");
        return;
    }
    const auto tris = triangulate_polygon(points);
    if (!prepare_picture(texture, uvs)) return;
    const glm::u8vec4 c = bytes(tint * modulate());
    auto& verts = impl_->scratch;
    verts.clear();
    for (size_t i = 0; i < points.size(); ++i) {
        glm::vec2 uv = uvs[i];
        if (texture.flip_y()) uv.y = 1.0f - uv.y;
        verts.push_back({points[i], uv, c});
    }
    batch_.add_triangles(verts, tris);
}

void CanvasRenderer::draw_circle(const glm::vec2 center, const float radius, const Color& color, const bool antialiased) {
    if (radius <= 0.0f) return;
    const float feather = prepare(nullptr);
    const float two_pi = 2.0f * std::numbers::pi_v<float>;
    const int n = arc_segments(radius / feather, two_pi);
    auto pts = arc_points(center, radius, 0.0f, two_pi, n);
    pts.pop_back();
    const auto tris = fan(pts.size());
    fill_shape(batch_, impl_->scratch, impl_->scratch_indices, pts, tris, bytes(color * modulate()),
               antialiased ? feather : 0.0f);
}

void CanvasRenderer::draw_arc(const glm::vec2 center, const float radius, const float start_angle, const float end_angle,
                              const Color& color, const float width, const bool antialiased, const int segments) {
    if (radius <= 0.0f || width <= 0.0f || start_angle == end_angle) return;
    const float feather = prepare(nullptr);
    const float sweep = end_angle - start_angle;
    const bool full = std::fabs(sweep) >= 2.0f * std::numbers::pi_v<float> - 1e-4f;
    const int n = segments > 0 ? segments : arc_segments(radius / feather, sweep);
    auto pts = arc_points(center, radius, start_angle, end_angle, n);
    if (full) pts.pop_back();
    stroke(batch_, impl_->scratch, impl_->scratch_indices, pts, bytes(color * modulate()), width,
           antialiased ? feather : 0.0f, full);
}

void CanvasRenderer::draw_wedge(const glm::vec2 center, const float radius, const float start_angle,
                                const float end_angle, const Color& color, const bool antialiased, const int segments) {
    if (radius <= 0.0f || start_angle == end_angle) return;
    const float feather = prepare(nullptr);
    const float sweep = std::clamp(end_angle - start_angle, -2.0f * std::numbers::pi_v<float>, 2.0f * std::numbers::pi_v<float>);
    const int n = segments > 0 ? segments : arc_segments(radius / feather, sweep);
    std::vector<glm::vec2> pts{center};
    const auto arc = arc_points(center, radius, start_angle, start_angle + sweep, n);
    pts.insert(pts.end(), arc.begin(), arc.end());
    // A fan from the centre fills any sweep; the outline feathers it.
    const auto tris = fan(pts.size());
    fill_shape(batch_, impl_->scratch, impl_->scratch_indices, pts, tris, bytes(color * modulate()),
               antialiased ? feather : 0.0f);
}

void CanvasRenderer::draw_line(const glm::vec2 from, const glm::vec2 to, const Color& color, const float width,
                               const bool antialiased) {
    const glm::vec2 pts[2] = {from, to};
    draw_polyline(pts, color, width, antialiased, false);
}

void CanvasRenderer::draw_polyline(const std::span<const glm::vec2> points, const Color& color, const float width,
                                   const bool antialiased, const bool closed) {
    if (points.size() < 2) return;
    const float feather = prepare(nullptr);
    stroke(batch_, impl_->scratch, impl_->scratch_indices, points, bytes(color * modulate()), width,
           antialiased ? feather : 0.0f, closed);
}

void CanvasRenderer::draw_dashed_line(const glm::vec2 from, const glm::vec2 to, const Color& color, const float width,
                                      const float dash, const float gap, const bool antialiased) {
    const float length = glm::distance(from, to);
    if (length <= 0.0f || dash <= 0.0f) return;
    const glm::vec2 dir = (to - from) / length;
    const float step = dash + std::max(gap, 0.0f);
    // Bounded: a pathological dash length on a long line would otherwise make millions of quads.
    const int count = static_cast<int>(std::min(std::ceil(length / step), 10000.0f));
    for (int i = 0; i < count; ++i) {
        const float a = static_cast<float>(i) * step;
        const float b = std::min(a + dash, length);
        draw_line(from + dir * a, from + dir * b, color, width, antialiased);
    }
}

void CanvasRenderer::draw_polygon(const std::span<const glm::vec2> points, const Color& color, const bool antialiased) {
    if (points.size() < 3) return;
    const auto tris = triangulate_polygon(points);
    if (tris.empty()) return;
    const float feather = prepare(nullptr);
    fill_shape(batch_, impl_->scratch, impl_->scratch_indices, points, tris, bytes(color * modulate()),
               antialiased ? feather : 0.0f);
}

void CanvasRenderer::draw_colored_polygon(const std::span<const glm::vec2> points, const std::span<const Color> colors) {
    if (points.size() < 3 || colors.empty()) return;
    const auto tris = triangulate_polygon(points);
    if (tris.empty()) return;
    prepare(nullptr);
    auto& verts = impl_->scratch;
    verts.clear();
    for (size_t i = 0; i < points.size(); ++i)
        verts.push_back({points[i], {0, 0}, bytes(colors[std::min(i, colors.size() - 1)] * modulate())});
    batch_.add_triangles(verts, tris);
}

void CanvasRenderer::draw_triangles(const std::span<const glm::vec2> points, const std::span<const Color> colors,
                                    const std::span<const uint32_t> indices, const CanvasTexture* texture,
                                    const std::span<const glm::vec2> uvs) {
    if (points.empty() || indices.size() < 3 || colors.empty()) return;
    if (!texture)
        prepare(nullptr);
    else if (!prepare_picture(*texture, uvs))
        return;
    auto& verts = impl_->scratch;
    verts.clear();
    const Color& m = modulate();
    // Meshes hold few distinct colours (rings alternate two): convert each once.
    struct Converted {
        Color colour;
        glm::u8vec4 bytes;
    };
    Converted recent[4];
    int recent_count = 0, next_slot = 0;
    verts.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        glm::vec2 uv = i < uvs.size() ? uvs[i] : glm::vec2(0.0f);
        if (texture && texture->flip_y()) uv.y = 1.0f - uv.y;
        const Color& c = colors[std::min(i, colors.size() - 1)];
        int hit = -1;
        for (int k = 0; k < recent_count; ++k)
            if (recent[k].colour == c) {
                hit = k;
                break;
            }
        if (hit < 0) {
            hit = next_slot;
            recent[hit] = {c, bytes(c * m)};
            next_slot = (next_slot + 1) % 4;
            recent_count = std::min(recent_count + 1, 4);
        }
        verts.push_back({points[i], uv, recent[hit].bytes});
    }
    batch_.add_triangles(verts, indices);
}

void CanvasRenderer::draw_text(const Font& font, const glm::vec2 baseline, const std::string_view text, const float size,
                               const Color& color, const TextOutline& outline) {
    if (text.empty() || size <= 0.0f || !font.valid()) return;
    Impl& im = *impl_;
    const float s = scale();
    // Snap the baseline to a window pixel so glyphs stay sharp.
    const glm::vec2 screen = to_screen(baseline) * s;
    const glm::vec2 snapped = glm::round(screen);
    const float k = window_pixels_per_unit(transform(), s);
    const glm::vec2 origin = baseline + (k > 1e-6f ? (snapped - screen) / k : glm::vec2(0.0f));

    const auto emit = [&](const std::vector<GlyphQuad>& quads, const Color& c) {
        const glm::u8vec4 colour = bytes(c * modulate());
        int current_page = -1;
        for (const GlyphQuad& q : quads) {
            if (q.page != current_page) {
                const Texture* page = page_texture(q.page);
                prepare(page);
                batch_.set_uv_transform({0.0f, 0.0f}, glm::vec2(float(atlas_.page_size())) /
                                                          glm::vec2(float(page->width()), float(page->height())));
                current_page = q.page;
            }
            batch_.add_rect(origin + q.rect.position, origin + q.rect.end(), colour, q.uv0, q.uv1);
        }
    };
    im.follow_atlas(atlas_);
    if (outline.size > 0.0f && outline.color.a > 0.0f)
        emit(font.glyph_quads(text, size, s, outline.size, atlas_), outline.color);
    emit(font.glyph_quads(text, size, s, 0.0f, atlas_), color);
}

void CanvasRenderer::draw_list(const CanvasList& list) {
    Impl& im = *impl_;
    // An effect from outside the list, or pushes the list leaves behind, would change what the
    // triangles mean: such lists are simply drawn again.
    if (list.empty() || !list.balanced() || !im.effects.empty()) {
        list.replay(*this);
        return;
    }
    im.follow_atlas(atlas_);
    const glm::mat3 to_window = window_transform(transform(), scale());

    auto* made = static_cast<CompiledList*>(list.cache(id_));
    // Moved by whole window pixels (a scrolled list, a dragged window), the same triangles move
    // along: glyphs stay on the pixel grid they were snapped to. Clips of the list's own would
    // have to move too, and what the clip left out could come into view: such lists are made
    // again.
    const glm::vec2 shift = made ? glm::vec2(to_window[2]) - glm::vec2(made->to_window[2]) : glm::vec2(0.0f);
    const glm::vec2 whole = glm::round(shift);
    const bool unmoved = whole == glm::vec2(0.0f);
    const bool whole_pixels = (unmoved || (!list.clips() && !made->clipped_away)) && std::fabs(shift.x - whole.x) < 1e-3f &&
                              std::fabs(shift.y - whole.y) < 1e-3f;
    if (made && whole_pixels && made->to_window[0] == to_window[0] && made->to_window[1] == to_window[1] &&
        made->clip == clip() && made->modulate == modulate() && made->atlas_generation == im.atlas_generation &&
        made->strip_generation == im.strip_generation &&
        same_effects(list, made->effect_revisions) && same_textures(list, made->textures)) {
        if (list.clips() || !draw_baked(*made, whole)) add_parts(batch_, *made, whole);
        ++lists_reused_;
        return;
    }
    ++lists_made_;

    auto fresh = std::make_unique<CompiledList>();
    fresh->to_window = to_window;
    fresh->clip = clip();
    fresh->modulate = modulate();
    for (const auto& effect : list.effects()) fresh->effect_revisions.push_back(effect ? effect->revision() : 0);
    for (const CanvasTexture* picture : list.textures()) fresh->textures.push_back(picture->gl_texture());
    fresh->atlas_generation = im.atlas_generation;
    fresh->strip_generation = im.strip_generation;

    // Made apart from the frame's batch, with every clip it is drawn under; the batch state
    // that prepare() keeps in step is put back afterwards.
    CanvasBatch& made_into = im.making;
    made_into.clear();
    made_into.set_clips_kept(true);
    std::swap(batch_, made_into);
    const int clips_before = std::exchange(im.applied_clips, 0);
    const std::optional<IRect> clip_before = std::exchange(im.applied_clip, std::nullopt);
    list.replay(*this);
    std::swap(batch_, made_into);
    im.applied_clips = clips_before;
    im.applied_clip = clip_before;

    fresh->clipped_away = made_into.dropped_by_clip() > 0;
    const auto& vertices = made_into.vertices();
    const auto& indices = made_into.indices();
    for (const CanvasCommand& command : made_into.commands()) {
        if (command.index_count == 0) continue;
        const uint32_t from = command.first_index, to = command.first_index + command.index_count;
        uint32_t low = indices[from], high = indices[from];
        for (uint32_t i = from; i < to; ++i) {
            low = std::min(low, indices[i]);
            high = std::max(high, indices[i]);
        }
        CompiledList::Part part;
        part.state = command.state;
        part.state.material = -1;
        if (command.state.material >= 0) part.material = made_into.materials()[static_cast<size_t>(command.state.material)];
        part.first_vertex = static_cast<uint32_t>(fresh->vertices.size());
        part.vertex_count = high - low + 1;
        part.first_index = static_cast<uint32_t>(fresh->indices.size());
        part.index_count = to - from;
        fresh->vertices.insert(fresh->vertices.end(), vertices.begin() + low, vertices.begin() + high + 1);
        for (uint32_t i = from; i < to; ++i) fresh->indices.push_back(indices[i] - low);
        fresh->parts.push_back(std::move(part));
    }
    add_parts(batch_, *fresh, glm::vec2(0.0f));
    // Glyphs drawn for the first time may have filled the atlas and started it over: what was
    // drawn before that used the old pages.
    if (atlas_.generation() != fresh->atlas_generation) return;
    // A list drawn for the first time since its first recording (a window just opened) is baked
    // at once; one recorded again, or drawn under a new transform, clip or modulate (a fade),
    // waits until it has stayed unchanged for a while.
    if (!made && list.recordings() == 1 && !list.clips()) bake(*fresh);
    list.set_cache(id_, std::move(fresh));
}

const Texture* CanvasRenderer::page_texture(const int page) {
    Impl& im = *impl_;
    if (page >= static_cast<int>(im.pages.size())) im.pages.resize(static_cast<size_t>(page) + 1);
    auto& slot = im.pages[static_cast<size_t>(page)];
    if (!slot) slot = std::make_unique<Impl::Page>();
    Impl::Page& p = *slot;
    if (!p.texture.valid()) {
        const int size = atlas_.page_size();
        const int width = size + kStripWidth, height = std::max(size, kStripHeight);
        im.texels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), glm::u8vec4(0));
        // Page 0 is made for shapes and pictures before any glyph may be on it.
        if (page < atlas_.page_count()) {
            const std::vector<uint8_t>& coverage = atlas_.page_pixels(page);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    im.texels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                        glm::u8vec4(coverage[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)]);
        }
        for (int y = 0; y < kWhiteBlock; ++y)
            for (int x = 0; x < kWhiteBlock; ++x)
                im.texels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(size + x)] = glm::u8vec4(255);
        p.texture = Texture::create(width, height, TextureFormat::rgba8, im.texels.data());
        // Everything so far is in the fresh upload.
        p.revision = atlas_.page_revision(page);
    }
    return &p.texture;
}

void CanvasRenderer::push_effect(std::shared_ptr<const CanvasEffect> effect) {
    Impl::Effect e{effect, std::nullopt};
    if (effect && effect->shader()) {
        auto shader = impl_->shader_for(effect->shader());
        if (shader->valid()) {
            CanvasMaterial m(shader);
            for (const CanvasEffect::Parameter& p : effect->parameters()) {
                std::visit(
                    [&](const auto& v) {
                        using V = std::decay_t<decltype(v)>;
                        if constexpr (std::is_same_v<V, std::shared_ptr<const CanvasTexture>>) {
                            if (v && v->gl_texture()) m.set(p.name, v->gl_texture());
                        } else {
                            m.set(p.name, v);
                        }
                    },
                    p.value);
            }
            e.material = std::move(m);
        }
    }
    impl_->effects.push_back(std::move(e));
}

void CanvasRenderer::pop_effect() {
    if (impl_->effects.empty()) {
        log_error("canvas: pop_effect without a push");
        return;
    }
    impl_->effects.pop_back();
}

}  // namespace olg
