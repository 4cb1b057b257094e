/*
 * Copies a node tree depth first: each node clones itself, then receives the copies of its
 * children.
 */
#include "engine/scene3d/cloneable.h"

#include "engine/core/log.h"

namespace olg {

std::unique_ptr<Node> duplicate_subtree(const Node& node) {
    const auto* cloneable = dynamic_cast<const Cloneable*>(&node);
    if (!cloneable) {
        logf_error("duplicate: node {} cannot be copied", escape_log(node.name()));
        return nullptr;
    }
    std::unique_ptr<Node> copy = cloneable->clone_node();
    if (!copy) return nullptr;
    for (const auto& child : node.children()) {
        // Tested before recursing, which would log an error for such a child; everything below it
        // is left out as well.
        if (!dynamic_cast<const Cloneable*>(child.get())) continue;
        if (std::unique_ptr<Node> child_copy = duplicate_subtree(*child)) copy->add_child(std::move(child_copy));
    }
    return copy;
}

}  // namespace olg
