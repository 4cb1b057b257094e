/*
 * Checks import_gltf from two sides: on the models the build generates, and on small documents
 * written inside the tests. The model tests read files from the models folder and look up nodes,
 * bones and clips by name, so those files have to be generated first. The hand-made tests collect
 * JSON and binary data in a Doc, adjust the JSON, and turn it into bytes as the last step, which
 * keeps each expected value small enough to work out by hand. Broken documents must come back as
 * null, while the corpus files at the end only have to be survived. Tests share no state: each one
 * loads or builds its own models.
 */
#include "engine/scene3d/gltf_import.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/crypto/base64.h"
#include "engine/io/image.h"
#include "engine/scene3d/animation_player.h"
#include "engine/scene3d/bone_attachment.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/skeleton.h"
#include "engine/scene3d/skin.h"
#include "engine/scene3d/standard_material.h"
#include "expect_vec.h"

namespace olg {
namespace {

using Bytes = std::vector<uint8_t>;
using Json = nlohmann::json;

// The environment variable wins over the folder compiled in, so the same program can be pointed at
// another build.
std::filesystem::path models_dir() {
    const char* build = std::getenv("OLG_BUILD_DIR");
    return std::filesystem::path(build ? build : OLG_BUILD_DIR) / "models";
}

// A file that can't be opened gives empty bytes rather than an error, so callers have to check for
// that. The parentheses round the first iterator keep the line from being read as a function
// declaration.
Bytes read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The emptiness check doesn't stop the test. Empty bytes go on to import_gltf, which gives null
// for them, so a missing model is reported here by key and callers still have to assert on the
// pointer.
std::unique_ptr<Node3D> load_model(const std::string& key) {
    const Bytes bytes = read_file(models_dir() / (key + ".glb"));
    EXPECT_FALSE(bytes.empty()) << "generated model " << key << " missing in " << models_dir();
    return import_gltf(bytes, key);
}

// Looks at direct children only and takes the first match. A player deeper in the tree is not
// found, so a null result means just that none hangs on the root itself.
AnimationPlayer* player_of(const Node& root) {
    for (const auto& child : root.children())
        if (auto* p = dynamic_cast<AnimationPlayer*>(child.get())) return p;
    return nullptr;
}

using test::expect_near;

// ---- The generated models.

TEST(GltfImportModels, EveryGeneratedModelImports) {
    // Parsing with exceptions off turns a missing or damaged index into a discarded value. That is
    // not an object, so the next line stops the test with a hint instead of a parse exception.
    const Json index = Json::parse(read_file(models_dir() / "models.json"), nullptr, false);
    ASSERT_TRUE(index.is_object()) << "run the olg_models target first";
    EXPECT_GE(index.size(), 20u);
    for (const auto& [key, file] : index.items()) {
        // The index maps a model's key to its file name inside the models folder. Failures don't
        // end the loop, so one run names each model that doesn't import.
        const std::unique_ptr<Node3D> model = import_gltf(read_file(models_dir() / file.get<std::string>()), key);
        EXPECT_NE(model, nullptr) << key;
    }
}

TEST(GltfImportModels, HumanoidBodyHasTheRigAsOneSkinnedSkeleton) {
    const auto body = load_model("m3_body_human_m");
    ASSERT_NE(body, nullptr);
    auto* skeleton = body->get_node_as<Skeleton>("Armature/Skeleton");
    ASSERT_NE(skeleton, nullptr);
    // Pairs of bone and parent, both without the prefix that is put in front below. An empty
    // parent marks the root.
    const std::pair<const char*, const char*> bones[] = {
        {"Hips", ""},         {"Spine", "Hips"},          {"Spine1", "Spine"},         {"Spine2", "Spine1"},
        {"Neck", "Spine2"},   {"Head", "Neck"},           {"LeftShoulder", "Spine2"},  {"LeftArm", "LeftShoulder"},
        {"LeftForeArm", "LeftArm"}, {"LeftHand", "LeftForeArm"}, {"LeftHandMiddle1", "LeftHand"},
        {"RightShoulder", "Spine2"}, {"RightArm", "RightShoulder"}, {"RightForeArm", "RightArm"},
        {"RightHand", "RightForeArm"}, {"RightHandMiddle1", "RightHand"}, {"LeftUpLeg", "Hips"},
        {"LeftLeg", "LeftUpLeg"}, {"LeftFoot", "LeftLeg"}, {"RightUpLeg", "Hips"}, {"RightLeg", "RightUpLeg"},
        {"RightFoot", "RightLeg"}};
    for (const auto& [bone, parent] : bones) {
        const int b = skeleton->find_bone(std::string("mixamorig_") + bone);
        ASSERT_GE(b, 0) << bone;
        const int p = skeleton->bone_parent(b);
        // A root has a negative parent index, so both sides become empty strings. For "Spine" they
        // are "mixamorig_Hips" twice.
        EXPECT_EQ(p < 0 ? std::string() : skeleton->bone_name(p), *parent ? std::string("mixamorig_") + parent : "") << bone;
    }
    // Bones are numbered parents first.
    for (int b = 0; b < skeleton->bone_count(); ++b) EXPECT_LT(skeleton->bone_parent(b), b);
    // The thigh rests a little below the hips; the character faces +z with its left at +x.
    expect_near(glm::vec3(skeleton->bone_global_rest(skeleton->find_bone("mixamorig_LeftUpLeg"))[3]), {0.09f, 0.93f, 0}, 1e-3f);
    EXPECT_GT(skeleton->bone_global_rest(skeleton->find_bone("mixamorig_LeftHand"))[3].x, 0.5f);

    auto* mesh = skeleton->get_node_as<MeshInstance3D>("Body");
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(mesh->skin(), nullptr);
    // One bind for each bone, so the joint indices checked further down can be compared against
    // the bind count.
    EXPECT_EQ(mesh->skin()->bind_count(), static_cast<size_t>(skeleton->bone_count()));
    EXPECT_EQ(mesh->transform(), Transform3D{});
    // One surface painted by its vertex colours: a body is one draw.
    ASSERT_EQ(mesh->mesh()->surface_count(), 1u);
    EXPECT_TRUE(mesh->mesh()->surface(0).is_skinned());
    EXPECT_FALSE(mesh->mesh()->surface(0).colours.empty());
    const auto* paint = dynamic_cast<const StandardMaterial*>(mesh->mesh()->surface_material(0).get());
    ASSERT_NE(paint, nullptr);
    EXPECT_TRUE(paint->vertex_colour_as_albedo);
    // The shadow pass draws a coarse stand-in on the same skin: a few boxes and tubes for the sun's map.
    const Mesh* stand_in = mesh->mesh()->shadow_mesh();
    ASSERT_NE(stand_in, nullptr);
    ASSERT_EQ(stand_in->surface_count(), 1u);
    EXPECT_TRUE(stand_in->surface(0).is_skinned());
    EXPECT_LT(stand_in->surface(0).element_count() * 4, mesh->mesh()->surface(0).element_count());
    // Takes the largest of the four joint indices of each vertex. That covers slots with no weight
    // too, since an index past the binds would be out of range whatever its weight.
    for (const glm::u16vec4& j : stand_in->surface(0).joints)
        EXPECT_LT(size_t(std::max({j.x, j.y, j.z, j.w})), mesh->skin()->bind_count());
    // At rest every joint matrix is the identity: the mesh is drawn where it was modelled.
    ASSERT_EQ(mesh->skin_pose().size(), mesh->skin()->bind_count());
    // Compares the four columns without their bottom row: three axes and the origin. A bind matrix
    // that doesn't undo its bone's rest pose shows up here.
    for (const glm::mat4& m : mesh->skin_pose())
        for (int c = 0; c < 4; ++c) expect_near(glm::vec3(m[c]), glm::vec3(glm::mat4(1.0f)[c]), 1e-4f);
    // The body file has no clips of its own. The test that repoints the pack's clips gives it a
    // player by hand.
    EXPECT_EQ(player_of(*body), nullptr);
}

// With no skin in the file, nothing turns the joints into bones: they stay plain nodes, and the
// tracks address them by node path.
TEST(GltfImportModels, AnimationPackKeepsItsJointsAsNodesAndListsItsClips) {
    const auto pack = load_model("m3_anim_mx");
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->find_first<Skeleton>(), nullptr);
    auto* hips = pack->get_node_as<Node3D>("Armature/mixamorig_Hips");
    ASSERT_NE(hips, nullptr);
    EXPECT_NEAR(hips->position().y, 0.98f, 1e-5f);
    AnimationPlayer* player = player_of(*pack);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->clip_names(),
              (std::vector<std::string>{"1H_Melee_Attack_Chop", "1H_Ranged_Shoot", "2H_Melee_Attack_Chop",
                                        "2H_Melee_Attack_Spin", "2H_Melee_Idle", "2H_Ranged_Shoot", "Block", "Cheer",
                                        "Death_A", "Dodge_Forward", "Hit_A", "Idle", "PickUp", "Running_A",
                                        "Sit_Chair_Idle", "Spellcast_Shoot", "Throw", "Walking_A"}));
    // A sample of the clips with their lengths in seconds. The list above fixes which names exist,
    // this one that the key times came over unscaled.
    const std::pair<const char*, double> lengths[] = {{"Idle", 2.0},  {"Walking_A", 1.0}, {"Running_A", 0.7},
                                                      {"1H_Melee_Attack_Chop", 1.0}, {"Death_A", 1.6},
                                                      {"Hit_A", 0.5}, {"Block", 0.8}, {"Cheer", 1.6},
                                                      {"Dodge_Forward", 0.8}, {"Sit_Chair_Idle", 2.0}};
    for (const auto& [name, length] : lengths) {
        const auto clip = player->clip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_NEAR(clip->length(), length, 1e-5) << name;
        // Clips arrive as playing once; looping has to be switched on by whoever uses them.
        EXPECT_FALSE(clip->loop()) << name;
    }
    const auto walk = player->clip("Walking_A");
    // Tracks are found by kind and path together. The path spells out the whole chain of joints,
    // in contrast to the "Skeleton:bone" form used for skinned models.
    EXPECT_GE(walk->find_track(TrackKind::position, "Armature/mixamorig_Hips"), 0);
    EXPECT_GE(walk->find_track(TrackKind::rotation,
                               "Armature/mixamorig_Hips/mixamorig_LeftUpLeg"), 0);
}

// Plays the same clip on the pack's own nodes and, with rewritten paths, on the body's skeleton,
// then compares one leg. This holds only while joint names in the pack equal bone names in the
// body.
TEST(GltfImportModels, PackClipsRepointedToABodyPoseItsBonesLikeThePacksJoints) {
    const auto pack = load_model("m3_anim_mx");
    const auto body = load_model("m3_body_human_m");
    ASSERT_TRUE(pack && body);
    AnimationPlayer* pack_player = player_of(*pack);
    // The copy is what gets its paths changed. The original has to keep its node paths, because
    // the pack's player plays it further down for comparison.
    auto walk = pack_player->clip("Walking_A")->duplicate();
    for (size_t i = 0; i < walk->track_count(); ++i) {
        const std::string& path = walk->track(i).path;
        // Keeps only the last part of the path, the joint's name.
        // "Armature/mixamorig_Hips/mixamorig_LeftUpLeg" becomes
        // "Armature/Skeleton:mixamorig_LeftUpLeg". A path with no slash would be kept whole, as
        // npos + 1 wraps to 0.
        walk->set_track_path(i, "Armature/Skeleton:" + path.substr(path.rfind('/') + 1));
    }
    auto library = std::make_shared<AnimationLibrary>();
    library->add("Walking_A", walk);
    auto* player = body->add_child(std::make_unique<AnimationPlayer>());
    // Under an empty library name the clip is played by its bare name, the same call the pack's
    // player gets.
    player->add_library("", library);
    player->play("Walking_A");
    player->advance(0.25);
    pack_player->play("Walking_A");
    // Both players must be advanced by the same amount, or the two poses compared below belong to
    // different moments.
    pack_player->advance(0.25);

    auto* skeleton = body->get_node_as<Skeleton>("Armature/Skeleton");
    auto* joint = pack->get_node_as<Node3D>("Armature/mixamorig_Hips/mixamorig_LeftUpLeg");
    const glm::quat bone = skeleton->bone_pose(skeleton->find_bone("mixamorig_LeftUpLeg")).rotation;
    const glm::quat node = glm::quat_cast(joint->basis());
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // of 0.9999 allows about 1.6 degrees between the two.
    EXPECT_GT(std::abs(glm::dot(bone, node)), 0.9999f);
    EXPECT_GT(glm::angle(bone), glm::radians(10.0f));  // a quarter into the stride the leg is well forward
}

// The kit's pieces stay skinned meshes directly under the skeleton, while its props are unskinned
// and each hangs on the attachment of one bone.
TEST(GltfImportModels, KitBodyHangsItsPropsOnBoneAttachments) {
    const auto kit = load_model("kk_knight");
    ASSERT_NE(kit, nullptr);
    auto* skeleton = kit->find_first<Skeleton>();
    ASSERT_NE(skeleton, nullptr);
    for (const char* piece : {"Knight_Body", "Knight_ArmLeft", "Knight_ArmRight", "Knight_LegLeft", "Knight_LegRight",
                              "Knight_Head"}) {
        auto* m = skeleton->get_node_as<MeshInstance3D>(piece);
        ASSERT_NE(m, nullptr) << piece;
        EXPECT_NE(m->skin(), nullptr) << piece;
    }
    const std::pair<const char*, const char*> props[] = {
        {"handslot.r", "Guard_Sword"}, {"handslot.l", "Oak_Shield"}, {"head", "Shishak_Helm"}, {"chest", "Knight_Cape"}};
    for (const auto& [bone, prop] : props) {
        // The attachment is asked for by bone name and carries that name itself, which is what
        // makes a node path such as "Skeleton/hand/prop" work.
        BoneAttachment* at = skeleton->attachment_for(bone);
        ASSERT_NE(at, nullptr) << bone;
        EXPECT_EQ(at->name(), bone);
        auto* mesh = at->get_node_as<MeshInstance3D>(prop);
        ASSERT_NE(mesh, nullptr) << prop;
        EXPECT_EQ(mesh->skin(), nullptr);
        // The attachment stands on its bone, so the prop sits in the hand (or on the head).
        const glm::mat4 rest = skeleton->bone_global_rest(skeleton->find_bone(bone));
        // Position and the y axis are compared with the rest pose, so an attachment turned the
        // wrong way is caught as well as a misplaced one.
        expect_near(at->position(), glm::vec3(rest[3]));
        expect_near(at->basis()[1], glm::vec3(rest[1]));
    }
    AnimationPlayer* player = player_of(*kit);
    ASSERT_NE(player, nullptr);
    auto chop = player->clip("1H_Melee_Attack_Chop");
    ASSERT_NE(chop, nullptr);
    EXPECT_GE(chop->find_track(TrackKind::rotation, "Armature/Skeleton:upperarm.r"), 0);
    // Swinging the arm carries the sword with it.
    player->play("1H_Melee_Attack_Chop");
    player->advance(0.35);
    // The player has only changed the bones' own poses so far. They are worked through the
    // skeleton here before the attachment's position is read.
    skeleton->update_pose();
    BoneAttachment* hand = skeleton->attachment_for("handslot.r");
    const glm::vec3 rest = glm::vec3(skeleton->bone_global_rest(skeleton->find_bone("handslot.r"))[3]);
    // Compared with the rest pose, the hand must have moved more than 0.3 units and stand higher
    // than before, as a raised arm would.
    EXPECT_GT(glm::length(hand->position() - rest), 0.3f);
    EXPECT_GT(hand->position().y, rest.y);
}

// Guards against two clip names ending up with the same motion. Each clip is reduced to six
// points, two hands at three moments, and every pair of clips must differ in them.
TEST(GltfImportModels, EveryStrikeClipIsItsOwnMotionOfTheHands) {
    const auto kit = load_model("kk_knight");
    ASSERT_NE(kit, nullptr);
    auto* skeleton = kit->find_first<Skeleton>();
    AnimationPlayer* player = player_of(*kit);
    ASSERT_TRUE(skeleton && player);
    const char* clips[] = {"1H_Melee_Attack_Chop", "2H_Melee_Attack_Chop", "2H_Melee_Attack_Spin", "2H_Ranged_Shoot",
                           "1H_Ranged_Shoot",      "Spellcast_Shoot",      "Throw"};
    std::vector<std::vector<glm::vec3>> hands;
    for (const char* name : clips) {
        const auto clip = player->clip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_NEAR(clip->length(), 1.0, 1e-5) << name;
        std::vector<glm::vec3> at;
        player->play(name);
        double t = 0.0;
        for (const double when : {0.3, 0.5, 0.7}) {
            // advance takes a step, not a time. The steps are 0.3, 0.2 and 0.2, which land on 0.3,
            // 0.5 and 0.7 seconds.
            player->advance(when - t);
            t = when;
            skeleton->update_pose();
            for (const char* slot : {"handslot.r", "handslot.l"}) {
                const int bone = skeleton->find_bone(slot);
                // The fourth column of the bone's matrix is its position. Points are pushed in the
                // same order for each clip, so equal indices mean the same moment and the same
                // hand.
                at.push_back(glm::vec3(skeleton->bone_global_pose(bone)[3]));
            }
        }
        hands.push_back(at);
        // Ends this clip before the next one is played on the same player and skeleton.
        player->stop();
    }
    for (size_t a = 0; a < hands.size(); ++a) {
        // Starting at a + 1 compares each pair once and no clip with itself: 21 pairs for the
        // seven clips.
        for (size_t b = a + 1; b < hands.size(); ++b) {
            float apart = 0.0f;
            // The distances are summed over all six points, so 0.5 in total is an average of
            // roughly 0.08 a point. Clips may agree at some moments as long as they part at
            // others.
            for (size_t i = 0; i < hands[a].size(); ++i) apart += glm::distance(hands[a][i], hands[b][i]);
            EXPECT_GT(apart, 0.5f) << clips[a] << " and " << clips[b] << " move the hands alike";
        }
    }
}

TEST(GltfImportModels, TheKitsHoldAWeaponForEveryStrikeClip) {
    const std::pair<const char*, const char*> props[] = {
        {"kk_barbarian", "2H_Sword"}, {"kk_barbarian", "2H_Axe"},     {"kk_mage", "Birch_Wand"}, {"kk_mage", "Oak_Staff"},
        {"kk_rogue", "Hand_Crossbow"}, {"kk_rogue", "2H_Crossbow"}, {"kk_rogue", "Throwable"}};
    // The kit is loaded afresh for every row, also where a key repeats, so one row can't affect
    // the next.
    for (const auto& [key, prop] : props) {
        const auto kit = load_model(key);
        ASSERT_NE(kit, nullptr) << key;
        auto* skeleton = kit->find_first<Skeleton>();
        ASSERT_NE(skeleton, nullptr) << key;
        // All of these weapons hang on the right hand's attachment, two-handed ones included.
        BoneAttachment* hand = skeleton->attachment_for("handslot.r");
        ASSERT_NE(hand, nullptr) << key;
        auto* mesh = hand->get_node_as<MeshInstance3D>(prop);
        ASSERT_NE(mesh, nullptr) << key << " " << prop;
        EXPECT_NE(mesh->mesh(), nullptr) << prop;
    }
}

// The skeleton kits follow the same rule as the humanoid body: one skinned surface with vertex
// colours, plus a smaller shadow mesh that uses the same binds.
TEST(GltfImportModels, SkeletonMonstersAreOneVertexColouredDrawThatCastsThroughAStandIn) {
    for (const char* key : {"kk_skel_minion", "kk_skel_warrior", "kk_skel_rogue", "kk_skel_mage"}) {
        const auto model = load_model(key);
        ASSERT_NE(model, nullptr) << key;
        auto* skeleton = model->find_first<Skeleton>();
        ASSERT_NE(skeleton, nullptr) << key;
        // Props hang under attachments; the body itself is the one skinned mesh.
        std::vector<const MeshInstance3D*> bodies;
        for (const auto& child : skeleton->children())
            if (const auto* mi = dynamic_cast<const MeshInstance3D*>(child.get()); mi && mi->skin()) bodies.push_back(mi);
        // Must hold before the first entry is used below. A second skinned piece would mean a
        // second draw.
        ASSERT_EQ(bodies.size(), 1u) << key;
        const Mesh& mesh = *bodies[0]->mesh();
        ASSERT_EQ(mesh.surface_count(), 1u) << key;
        EXPECT_FALSE(mesh.surface(0).colours.empty()) << key;
        const auto* paint = dynamic_cast<const StandardMaterial*>(mesh.surface_material(0).get());
        ASSERT_NE(paint, nullptr) << key;
        EXPECT_TRUE(paint->vertex_colour_as_albedo) << key;
        const Mesh* stand_in = mesh.shadow_mesh();
        ASSERT_NE(stand_in, nullptr) << key;
        ASSERT_EQ(stand_in->surface_count(), 1u) << key;
        EXPECT_TRUE(stand_in->surface(0).is_skinned()) << key;
        EXPECT_LT(stand_in->surface(0).element_count() * 3, mesh.surface(0).element_count()) << key;
        // An assertion here ends the test at the first bad vertex instead of printing a failure
        // for each one.
        for (const glm::u16vec4& j : stand_in->surface(0).joints)
            ASSERT_LT(size_t(std::max({j.x, j.y, j.z, j.w})), bodies[0]->skin()->bind_count()) << key;
    }
}

TEST(GltfImportModels, MountHasItsMiddleBoneAndGallopClips) {
    const auto mount = load_model("m3_mnt_horse");
    ASSERT_NE(mount, nullptr);
    auto* skeleton = mount->find_first<Skeleton>();
    ASSERT_NE(skeleton, nullptr);
    const int torso = skeleton->find_bone("torso2");
    ASSERT_GE(torso, 0);
    // At rest the bone must lie within 0.05 of the model's origin along z, so the middle of the
    // mount is where the model stands.
    EXPECT_NEAR(skeleton->bone_global_rest(torso)[3].z, 0.0f, 0.05f);
    AnimationPlayer* player = player_of(*mount);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->clip_names(), (std::vector<std::string>{"Gallop", "Idle", "Walk"}));
    EXPECT_NEAR(player->clip("Gallop")->length(), 0.55, 1e-5);
}

// The parts are looked up by name in the pack, so renaming one in the generator breaks this
// lookup. A part may have nodes of its own below it, as the windmill has its sails.
TEST(GltfImportModels, PropPackPartsAreNamedTopLevelNodes) {
    const auto pack = load_model("m3_city2");
    ASSERT_NE(pack, nullptr);
    for (const char* part : {"well", "windmill", "hill_single_A", "rock_single_C", "tree_single_A", "tree_single_B",
                             "fence_wood_straight", "fence_wood_straight_gate", "wall_straight", "wall_straight_gate",
                             "house_shop", "house_tavern", "house_small_A"})
        EXPECT_NE(pack->find_child(part), nullptr) << part;
    EXPECT_NE(pack->get_node("windmill/sails"), nullptr);
    auto* well = pack->get_node_as<MeshInstance3D>("well");
    ASSERT_NE(well, nullptr);
    // Colour comes from the vertices here too, so the material has to switch them on and the
    // surface has to carry them; either alone shows nothing of the paint.
    auto material = std::dynamic_pointer_cast<StandardMaterial>(well->active_material(0));
    ASSERT_NE(material, nullptr);
    EXPECT_TRUE(material->vertex_colour_as_albedo);
    EXPECT_FALSE(well->mesh()->surface(0).colours.empty());
    EXPECT_EQ(pack->find_first<Skeleton>(), nullptr);
    EXPECT_EQ(player_of(*pack), nullptr);
}

// ---- Hand-made files.

// A glTF text document whose one buffer is a data URI.
class Doc {
public:
    // Starts with one scene and an empty list of root nodes, which node() fills. Other arrays come
    // into being on the first push_back, so a document without meshes has no "meshes" at all.
    Doc() {
        json_ = {{"asset", {{"version", "2.0"}}}, {"scene", 0}, {"scenes", {{{"nodes", Json::array()}}}}};
    }
    template <typename T>
    int accessor(const std::vector<T>& data, const char* type, int component_type, bool normalized = false) {
        while (bin_.size() % 4) bin_.push_back(0);
        // Taken after padding, so every view starts on a multiple of four. Three 16-bit indices at
        // offset 48 end at 54, and the next accessor starts at 56.
        const size_t offset = bin_.size();
        const auto* p = reinterpret_cast<const uint8_t*>(data.data());
        bin_.insert(bin_.end(), p, p + data.size() * sizeof(T));
        json_["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", data.size() * sizeof(T)}});
        // Whatever isn't SCALAR, VEC2, VEC3 or VEC4 counts as a 4x4 matrix with 16 components.
        const int components = std::string(type) == "SCALAR" ? 1 : std::string(type) == "VEC2" ? 2
                               : std::string(type) == "VEC3" ? 3 : std::string(type) == "VEC4" ? 4 : 16;
        // Bytes in one component: 4 for float (5126) and unsigned int (5125), 2 for the shorts
        // (5122, 5123), 1 below that. The four-byte types are tested first because they are above
        // 5122 too.
        const size_t csize = component_type == 5126 || component_type == 5125 ? 4 : component_type >= 5122 ? 2 : 1;
        // Points at the view just added. The count comes from bytes, not from T: nine floats as
        // VEC3 are 36 / (4 * 3) = 3 elements. T must therefore have the size that component_type
        // names.
        json_["accessors"].push_back({{"bufferView", json_["bufferViews"].size() - 1},
                                      {"componentType", component_type},
                                      {"count", data.size() * sizeof(T) / (csize * static_cast<size_t>(components))},
                                      {"type", type},
                                      {"normalized", normalized}});
        return static_cast<int>(json_["accessors"].size() - 1);
    }
    // Returns the index by which parents, skins and channels refer to the node. With `top` false
    // it isn't listed as a scene root, which is what a node with a parent needs. Children are
    // added first, since the parent has to name their indices.
    int node(Json node, bool top = true) {
        json_["nodes"].push_back(std::move(node));
        const int index = static_cast<int>(json_["nodes"].size() - 1);
        if (top) json_["scenes"][0]["nodes"].push_back(index);
        return index;
    }
    // One triangle, optionally coloured.
    int triangle_mesh(int material = -1, bool colours = false) {
        // Order matters to the tests that break this document: positions are added first and
        // indices last, so without colours they are accessors 0 and 1.
        Json prim = {{"attributes", {{"POSITION", accessor(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3", 5126)}}}};
        if (colours) prim["attributes"]["COLOR_0"] = accessor(std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 55, 55, 55, 255}, "VEC4", 5121, true);
        prim["indices"] = accessor(std::vector<uint16_t>{0, 1, 2}, "SCALAR", 5123);
        // 0 is a valid material index, so only a negative one leaves the field out.
        if (material >= 0) prim["material"] = material;
        json_["meshes"].push_back({{"name", "Tri"}, {"primitives", {prim}}});
        return static_cast<int>(json_["meshes"].size() - 1);
    }
    Json& json() { return json_; }
    // Call this last. The buffer's length and contents are written only here, when all accessors
    // have been added; anything added later needs another call. A document with no binary data
    // gets no "buffers".
    Bytes bytes() {
        if (!bin_.empty())
            json_["buffers"] = {{{"byteLength", bin_.size()},
                                 {"uri", "data:application/octet-stream;base64," + base64_encode(bin_)}}};
        const std::string text = json_.dump();
        return Bytes(text.begin(), text.end());
    }

private:
    Json json_;
    Bytes bin_;
};

TEST(GltfImport, MaterialFieldsAndVertexColoursComeOverInSrgb) {
    Doc d;
    // Each value differs from the usual glTF default, so a field that isn't read can't pass by
    // luck.
    d.json()["materials"] = {{{"name", "Leaf"},
                              {"pbrMetallicRoughness", {{"baseColorFactor", {0.2140, 0.2140, 0.2140, 0.5}},
                                                        {"metallicFactor", 0.25}, {"roughnessFactor", 0.75}}},
                              {"emissiveFactor", {1.0, 0.0, 0.0}},
                              {"alphaMode", "MASK"}, {"alphaCutoff", 0.3}, {"doubleSided", true}}};
    // Asks for material 0 and vertex colours together, so both colour conversions are seen on one
    // surface.
    d.node({{"name", "Bush"}, {"mesh", d.triangle_mesh(0, true)}, {"translation", {1, 2, 3}}});
    const auto model = import_gltf(d.bytes());
    ASSERT_NE(model, nullptr);
    auto* bush = model->get_node_as<MeshInstance3D>("Bush");
    ASSERT_NE(bush, nullptr);
    expect_near(bush->position(), {1, 2, 3});
    const MeshSurface& s = bush->mesh()->surface(0);
    ASSERT_EQ(s.colours.size(), 3u);
    EXPECT_NEAR(s.colours[2].r, 0.502f, 0.003f);  // linear 55/255 is sRGB 0.502
    EXPECT_NEAR(s.colours[0].r, 1.0f, 1e-5f);
    auto m = std::dynamic_pointer_cast<StandardMaterial>(s.material);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->vertex_colour_as_albedo);
    EXPECT_NEAR(m->albedo.r, 0.5f, 0.002f);  // linear 0.214 is sRGB 0.5
    // Alpha is not a colour and isn't converted: 0.5 stays 0.5, while the linear 0.214 beside it
    // becomes 0.5.
    EXPECT_NEAR(m->albedo.a, 0.5f, 1e-6f);
    EXPECT_NEAR(m->metallic, 0.25f, 1e-6f);
    EXPECT_NEAR(m->roughness, 0.75f, 1e-6f);
    EXPECT_TRUE(m->emission_enabled);
    EXPECT_NEAR(m->emission.r, 1.0f, 1e-5f);
    // MASK becomes the scissor mode and brings its cutoff along as the threshold; doubleSided
    // turns culling off.
    EXPECT_EQ(m->transparency, Transparency::alpha_scissor);
    EXPECT_NEAR(m->alpha_scissor_threshold, 0.3f, 1e-6f);
    EXPECT_EQ(m->cull, CullMode::none);
}

TEST(GltfImport, AShadowMeshExtraPointsAtAnotherMeshOrIsLeftAside) {
    struct Case {
        const char* what;
        Json extra;
        bool stand_in;
    };
    // The document has two meshes, so 1 is the only index that names another one: 0 is the body
    // itself and 7 is past the end.
    const std::vector<Case> cases = {
        {"another mesh", 1, true},
        {"itself", 0, false},
        {"past the meshes", 7, false},
        {"negative", -1, false},
        {"not a number", "1", false},
    };
    for (const Case& c : cases) {
        Doc d;
        const int body = d.triangle_mesh();
        // This second mesh gets index 1 and is used by no node, so it can reach the model only
        // through the extra.
        d.triangle_mesh();
        d.json()["meshes"][body]["extras"] = {{"shadow_mesh", c.extra}};
        d.node({{"name", "Body"}, {"mesh", body}});
        const auto model = import_gltf(d.bytes());
        ASSERT_NE(model, nullptr) << c.what;
        auto* mesh = model->get_node_as<MeshInstance3D>("Body");
        ASSERT_NE(mesh, nullptr) << c.what << ": the mesh itself always comes";
        EXPECT_EQ(mesh->mesh()->shadow_mesh() != nullptr, c.stand_in) << c.what;
        EXPECT_EQ(model->child_count(), 1u) << c.what << ": no node shows the stand-in";
    }
}

TEST(GltfImport, TexturesDecodeThroughTheEngineAndExternalPicturesAreLeftOut) {
    // Width and height differ so that swapping them would show.
    Image red;
    red.width = 2;
    red.height = 3;
    red.rgba.assign(2 * 3 * 4, 255);
    const Bytes png = encode_png(red);
    Doc d;
    // The first picture is embedded, the second names a file beside the document.
    d.json()["images"] = {{{"uri", "data:image/png;base64," + base64_encode(png)}}, {{"uri", "pictures/bark.png"}}};
    // 9728 is nearest filtering and 33071 clamping to the edge, the numbers glTF shares with
    // OpenGL.
    d.json()["samplers"] = {{{"magFilter", 9728}, {"wrapS", 33071}}};
    d.json()["textures"] = {{{"source", 0}, {"sampler", 0}}, {{"source", 1}}};
    d.json()["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}},
                             {{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 1}}}}}}};
    d.node({{"name", "A"}, {"mesh", d.triangle_mesh(0)}});
    d.node({{"name", "B"}, {"mesh", d.triangle_mesh(1)}});
    const auto model = import_gltf(d.bytes());
    ASSERT_NE(model, nullptr);
    auto a = std::dynamic_pointer_cast<StandardMaterial>(model->get_node_as<MeshInstance3D>("A")->active_material(0));
    ASSERT_NE(a->albedo_texture, nullptr);
    EXPECT_EQ(a->albedo_texture->width(), 2);
    EXPECT_EQ(a->albedo_texture->height(), 3);
    EXPECT_EQ(a->filter, SamplerFilter::nearest);
    EXPECT_EQ(a->wrap, SamplerWrap::clamp);
    auto b = std::dynamic_pointer_cast<StandardMaterial>(model->get_node_as<MeshInstance3D>("B")->active_material(0));
    // Only the texture is missing: the mesh and its material still come. An external buffer, in
    // contrast, makes the whole import fail.
    EXPECT_EQ(b->albedo_texture, nullptr);
}

TEST(GltfImport, NamesKeepDotsLoseSlashesAndRepeatsGetNumbered) {
    Doc d;
    d.node({{"name", "handslot.r"}});
    d.node({{"name", "tree"}});
    d.node({{"name", "tree"}});
    // Slash and colon separate nodes and bones in paths such as "Armature/Skeleton:upperarm.r", so
    // a name can't keep them. Each becomes an underscore. Dots have no such role and stay.
    d.node({{"name", "a/b:c"}});
    // A node without a name must still be addressable; it gets the name "Node".
    d.node(Json::object());
    const auto model = import_gltf(d.bytes());
    ASSERT_NE(model, nullptr);
    for (const char* name : {"handslot.r", "tree", "tree2", "a_b_c", "Node"}) EXPECT_NE(model->find_child(name), nullptr) << name;
}

TEST(GltfImport, ClipKeysKeepStepAndReadCubicSplineAsLinear) {
    Doc d;
    // Three keys, one second apart, shared by both samplers below.
    const int times = d.accessor(std::vector<float>{0, 1, 2}, "SCALAR", 5126);
    // Cubic: (in tangent, value, out tangent) per key; the tangents are wild on purpose.
    const int cubic = d.accessor(std::vector<float>{9, 9, 9, 0, 0, 0, 9, 9, 9, -9, -9, -9, 2, 0, 0, -9, -9, -9,
                                                    9, 9, 9, 4, 0, 0, 9, 9, 9},
                                 "VEC3", 5126);
    // The scale is 1, 2 and 3 at the three keys, the same on each axis.
    const int step = d.accessor(std::vector<float>{1, 1, 1, 2, 2, 2, 3, 3, 3}, "VEC3", 5126);
    d.node({{"name", "Box"}});
    // Both channels drive node 0 but different properties, so they become two tracks with the same
    // path and different kinds.
    d.json()["animations"] = {{{"name", "Slide"},
                               {"samplers", {{{"input", times}, {"output", cubic}, {"interpolation", "CUBICSPLINE"}},
                                             {{"input", times}, {"output", step}, {"interpolation", "STEP"}}}},
                               {"channels", {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "translation"}}}},
                                             {{"sampler", 1}, {"target", {{"node", 0}, {"path", "scale"}}}}}}}};
    const auto model = import_gltf(d.bytes());
    ASSERT_NE(model, nullptr);
    AnimationPlayer* player = player_of(*model);
    ASSERT_NE(player, nullptr);
    // The model is the player's root, so "Box" in a track path means the model's own child.
    EXPECT_EQ(player->root(), model.get());
    auto clip = player->clip("Slide");
    ASSERT_NE(clip, nullptr);
    EXPECT_DOUBLE_EQ(clip->length(), 2.0);
    const AnimationTrack& slide = clip->track(static_cast<size_t>(clip->find_track(TrackKind::position, "Box")));
    // Only the middle value of each key counts: 0, 2 and 4 on x. Halfway between the first two is
    // 1. Following the tangents would give 0.5 * 2 + 0.125 * (9 + 9) = 3.25.
    expect_near(slide.vector_at(0.5f), {1, 0, 0});
    expect_near(slide.vector_at(1.5f), {3, 0, 0});
    const AnimationTrack& grow = clip->track(static_cast<size_t>(clip->find_track(TrackKind::scale, "Box")));
    EXPECT_EQ(grow.interpolation, Interpolation::step);
    // At 1.9 seconds the key at 1 still holds, giving 2. Read as linear it would be 2.9.
    expect_near(grow.vector_at(1.9f), {2, 2, 2});
}

TEST(GltfImport, JointChildrenThatAreNotJointsHangUnderAttachments) {
    Doc d;
    // Root joint "hips" → joint "hand" → plain node "prop"; the skinned mesh is a sibling of hips.
    const int prop = d.node({{"name", "prop"}, {"translation", {0, 0, 0.5}}}, false);
    const int hand = d.node({{"name", "hand"}, {"translation", {0.5, 0, 0}}, {"children", {prop}}}, false);
    const int hips = d.node({{"name", "hips"}, {"translation", {0, 1, 0}}, {"children", {hand}}}, false);
    // Vertex 0 follows joint 0, vertex 1 joint 1, and vertex 2 joints 1 and 0 equally. The last
    // two have weights that add up to 2.
    Json prim = {{"attributes",
                  {{"POSITION", d.accessor(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3", 5126)},
                   {"JOINTS_0", d.accessor(std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4", 5121)},
                   {"WEIGHTS_0", d.accessor(std::vector<float>{1, 0, 0, 0, 2, 0, 0, 0, 1, 1, 0, 0}, "VEC4", 5126)}}}};
    d.json()["meshes"] = {{{"primitives", {prim}}}};
    // Joint indices in the vertices count along this list: 0 is hips, 1 is hand. The prop isn't
    // listed, which is what makes it a plain node below a joint.
    d.json()["skins"] = {{{"joints", {hips, hand}}}};
    // The large translation would be plain to see if it were kept.
    const int mesh_node = d.node({{"name", "Body"}, {"mesh", 0}, {"skin", 0}, {"translation", {7, 7, 7}}}, false);
    d.node({{"name", "Armature"}, {"children", {hips, mesh_node}}});
    const auto model = import_gltf(d.bytes());
    ASSERT_NE(model, nullptr);
    // The skeleton takes the place of its topmost joint, under that joint's parent.
    auto* skeleton = model->get_node_as<Skeleton>("Armature/Skeleton");
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->bone_count(), 2);
    auto* body = skeleton->get_node_as<MeshInstance3D>("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->transform(), Transform3D{});  // a skinned mesh ignores its own transform
    // Weights come normalised: (2, 0, 0, 0) is one full weight, (1, 1, 0, 0) two halves.
    EXPECT_EQ(body->mesh()->surface(0).weights[1], glm::vec4(1, 0, 0, 0));
    EXPECT_EQ(body->mesh()->surface(0).weights[2], glm::vec4(0.5f, 0.5f, 0, 0));
    // "hand" in this path is the attachment for the bone of that name, placed directly under the
    // skeleton although the bone itself is a child of hips.
    auto* prop_node = model->get_node_as<Node3D>("Armature/Skeleton/hand/prop");
    ASSERT_NE(prop_node, nullptr);
    // Adds up the chain: hips (0, 1, 0), hand (0.5, 0, 0) and prop (0, 0, 0.5). A wrong sum means
    // the attachment lost a bone on the way.
    expect_near(prop_node->global_position(), {0.5f, 1.0f, 0.5f});
}

TEST(GltfImport, SkinsOnNeighbouringJointsShareOneSkeleton) {
    Doc d;
    // Skin 0 uses the arm, skin 1 only the hand below it: one skeleton of both bones.
    const int hand = d.node({{"name", "hand"}, {"translation", {0, 1, 0}}}, false);
    // The arm is a scene root, so the shared skeleton ends up directly under the model.
    const int arm = d.node({{"name", "arm"}, {"children", {hand}}});
    Json prim = {{"attributes",
                  {{"POSITION", d.accessor(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3", 5126)},
                   {"JOINTS_0", d.accessor(std::vector<uint8_t>(12, 0), "VEC4", 5121)},
                   {"WEIGHTS_0", d.accessor(std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4", 5126)}}}};
    d.json()["meshes"] = {{{"primitives", {prim}}}};
    // The joints of the two skins don't overlap; what ties them together is that hand is a child
    // of arm.
    d.json()["skins"] = {{{"joints", {arm}}}, {{"joints", {hand}}}};
    d.node({{"name", "A"}, {"mesh", 0}, {"skin", 0}});
    d.node({{"name", "B"}, {"mesh", 0}, {"skin", 1}});
    const auto model = import_gltf(d.bytes());
    ASSERT_NE(model, nullptr);
    auto* skeleton = model->get_node_as<Skeleton>("Skeleton");
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->bone_count(), 2);
    EXPECT_EQ(skeleton->bone_parent(skeleton->find_bone("hand")), skeleton->find_bone("arm"));
    ASSERT_NE(skeleton->get_node_as<MeshInstance3D>("B"), nullptr);
    // Binds are numbered within their own skin. Joint 0 of the second skin is the hand, though the
    // skeleton also has the arm.
    EXPECT_EQ(skeleton->get_node_as<MeshInstance3D>("B")->skin()->bind_bone(0), "hand");
}

// Small GLB files, built byte by byte, to break the container on purpose.
Bytes glb(const std::string& json, const Bytes& bin, const uint32_t bin_length_field = UINT32_MAX) {
    // The JSON is filled up with spaces to a multiple of four, as GLB chunks require. UINT32_MAX
    // stands for the true length of the binary data; any other value is written as given, which
    // lets a test claim a length that is wrong.
    std::string j = json;
    while (j.size() % 4) j += ' ';
    // Room for the header, which is filled in at the end because it holds the length of the whole
    // file.
    Bytes out(12);
    const auto put = [&](uint32_t v) {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        out.insert(out.end(), p, p + 4);
    };
    // A chunk is its length, its type and then its data. The length includes the padding spaces.
    put(static_cast<uint32_t>(j.size()));
    put(0x4E4F534A);
    out.insert(out.end(), j.begin(), j.end());
    if (!bin.empty()) {
        put(bin_length_field == UINT32_MAX ? static_cast<uint32_t>(bin.size()) : bin_length_field);
        put(0x004E4942);
        out.insert(out.end(), bin.begin(), bin.end());
    }
    std::memcpy(out.data(), "glTF", 4);
    const uint32_t version = 2, length = static_cast<uint32_t>(out.size());
    std::memcpy(out.data() + 4, &version, 4);
    std::memcpy(out.data() + 8, &length, 4);
    return out;
}

Bytes text(const Json& j) {
    const std::string s = j.dump();
    return Bytes(s.begin(), s.end());
}

// A valid triangle document whose parts the cases below break one at a time.
Json triangle_doc() {
    // Goes through bytes() and back, because only that writes the buffer. The result has accessor
    // and view 0 for 36 bytes of positions, accessor and view 1 for 6 bytes of indices, and one
    // buffer of 42 bytes.
    Doc d;
    d.node({{"name", "Tri"}, {"mesh", d.triangle_mesh()}});
    const Bytes b = d.bytes();
    return Json::parse(b.begin(), b.end());
}

TEST(GltfImport, BadTruncatedAndHostileFilesImportAsNothing) {
    // The unbroken document has to import. Otherwise every case derived from it could give null
    // for a reason that has nothing to do with its change.
    ASSERT_NE(import_gltf(text(triangle_doc())), nullptr);

    std::vector<std::pair<std::string, Bytes>> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"not json", {'h', 'e', 'l', 'l', 'o', '!'}});
    {
        Bytes b = text(triangle_doc());
        b.resize(b.size() / 2);
        cases.push_back({"truncated text", b});
    }
    const std::string tiny = R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":8}]})";
    {
        Bytes b = glb(tiny, Bytes(8, 0));
        // Takes five of the eight data bytes away, so both the header and the chunk promise more
        // than is there.
        b.resize(b.size() - 5);
        cases.push_back({"truncated glb", b});
    }
    // Claims 12 bytes where 8 follow, which is four past the end of the file.
    cases.push_back({"bin chunk longer than the file", glb(tiny, Bytes(8, 0), 12)});
    cases.push_back({"bin chunk eight bytes past the end", glb(tiny, Bytes(8, 0), 16)});
    {
        Bytes b = glb(tiny, Bytes(8, 0));
        // Byte 4 is the low byte of the version, which glb() wrote as 2.
        b[4] = 1;
        cases.push_back({"glb version 1", b});
    }
    // Each case starts from a fresh document and changes it in one respect, so a null result can
    // be put down to that change.
    const auto broken = [&](const char* what, const std::function<void(Json&)>& change) {
        Json j = triangle_doc();
        change(j);
        cases.push_back({what, text(j)});
    };
    broken("external buffer", [](Json& j) { j["buffers"][0]["uri"] = "../../etc/passwd"; });
    // Four positions need 48 bytes, and the view has 36.
    broken("accessor past its view", [](Json& j) { j["accessors"][0]["count"] = 4; });
    broken("accessor offset past its view", [](Json& j) { j["accessors"][0]["byteOffset"] = 1u << 31; });
    broken("view past its buffer", [](Json& j) { j["bufferViews"][0]["byteLength"] = 4096; });
    // The low 32 bits of this count are all zero, so cutting it to 32 bits would make the accessor
    // look empty instead of far too large.
    broken("huge count", [](Json& j) { j["accessors"][0]["count"] = 1ull << 40; });
    broken("index past the positions", [](Json& j) {
        // Read the indices from the position bytes instead: the float 1.0 is a huge index.
        j["accessors"][1]["bufferView"] = 0;
        // The range itself is fine: 12 + 3 * 4 = 24 bytes lie within the view's 36. What has to be
        // refused is the value, 1065353216, for a mesh of three vertices.
        j["accessors"][1]["byteOffset"] = 12;
        j["accessors"][1]["count"] = 3;
        j["accessors"][1]["componentType"] = 5125;
    });
    broken("bad mesh", [](Json& j) { j["nodes"][0]["mesh"] = 5; });
    broken("bad material", [](Json& j) { j["meshes"][0]["primitives"][0]["material"] = 3; });
    broken("no positions", [](Json& j) { j["meshes"][0]["primitives"][0]["attributes"].erase("POSITION"); });
    // Nodes 1 and 2 are each other's child and no scene root leads to them, so walking down from
    // the scene would never meet the cycle.
    broken("node cycle", [](Json& j) {
        j["nodes"].push_back({{"children", {2}}});
        j["nodes"].push_back({{"children", {1}}});
    });
    // Node 1 is a child of both node 0 and node 2. There is no cycle here, but a scene tree has
    // room for one parent only.
    broken("two parents", [](Json& j) {
        j["nodes"].push_back(Json::object());
        j["nodes"].push_back({{"children", {1}}});
        j["nodes"][0]["children"] = {1};
    });
    broken("own child", [](Json& j) { j["nodes"][0]["children"] = {0}; });
    broken("scene lists a bad node", [](Json& j) { j["scenes"][0]["nodes"] = {9}; });
    // 1e300 is a finite double and valid JSON; it becomes infinite only when narrowed to float.
    broken("translation not finite", [](Json& j) { j["nodes"][0]["translation"] = {1e300, 0, 0}; });
    {
        // JSON has no way to write NaN, so this one goes in through the binary buffer.
        Doc d;
        const float nan = std::numeric_limits<float>::quiet_NaN();
        Json prim = {{"attributes", {{"POSITION", d.accessor(std::vector<float>{nan, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3", 5126)}}}};
        d.json()["meshes"] = {{{"primitives", {prim}}}};
        d.node({{"mesh", 0}});
        cases.push_back({"position not finite", d.bytes()});
    }
    {
        Json j = triangle_doc();
        // Each new node takes the one before it as its child, which makes a chain of 301 nodes
        // with node 0 at the bottom. The scene is then pointed at the top one.
        for (int i = 0; i < 300; ++i) j["nodes"].push_back({{"children", {j["nodes"].size() - 1}}});
        j["nodes"][0].erase("mesh");
        j["scenes"][0]["nodes"] = {j["nodes"].size() - 1};
        cases.push_back({"too deep", text(j)});
    }
    // Failures don't end the loop, so each case that is wrongly accepted is reported by name.
    for (const auto& [what, bytes] : cases) EXPECT_EQ(import_gltf(bytes), nullptr) << what;
}

// Nothing is expected of the models themselves, and null is a fine answer. The test fails only if
// reading, importing or copying a file brings the program down.
TEST(GltfImport, EveryFuzzCorpusFileImportsWithoutHarm) {
    const char* source = std::getenv("OLG_SOURCE_DIR");
    const std::filesystem::path dir = std::filesystem::path(source ? source : OLG_SOURCE_DIR) / "tests/fuzz/corpus/gltf";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::unique_ptr<Node3D> model = import_gltf(read_file(entry.path()), entry.path().filename().string());
        // Copying visits the imported tree once more, so damage that the import left behind has a
        // chance to show.
        if (model) model->duplicate();
        ++files;
    }
    // Keeps the test from passing on a folder that is empty or nearly so.
    EXPECT_GE(files, 5u);
}

}  // namespace
}  // namespace olg
