/*
 * Imports generated models straight from memory and checks the names and rest poses that animation
 * relies on. Each body's skeleton is compared, bone by bone, with the joints of the animation
 * pack, because a clip made for one rest pose bends a body with another. The second test feeds one
 * monster's clip names to Actor::clip_map and checks which clip each kind of action gets.
 */
#include <gtest/gtest.h>

#include "engine/scene3d/animation_player.h"
#include "engine/scene3d/gltf_import.h"
#include "engine/scene3d/skeleton.h"
#include "game/world/actor.h"
#include "tests/unit/actor/registry_fixture.h"

namespace olg::game {
namespace {

// The span only views bytes, which stays alive until import_gltf has returned. The caller owns the
// tree.
std::unique_ptr<Node3D> import(const std::string& key) {
    const std::string bytes = test::generated_model(key);
    return import_gltf(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), key);
}

// Searches depth first below node, never testing node itself. A match that isn't a Node3D gives
// null, which the level above takes as not found and goes on to the next sibling.
const Node3D* find_named(const Node& node, std::string_view name) {
    for (const auto& c : node.children()) {
        if (c->name() == name) return dynamic_cast<const Node3D*>(c.get());
        if (const Node3D* deeper = find_named(*c, name)) return deeper;
    }
    return nullptr;
}

TEST(GeneratedModels, OwnBodiesHaveTheBonesThePackAndDressingUseAtThePacksRest) {
    const auto pack = import("m3_anim_mx");
    ASSERT_NE(pack, nullptr);
    const char* bones[] = {"Hips", "Spine2", "Head", "LeftUpLeg", "RightUpLeg", "LeftHand", "RightHand",
                           "LeftHandMiddle1", "RightHandMiddle1"};
    for (const char* race : {"human", "tusk", "stub", "fox", "cat", "coon"}) {
        for (const char* sex : {"m", "f"}) {
            const std::string key = std::string("m3_body_") + race + "_" + sex;
            const auto body = import(key);
            ASSERT_NE(body, nullptr) << key;
            const auto* skeleton = body->find_first<Skeleton>();
            ASSERT_NE(skeleton, nullptr) << key;
            for (const char* bone : bones) {
                const std::string name = std::string("mixamorig_") + bone;
                const int b = skeleton->find_bone(name);
                ASSERT_GE(b, 0) << key << " " << name;
                const Node3D* joint = find_named(*pack, name);
                ASSERT_NE(joint, nullptr) << name;
                // The body keeps its rest in the skeleton, while the pack's joints are read as
                // plain nodes, so their rotation comes from the basis.
                const glm::quat mine = skeleton->bone_rest(b).rotation;
                const glm::quat theirs = glm::quat_cast(joint->basis());
                // q and -q are the same rotation, hence the absolute value. A dot product within
                // 1e-4 of 1 allows about 1.6 degrees of difference.
                EXPECT_NEAR(std::abs(glm::dot(mine, glm::normalize(theirs))), 1.0f, 1e-4) << key << " " << name;
            }
        }
    }
}

TEST(GeneratedModels, TheLeshiysClipsAreFoundOnlyByTheirPatterns) {
    const auto leshiy = import("m3_mon_leshiy");
    ASSERT_NE(leshiy, nullptr);
    const auto* player = leshiy->find_first<AnimationPlayer>();
    ASSERT_NE(player, nullptr);
    const auto map = Actor::clip_map(player->clip_names());
    const std::map<std::string, std::string> want = {{"idle", "Leshiy_Idle_Sway"}, {"walk", "Leshiy_Walk_Heavy"},
                                                     {"attack", "Leshiy_Claw"},    {"hit", "Leshiy_Hurt"},
                                                     {"death", "Leshiy_Die"}};
    // A missing kind is compared as an empty string, so it fails with its name instead of throwing
    // from at().
    for (const auto& [kind, clip] : want) EXPECT_EQ(map.count(kind) ? map.at(kind) : "", clip) << kind;
    EXPECT_FALSE(map.count("run")) << "run falls back to walk";
    // Without these exact names in the model, the matches above can't have come from them.
    for (const char* exact : {"Idle", "Walking_A", "Running_A"}) EXPECT_FALSE(player->has_clip(exact)) << exact;
}

}  // namespace
}  // namespace olg::game
