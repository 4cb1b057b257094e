// libFuzzer target: any bytes into the glTF import. A model that comes out is also copied, posed
// and animated once, so the trees the import builds are exercised as the game uses them.
#include <cstddef>
#include <cstdint>

#include "engine/scene3d/animation_player.h"
#include "engine/scene3d/gltf_import.h"
#include "engine/scene3d/skeleton.h"

namespace {

void exercise(olg::Node& node) {
    if (auto* skeleton = dynamic_cast<olg::Skeleton*>(&node)) skeleton->update_pose();
    if (auto* player = dynamic_cast<olg::AnimationPlayer*>(&node)) {
        for (const std::string& name : player->clip_names()) {
            player->play(name, 0.1);
            player->advance(0.05);
        }
    }
    for (const auto& child : node.children()) exercise(*child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<olg::Node3D> model = olg::import_gltf(std::span<const uint8_t>(data, size), "fuzz");
    if (!model) return 0;
    exercise(*model);
    if (std::unique_ptr<olg::Node3D> copy = model->duplicate()) exercise(*copy);
    return 0;
}
