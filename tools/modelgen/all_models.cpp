/*
 * Gathers the models of the generators into one list, moving the file contents rather than copying
 * them; the calls' order is the list's order.
 */
#include "tools/modelgen/models.h"

namespace olg::modelgen {

std::vector<ModelFile> all_models() {
    std::vector<ModelFile> out;
    const auto take = [&out](std::vector<ModelFile> more) {
        for (ModelFile& m : more) out.push_back(std::move(m));
    };
    take(body_models());
    take(hair_models());
    out.push_back(anim_pack_model());
    take(kit_models());
    take(mount_models());
    take(monster_models());
    take(prop_pack_models());
    take(own_weapon_models());
    take(pet_models());
    return out;
}

}  // namespace olg::modelgen
