#include "game/ui/win_services.h"

#include "engine/core/node.h"

namespace olg::game {

WinServices* WinServices::of(const Node* any) {
    if (!any) return nullptr;
    const Node* root = any;
    while (root->parent()) root = root->parent();
    return dynamic_cast<WinServices*>(root->find_child("Main"));
}

}  // namespace olg::game
