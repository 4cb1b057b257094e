// Screenshots of the generated models animated: the humanoid body idling, walking and striking on
// the animation pack's clips, and the mount galloping. They are written to test_shots/scene3d/ for
// a person to look at; the checks here only make sure each pose is drawn and that the poses differ
// where they should.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/scene3d/animation_player.h"
#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/colour.h"
#include "engine/scene3d/environment.h"
#include "engine/scene3d/gltf_import.h"
#include "engine/scene3d/light3d.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/skeleton.h"
#include "engine/scene3d/standard_material.h"
#include "engine/scene3d/world_environment.h"
#include "gl_fixture.h"
#include "tests/support/lit_stage.h"

namespace olg {
namespace {

// The OLG_BUILD_DIR environment variable wins over the directory compiled in under the same name.
// A file that cannot be opened yields no bytes, and the cases assert that the model is not null
// before using it.
std::unique_ptr<Node3D> load(const std::string& key) {
    const char* build = std::getenv("OLG_BUILD_DIR");
    const auto path = std::filesystem::path(build ? build : OLG_BUILD_DIR) / "models" / (key + ".glb");
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses round the first argument keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return import_gltf(bytes, key);
}

// Looks at direct children only and returns the first player, or null if there is none. The root
// keeps ownership.
AnimationPlayer* player_of(const Node& root) {
    for (const auto& child : root.children())
        if (auto* p = dynamic_cast<AnimationPlayer*>(child.get())) return p;
    return nullptr;
}

// The pack's clips on a body of the same rig: tracks pointed at the body's skeleton by bone name,
// position tracks kept for the hips only.
std::shared_ptr<AnimationLibrary> pack_clips_for(const Node3D& pack, const Skeleton& skeleton) {
    auto library = std::make_shared<AnimationLibrary>();
    // The pack must have a player among its direct children, since the result is used straight
    // away.
    const AnimationPlayer* pack_player = player_of(pack);
    for (const std::string& name : pack_player->clip_names()) {
        // Works on a copy, because the tracks are edited below and the same pack serves twelve
        // bodies in one of the cases.
        auto clip = pack_player->clip(name)->duplicate();
        // Runs from the last track to the first, so removing one does not shift those still to be
        // visited. The test comes before the decrement, which keeps the unsigned index right even
        // with no tracks: three tracks give 2, 1, 0.
        for (size_t i = clip->track_count(); i-- > 0;) {
            const std::string path = clip->track(i).path;
            // Takes the part after the last slash as the bone name. Without a slash, rfind returns
            // npos, npos + 1 wraps to 0 and the whole path is used.
            const std::string bone = path.substr(path.rfind('/') + 1);
            const bool hips = bone == "mixamorig_Hips";
            // Drops tracks for bones this body lacks. Position tracks of the other bones go too,
            // since they would replace the body's own bone offsets with the pack's.
            if (skeleton.find_bone(bone) < 0 || (clip->track(i).kind == TrackKind::position && !hips))
                clip->remove_track(i);
            else
                clip->set_track_path(i, "Armature/Skeleton:" + bone);
        }
        library->add(name, clip);
    }
    return library;
}

// Holds a lit stage and its camera. A case hangs models under world_, poses them where they have
// clips, calls update_pose() on the skeleton and then takes the shot. world_ owns the models and
// the camera, so the raw pointers last as long as it does.
class AnimationScreenshot : public test::SharedWindowTest {
protected:
    void SetUp() override {
        test::SharedWindowTest::SetUp();
        // After a skip the world and camera stay null; GoogleTest then does not run the case's
        // body.
        if (IsSkipped()) return;
        world_ = std::make_unique<Node3D>("World");
        camera_ = test::add_lit_stage(*world_, 30.0f, 20.0f);
    }

    // The picture is saved before any check on it, so it can be looked at even when the case
    // fails.
    Image shot(const std::string& name, const glm::ivec2 size = {320, 400}) {
        Image image = test::render_shot(*world_, size, {.msaa = 4});
        test::save_shot(image, name);
        return image;
    }

    // Pixels that are neither sky nor grass: the figure.
    static int figure_pixels(const Image& image, int y0, int y1) {
        // Counts over the full width, from row y0 up to but not including y1.
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const glm::u8vec4 p = pixel_at(image, x, y);
                // Sorts by colour alone: (120, 170, 220) is sky and (90, 130, 60) is grass, while
                // (150, 120, 100) counts as figure. The sums are done in int, so adding to an
                // 8-bit channel cannot wrap.
                const bool sky = p.b > p.r + 25 && p.b > 150;
                const bool grass = p.g > p.r && p.g > p.b + 20;
                if (!sky && !grass) ++n;
            }
        }
        return n;
    }

    std::unique_ptr<Node3D> world_;
    Camera3D* camera_ = nullptr;
};

TEST_F(AnimationScreenshot, HumanoidIdlesWalksAndStrikes) {
    auto* body = world_->add_child(load("m3_body_human_m"));
    // The pack stays outside the world, so it lends its clips without being drawn.
    const std::unique_ptr<Node3D> pack = load("m3_anim_mx");
    ASSERT_TRUE(body && pack);
    body->set_rotation_degrees({0, 25, 0});
    auto* skeleton = body->get_node_as<Skeleton>("Armature/Skeleton");
    ASSERT_NE(skeleton, nullptr);
    auto* player = body->add_child(std::make_unique<AnimationPlayer>());
    player->add_library("", pack_clips_for(*pack, *skeleton));
    camera_->look_at_from_position({1.2f, 1.4f, 4.6f}, {0, 0.95f, 0});

    // Play on the clip that is already current keeps its time, so the seek is what moves the
    // second chop pose from 0.4 to 0.62. Advancing by 0.0 applies the pose without passing time.
    const auto pose = [&](const std::string& clip, double at) {
        player->play(clip);
        player->seek(at);
        player->advance(0.0);
        skeleton->update_pose();
    };
    pose("Idle", 0.5);
    const Image idle = shot("anim_humanoid_idle");
    pose("Walking_A", 0.25);
    const Image walk = shot("anim_humanoid_walk");
    pose("1H_Melee_Attack_Chop", 0.4);
    const Image raise = shot("anim_humanoid_strike_raise");
    pose("1H_Melee_Attack_Chop", 0.62);
    shot("anim_humanoid_strike_hit");

    // Each pose draws the figure; the raised arm reaches far over the head, the idle arms do not.
    const int head_top = static_cast<int>(camera_->world_to_screen({0, 1.82f, 0}).y);
    // Screen y grows downwards, so the head's row is the smaller number and head_top to feet is a
    // valid row range.
    const int feet = static_cast<int>(camera_->world_to_screen({0, 0.0f, 0}).y);
    for (const Image* image : {&idle, &walk, &raise}) EXPECT_GT(figure_pixels(*image, head_top, feet), 3000);
    const int over_head_idle = figure_pixels(idle, 0, head_top);
    EXPECT_LT(over_head_idle, 20);
    // Measured against the idle count, so stray pixels above the head cancel out: if idle had 12,
    // the raised arm would need more than 72.
    EXPECT_GT(figure_pixels(raise, 0, head_top), over_head_idle + 60);
    // Mid-stride the legs spread: more of the ground strip between the feet is covered.
    const int knees = static_cast<int>(camera_->world_to_screen({0, 0.35f, 0}).y);
    EXPECT_NE(figure_pixels(walk, knees, feet), figure_pixels(idle, knees, feet));
}

TEST_F(AnimationScreenshot, MountGallops) {
    auto* mount = world_->add_child(load("m3_mnt_horse"));
    ASSERT_NE(mount, nullptr);
    mount->set_rotation_degrees({0, 90, 0});  // side on, head to the right
    AnimationPlayer* player = player_of(*mount);
    ASSERT_NE(player, nullptr);
    auto* skeleton = mount->find_first<Skeleton>();
    camera_->look_at_from_position({0.3f, 1.3f, 5.2f}, {0, 0.9f, 0});
    std::vector<Image> frames;
    // Four moments of one gallop. The file number is the count of frames taken so far, read before
    // the new one is stored, so the names end in 0 to 3.
    for (const double at : {0.0, 0.14, 0.28, 0.41}) {
        player->play("Gallop");
        player->seek(at);
        player->advance(0.0);
        skeleton->update_pose();
        frames.push_back(shot("anim_mount_gallop_" + std::to_string(frames.size())));
    }
    const int back = static_cast<int>(camera_->world_to_screen({0, 1.6f, 0}).y);
    const int ground = static_cast<int>(camera_->world_to_screen({0, 0.0f, 0}).y);
    for (const Image& f : frames) EXPECT_GT(figure_pixels(f, back, ground), 4000);
    const int hooves = static_cast<int>(camera_->world_to_screen({0, 0.45f, 0}).y);
    // Compares the shots at 0.0 and 0.28 in the strip below 0.45, where the moving legs change how
    // much is covered.
    EXPECT_NE(figure_pixels(frames[0], hooves, ground), figure_pixels(frames[2], hooves, ground));
}

TEST_F(AnimationScreenshot, KitKnightWithItsProps) {
    auto* knight = world_->add_child(load("kk_knight"));
    ASSERT_NE(knight, nullptr);
    knight->set_scale(glm::vec3(0.7f));
    knight->set_rotation_degrees({0, 30, 0});
    AnimationPlayer* player = player_of(*knight);
    ASSERT_NE(player, nullptr);
    // The knight plays a clip from its own file, so nothing has to be retargeted.
    player->play("Idle");
    player->advance(0.5);
    knight->find_first<Skeleton>()->update_pose();
    camera_->look_at_from_position({1.2f, 1.4f, 5.0f}, {0, 0.95f, 0});
    const Image image = shot("anim_kit_knight_idle");
    const int top = static_cast<int>(camera_->world_to_screen({0, 1.9f, 0}).y);
    const int feet = static_cast<int>(camera_->world_to_screen({0, 0.0f, 0}).y);
    EXPECT_GT(figure_pixels(image, top, feet), 4000);
}

TEST_F(AnimationScreenshot, OwnBodiesOfEveryRaceStandInARow) {
    const char* races[] = {"human", "tusk", "stub", "fox", "cat", "coon"};
    const std::unique_ptr<Node3D> pack = load("m3_anim_mx");
    ASSERT_NE(pack, nullptr);
    // Twelve bodies one unit apart run from -5.5 to 5.5, which centres the row on the camera's x
    // of 0.
    float x = -5.5f;
    for (const char* race : races) {
        for (const char* sex : {"m", "f"}) {
            auto* body = world_->add_child(load(std::string("m3_body_") + race + "_" + sex));
            ASSERT_NE(body, nullptr) << race << sex;
            body->set_position({x, 0, 0});
            auto* skeleton = body->find_first<Skeleton>();
            auto* player = body->add_child(std::make_unique<AnimationPlayer>());
            // Each body gets its own library, because the tracks are filtered against that body's
            // skeleton.
            player->add_library("", pack_clips_for(*pack, *skeleton));
            player->play("Idle");
            player->advance(0.3);
            skeleton->update_pose();
            x += 1.0f;
        }
    }
    camera_->look_at_from_position({0, 1.6f, 10.5f}, {0, 0.9f, 0});
    const Image image = shot("anim_bodies_row", {960, 320});
    const int top = static_cast<int>(camera_->world_to_screen({0, 1.9f, 0}).y);
    const int feet = static_cast<int>(camera_->world_to_screen({0, 0.0f, 0}).y);
    // The bound is on the sum, 9600 pixels, or 800 per body on average.
    EXPECT_GT(figure_pixels(image, top, feet), 12 * 800);
}

TEST_F(AnimationScreenshot, TownPackPartsStandInARow) {
    auto* pack = world_->add_child(load("m3_city2"));
    ASSERT_NE(pack, nullptr);
    pack->set_scale(glm::vec3(0.25f));
    pack->set_position({-9.5f, 0, 0});
    camera_->look_at_from_position({0, 6.0f, 14.0f}, {0, 0.6f, 0});
    const Image image = shot("anim_town_pack", {1200, 400});
    // Counts the whole picture, so the colour filter alone separates the parts from the stage.
    // 20000 is about 4 percent of the 480000 pixels.
    EXPECT_GT(figure_pixels(image, 0, image.height), 20000);
}

}  // namespace
}  // namespace olg
