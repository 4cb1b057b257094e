// Uploads of meshes and multimeshes to the GPU, made when first drawn and refreshed when their
// revision changes. Internal to scene3d.
#pragma once

#include "engine/scene3d/gpu_mesh.h"

namespace olg {
class Mesh;
class MultiMesh;
}

namespace olg::detail {

// Vertex attribute locations the surface programs read.
inline constexpr uint32_t kPositionLocation = 0;
inline constexpr uint32_t kNormalLocation = 1;
inline constexpr uint32_t kUvLocation = 2;
inline constexpr uint32_t kColourLocation = 3;
inline constexpr uint32_t kJointsLocation = 4;
inline constexpr uint32_t kWeightsLocation = 5;
inline constexpr uint32_t kInstanceRow0Location = 8;  // 8, 9, 10: the rows; 11: the colour
inline constexpr uint32_t kInstanceColourLocation = 11;

const GpuMesh& upload(const Mesh& mesh);
// The multimesh's instances and its joined vertex arrays over an uploaded mesh.
const GpuMultiMesh& upload(const MultiMesh& multimesh, const GpuMesh& mesh);
// Generic values of the instance attributes for draws without instances: identity, white.
void set_identity_instance();
// Points surface `surface`'s instance attributes at the instance `first` of the buffer.
void point_instances(const GpuMultiMesh& gpu, size_t surface, size_t first);

}  // namespace olg::detail
