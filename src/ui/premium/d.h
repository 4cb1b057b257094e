// D: the flat demo records of the premium development scenes and their pictures. The pictures
// are ours, drawn by the theme generator into DIR, one WebP per picture key.
//
//   cell->set_item(D::tex("demo_axe"), 4);       // null for a missing picture or a bad key
//
// A key is letters, digits, "_" and "-" only, so no key can reach outside DIR.
#pragma once

#include <memory>
#include <string_view>

#include "engine/ui/canvas_texture.h"
#include "ui/parts/item_art.h"

namespace olg::ui {

class D {
public:
    D() = delete;

    static constexpr std::string_view DIR = "ui/premium/demo";

    static bool valid_key(std::string_view key);
    // The picture of a key (DIR/key.webp), read once; null when missing or when the key is bad.
    static std::shared_ptr<CanvasTexture> tex(std::string_view key);
    // A picture source that answers at once with tex of the picture path taken as a key.
    static ItemArt art();
};

}  // namespace olg::ui
