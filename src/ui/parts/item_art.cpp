/*
 * Resolves item pictures either from built-in content, loaded directly, or through a fetch
 * function that returns a coroutine task. The weak cache pointer and the owner check after the
 * await let the cache or the requesting node disappear while a picture is on its way. Showing a
 * picture in an icon picks between the two routes by the path's prefix.
 */
#include "ui/parts/item_art.h"

#include "engine/core/log.h"
#include "engine/core/weak.h"
#include "engine/io/content_path.h"
#include "engine/ui/texture_rect.h"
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

// Takes its arguments by value, so the coroutine frame keeps its own copies across the await.
Task<void> hand_over(Weak<Node> owner, ItemArt art, std::string path,
                     std::function<void(std::shared_ptr<CanvasTexture>)> done) {
    Task<std::shared_ptr<CanvasTexture>> t = art.tex(std::move(path));
    std::shared_ptr<CanvasTexture> tex = co_await t;
    if (owner.get()) done(std::move(tex));
}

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
    // Without a fetch function the caller gets a task that yields null, so it can await either
    // way.
    if (!fetch_) return nothing();
    return fetch_(std::move(path));
}

void ItemArt::fetch(Node* owner, std::string path, std::function<void(std::shared_ptr<CanvasTexture>)> done) const {
    if (!owner) return;
    spawn(owner, hand_over(Weak<Node>(owner), *this, std::move(path), std::move(done)));
}

void ItemArt::show_in(TextureRect* icon, const std::string& img) const {
    if (!icon || img.empty()) return;
    if (is_builtin(img)) {
        icon->set_texture(load_builtin(img));
        return;
    }
    if (!has_cache()) return;
    // The raw icon is used only after hand_over has found its owner, this same icon, alive. A null
    // picture leaves the icon as it was.
    fetch(icon, img, [icon](std::shared_ptr<CanvasTexture> tex) {
        if (tex) icon->set_texture(std::move(tex));
    });
}

}  // namespace olg::ui
