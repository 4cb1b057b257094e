// AnimationLibrary: clips by name, shared by any number of players (all kit-rig bodies play one
// library, all bodies of one own-body key another).
//
//   auto lib = std::make_shared<AnimationLibrary>();
//   lib->add("Idle", idle_clip);
//   player->add_library("", lib);          // the default library: clips play as "Idle"
//   for (const std::string& name : lib->names()) ...   // sorted by name
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene3d/animation_clip.h"

namespace olg {

class AnimationLibrary {
public:
    // Refuses (logged) an empty name, a name with '/' and a null clip; replaces a clip of that name.
    bool add(const std::string& name, std::shared_ptr<AnimationClip> clip);
    bool remove(const std::string& name);
    bool has(const std::string& name) const { return clips_.count(name) != 0; }
    // nullptr when there is none.
    std::shared_ptr<AnimationClip> get(const std::string& name) const;
    std::vector<std::string> names() const;  // sorted
    size_t size() const { return clips_.size(); }

private:
    std::map<std::string, std::shared_ptr<AnimationClip>> clips_;
};

}  // namespace olg
