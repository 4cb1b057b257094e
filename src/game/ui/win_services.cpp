#include "game/ui/win_services.h"

#include "engine/core/node.h"

namespace olg::game {

WinServices* WinServices::of(const Node* any) {
    if (!any) return nullptr;
    const Node* root = any;
    while (root->parent()) root = root->parent();
    return dynamic_cast<WinServices*>(root->find_child("Main"));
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
