/*
 * Holds a picture as CPU pixels and turns it into a GL texture only when gl_texture() is first
 * asked for one. load() normalizes the path, tries a cache shared by the process, then reads and
 * hands the bytes to from_bytes(), which decodes and passes on to from_image(). Pictures from
 * from_gl() skip all of that and lend out a texture they do not own. Failures are logged and come
 * back as null.
 */
#include "engine/ui/canvas_texture.h"

#include <map>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/gfx/gl_caps.h"
#include "engine/gfx/pixels.h"
#include "engine/io/content_fs.h"
#include "engine/io/content_path.h"

namespace olg {

namespace {

std::optional<std::vector<std::uint8_t>> read_content(const std::string_view path) { return ContentFs::read(path); }

// Returned by reference so that set_file_reader() can replace the function load() calls.
CanvasTexture::FileReader& reader() {
    static CanvasTexture::FileReader r = read_content;
    return r;
}

// Weak pointers, so the cache alone keeps no picture alive. An entry whose picture has gone stays
// until load() overwrites it.
std::map<std::string, std::weak_ptr<CanvasTexture>, std::less<>>& loaded() {
    static std::map<std::string, std::weak_ptr<CanvasTexture>, std::less<>> map;
    return map;
}

}  // namespace

std::shared_ptr<CanvasTexture> CanvasTexture::from_image(Image image, std::string name, const TextureOptions& options) {
    if (!is_consistent(image)) {
        log_error(fmt::format("canvas texture: \"{}\" is an empty or broken picture", escape_log(name)));
        return nullptr;
    }
    // The constructor is private, which rules out std::make_shared here.
    std::shared_ptr<CanvasTexture> t(new CanvasTexture());
    t->name_ = std::move(name);
    // The size is copied before the image is moved from.
    t->width_ = image.width;
    t->height_ = image.height;
    t->image_ = std::move(image);
    t->options_ = options;
    return t;
}

std::shared_ptr<CanvasTexture> CanvasTexture::from_bytes(const std::span<const std::uint8_t> bytes, std::string name,
                                                         const TextureOptions& options) {
    auto image = decode_image(bytes);
    if (!image) {
        log_error(fmt::format("canvas texture: \"{}\" is not a picture", escape_log(name)));
        return nullptr;
    }
    return from_image(std::move(*image), std::move(name), options);
}

std::shared_ptr<CanvasTexture> CanvasTexture::from_gl(const Texture* texture, std::string name, const bool flip_y) {
    if (!texture || !texture->valid()) {
        log_error(fmt::format("canvas texture: \"{}\" has no GL texture", escape_log(name)));
        return nullptr;
    }
    std::shared_ptr<CanvasTexture> t(new CanvasTexture());
    t->name_ = std::move(name);
    t->width_ = texture->width();
    t->height_ = texture->height();
    t->flip_y_ = flip_y;
    t->external_ = texture;
    return t;
}

std::shared_ptr<CanvasTexture> CanvasTexture::load(const std::string_view content_path) {
    const auto path = normalize_content_path(content_path);
    if (!path) {
        log_error(fmt::format("canvas texture: refused path \"{}\"", escape_log(content_path)));
        return nullptr;
    }
    auto& cache = loaded();
    // An expired entry locks to null and falls through to a fresh read.
    if (const auto it = cache.find(*path); it != cache.end())
        if (auto alive = it->second.lock()) return alive;
    const auto bytes = reader()(*path);
    if (!bytes) {
        log_error(fmt::format("canvas texture: cannot read \"{}\"", escape_log(*path)));
        return nullptr;
    }
    auto t = from_bytes(*bytes, *path);
    if (!t) return nullptr;
    t->content_path_ = *path;
    cache[*path] = t;
    return t;
}

void CanvasTexture::set_file_reader(FileReader r) {
    // An empty function restores the default reader. The cache is emptied so that load() cannot
    // return a picture the previous reader supplied; existing holders keep theirs.
    reader() = r ? std::move(r) : FileReader(read_content);
    loaded().clear();
}

// Needs no GL context: the modes are only recorded here, and gl_texture() applies them.
void CanvasTexture::set_wrap(const TextureWrap u, const TextureWrap v) {
    options_.wrap_u = u;
    options_.wrap_v = v;
    wrap_dirty_ = true;
}

const Texture* CanvasTexture::gl_texture() const {
    if (external_) return external_;
    if (uploaded_.valid() && !uploaded_.current()) {
        // Uploaded under a context that has gone: made again in this one.
        uploaded_ = Texture();
        upload_tried_ = false;
    }
    if (!uploaded_.valid() && !upload_tried_) {
        if (!gl_ready()) return nullptr;
        // Set before the attempt, so a failed upload is not repeated and logged at each draw.
        // While GL is not ready the flag stays clear, and a later call tries again.
        upload_tried_ = true;
        // A copy is premultiplied, since image_ must stay straight alpha for image() and for
        // another upload after a context change.
        Image premultiplied = image_;
        premultiply_alpha(premultiplied);
        uploaded_ = Texture::from_image(premultiplied, options_);
        // The upload already used the wrap modes in options_.
        wrap_dirty_ = false;
        if (!uploaded_.valid()) log_error(fmt::format("canvas texture: \"{}\" did not upload", escape_log(name_)));
    }
    if (!uploaded_.valid()) return nullptr;
    if (wrap_dirty_) {
        uploaded_.set_wrap(options_.wrap_u, options_.wrap_v);
        wrap_dirty_ = false;
    }
    return &uploaded_;
}

}  // namespace olg
