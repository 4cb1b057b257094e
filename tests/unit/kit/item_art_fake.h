// A texture cache for item-widget tests: every server picture waits until the test hands it over
// (or fails it), so arrival order and late arrivals can be staged.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/io/image.h"
#include "engine/ui/canvas_texture.h"
#include "ui/parts/item_art.h"

namespace olg::ui::test {

// A picture of w × h whose pixels are opaque only inside the given rectangle.
inline std::shared_ptr<CanvasTexture> picture(const int w, const int h, const int x0, const int y0, const int x1,
                                              const int y1, const std::string& name = "pic") {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(size_t(w) * size_t(h) * 4, 0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint8_t* p = &img.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = 200;
            p[1] = 150;
            p[2] = 90;
            p[3] = 255;
        }
    return CanvasTexture::from_image(std::move(img), name);
}

// An L: a full left column and a full bottom row, so its weight sits lower left.
inline std::shared_ptr<CanvasTexture> l_shape(const std::string& name = "l") {
    Image img = picture(64, 64, 0, 0, 16, 64)->image();
    for (int y = 48; y < 64; ++y)
        for (int x = 0; x < 64; ++x) img.rgba[(size_t(y) * 64 + size_t(x)) * 4 + 3] = 255;
    return CanvasTexture::from_image(std::move(img), name);
}

class FakeArt {
public:
    using Slot = Completion<std::shared_ptr<CanvasTexture>>;

    ItemArt art() {
        return ItemArt([this](std::string path) {
            auto slot = std::make_shared<Slot>();
            pending_.push_back({std::move(path), slot});
            return wait_for(slot);
        });
    }
    // Hands the picture to the oldest request for the path (null: it failed).
    bool deliver(const std::string& path, std::shared_ptr<CanvasTexture> tex) {
        for (auto it = pending_.begin(); it != pending_.end(); ++it)
            if (it->path == path) {
                auto slot = it->slot;
                pending_.erase(it);
                slot->complete(std::move(tex));
                return true;
            }
        return false;
    }
    size_t waiting() const { return pending_.size(); }
    std::vector<std::string> asked() const {
        std::vector<std::string> out;
        for (const auto& p : pending_) out.push_back(p.path);
        return out;
    }

private:
    static Task<std::shared_ptr<CanvasTexture>> wait_for(std::shared_ptr<Slot> slot) { co_return co_await *slot; }

    struct Pending {
        std::string path;
        std::shared_ptr<Slot> slot;
    };
    std::vector<Pending> pending_;
};

}  // namespace olg::ui::test
