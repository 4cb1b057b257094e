#include "game/ui/win_services.h"

#include "engine/core/node.h"
#include "engine/core/scene_tree.h"

namespace olg::game {

WinServices* WinServices::of(const Node* any) {
    // Through the hosts of nested trees: a bench shows its windows in an emulated screen.
    return dynamic_cast<WinServices*>(SceneTree::find_under_root(any, "Main"));
}

}  // namespace olg::game
