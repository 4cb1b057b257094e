/*
 * Adds a fixed turn to the thighs of whatever pose the skeleton holds when modify() runs. Bone
 * indices are kept after the first match, so one instance must stay with one skeleton.
 */
#include "game/world/ride_legs.h"

#include <cctype>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene3d/skeleton.h"

namespace olg::game {

void RideLegs::modify(Skeleton& skeleton) {
    if (thighs_.empty()) {
        for (int b = 0; b < skeleton.bone_count(); ++b) {
            std::string name;
            // Dropping dots and case turns "upperleg.l" into "upperlegl", the form compared below.
            for (const char c : skeleton.bone_name(b)) {
                if (c != '.') name += char(std::tolower(static_cast<unsigned char>(c)));
            }
            float bend = 0.0f;
            if (name == "upperlegl" || name == "upperlegr") {
                bend = DN;
            } else if (name == "mixamorig_leftupleg" || name == "mixamorig_rightupleg") {
                bend = -FW;
            } else {
                continue;
            }
            const bool left = name.ends_with("l") || name.find("left") != std::string::npos;
            thighs_.push_back({b, left ? 1.0f : -1.0f, bend});
        }
    }
    for (const Thigh& t : thighs_) {
        glm::mat4 pose = skeleton.bone_global_pose(t.bone);
        const glm::vec4 origin = pose[3];
        const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), t.side * OUT, glm::vec3(0, 0, 1)) *
                               glm::rotate(glm::mat4(1.0f), t.bend, glm::vec3(1, 0, 0));
        // Multiplying from the left also swings the bone's position around the skeleton's origin,
        // so the saved origin is put back and only the rotation stays.
        pose = turn * pose;
        pose[3] = origin;
        skeleton.set_bone_global_pose(t.bone, pose);
    }
}

}  // namespace olg::game
