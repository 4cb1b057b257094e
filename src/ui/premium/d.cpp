#include "ui/premium/d.h"

#include <string>

#include "engine/core/log.h"
#include "ui/premium/p_art.h"

namespace olg::ui {

namespace {

Task<std::shared_ptr<CanvasTexture>> at_once(std::string key) { co_return D::tex(key); }

}  // namespace

bool D::valid_key(const std::string_view key) {
    if (key.empty()) return false;
    for (const char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

std::shared_ptr<CanvasTexture> D::tex(const std::string_view key) {
    if (!valid_key(key)) {
        if (!key.empty()) logf("D: not a picture key \"{}\"", escape_log(key));
        return nullptr;
    }
    static constexpr TextureOptions SAMPLING{.mipmaps = true};
    return PArt::get(std::string(DIR) + "/" + std::string(key) + ".webp", SAMPLING);
}

ItemArt D::art() {
    return ItemArt([](std::string path) { return at_once(std::move(path)); });
}

}  // namespace olg::ui
