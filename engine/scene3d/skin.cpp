/*
 * Stores bone names and inverse bind matrices by joint index and stamps each state with an id
 * drawn from one shared atomic counter.
 */
#include "engine/scene3d/skin.h"

#include <atomic>

namespace olg {

namespace {

uint64_t next_skin_id() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

const std::string kNoBone;
const glm::mat4 kIdentity(1.0f);

}  // namespace

Skin::Skin() : id_(next_skin_id()) {}

void Skin::add_bind(std::string bone, const glm::mat4& inverse_bind) {
    binds_.push_back({std::move(bone), inverse_bind});
    // A cache keyed by the old id would lack the new joint, so it must miss.
    id_ = next_skin_id();
}

const std::string& Skin::bind_bone(const size_t index) const {
    return index < binds_.size() ? binds_[index].bone : kNoBone;
}

const glm::mat4& Skin::inverse_bind(const size_t index) const {
    return index < binds_.size() ? binds_[index].inverse_bind : kIdentity;
}

}  // namespace olg
