/*
 * Copies the final pose of a named bone into this node's transform, and looks the name up again
 * only when the skeleton's bones revision differs from the one the cached index was found for.
 */
#include "engine/scene3d/bone_attachment.h"

#include "engine/scene3d/skeleton.h"

namespace olg {

BoneAttachment::BoneAttachment(std::string name, std::string bone) : Node3D(std::move(name)), bone_(std::move(bone)) {}

void BoneAttachment::set_bone_name(std::string bone) {
    bone_ = std::move(bone);
    // The cached index belongs to the old name.
    resolved_for_ = 0;
    follow();
}

Skeleton* BoneAttachment::skeleton() const { return dynamic_cast<Skeleton*>(parent()); }

int BoneAttachment::bone_index() const {
    const Skeleton* s = skeleton();
    if (!s) return -1;
    if (resolved_for_ != s->bones_revision()) {
        index_ = s->find_bone(bone_);
        resolved_for_ = s->bones_revision();
    }
    return index_;
}

void BoneAttachment::follow() {
    const int bone = bone_index();
    // Also guards the call below, since bone_index() is -1 when skeleton() is null.
    if (bone < 0) return;
    set_transform(Transform3D::from_mat4(skeleton()->bone_global_pose(bone)));
}

std::unique_ptr<Node> BoneAttachment::clone_node() const {
    auto copy = std::make_unique<BoneAttachment>(name(), bone_);
    copy->copy_node3d_state(*this);
    return copy;
}

}  // namespace olg
