/*
 * Turns the rig into joint nodes and bakes procedural clips into keyframes. The node array from
 * the joint step tells the clip step which node each bone drives. A clip is sampled as whole poses
 * first and then regrouped into one channel per bone, because glTF stores tracks per node.
 */
#include "tools/modelgen/humanoid_gltf.h"

#include <cmath>

namespace olg::modelgen {

std::array<int, kHumanBoneCount> add_humanoid_joints(GltfBuilder& b, const int parent, const HumanRig& rig,
                                                     const std::string& prefix) {
    std::array<int, kHumanBoneCount> nodes{};
    for (int bone = 0; bone < kHumanBoneCount; ++bone) {
        // A parent must come before its children in bone order, since its node index is read from
        // the part of the array already filled.
        const int p = rig.parent[static_cast<size_t>(bone)];
        nodes[static_cast<size_t>(bone)] =
            b.add_node(prefix + human_bone_name(bone), p < 0 ? parent : nodes[static_cast<size_t>(p)],
                       rig.offset[static_cast<size_t>(bone)]);
    }
    return nodes;
}

std::vector<float> clip_times(const float length) {
    std::vector<float> times;
    // The small bias stops rounding from adding a step. A length of 0.7 gives 16.8, so 17 slightly
    // shorter steps that still end on the length; zero length still gets one step, which avoids
    // dividing by zero.
    const int steps = std::max(1, static_cast<int>(std::ceil(length * kClipRate - 1e-4f)));
    for (int i = 0; i <= steps; ++i) times.push_back(length * static_cast<float>(i) / static_cast<float>(steps));
    return times;
}

void add_motion_clip(GltfBuilder& b, const MotionClip& clip, const std::array<int, kHumanBoneCount>& nodes,
                     const glm::vec3 hips_rest, const float hips_scale) {
    const std::vector<float> times = clip_times(clip.length);
    std::vector<HumanPose> poses;
    for (const float t : times) {
        HumanPose pose;
        clip.pose(t, pose);
        poses.push_back(pose);
    }
    std::vector<Channel> channels;
    if (nodes[kHips] >= 0) {
        Channel ch{nodes[kHips], ChannelPath::translation, times, {}, false};
        // An animated translation replaces the node's own, so the rest position has to be added
        // in.
        for (const HumanPose& p : poses) ch.values.emplace_back(hips_rest + p.hips * hips_scale, 0.0f);
        channels.push_back(std::move(ch));
    }
    for (int bone = 0; bone < kHumanBoneCount; ++bone) {
        const int node = nodes[static_cast<size_t>(bone)];
        if (node < 0) continue;
        bool moves = false;
        // w is the cosine of half the angle, so bones that stay within about half a degree of rest
        // get no track.
        for (const HumanPose& p : poses)
            moves = moves || std::abs(p.rotation[static_cast<size_t>(bone)].w) < 0.99999f;
        if (!moves) continue;
        Channel ch{node, ChannelPath::rotation, times, {}, false};
        glm::quat previous(1.0f, 0.0f, 0.0f, 0.0f);
        for (const HumanPose& p : poses) {
            glm::quat q = glm::normalize(p.rotation[static_cast<size_t>(bone)]);
            // Keep neighbouring keys on the same hemisphere so slerp takes the short way.
            if (glm::dot(q, previous) < 0.0f) q = -q;
            previous = q;
            ch.values.emplace_back(q.x, q.y, q.z, q.w);
        }
        channels.push_back(std::move(ch));
    }
    b.add_animation(clip.name, channels);
}

}  // namespace olg::modelgen
