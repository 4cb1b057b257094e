// The renderer's uploaded copy of a Mesh (one vertex array per surface). Internal to scene3d.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/gfx/buffer.h"
#include "engine/gfx/vertex_layout.h"
#include "engine/scene3d/instance_clusters.h"

namespace olg::detail {

struct GpuSurface {
    Buffer vertices;
    Buffer indices;
    VertexArray vertex_array;
    uint32_t index_count = 0;
    bool skinned = false;
};

struct GpuMesh {
    uint64_t revision = 0;
    std::vector<GpuSurface> surfaces;
};

}  // namespace olg::detail

namespace olg::detail {

// A multimesh's instance buffer and, per surface of its mesh, a vertex array joining the mesh's
// vertices with the instances.
struct GpuMultiMesh {
    Buffer instances;
    uint64_t uploaded_revision = 0;
    size_t uploaded_count = 0;
    const GpuMesh* joined_mesh = nullptr;
    uint64_t joined_mesh_revision = 0;
    std::vector<VertexArray> surfaces;
    // Set for a big multimesh: its buffer holds the drawn instances sorted by cell.
    std::vector<InstanceCluster> clusters;
    size_t clustered_count = 0;
};

}  // namespace olg::detail
