// Skeleton: a node holding a hierarchy of bones, each with a name, a parent and a rest transform,
// and a pose that clips (AnimationPlayer) and code change every frame. Bones are numbered parents
// first. Rests and poses are local to the parent bone; bone_global_rest/bone_global_pose give them
// in the skeleton's space (the space of this node).
//
//   auto* skel = body->make_child<Skeleton>();
//   const int hips = skel->add_bone("mixamorig_Hips", -1, {{0, 0.98f, 0}});
//   skel->set_bone_pose_rotation(hips, glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
//   glm::mat4 m = skel->bone_global_pose(skel->find_bone("mixamorig_Head"));
//
// Each frame, after the clips (the pose stage, order kPoseStageOrder), the skeleton settles its final
// pose: the clip pose, then every SkeletonModifier child in child order, which may turn bones in
// skeleton space; then it places its BoneAttachment children on their bones and hands every skinned
// MeshInstance3D child its joint matrices (its Skin's bones looked up here by name). update_pose()
// does the same at once. A final pose read in between is brought up to date first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/scene3d/node3d.h"

namespace olg {

class BoneAttachment;
class Skin;

// A bone's local transform: translation, rotation, scale (applied scale first).
struct BonePose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    glm::mat4 to_mat4() const;
    bool operator==(const BonePose&) const = default;
};

class Skeleton : public Node3D {
public:
    static constexpr int kMaxBones = 1024;
    static constexpr int kPoseStageOrder = 90;  // after process and tasks, before layout and drawing

    explicit Skeleton(std::string name = "Skeleton");

    // Bones. The parent must be an earlier bone or -1; names are unique and not empty. The new
    // bone's index, or -1 (logged) when refused. The pose of a new bone is its rest.
    int add_bone(const std::string& name, int parent, const BonePose& rest);
    int bone_count() const { return static_cast<int>(bones_.size()); }
    int find_bone(std::string_view name) const;  // -1 when there is none
    const std::string& bone_name(int bone) const;
    int bone_parent(int bone) const;  // -1 for a root bone or a bad index

    const BonePose& bone_rest(int bone) const;
    void set_bone_rest(int bone, const BonePose& rest);
    glm::mat4 bone_global_rest(int bone) const;

    // The pose as the clips and code set it, local to the parent bone.
    const BonePose& bone_pose(int bone) const;
    void set_bone_pose(int bone, const BonePose& pose);
    void set_bone_pose_position(int bone, glm::vec3 position);
    void set_bone_pose_rotation(int bone, glm::quat rotation);
    void set_bone_pose_scale(int bone, glm::vec3 scale);
    void reset_pose();  // every bone back to its rest

    // The final pose in the skeleton's space, modifiers included.
    glm::mat4 bone_global_pose(int bone) const;
    // For modifiers: replaces a bone's final pose in the skeleton's space; the bones below it follow.
    void set_bone_global_pose(int bone, const glm::mat4& pose);

    // The first BoneAttachment child that follows the bone, or nullptr.
    BoneAttachment* attachment_for(std::string_view bone) const;

    // One matrix per joint of the skin: the final pose of the joint's bone (by name) times the
    // joint's inverse bind, in the skeleton's space. A joint whose bone this skeleton lacks gets the
    // identity, so its vertices stay where the mesh has them.
    void skin_matrices(const Skin& skin, std::vector<glm::mat4>& out) const;

    // Settles the final pose and hands it on (see above). Called by the pose stage each frame.
    void update_pose();

    // Changes when bones are added (unique across skeletons), so lookups by name can be cached.
    uint64_t bones_revision() const { return bones_revision_; }

    std::unique_ptr<Node> clone_node() const override;

protected:
    void enter_tree() override;

private:
    struct Bone {
        std::string name;
        int parent = -1;
        BonePose rest;
        BonePose pose;
    };
    struct SkinLookup {
        uint64_t skin_id = 0;
        uint64_t bones_revision = 0;
        std::vector<int> bones;
    };

    bool valid(int bone, const char* what) const;
    void settle() const;  // recomputes the final pose when something changed
    void compute_final_pose();
    const std::vector<int>& lookup(const Skin& skin) const;

    std::vector<Bone> bones_;
    std::unordered_map<std::string, int> by_name_;
    uint64_t bones_revision_;

    mutable std::vector<glm::mat4> final_;
    mutable bool dirty_ = true;
    bool modifying_ = false;
    mutable std::vector<SkinLookup> skin_lookups_;
    std::vector<char> moved_;  // scratch for set_bone_global_pose
};

}  // namespace olg
