// Cloneable: what a node implements to be copied by duplicate_subtree() (Node3D::duplicate()).
//
// clone_node() returns a new node with this node's own settings and no children; the subtree
// copy adds the copied children. Resources held through shared_ptr (meshes, materials, multimesh
// buffers, fonts, clips) are shared, not copied: change a material on a copy by giving the copy
// its own material first (material->copy()).
//
// Children that do not implement Cloneable are left out of the copy. Node tags (metadata) are
// not copied.
#pragma once

#include <memory>

#include "engine/core/node.h"

namespace olg {

class Cloneable {
public:
    virtual ~Cloneable() = default;
    virtual std::unique_ptr<Node> clone_node() const = 0;
};

// A copy of `node` and every Cloneable node below it, in child order; nullptr when `node` itself
// is not Cloneable.
std::unique_ptr<Node> duplicate_subtree(const Node& node);

}  // namespace olg
