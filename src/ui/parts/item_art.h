// ItemArt: where the item widgets get their pictures. A picture path with the prefix "res://" is
// built-in content ("res://ui/skin/fist.png" is the content file "ui/skin/fist.png"): normalised,
// refused when absolute or holding "..", and loaded at once. Every other path is the server's
// and goes through the texture cache (`Art::tex`, which caps what it decodes); without a cache
// server pictures are not shown.
//
//   cell->set_item(item, ItemArt::of(main->art));
//   cell->set_empty("res://ui/skin/slot_helmet.png", {});      // built-in only
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/task.h"
#include "engine/ui/canvas_texture.h"

namespace olg {
class Node;
class TextureRect;
}  // namespace olg

namespace olg::game {
class Art;
}

namespace olg::ui {

class ItemArt {
public:
    using Fetch = std::function<Task<std::shared_ptr<CanvasTexture>>(std::string path)>;
    static constexpr std::string_view BUILTIN = "res://";

    // No texture cache: built-in pictures only.
    ItemArt() = default;
    explicit ItemArt(Fetch fetch) : fetch_(std::move(fetch)) {}
    // The game's texture cache, held weakly (null: none).
    static ItemArt of(game::Art* art);

    bool has_cache() const { return bool(fetch_); }
    // The content path of a built-in picture path; nullopt for a server path or a refused one.
    static std::optional<std::string> builtin(std::string_view img);
    static bool is_builtin(std::string_view img) { return img.starts_with(BUILTIN); }
    // A built-in picture now (null when missing or refused).
    static std::shared_ptr<CanvasTexture> load_builtin(std::string_view img);
    // A server picture from the cache; null without a cache or on failure.
    Task<std::shared_ptr<CanvasTexture>> tex(std::string path) const;
    // Fetches a server picture on behalf of `owner` and hands it to `done` (null as `tex` gives
    // it); once the owner is gone nothing is handed over.
    void fetch(Node* owner, std::string path, std::function<void(std::shared_ptr<CanvasTexture>)> done) const;
    // Puts a picture into the icon: a built-in one at once, a server one when it has arrived.
    void show_in(TextureRect* icon, const std::string& img) const;

private:
    Fetch fetch_;
};

}  // namespace olg::ui
