/*
 * Checks how a list of mesh instances is split into clusters for culling. Each test lays instances
 * out on a flat square grid, passes them to InstanceClusters::build with a draw count and the box
 * of one mesh, and reads back the clusters and the order array. A cluster names a run of positions
 * in order, and order maps each position to an index in the original list. The last test puts the
 * cluster boxes through a Frustum.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/scene3d/frustum.h"
#include "engine/scene3d/instance_clusters.h"

namespace olg::detail {
namespace {

std::vector<MultiMesh::Instance> field(const int side, const float step) {
    std::vector<MultiMesh::Instance> out;
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            MultiMesh::Instance in;
            // The w parts of rows 0 and 2 hold the x and z position: with side 64 and step 1,
            // index 65 stands at (1, 1).
            in.rows[0].w = float(i) * step;
            in.rows[2].w = float(j) * step;
            out.push_back(in);
        }
    }
    return out;
}

TEST(InstanceClusters, SortsEveryDrawnInstanceIntoCellsWhoseBoxesHoldThem) {
    const auto instances = field(64, 1.0f);
    const Aabb tuft{{-0.1f, 0, -0.1f}, {0.2f, 1, 0.2f}};
    const InstanceClusters c = InstanceClusters::build(instances, 3000, tuft);
    ASSERT_EQ(c.order.size(), 3000u);
    std::vector<uint32_t> sorted = c.order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<uint32_t> want(3000);
    std::iota(want.begin(), want.end(), 0u);
    EXPECT_EQ(sorted, want) << "each of the first 3000 instances once";
    uint32_t next = 0;
    for (const InstanceCluster& k : c.clusters) {
        EXPECT_EQ(k.first, next) << "clusters tile the buffer in order";
        next += k.count;
        for (uint32_t p = k.first; p < k.first + k.count; ++p) {
            // Cluster ranges count positions in order, so the instance is reached through it.
            // Height 0.5 is halfway up the tuft's box.
            const glm::vec3 at(instances[c.order[p]].rows[0].w, 0.5f, instances[c.order[p]].rows[2].w);
            EXPECT_TRUE(k.box.contains(at));
        }
    }
    EXPECT_EQ(next, 3000u);
    EXPECT_LE(c.clusters.size(), size_t(InstanceClusters::GRID * InstanceClusters::GRID));
}

TEST(InstanceClusters, SmallOrBoxlessSetsStayWhole) {
    const auto instances = field(10, 1.0f);
    EXPECT_TRUE(InstanceClusters::build(instances, InstanceClusters::MIN_INSTANCES - 1, Aabb{{0, 0, 0}, {1, 1, 1}})
                    .clusters.empty());
    // A town's set of trees is enough to be worth culling.
    EXPECT_FALSE(InstanceClusters::build(instances, 73, Aabb{{0, 0, 0}, {1, 1, 1}}).clusters.empty());
    const auto many = field(30, 1.0f);
    // A box without a finite size cannot bound a cell, so no clusters are made.
    EXPECT_TRUE(InstanceClusters::build(many, 900, Aabb{{0, 0, 0}, {INFINITY, 1, 1}}).clusters.empty());
    auto odd = many;
    odd[5].rows[0].w = NAN;
    const InstanceClusters c = InstanceClusters::build(odd, 900, Aabb{{0, 0, 0}, {1, 1, 1}});
    EXPECT_EQ(c.order.size(), 900u) << "a broken transform still has its place";
}

TEST(InstanceClusters, AViewOfOneCornerLeavesTheFarCellsOut) {
    const auto instances = field(64, 1.0f);
    const InstanceClusters c = InstanceClusters::build(instances, instances.size(), Aabb{{-0.1f, 0, -0.1f}, {0.2f, 1, 0.2f}});
    // A box-shaped view volume over x, z in 0..10.
    const glm::mat4 ortho = glm::mat4(glm::vec4(0.2f, 0, 0, 0), glm::vec4(0, 0, 0.2f, 0), glm::vec4(0, 0.2f, 0, 0),
                                      glm::vec4(-1, -1, -1, 1));
    const Frustum f = Frustum::from_matrix(ortho);
    size_t seen = 0;
    for (const InstanceCluster& k : c.clusters) seen += f.intersects(k.box) ? k.count : 0;
    // The limit is 4096 / 4 = 1024. Whole clusters are counted, so seen may exceed the 11 x 11 =
    // 121 instances standing within 0..10.
    EXPECT_LT(seen, instances.size() / 4);
    EXPECT_GE(seen, 100u);
}

}  // namespace
}  // namespace olg::detail
