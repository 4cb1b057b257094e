// The generated models (the build's models folder) for tests and benchmarks: read one, answer a
// loopback server's GET /m/<key>.glb with it, or stand up a registry over some keys.
//
//   test::ModelServer shop;
//   game::Models* models = shop.open(tree, {"kk_knight", "m3_body_human_m", "m3_anim_mx"});
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/scene_tree.h"
#include "game/net/api.h"
#include "game/world/models.h"
#include "tests/support/loopback_server.h"
#include "tests/support/scratch_dir.h"

namespace olg::test {

inline std::string generated_model(const std::string& key) {
    const char* build = std::getenv("OLG_BUILD_DIR");
    const auto path = std::filesystem::path(build ? build : OLG_BUILD_DIR) / "models" / (key + ".glb");
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// GET /m/<key>.glb answered with the generated model; anything else 404.
inline Reply serve_generated_model(const SeenRequest& r) {
    if (r.target.starts_with("/m/") && r.target.ends_with(".glb")) {
        const std::string body = generated_model(r.target.substr(3, r.target.size() - 7));
        if (!body.empty()) return Reply{.body = body};
    }
    return Reply{.status = 404};
}

// A scratch user folder and a loopback server of the generated models, for a registry in a tree.
struct ModelServer {
    ScratchDir dir;
    LoopbackServer server;

    game::Models* open(SceneTree& tree, const std::vector<std::string>& keys) {
        ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
        server.set_http_handler(serve_generated_model);
        auto* api = tree.root()->add_child(std::make_unique<game::Api>(server.http_url("")));
        nlohmann::json files = nlohmann::json::object();
        for (const std::string& k : keys) files[k] = "m/" + k + ".glb";
        return tree.root()->add_child(std::make_unique<game::Models>(api, files));
    }
};

}  // namespace olg::test
