// InstanceClusters: a big multimesh's instances sorted into a grid of ground cells, each cell a
// contiguous run with its box, so the renderer can draw only the cells the view (or a shadow
// cascade) sees. Built on the CPU when the instances change; internal to scene3d.
//
//   const InstanceClusters c = InstanceClusters::build(mm.instances(), mm.drawn_count(), mesh_box);
//   upload instances in c.order; draw c.clusters[k] as instances [first, first + count)
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene3d/aabb.h"
#include "engine/scene3d/multimesh.h"

namespace olg::detail {

struct InstanceCluster {
    Aabb box;  // in the multimesh's own space
    uint32_t first = 0;
    uint32_t count = 0;
};

struct InstanceClusters {
    // Fewer are drawn whole. A cell's test costs far less than drawing one tree or house that is
    // out of a shadow cascade (software GL pays per triangle), so sets as small as a town's trees
    // are cut.
    static constexpr size_t MIN_INSTANCES = 32;
    static constexpr int GRID = 16;               // cells along each ground axis

    std::vector<uint32_t> order;  // the instance drawn at each position
    std::vector<InstanceCluster> clusters;

    // The first `count` instances; none when count is below MIN_INSTANCES or the mesh has no box.
    static InstanceClusters build(const std::vector<MultiMesh::Instance>& instances, size_t count, const Aabb& mesh_box);
};

}  // namespace olg::detail
