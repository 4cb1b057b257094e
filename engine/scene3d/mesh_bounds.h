// The box around the visible meshes of a subtree, in the subtree root's own space: what fitting a
// model to a height or a footprint needs.
//
//   if (auto box = visible_mesh_bounds(*model)) scale = height / box->size.y;
//
// Counted: MeshInstance3D and MultiMeshInstance3D nodes below the root (and the root itself) that
// are visible relative to it, each by its culling box (custom box or content). The root's own
// transform is left out; a plain Node in between starts a new frame, as Node3D reads it.
#pragma once

#include <optional>

#include "engine/scene3d/aabb.h"
#include "engine/scene3d/node3d.h"

namespace olg {

std::optional<Aabb> visible_mesh_bounds(const Node3D& root);

}  // namespace olg
