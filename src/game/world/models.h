// Models: the model registry. Turns the catalogue's model keys ("files": key → server path) into
// node trees: each file is downloaded once per installation (kept in the download cache), imported
// once per run into a template that stays outside the scene tree, and handed out as copies that share
// the template's meshes, materials and clips. Loads are the registry's own tasks: callers only
// await them, and a caller freed mid-load cancels nothing.
//
//   std::unique_ptr<Node3D> body = co_await main->models->make("m3_body_human_m");
//   if (!body) ...                                // not listed, not downloaded or not importable
//   auto clips = co_await main->models->body_anims("m3_body_human_m");
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/core/shared_loads.h"
#include "engine/core/task.h"
#include "engine/scene3d/animation_library.h"
#include "engine/scene3d/node3d.h"

namespace olg::game {

class Api;

class Models : public Node {
public:
    static constexpr const char* ANIM_MX = "m3_anim_mx";
    // A model file larger than this is refused.
    static constexpr size_t MAX_MODEL_BYTES = size_t(64) << 20;

    Models(Api* api, nlohmann::json files);

    const nlohmann::json& files() const { return files_; }
    bool has(const std::string& key) const;

    // A fresh copy of the key's template; nullptr when the key is not listed or its load failed.
    Task<std::unique_ptr<Node3D>> make(std::string key);
    // The template itself, for reading and copying only; nullptr as for make.
    Task<const Node3D*> tpl(std::string key);
    // A copy of the node at the relative path `name` below the template's root.
    Task<std::unique_ptr<Node3D>> part(std::string key, std::string name);
    // The animation pack's clips carried over to the own body `key`; nullptr when that cannot be done.
    Task<std::shared_ptr<AnimationLibrary>> body_anims(std::string key);

private:
    Task<bool> load(std::string key);
    const Node3D* loaded(const std::string& key) const;
    void missing(const std::string& key, const std::string& why);

    Weak<Api> api_;
    nlohmann::json files_;
    std::map<std::string, std::unique_ptr<Node3D>> templates_;  // nullptr: the load failed, for the run
    SharedLoads<bool> loads_;
    std::map<std::string, std::shared_ptr<AnimationLibrary>> libraries_;
    std::set<std::string> told_;  // keys whose failure was logged
};

}  // namespace olg::game
