// Skeletal animation per frame: 50 characters on a 65-bone rig, each with its own skeleton, a
// skinned mesh and a player on one shared clip library, a fifth of them in a cross-fade at any time.
// One frame = the players' clip sampling and blending, then every skeleton's final pose, bone
// attachments and joint matrices. Budget: under 1 ms of CPU per frame.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene_tree.h"
#include "engine/scene3d/animation_player.h"
#include "engine/scene3d/bone_attachment.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/skeleton.h"
#include "engine/scene3d/skin.h"
#include "bench/bench_support.h"

namespace {

constexpr int kCharacters = 50;
constexpr double kFrameBudgetUs = 1000.0;

using olg::bench::thread_cpu_us;

// The full humanoid rig: trunk and head (7), two arms with five three-jointed fingers and their
// tips (2 x 24), two legs (2 x 5): 65 bones.
struct RigBone {
    std::string name;
    int parent;
    glm::vec3 offset;
};

std::vector<RigBone> rig() {
    std::vector<RigBone> bones;
    const auto add = [&](std::string name, int parent, glm::vec3 offset) {
        bones.push_back({std::move(name), parent, offset});
        return static_cast<int>(bones.size() - 1);
    };
    const int hips = add("Hips", -1, {0, 0.98f, 0});
    int spine = add("Spine", hips, {0, 0.1f, 0});
    spine = add("Spine1", spine, {0, 0.12f, 0});
    const int chest = add("Spine2", spine, {0, 0.12f, 0});
    const int neck = add("Neck", chest, {0, 0.16f, 0});
    const int head = add("Head", neck, {0, 0.1f, 0});
    add("HeadTop_End", head, {0, 0.2f, 0});
    for (const float s : {1.0f, -1.0f}) {
        const std::string side = s > 0 ? "Left" : "Right";
        const int shoulder = add(side + "Shoulder", chest, {s * 0.06f, 0.12f, 0});
        const int arm = add(side + "Arm", shoulder, {s * 0.12f, 0, 0});
        const int fore = add(side + "ForeArm", arm, {s * 0.28f, 0, 0});
        const int hand = add(side + "Hand", fore, {s * 0.26f, 0, 0});
        for (const char* finger : {"Thumb", "Index", "Middle", "Ring", "Pinky"}) {
            int joint = hand;
            for (int k = 1; k <= 4; ++k) joint = add(side + "Hand" + finger + std::to_string(k), joint, {s * 0.03f, 0, 0});
        }
        const int up = add(side + "UpLeg", hips, {s * 0.09f, -0.05f, 0});
        const int leg = add(side + "Leg", up, {0, -0.43f, 0});
        const int foot = add(side + "Foot", leg, {0, -0.42f, 0});
        const int toe = add(side + "ToeBase", foot, {0, -0.06f, 0.12f});
        add(side + "Toe_End", toe, {0, 0, 0.08f});
    }
    return bones;
}

// A one-second looping clip: every bone swings on its own phase, the hips also bob.
std::shared_ptr<olg::AnimationClip> clip(const std::string& name, const std::vector<RigBone>& bones, const float amp) {
    auto c = std::make_shared<olg::AnimationClip>(name, 1.0);
    c->set_loop(true);
    constexpr int keys = 31;
    for (size_t b = 0; b < bones.size(); ++b) {
        olg::AnimationTrack t{olg::TrackKind::rotation, "Skeleton:" + bones[b].name};
        for (int k = 0; k < keys; ++k) {
            const float time = static_cast<float>(k) / (keys - 1);
            const float a = amp * std::sin(6.2831853f * time + static_cast<float>(b));
            const glm::quat q = glm::angleAxis(a, glm::normalize(glm::vec3(1, 0.3f * static_cast<float>(b % 3), 0.2f)));
            t.times.push_back(time);
            t.values.emplace_back(q.x, q.y, q.z, q.w);
        }
        c->add_track(std::move(t));
    }
    olg::AnimationTrack hips{olg::TrackKind::position, "Skeleton:Hips"};
    for (int k = 0; k < keys; ++k) {
        const float time = static_cast<float>(k) / (keys - 1);
        hips.times.push_back(time);
        hips.values.emplace_back(0, 0.98f + 0.03f * std::cos(12.566f * time), 0, 0);
    }
    c->add_track(std::move(hips));
    return c;
}

void BM_Animate50Characters(benchmark::State& state) {
    const std::vector<RigBone> bones = rig();
    auto library = std::make_shared<olg::AnimationLibrary>();
    library->add("Walk", clip("Walk", bones, 0.3f));
    library->add("Run", clip("Run", bones, 0.6f));
    auto skin = std::make_shared<olg::Skin>();
    olg::SceneTree tree;
    std::vector<olg::AnimationPlayer*> players;
    for (int i = 0; i < kCharacters; ++i) {
        auto* body = tree.root()->make_child<olg::Node3D>("Body");
        auto* skeleton = body->make_child<olg::Skeleton>();
        for (const RigBone& b : bones) skeleton->add_bone(b.name, b.parent, {b.offset});
        if (i == 0)
            for (int b = 0; b < skeleton->bone_count(); ++b)
                skin->add_bind(bones[static_cast<size_t>(b)].name, glm::inverse(skeleton->bone_global_rest(b)));
        skeleton->make_child<olg::MeshInstance3D>("Mesh")->set_skin(skin);
        skeleton->make_child<olg::BoneAttachment>("hand", "RightHand");
        auto* player = body->make_child<olg::AnimationPlayer>();
        player->add_library("", library);
        player->play("Walk");
        player->seek(0.02 * i);
        players.push_back(player);
    }
    if (skin->bind_count() != bones.size() || bones.size() != 65) state.SkipWithError("the rig is not 65 bones");
    // Binding tracks to bones happens once per clip start; the steady frames are what counts.
    for (int i = 0; i < 3; ++i) tree.frame(1.0 / 60.0);

    uint64_t frame = 0;
    double cpu_us = 0.0;
    for (auto _ : state) {
        // Every character changes clip once every 50 frames, staggered: 10 of them mid-fade.
        const size_t switching = static_cast<size_t>(frame % kCharacters);
        olg::AnimationPlayer* p = players[switching];
        p->play(p->current_clip() == "Walk" ? "Run" : "Walk", 10.0 / 60.0);
        const double start = thread_cpu_us();
        tree.frame(1.0 / 60.0);
        cpu_us += thread_cpu_us() - start;
        ++frame;
    }
    const double per_frame = frame ? cpu_us / static_cast<double>(frame) : 0.0;
    state.counters["frame_cpu_us"] = per_frame;
    state.counters["budget_us"] = kFrameBudgetUs;
    if (per_frame > kFrameBudgetUs) {
        static std::string message;
        message = "animation frame over its CPU budget: " + std::to_string(per_frame) + " us";
        state.SkipWithError(message.c_str());
    }
}
BENCHMARK(BM_Animate50Characters)->Unit(benchmark::kMicrosecond);

}  // namespace

OLG_BENCHMARK_MAIN();
