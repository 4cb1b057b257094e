// Rigs of their own (animals, monsters): the bones as a table, their nodes in a GltfBuilder, and
// clips sampled from a pose function into one translation channel for the hips and a rotation
// channel for every bone that moves.
//
//   Rig<kCount> r;  r.set(kHips, "hips", kRoot, {0, 1, 0});  ...
//   const auto nodes = add_rigged_mesh(b, r, "Body", mesh, MeshPaint::vertex_colours);
//   add_rig_clip<kCount>(b, "Walk", 1.2f, walk, r, nodes, kHips);
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/modelgen/gltf_builder.h"
#include "tools/modelgen/humanoid_gltf.h"

namespace olg::modelgen {

template <size_t N>
struct Rig {
    std::array<const char*, N> name{};
    std::array<int, N> parent{};
    std::array<glm::vec3, N> offset{};  // from the parent
    std::array<glm::vec3, N> at{};      // in the model's space

    void set(int bone, const char* bone_name, int parent_bone, glm::vec3 from_parent) {
        const auto i = static_cast<size_t>(bone);
        name[i] = bone_name;
        parent[i] = parent_bone;
        offset[i] = from_parent;
        at[i] = from_parent + (parent_bone >= 0 ? at[static_cast<size_t>(parent_bone)] : glm::vec3(0.0f));
    }
};

template <size_t N>
struct RigPose {
    glm::vec3 hips{0.0f};  // added to the hips' rest offset
    std::array<glm::quat, N> rotation;
    RigPose() { rotation.fill(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); }
};

template <size_t N>
std::array<int, N> add_rig_nodes(GltfBuilder& b, const Rig<N>& rig, int armature) {
    std::array<int, N> nodes{};
    for (size_t i = 0; i < N; ++i) {
        const int parent = rig.parent[i];
        nodes[i] = b.add_node(rig.name[i], parent < 0 ? armature : nodes[static_cast<size_t>(parent)], rig.offset[i]);
    }
    return nodes;
}

// The rig's armature and bones, and the skinned mesh `name` on them; the bones' nodes.
template <size_t N>
std::array<int, N> add_rigged_mesh(GltfBuilder& b, const Rig<N>& rig, const std::string& name, const ShapeMesh& mesh,
                                   MeshPaint paint) {
    const int armature = b.add_node("Armature");
    const auto nodes = add_rig_nodes(b, rig, armature);
    const int body = b.add_node(name, armature);
    b.set_mesh(body, b.add_mesh(name, mesh, paint, true));
    b.set_skin(body, b.add_skin("Rig", std::vector<int>(nodes.begin(), nodes.end())));
    return nodes;
}

template <size_t N>
void add_rig_clip(GltfBuilder& b, const std::string& name, float length,
                  const std::function<void(float, RigPose<N>&)>& pose_at, const Rig<N>& rig,
                  const std::array<int, N>& nodes, int hips) {
    const std::vector<float> times = clip_times(length);
    std::vector<RigPose<N>> poses;
    for (const float t : times) {
        RigPose<N> p;
        pose_at(t, p);
        poses.push_back(p);
    }
    const auto h = static_cast<size_t>(hips);
    std::vector<Channel> channels;
    Channel moved{nodes[h], ChannelPath::translation, times, {}, false};
    for (const RigPose<N>& p : poses) moved.values.emplace_back(rig.offset[h] + p.hips, 0.0f);
    channels.push_back(moved);
    for (size_t bone = 0; bone < N; ++bone) {
        bool moves = false;
        for (const RigPose<N>& p : poses) moves = moves || std::abs(p.rotation[bone].w) < 0.99999f;
        if (!moves) continue;
        Channel ch{nodes[bone], ChannelPath::rotation, times, {}, false};
        for (const RigPose<N>& p : poses) {
            const glm::quat q = glm::normalize(p.rotation[bone]);
            ch.values.emplace_back(q.x, q.y, q.z, q.w);
        }
        channels.push_back(std::move(ch));
    }
    b.add_animation(name, channels);
}

}  // namespace olg::modelgen
