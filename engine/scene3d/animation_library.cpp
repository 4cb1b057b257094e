/*
 * Keeps clips in a sorted map under slash-free names, because players split "library/clip" at the
 * slash.
 */
#include "engine/scene3d/animation_library.h"

#include "engine/core/log.h"

namespace olg {

bool AnimationLibrary::add(const std::string& name, std::shared_ptr<AnimationClip> clip) {
    if (name.empty() || name.find('/') != std::string::npos || !clip) {
        log_error("AnimationLibrary: a clip needs a name without '/' and a clip");
        return false;
    }
    // Replacing drops just this map's reference; a player's layer holding the old clip keeps it
    // alive and plays on.
    clips_[name] = std::move(clip);
    return true;
}

bool AnimationLibrary::remove(const std::string& name) { return clips_.erase(name) != 0; }

std::shared_ptr<AnimationClip> AnimationLibrary::get(const std::string& name) const {
    const auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> AnimationLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (const auto& entry : clips_) out.push_back(entry.first);
    return out;
}

}  // namespace olg
