#include "game/net/art.h"

#include "engine/core/log.h"
#include "engine/io/image.h"
#include "game/net/api.h"
#include "game/net/disk_cache.h"

namespace olg::game {
namespace {

// Decoded by what the bytes are, not by the name's extension, so a mislabelled picture still shows.
std::shared_ptr<CanvasTexture> decode(const std::vector<uint8_t>& bytes, const std::string& path) {
    auto image = decode_image(bytes);
    if (!image || image->width > Art::MAX_SIDE || image->height > Art::MAX_SIDE) return nullptr;
    TextureOptions options;
    options.mipmaps = true;
    return CanvasTexture::from_image(std::move(*image), path, options);
}

}  // namespace

Art::Art(Api* api) : Node("Art"), api_(api) {}

Task<std::shared_ptr<CanvasTexture>> Art::tex(std::string path) {
    if (path.empty()) co_return nullptr;
    if (const auto it = memory_.find(path); it != memory_.end()) co_return it->second;
    Task<std::shared_ptr<CanvasTexture>> loading = loads_.get(this, path, &Art::load);
    std::shared_ptr<CanvasTexture> result = co_await loading;
    co_return result;
}

// Art's own task, so its result is kept whoever asked first.
Task<std::shared_ptr<CanvasTexture>> Art::load(std::string path) {
    Task<std::shared_ptr<CanvasTexture>> reading = read(path);
    std::shared_ptr<CanvasTexture> texture = co_await reading;
    memory_[path] = texture;
    co_return texture;
}

Task<std::shared_ptr<CanvasTexture>> Art::read(std::string path) {
    // A stored file is tried first; one that does not decode is dropped and fetched again once.
    if (auto stored = DiskCache::read(path)) {
        if (auto texture = decode(*stored, path)) co_return texture;
        DiskCache::remove(path);
    }
    Api* api = api_.get();
    if (!api) co_return nullptr;
    Task<std::vector<uint8_t>> download = api->get_bytes(path, MAX_BYTES);
    std::vector<uint8_t> bytes = co_await download;
    if (bytes.empty()) co_return nullptr;
    auto texture = decode(bytes, path);
    if (!texture) {
        logf_error("G0 picture does not decode: {}", escape_log(path.substr(0, 120)));
        co_return nullptr;
    }
    DiskCache::write(path, bytes);
    co_return texture;
}

}  // namespace olg::game
