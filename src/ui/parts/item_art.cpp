#include "ui/parts/item_art.h"

#include "engine/core/log.h"
#include "engine/core/weak.h"
#include "engine/io/content_path.h"
#include "game/net/art.h"

namespace olg::ui {

namespace {

Task<std::shared_ptr<CanvasTexture>> from_cache(Weak<game::Art> art, std::string path) {
    game::Art* a = art.get();
    if (!a) co_return nullptr;
    Task<std::shared_ptr<CanvasTexture>> t = a->tex(std::move(path));
    co_return co_await t;
}

Task<std::shared_ptr<CanvasTexture>> nothing() { co_return nullptr; }

}  // namespace

ItemArt ItemArt::of(game::Art* art) {
    if (!art) return {};
    const Weak<game::Art> w(art);
    return ItemArt([w](std::string path) { return from_cache(w, std::move(path)); });
}

std::optional<std::string> ItemArt::builtin(const std::string_view img) {
    if (!is_builtin(img)) return std::nullopt;
    auto path = normalize_content_path(img.substr(BUILTIN.size()));
    if (!path) log_error("ItemArt: refused picture path");
    return path;
}

std::shared_ptr<CanvasTexture> ItemArt::load_builtin(const std::string_view img) {
    const auto path = builtin(img);
    return path ? CanvasTexture::load(*path) : nullptr;
}

Task<std::shared_ptr<CanvasTexture>> ItemArt::tex(std::string path) const {
    if (!fetch_) return nothing();
    return fetch_(std::move(path));
}

}  // namespace olg::ui
