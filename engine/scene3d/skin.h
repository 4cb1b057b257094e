// Skin: how a skinned mesh's joints map onto bones: one (bone name, inverse bind matrix) pair per
// joint index the mesh's vertices use. A skin names bones, not bone numbers, so one skin works on
// any Skeleton that has bones of those names (a kit piece dressed onto another body's skeleton).
//
//   auto skin = std::make_shared<Skin>();
//   skin->add_bind("mixamorig_Hips", glm::inverse(hips_rest_in_skeleton_space));
//   mesh_instance->set_skin(skin);          // under a Skeleton, posed by it every frame
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

namespace olg {

class Skin {
public:
    Skin();

    void add_bind(std::string bone, const glm::mat4& inverse_bind);
    size_t bind_count() const { return binds_.size(); }
    // Empty name and identity for an index out of range.
    const std::string& bind_bone(size_t index) const;
    const glm::mat4& inverse_bind(size_t index) const;

    // Unique for the program's life, so skeletons can cache their bone lookup per skin.
    uint64_t id() const { return id_; }

private:
    struct Bind {
        std::string bone;
        glm::mat4 inverse_bind;
    };
    std::vector<Bind> binds_;
    uint64_t id_;
};

}  // namespace olg
