// Mesh: triangle geometry held in CPU arrays, in one or more surfaces, each with its own material.
// Meshes are shared by shared_ptr between instances and copies; the renderer uploads a mesh the
// first time it draws it and again after a surface is replaced (revision()).
//
//   MeshSurface s;
//   s.positions = {...};  s.normals = {...};  s.uvs = {...};  s.indices = {...};
//   s.material = std::make_shared<StandardMaterial>();
//   auto mesh = std::make_shared<Mesh>("Rock");
//   mesh->add_surface(std::move(s));            // -1 (logged) when the arrays do not fit together
//   instance->set_mesh(mesh);
//
// A surface is a triangle list, counter-clockwise seen from the front. Every array but positions
// may be empty; a non-empty one has one entry per position. Without normals the renderer makes
// smooth ones when it uploads (has_normals() still says false, for shaders that facet instead).
// Vertex colours are sRGB, straight alpha. joints/weights carry skinning: four joint indices and
// weights per vertex, used when the instance is given a skin pose.
//
// A mesh may carry a shadow mesh: a coarser stand-in, on the same skin, that the shadow pass draws
// in its place (surface i casts through the shadow mesh's surface i), since a shadow map has no use
// for small facets and every triangle costs the driver's vertex and set-up work once more.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/scene3d/aabb.h"

namespace olg {

class Material;
namespace detail {
struct GpuMesh;
}

struct MeshSurface {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colours;
    std::vector<glm::u16vec4> joints;
    std::vector<glm::vec4> weights;
    std::vector<uint32_t> indices;  // empty: every three positions are a triangle
    std::shared_ptr<Material> material;
    Aabb aabb;  // set by Mesh from the positions

    bool has_normals() const { return !normals.empty(); }
    bool is_skinned() const { return !joints.empty(); }
    size_t vertex_count() const { return positions.size(); }
    size_t element_count() const { return indices.empty() ? positions.size() : indices.size(); }
};

class Mesh {
public:
    explicit Mesh(std::string name = {});
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }

    // Checks the arrays (sizes, index range, whole triangles); returns the new surface's index,
    // or -1 with a logged error, leaving the mesh as it was.
    int add_surface(MeshSurface surface);
    bool set_surface(size_t index, MeshSurface surface);
    void clear_surfaces();

    size_t surface_count() const { return surfaces_.size(); }
    // An empty surface for an index out of range.
    const MeshSurface& surface(size_t index) const;
    void set_surface_material(size_t index, std::shared_ptr<Material> material);
    std::shared_ptr<Material> surface_material(size_t index) const;

    // The box around every surface (a zero box at the origin for an empty mesh).
    const Aabb& aabb() const { return aabb_; }
    // Grows by one whenever geometry changes; materials do not count.
    uint64_t revision() const { return revision_; }

    // A new mesh with copies of the arrays; materials and the shadow mesh are shared.
    std::shared_ptr<Mesh> copy() const;

    const Mesh* shadow_mesh() const { return shadow_mesh_.get(); }
    void set_shadow_mesh(std::shared_ptr<const Mesh> shadow) { shadow_mesh_ = std::move(shadow); }

    // The renderer's uploaded copy; not for game code.
    detail::GpuMesh* gpu() const { return gpu_.get(); }
    void set_gpu(std::unique_ptr<detail::GpuMesh> gpu) const;

private:
    static bool check(const MeshSurface& surface, const std::string& mesh_name);
    void update_aabb();

    std::string name_;
    std::vector<MeshSurface> surfaces_;
    Aabb aabb_;
    uint64_t revision_ = 1;
    std::shared_ptr<const Mesh> shadow_mesh_;
    mutable std::unique_ptr<detail::GpuMesh> gpu_;
};

}  // namespace olg
