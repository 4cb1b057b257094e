// olgrima-modelgen OUT_DIR: writes the game's own GLB models (bodies, hair, the animation pack, the
// character kit, mounts and scenery packs) and "models.json", the model key → file name list the
// stand-in server offers as its catalogue's files. The output is the same bytes on every run.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "tools/modelgen/models.h"

namespace {

// Written to a temporary name first so a reader never sees half a file.
bool write_atomically(const std::filesystem::path& path, const void* data, const size_t size) {
    const std::filesystem::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: olgrima-modelgen OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "modelgen: cannot create %s\n", dir.string().c_str());
        return 1;
    }
    std::map<std::string, std::string> index;
    for (const olg::modelgen::ModelFile& model : olg::modelgen::all_models()) {
        const std::string file = model.key + ".glb";
        if (model.bytes.empty() || !write_atomically(dir / file, model.bytes.data(), model.bytes.size())) {
            std::fprintf(stderr, "modelgen: cannot write %s\n", file.c_str());
            return 1;
        }
        index[model.key] = file;
    }
    const std::string json = nlohmann::json(index).dump(2) + "\n";
    if (!write_atomically(dir / "models.json", json.data(), json.size())) {
        std::fprintf(stderr, "modelgen: cannot write models.json\n");
        return 1;
    }
    std::printf("modelgen: %zu models in %s\n", index.size(), dir.string().c_str());
    return 0;
}
