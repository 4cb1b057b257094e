/*
 * Serves pictures from one map shared by the whole program and keyed by path alone, so the options
 * of the first get for a path also hold for later calls.
 */
#include "ui/premium/p_art.h"

#include <map>
#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/io/content_fs.h"

namespace olg::ui {

namespace {

std::map<std::string, std::shared_ptr<CanvasTexture>, std::less<>>& pictures() {
    // Built on first use, so it is ready even for static initialisers.
    static std::map<std::string, std::shared_ptr<CanvasTexture>, std::less<>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<CanvasTexture> PArt::get(const std::string_view path, const TextureOptions& options) {
    auto& cache = pictures();
    if (const auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<CanvasTexture> picture;
    if (const auto bytes = ContentFs::read(path))
        picture = CanvasTexture::from_bytes(*bytes, std::string(path), options);
    if (!picture) log_error(fmt::format("premium: no picture \"{}\"", escape_log(path)));
    // Stores null too, which keeps the error above from repeating.
    cache.emplace(std::string(path), picture);
    return picture;
}

void PArt::put(const std::string_view path, std::shared_ptr<CanvasTexture> picture) {
    // Assignment replaces an existing entry, where emplace would keep it.
    pictures()[std::string(path)] = std::move(picture);
}

void PArt::forget() { pictures().clear(); }

}  // namespace olg::ui
