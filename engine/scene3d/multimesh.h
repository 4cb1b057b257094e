// MultiMesh: many copies of one mesh, each with its own transform and float RGBA colour, drawn with
// one draw call per surface of the mesh. Shared by shared_ptr between MultiMeshInstance3D nodes.
//
//   auto mm = std::make_shared<MultiMesh>(tuft_mesh);
//   mm->set_instance_count(55000);                      // identity transforms, white
//   mm->set_instance_transform(i, placement);
//   mm->set_instance_colour(i, {0.5f, 0.7f, 0.3f, 1.1f}); // sRGB; alpha goes to shaders as given
//   mm->set_visible_instance_count(7000);               // draw only the first 7000 (-1: all)
//   mm->set_custom_aabb({{0, 0, 0}, {64, 1, 64}});
//   field->make_child<MultiMeshInstance3D>()->set_multimesh(mm);
//
// Changing some instances re-uploads only the range that changed. The box of the instances is
// computed when asked after a change, unless a custom box is set.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/scene3d/aabb.h"
#include "engine/scene3d/mesh.h"
#include "engine/scene3d/transform3d.h"

namespace olg {

namespace detail {
struct GpuMultiMesh;
}

class MultiMesh {
public:
    // One instance as the GPU reads it: the 3x4 transform as three rows, then the colour.
    struct Instance {
        glm::vec4 rows[3] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
        glm::vec4 colour{1.0f};
    };

    explicit MultiMesh(std::shared_ptr<Mesh> mesh = nullptr);
    ~MultiMesh();
    MultiMesh(const MultiMesh&) = delete;
    MultiMesh& operator=(const MultiMesh&) = delete;

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void set_mesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    // Keeps the instances that remain; new ones are identity and white.
    void set_instance_count(size_t count);
    size_t instance_count() const { return instances_.size(); }
    // -1 draws every instance; a larger number is capped at the count.
    void set_visible_instance_count(int count) { visible_count_ = count; }
    int visible_instance_count() const { return visible_count_; }
    size_t drawn_count() const;

    // Out-of-range indices are logged and ignored (reads give identity and white).
    void set_instance_transform(size_t index, const Transform3D& transform);
    Transform3D instance_transform(size_t index) const;
    void set_instance_colour(size_t index, glm::vec4 colour);
    glm::vec4 instance_colour(size_t index) const;
    const std::vector<Instance>& instances() const { return instances_; }

    void set_custom_aabb(const Aabb& box) { custom_aabb_ = box; }
    void clear_custom_aabb() { custom_aabb_.reset(); }
    // The custom box, else the mesh's box around every drawn instance.
    Aabb aabb() const;

    uint64_t revision() const { return revision_; }
    // The instances changed since the last upload: [first, end).
    size_t dirty_first() const { return dirty_first_; }
    size_t dirty_end() const { return dirty_end_; }
    void mark_uploaded() const;

    detail::GpuMultiMesh* gpu() const { return gpu_.get(); }
    void set_gpu(std::unique_ptr<detail::GpuMultiMesh> gpu) const;

private:
    bool check_index(size_t index) const;
    void touch(size_t first, size_t end);

    std::shared_ptr<Mesh> mesh_;
    std::vector<Instance> instances_;
    int visible_count_ = -1;
    std::optional<Aabb> custom_aabb_;
    mutable std::optional<Aabb> computed_aabb_;
    mutable uint64_t computed_for_mesh_revision_ = 0;
    mutable size_t computed_for_count_ = 0;
    uint64_t revision_ = 1;
    mutable size_t dirty_first_ = 0;
    mutable size_t dirty_end_ = 0;
    mutable std::unique_ptr<detail::GpuMultiMesh> gpu_;
};

}  // namespace olg
