// BoneAttachment: a child node of a Skeleton that follows one bone; whatever hangs below it (a
// weapon, a hat, a prop node of a model file) moves with the bone. The glTF importer makes one for
// each bone that has plain nodes below it; dressing makes them at run time.
//
//   auto* hand = skeleton->make_child<BoneAttachment>("handslot.r", "handslot.r");
//   hand->add_child(std::move(sword));
//
// Its transform is the bone's final pose, set by the skeleton each frame (at once when it is
// added to a skeleton that is in the tree). A bone the skeleton lacks leaves it where it is.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene3d/node3d.h"

namespace olg {

class Skeleton;

class BoneAttachment : public Node3D {
public:
    explicit BoneAttachment(std::string name = "BoneAttachment", std::string bone = {});

    const std::string& bone_name() const { return bone_; }
    void set_bone_name(std::string bone);
    // The bone's index in the parent skeleton, or -1 (no such bone, or no skeleton parent).
    int bone_index() const;
    // Takes the bone's final pose as this node's transform.
    void follow();

    std::unique_ptr<Node> clone_node() const override;

protected:
    void enter_tree() override { follow(); }

private:
    Skeleton* skeleton() const;

    std::string bone_;
    mutable int index_ = -1;
    mutable uint64_t resolved_for_ = 0;  // the skeleton's bones revision the index was found for
};

}  // namespace olg
