// D: the flat demo records of the premium development scenes and their pictures. The pictures
// are ours, drawn by the theme generator into DIR, one WebP per picture key.
//
//   cell->set_item(D::tex("demo_axe"), 4);       // null for a missing picture or a bad key
//   for (const auto& rec : D::ITEMS) tray_cell(rec["img"], rec["t"], rec.value("k", 0));
//
// ITEMS: eight pieces of gear ("n", "img", "t", "q", "line", "pw", "cmp", "props", "sel", "dis")
// then four stacks ("k" in place of "q", "pw", "cmp"); HERO: one hero card; ORBS: six technique
// orbs in bar order. All fixed.
//
// A key is letters, digits, "_" and "-" only, so no key can reach outside DIR.
#pragma once

#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/ui/canvas_texture.h"
#include "ui/parts/item_art.h"

namespace olg::ui {

class D {
public:
    D() = delete;

    static constexpr std::string_view DIR = "ui/premium/demo";
    static const nlohmann::json ITEMS, HERO, ORBS;

    static bool valid_key(std::string_view key);
    // The picture of a key (DIR/key.webp), read once; null when missing or when the key is bad.
    static std::shared_ptr<CanvasTexture> tex(std::string_view key);
    // A picture source that answers at once with tex of the picture path taken as a key.
    static ItemArt art();
};

}  // namespace olg::ui
