// WinServices: where a window finds the services it uses — the hero session, the pictures and the
// HUD. The root's node "Main" offers them: the game's `Main`, or a bench's own root with stubs.
// Look them up at each use: the hero session is replaced at every entry, and the world (with its
// HUD) may be gone.
//
//   WinServices* s = WinServices::of(this);
//   HeroSession* hero = s ? s->hero_session() : nullptr;
//   if (WinHost* host = s ? s->win_host() : nullptr) host->tip_hide();
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/task.h"
#include "game/net/api.h"
#include "ui/parts/item_art.h"

namespace olg {
class Node;
}

namespace olg::game {

class HeroSession;
class WinHost;

class WinServices {
public:
    virtual ~WinServices() = default;

    // The root's "Main" when it offers the services; null otherwise.
    static WinServices* of(const Node* any);
    // Each service from there; null (no pictures from the server) when the root offers none.
    static HeroSession* hero_of(const Node* any);
    static WinHost* host_of(const Node* any);
    static ui::ItemArt art_of(const Node* any);

    virtual HeroSession* hero_session() const = 0;
    virtual ui::ItemArt item_art() const = 0;
    // The HUD; null without a world or HUD.
    virtual WinHost* win_host() const = 0;
    // A REST call of the game server (path under "/api"); without a server it fails with "net".
    virtual Task<ApiResult> call_api(std::string method, std::string path) {
        (void)method;
        (void)path;
        co_return ApiResult{false, 0, {{"error", "net"}}};
    }
};

}  // namespace olg::game
