/*
 * Holds the instance array and tracks what has changed in it for two readers: the uploader and the
 * bounding box. Every edit to the array goes through touch(), which raises the revision, drops the
 * computed box and widens the dirty range. The box is then rebuilt on the next request, and
 * mark_uploaded() empties the range.
 */
#include "engine/scene3d/multimesh.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene3d/gpu_mesh.h"

namespace olg {

MultiMesh::MultiMesh(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)) {}

MultiMesh::~MultiMesh() = default;

void MultiMesh::set_instance_count(size_t count) {
    const size_t old = instances_.size();
    instances_.resize(count);
    // Only added instances need uploading: 10 to 15 marks [10, 15). Shrinking 15 to 10 gives the
    // empty range [10, 10), but still raises the revision and drops the box.
    touch(std::min(old, count), count);
}

size_t MultiMesh::drawn_count() const {
    if (visible_count_ < 0) return instances_.size();
    return std::min(instances_.size(), size_t(visible_count_));
}

bool MultiMesh::check_index(size_t index) const {
    if (index < instances_.size()) return true;
    logf_error("multimesh: instance {} of {}", index, instances_.size());
    return false;
}

void MultiMesh::touch(size_t first, size_t end) {
    ++revision_;
    computed_aabb_.reset();
    if (first >= end) return;
    // An empty range is replaced, not merged, or its leftover 0 would stretch the new one down to
    // the start. Otherwise one range covers both: [2, 3) and [9, 10) become [2, 10), untouched
    // instances included.
    if (dirty_first_ >= dirty_end_) {
        dirty_first_ = first;
        dirty_end_ = end;
    } else {
        dirty_first_ = std::min(dirty_first_, first);
        dirty_end_ = std::max(dirty_end_, end);
    }
}

void MultiMesh::set_instance_transform(size_t index, const Transform3D& t) {
    if (!check_index(index)) return;
    Instance& in = instances_[index];
    // glm indexes a matrix by column first, so row r gathers component r of each column, with the
    // origin as fourth value. instance_transform() undoes this.
    for (int r = 0; r < 3; ++r) in.rows[r] = {t.basis[0][r], t.basis[1][r], t.basis[2][r], t.origin[r]};
    touch(index, index + 1);
}

Transform3D MultiMesh::instance_transform(size_t index) const {
    if (index >= instances_.size()) return {};
    const Instance& in = instances_[index];
    Transform3D t;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) t.basis[c][r] = in.rows[r][c];
        t.origin[r] = in.rows[r][3];
    }
    return t;
}

void MultiMesh::set_instance_colour(size_t index, glm::vec4 colour) {
    if (!check_index(index)) return;
    instances_[index].colour = colour;
    touch(index, index + 1);
}

glm::vec4 MultiMesh::instance_colour(size_t index) const {
    return index < instances_.size() ? instances_[index].colour : glm::vec4(1.0f);
}

Aabb MultiMesh::aabb() const {
    if (custom_aabb_) return *custom_aabb_;
    const uint64_t mesh_revision = mesh_ ? mesh_->revision() : 0;
    const size_t count = drawn_count();
    // The drawn count and the mesh's revision are compared because both can change without a call
    // to touch().
    if (computed_aabb_ && computed_for_mesh_revision_ == mesh_revision && computed_for_count_ == count) {
        return *computed_aabb_;
    }
    Aabb box;
    if (mesh_ && count > 0) {
        const Aabb local = mesh_->aabb();
        // Transforms the mesh's box once per drawn instance, so a rebuild costs time in proportion
        // to the count.
        for (size_t i = 0; i < count; ++i) {
            const Aabb placed = local.transformed(instance_transform(i));
            box = i == 0 ? placed : box.merged(placed);
        }
    }
    computed_aabb_ = box;
    computed_for_mesh_revision_ = mesh_revision;
    computed_for_count_ = count;
    return box;
}

void MultiMesh::mark_uploaded() const { dirty_first_ = dirty_end_ = 0; }

void MultiMesh::set_gpu(std::unique_ptr<detail::GpuMultiMesh> gpu) const { gpu_ = std::move(gpu); }

}  // namespace olg
