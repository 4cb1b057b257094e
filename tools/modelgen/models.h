// Every model the generator writes, as (model key, GLB bytes). The key is also the file's name
// without ".glb".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace olg::modelgen {

struct ModelFile {
    std::string key;
    std::vector<std::uint8_t> bytes;
};

std::vector<ModelFile> body_models();       // "m3_body_" + race + "_" + sex
std::vector<ModelFile> hair_models();       // "m3_hair_" + hair id
ModelFile anim_pack_model();                // "m3_anim_mx"
std::vector<ModelFile> kit_models();        // "kk_" + kit name, the hooded head, the skeleton monsters
std::vector<ModelFile> mount_models();      // "m3_mnt_" + animal
std::vector<ModelFile> monster_models();    // "m3_mon_" + kind, on rigs of their own
std::vector<ModelFile> prop_pack_models();  // "m3_city2", "m3_nature"
std::vector<ModelFile> own_weapon_models(); // "m3_" + weapon kind, "_t5" for the fifth tier's form
std::vector<ModelFile> pet_models();        // "m3_pet_" + pet id

std::vector<ModelFile> all_models();

}  // namespace olg::modelgen
