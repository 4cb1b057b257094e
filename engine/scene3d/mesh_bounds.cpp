/*
 * Walks the subtree with an explicit stack and merges the culling box of each visible mesh node,
 * carried into the root's space. Every stack entry brings its parent's frame along, so no node has
 * to climb back up to the root. The result stays empty when nothing was counted, which tells "no
 * meshes" from a box of zero size.
 */
#include "engine/scene3d/mesh_bounds.h"

#include <vector>

#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/multimesh_instance3d.h"

namespace olg {

std::optional<Aabb> visible_mesh_bounds(const Node3D& root) {
    std::optional<Aabb> bounds;
    struct Visit {
        const Node* node;
        Transform3D to_root;  // the node's parent frame, seen from the root
        bool under_3d;
    };
    std::vector<Visit> stack{{&root, {}, false}};
    while (!stack.empty()) {
        const Visit v = stack.back();
        stack.pop_back();
        const auto* n3d = dynamic_cast<const Node3D*>(v.node);
        Transform3D here;
        if (n3d) {
            // Skipping here also drops the children, since they are pushed only at the end of the
            // loop.
            if (!n3d->visible()) continue;
            // The root counts from its own space: its transform is not applied.
            here = n3d == &root ? Transform3D{} : (v.under_3d ? v.to_root * n3d->transform() : n3d->transform());
        }
        const GeometryInstance3D* geometry = nullptr;
        if (const auto* mi = dynamic_cast<const MeshInstance3D*>(v.node); mi && mi->mesh()) {
            geometry = mi;
        } else if (const auto* mm = dynamic_cast<const MultiMeshInstance3D*>(v.node); mm && mm->multimesh()) {
            geometry = mm;
        }
        if (geometry) {
            const Aabb box = geometry->local_aabb().transformed(here);
            bounds = bounds ? bounds->merged(box) : box;
        }
        const auto children = v.node->children();
        // Pushed last to first so that the first child is popped first. Below a plain Node
        // under_3d is false, so a Node3D there uses its own transform alone.
        for (size_t i = children.size(); i-- > 0;) stack.push_back({children[i].get(), here, n3d != nullptr});
    }
    return bounds;
}

}  // namespace olg
