#include "game/ui/win_services.h"

#include "engine/core/node.h"
#include "engine/core/scene_tree.h"

namespace olg::game {

WinServices* WinServices::of(const Node* any) {
    // Through the hosts of nested trees: a bench shows its windows in an emulated screen.
    return dynamic_cast<WinServices*>(SceneTree::find_under_root(any, "Main"));
}

HeroSession* WinServices::hero_of(const Node* any) {
    const WinServices* s = of(any);
    return s ? s->hero_session() : nullptr;
}

WinHost* WinServices::host_of(const Node* any) {
    const WinServices* s = of(any);
    return s ? s->win_host() : nullptr;
}

ui::ItemArt WinServices::art_of(const Node* any) {
    const WinServices* s = of(any);
    return s ? s->item_art() : ui::ItemArt{};
}

}  // namespace olg::game
