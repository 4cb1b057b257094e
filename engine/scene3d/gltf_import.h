// glTF import: turns glTF 2.0 bytes (GLB, or glTF text whose buffers and images are embedded as
// data URIs) into a new node tree. Model files come from the server as bytes; nothing outside the
// bytes is ever read (an external buffer fails the import, an external image is left out).
//
//   std::unique_ptr<Node3D> model = import_gltf(bytes, "m3_body_human_m");
//   if (!model) ...                      // bad, truncated or hostile bytes: nothing (logged)
//   auto* skel = model->find_first<Skeleton>();
//   auto* player = model->find_first<AnimationPlayer>();
//
// What it makes:
// - the root (a Node3D named `name`) holds the scene's nodes with their transforms and names: dots
//   are kept, '/' and ':' become '_', and a name already taken among siblings gets "2", "3", ...
//   appended. A node with a mesh is a MeshInstance3D with one surface per triangle primitive.
// - materials are StandardMaterials: base colour factor and texture, metallic, roughness, emission,
//   alpha mode and cut-off, double-sided (no culling), COLOR_0 as albedo; unlit materials draw
//   unshaded. Colours are turned into the engine's sRGB. Pictures decode through engine/io/image.h.
// - the joints of skins become bones of a Skeleton named "Skeleton", a child of the joints' parent,
//   rests taken from the joints. Skinned meshes become children of their skeleton with their Skin
//   (bones by name); other nodes below a joint hang under a BoneAttachment named after its bone.
//   Nodes that clips animate but no skin uses stay plain nodes.
// - clips, not looping, go into the default library of an AnimationPlayer named
//   "AnimationPlayer", the root's last child, with the root as its root: tracks address nodes as
//   "A/B" and bones as "A/Skeleton:bone". Step and linear keys are kept; cubic spline keys are
//   read as linear through their values.
// Not supported: sparse accessors (a file that needs them does not import); non-triangle primitives
// (left out, logged); morph targets, texture sets other than the first, cameras and lights
// (ignored).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/scene3d/node3d.h"

namespace olg {

inline constexpr size_t kMaxGltfBytes = size_t(256) << 20;

std::unique_ptr<Node3D> import_gltf(std::span<const uint8_t> bytes, const std::string& name = "Scene");

}  // namespace olg
