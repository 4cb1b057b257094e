/*
 * Keeps each bone's local pose and derives from it a cache of skeleton-space matrices, final_,
 * which attachments and skinned meshes are fed from. Setters only write local values and raise
 * dirty_; settle() rebuilds the cache on the next read, while update_pose() rebuilds it every
 * time. A rebuild multiplies down the hierarchy in index order and then lets the modifiers edit
 * final_ directly. Entering a tree enrols the skeleton in that tree's single pose stage, which
 * calls update_pose() on each enrolled skeleton.
 */
#include "engine/scene3d/skeleton.h"

#include <atomic>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/scene3d/bone_attachment.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/skeleton_modifier.h"
#include "engine/scene3d/skin.h"

namespace olg {

namespace {

// Accessors that return references hand these out for a bad index, so they must outlive every
// call.
const std::string kNoName;
const BonePose kNoPose;

// One counter serves all skeletons, so two of them never share a revision. The first value handed
// out is 1, which leaves 0 free as a default.
uint64_t next_bones_revision() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

// One pose stage per scene tree: it settles every skeleton in the tree each frame. A tree is known
// by its root, so a new tree at a dead one's address gets a stage of its own.
struct PoseStage {
    Weak<Node> root;
    // Shared with the stage's callback, so a skeleton added here later is seen by the stage
    // already registered.
    std::shared_ptr<std::vector<Weak<Skeleton>>> skeletons;
};

std::vector<std::pair<SceneTree*, PoseStage>>& pose_stages() {
    static std::vector<std::pair<SceneTree*, PoseStage>> stages;
    return stages;
}

void join_pose_stage(SceneTree& tree, Skeleton* skeleton) {
    auto& stages = pose_stages();
    // Must come before the address comparison below: an entry whose root has died could otherwise
    // match a new tree at the same address.
    std::erase_if(stages, [](const auto& entry) { return !entry.second.root.get(); });
    for (auto& [t, stage] : stages) {
        if (t != &tree) continue;
        // A skeleton that leaves and re-enters may still be listed; a second entry would update it
        // twice a frame.
        for (const Weak<Skeleton>& known : *stage.skeletons)
            if (known.get() == skeleton) return;
        stage.skeletons->push_back(Weak<Skeleton>(skeleton));
        return;
    }
    auto list = std::make_shared<std::vector<Weak<Skeleton>>>();
    list->push_back(Weak<Skeleton>(skeleton));
    tree.add_stage(Skeleton::kPoseStageOrder, [list, tree_ptr = &tree] {
        // Nothing unlists a skeleton when it leaves, so the dead and the departed are dropped
        // here. One that moved to another tree was enrolled there on entering.
        std::erase_if(*list, [tree_ptr](const Weak<Skeleton>& s) { return !s.get() || s.get()->tree() != tree_ptr; });
        // An update may bring new skeletons into the tree and grow the list, which would break a
        // loop over it. Newcomers wait for the next run, and weak references skip those that die
        // midway.
        const std::vector<Weak<Skeleton>> snapshot = *list;
        for (const Weak<Skeleton>& s : snapshot)
            if (Skeleton* skeleton = s.get()) skeleton->update_pose();
    });
    stages.push_back({&tree, PoseStage{Weak<Node>(tree.root()), list}});
}

}  // namespace

// Builds translation * rotation * scale. Scaling the rotation's columns is the same as multiplying
// by a scale matrix on the right, so scale acts along the bone's own axes before it turns.
glm::mat4 BonePose::to_mat4() const {
    glm::mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

Skeleton::Skeleton(std::string name) : Node3D(std::move(name)), bones_revision_(next_bones_revision()) {}

bool Skeleton::valid(const int bone, const char* what) const {
    if (bone >= 0 && bone < bone_count()) return true;
    logf_error("Skeleton {}: {} of bone {}, which does not exist", escape_log(name()), what, bone);
    return false;
}

// With three bones present, parent may be -1 to 2 and the new bone gets index 3. Refusing later
// parents keeps every parent's index below its child's, which the single forward passes in
// compute_final_pose and set_bone_global_pose depend on.
int Skeleton::add_bone(const std::string& name, const int parent, const BonePose& rest) {
    const char* fault = nullptr;
    if (name.empty()) fault = "an empty name";
    else if (by_name_.count(name)) fault = "a name already taken";
    else if (parent < -1 || parent >= bone_count()) fault = "a parent that is not an earlier bone";
    else if (bone_count() >= kMaxBones) fault = "too many bones";
    if (fault) {
        logf_error("Skeleton {}: bone {} refused: {}", escape_log(this->name()), escape_log(name), fault);
        return -1;
    }
    bones_.push_back(Bone{name, parent, rest, rest});
    by_name_[name] = bone_count() - 1;
    // A skin joint that found no bone before may match this one, so cached lookups must be
    // resolved again.
    bones_revision_ = next_bones_revision();
    // final_ is still one entry short; the flag makes settle() resize it before the new index is
    // read.
    dirty_ = true;
    return bone_count() - 1;
}

int Skeleton::find_bone(const std::string_view name) const {
    const auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? -1 : it->second;
}

const std::string& Skeleton::bone_name(const int bone) const {
    return valid(bone, "name") ? bones_[static_cast<size_t>(bone)].name : kNoName;
}

int Skeleton::bone_parent(const int bone) const {
    return valid(bone, "parent") ? bones_[static_cast<size_t>(bone)].parent : -1;
}

const BonePose& Skeleton::bone_rest(const int bone) const {
    return valid(bone, "rest") ? bones_[static_cast<size_t>(bone)].rest : kNoPose;
}

// Leaves the current pose alone: the new rest shows in the final pose only once reset_pose copies
// it over.
void Skeleton::set_bone_rest(const int bone, const BonePose& rest) {
    if (!valid(bone, "set rest")) return;
    bones_[static_cast<size_t>(bone)].rest = rest;
    dirty_ = true;
}

glm::mat4 Skeleton::bone_global_rest(const int bone) const {
    if (!valid(bone, "global rest")) return glm::mat4(1.0f);
    glm::mat4 m(1.0f);
    // Climbs to the root, putting each parent on the left: for a chain 0, 1, 2 the result is rest0
    // * rest1 * rest2.
    for (int b = bone; b >= 0; b = bones_[static_cast<size_t>(b)].parent)
        m = bones_[static_cast<size_t>(b)].rest.to_mat4() * m;
    return m;
}

const BonePose& Skeleton::bone_pose(const int bone) const {
    return valid(bone, "pose") ? bones_[static_cast<size_t>(bone)].pose : kNoPose;
}

void Skeleton::set_bone_pose(const int bone, const BonePose& pose) {
    if (!valid(bone, "set pose")) return;
    bones_[static_cast<size_t>(bone)].pose = pose;
    dirty_ = true;
}

void Skeleton::set_bone_pose_position(const int bone, const glm::vec3 position) {
    if (!valid(bone, "set position")) return;
    bones_[static_cast<size_t>(bone)].pose.position = position;
    dirty_ = true;
}

void Skeleton::set_bone_pose_rotation(const int bone, const glm::quat rotation) {
    if (!valid(bone, "set rotation")) return;
    bones_[static_cast<size_t>(bone)].pose.rotation = rotation;
    dirty_ = true;
}

void Skeleton::set_bone_pose_scale(const int bone, const glm::vec3 scale) {
    if (!valid(bone, "set scale")) return;
    bones_[static_cast<size_t>(bone)].pose.scale = scale;
    dirty_ = true;
}

void Skeleton::reset_pose() {
    for (Bone& b : bones_) b.pose = b.rest;
    dirty_ = true;
}

// Each parent's matrix is finished before its children need it, because parents have lower
// indices.
void Skeleton::compute_final_pose() {
    final_.resize(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        const glm::mat4 local = bones_[i].pose.to_mat4();
        final_[i] = bones_[i].parent >= 0 ? final_[static_cast<size_t>(bones_[i].parent)] * local : local;
    }
    // Cleared before the modifiers run, so a local pose set by one of them raises it again and
    // takes effect at the next rebuild, not in this one.
    dirty_ = false;
    // A modifier may change the tree while it runs, so it runs over a list taken first.
    std::vector<Weak<SkeletonModifier>> modifiers;
    for (const auto& child : children())
        if (auto* modifier = dynamic_cast<SkeletonModifier*>(child.get())) modifiers.emplace_back(modifier);
    // Holds off settle() while modifiers read final poses. Without it, a modifier that set a local
    // pose and then read a global one would start a rebuild that calls the modifier again, without
    // end.
    modifying_ = true;
    for (const Weak<SkeletonModifier>& weak : modifiers) {
        SkeletonModifier* modifier = weak.get();
        // Checked just before each call, since an earlier modifier may have removed, disabled or
        // queued this one for deletion.
        if (modifier && modifier->parent() == this && modifier->is_processing() && !modifier->is_queued_for_deletion())
            modifier->modify(*this);
    }
    modifying_ = false;
}

void Skeleton::settle() const {
    // A final pose read from const code is still a cache of this skeleton's own state, and skeletons
    // are never made const, so bringing it up to date here is safe.
    if (dirty_ && !modifying_) const_cast<Skeleton*>(this)->compute_final_pose();
}

glm::mat4 Skeleton::bone_global_pose(const int bone) const {
    if (!valid(bone, "global pose")) return glm::mat4(1.0f);
    settle();
    return final_[static_cast<size_t>(bone)];
}

// Overrides the cached matrix only; the local pose is untouched, so the change lasts until the
// next rebuild. Bones below are recomputed from their local poses, which discards overrides made
// on them earlier: change a parent before its children.
void Skeleton::set_bone_global_pose(const int bone, const glm::mat4& pose) {
    if (!valid(bone, "set global pose")) return;
    // A pending rebuild has to happen first, or it would later wipe out the matrix written here.
    settle();
    final_[static_cast<size_t>(bone)] = pose;
    // Bones come parents first, so one pass carries the change down the branch.
    moved_.assign(bones_.size(), 0);
    moved_[static_cast<size_t>(bone)] = 1;
    // With parents {-1, 0, 1, 0} and bone 1 set, bone 2 is recomputed and marked, while bone 3
    // hangs from the unmoved bone 0 and keeps its matrix.
    for (size_t i = static_cast<size_t>(bone) + 1; i < bones_.size(); ++i) {
        const int parent = bones_[i].parent;
        if (parent < 0 || !moved_[static_cast<size_t>(parent)]) continue;
        final_[i] = final_[static_cast<size_t>(parent)] * bones_[i].pose.to_mat4();
        moved_[i] = 1;
    }
}

BoneAttachment* Skeleton::attachment_for(const std::string_view bone) const {
    for (const auto& child : children()) {
        auto* attachment = dynamic_cast<BoneAttachment*>(child.get());
        if (attachment && attachment->bone_name() == bone) return attachment;
    }
    return nullptr;
}

// Maps each joint to a bone index, or -1 when no bone has its name. The reference points into the
// cache, so use it before the next call, which may erase or reallocate entries.
const std::vector<int>& Skeleton::lookup(const Skin& skin) const {
    for (SkinLookup& known : skin_lookups_) {
        if (known.skin_id != skin.id()) continue;
        if (known.bones_revision != bones_revision_) {
            known.bones.clear();
            for (size_t j = 0; j < skin.bind_count(); ++j) known.bones.push_back(find_bone(skin.bind_bone(j)));
            known.bones_revision = bones_revision_;
        }
        return known.bones;
    }
    // Skins come and go with dressing; a bound on the cache keeps it from growing for ever.
    if (skin_lookups_.size() >= 32) skin_lookups_.erase(skin_lookups_.begin());
    // Appended at the end, so the front entry erased above is the one added longest ago, however
    // recently it was used.
    SkinLookup fresh{skin.id(), bones_revision_, {}};
    for (size_t j = 0; j < skin.bind_count(); ++j) fresh.bones.push_back(find_bone(skin.bind_bone(j)));
    skin_lookups_.push_back(std::move(fresh));
    return skin_lookups_.back().bones;
}

// The inverse bind takes a vertex into the joint's space and the final pose brings it back out.
// For a joint bound at height 1 and now at 1.5, a vertex at 1 goes to 0 and then to 1.5.
void Skeleton::skin_matrices(const Skin& skin, std::vector<glm::mat4>& out) const {
    settle();
    const std::vector<int>& bones = lookup(skin);
    out.resize(bones.size());
    for (size_t j = 0; j < bones.size(); ++j)
        out[j] = bones[j] >= 0 ? final_[static_cast<size_t>(bones[j])] * skin.inverse_bind(j) : glm::mat4(1.0f);
}

void Skeleton::update_pose() {
    // Runs even when dirty_ is clear, so modifiers act every frame although no bone was set.
    compute_final_pose();
    std::vector<glm::mat4> matrices;
    for (const auto& child : children()) {
        if (auto* attachment = dynamic_cast<BoneAttachment*>(child.get())) {
            attachment->follow();
        } else if (auto* mesh = dynamic_cast<MeshInstance3D*>(child.get()); mesh && mesh->skin()) {
            skin_matrices(*mesh->skin(), matrices);
            // The joints' matrices are in the skeleton's space; the mesh draws in its own.
            if (mesh->transform() != Transform3D{}) {
                // For a mesh moved up by 1, the joint matrices must first move down by 1, or its
                // own transform would lift the vertices twice.
                const glm::mat4 to_mesh = mesh->transform().affine_inverse().to_mat4();
                for (glm::mat4& m : matrices) m = to_mesh * m;
            }
            // The vector is given away, yet the next mesh can reuse it: skin_matrices resizes it
            // and writes every element.
            mesh->set_skin_pose(std::move(matrices));
        }
    }
}

void Skeleton::enter_tree() {
    if (SceneTree* t = tree()) join_pose_stage(*t, this);
}

// The copy's constructor draws its own bones revision, and its lookup cache starts empty. Current
// poses come along with the bones, but final_ does not, so dirty_ forces a rebuild before the
// first read.
std::unique_ptr<Node> Skeleton::clone_node() const {
    auto copy = std::make_unique<Skeleton>(name());
    copy->copy_node3d_state(*this);
    copy->bones_ = bones_;
    copy->by_name_ = by_name_;
    copy->dirty_ = true;
    return copy;
}

}  // namespace olg
