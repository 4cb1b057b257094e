/*
 * Buckets instances by the x and z of their translation, then gives each occupied cell one run in
 * a list of instance indices, with a box merged from the run's members. The input vector keeps its
 * order; the cluster ranges refer to positions in the index list. Too few instances, a non-finite
 * mesh box or no finite position gives an empty result.
 */
#include "engine/scene3d/instance_clusters.h"

#include <algorithm>
#include <cmath>

namespace olg::detail {
namespace {

// The exact box of the mesh's box under the instance's 3 × 4 transform.
Aabb instance_box(const MultiMesh::Instance& in, const glm::vec3 centre, const glm::vec3 half) {
    glm::vec3 c, h;
    for (int r = 0; r < 3; ++r) {
        const glm::vec4& row = in.rows[r];
        c[r] = row.x * centre.x + row.y * centre.y + row.z * centre.z + row.w;
        // Absolute values keep the half extent positive whichever way an axis points: row (0, 0,
        // -1) with half.z = 3 gives 3.
        h[r] = std::abs(row.x) * half.x + std::abs(row.y) * half.y + std::abs(row.z) * half.z;
    }
    return Aabb::from_corners(c - h, c + h);
}

}  // namespace

InstanceClusters InstanceClusters::build(const std::vector<MultiMesh::Instance>& instances, size_t count,
                                         const Aabb& mesh_box) {
    InstanceClusters out;
    count = std::min(count, instances.size());
    if (count < MIN_INSTANCES || !std::isfinite(mesh_box.size.x + mesh_box.size.y + mesh_box.size.z)) return out;
    const glm::vec3 centre = mesh_box.centre(), half = mesh_box.size * 0.5f;

    glm::vec2 low(INFINITY), high(-INFINITY);
    for (size_t i = 0; i < count; ++i) {
        const glm::vec2 at(instances[i].rows[0].w, instances[i].rows[2].w);
        if (!std::isfinite(at.x + at.y)) continue;
        low = glm::min(low, at);
        high = glm::max(high, at);
    }
    // With no finite position, low is still +infinity and high -infinity.
    if (!(low.x <= high.x)) return out;
    // The minimum cell size avoids a division by zero when all instances share an x or z.
    const glm::vec2 cell = glm::max((high - low) / float(GRID), glm::vec2(1e-3f));
    auto cell_of = [&](const MultiMesh::Instance& in) {
        const glm::vec2 at(in.rows[0].w, in.rows[2].w);
        if (!std::isfinite(at.x + at.y)) return 0;
        // The farthest instance falls one past the grid: for x from 0 to 32 a cell is 2 wide, and
        // 32 / 2 = 16 is clamped to 15.
        const glm::ivec2 c = glm::clamp(glm::ivec2(glm::floor((at - low) / cell)), glm::ivec2(0), glm::ivec2(GRID - 1));
        return c.y * GRID + c.x;
    };

    // A counting sort by cell keeps each cell's instances in their own order.
    std::vector<uint32_t> starts(GRID * GRID + 1, 0);
    std::vector<int> cells(count);
    for (size_t i = 0; i < count; ++i) {
        cells[i] = cell_of(instances[i]);
        // Counting one slot up lets the running sum give the starts: cells 0, 2, 0 become 0, 2, 2,
        // 3.
        ++starts[size_t(cells[i]) + 1];
    }
    for (size_t k = 1; k < starts.size(); ++k) starts[k] += starts[k - 1];
    out.order.resize(count);
    std::vector<uint32_t> next(starts.begin(), starts.end() - 1);
    for (size_t i = 0; i < count; ++i) out.order[next[size_t(cells[i])]++] = uint32_t(i);

    for (size_t k = 0; k + 1 < starts.size(); ++k) {
        if (starts[k] == starts[k + 1]) continue;
        InstanceCluster c{.first = starts[k], .count = starts[k + 1] - starts[k]};
        c.box = instance_box(instances[out.order[c.first]], centre, half);
        for (uint32_t p = c.first + 1; p < c.first + c.count; ++p) c.box = c.box.merged(instance_box(instances[out.order[p]], centre, half));
        out.clusters.push_back(c);
    }
    return out;
}

}  // namespace olg::detail
