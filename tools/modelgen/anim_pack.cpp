// The animation pack: the humanoid rig as bare joint nodes (no mesh, no skin) and every humanoid
// clip on them. Own bodies borrow these clips by bone name.
#include "tools/modelgen/models.h"

#include "tools/modelgen/gltf_builder.h"
#include "tools/modelgen/humanoid_gltf.h"

namespace olg::modelgen {

ModelFile anim_pack_model() {
    const HumanRig rig = humanoid_rig(BodyProportions{});
    GltfBuilder b;
    const int armature = b.add_node("Armature");
    const auto joints = add_humanoid_joints(b, armature, rig);
    for (const MotionClip& clip : humanoid_clips()) add_motion_clip(b, clip, joints, rig.offset[kHips], 1.0f);
    return {"m3_anim_mx", b.glb()};
}

}  // namespace olg::modelgen
