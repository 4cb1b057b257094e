/*
 * Keeps a mesh's surfaces together with two values derived from them, the overall box and the
 * revision. A surface enters through one shared check, gets its own box, is stored, and then the
 * mesh box is rebuilt and the revision raised. A refused surface stops before anything is stored,
 * so the mesh, box and revision stay as they were. Materials can be swapped without touching
 * either derived value.
 */
#include "engine/scene3d/mesh.h"

#include "engine/core/log.h"
#include "engine/scene3d/gpu_mesh.h"

namespace olg {

Mesh::Mesh(std::string name) : name_(std::move(name)) {}

Mesh::~Mesh() = default;

bool Mesh::check(const MeshSurface& s, const std::string& mesh_name) {
    const size_t n = s.positions.size();
    // An optional array is either absent or as long as positions; one normal for a whole surface
    // is refused.
    auto fits = [n](size_t count) { return count == 0 || count == n; };
    const char* fault = nullptr;
    if (n == 0) {
        fault = "no positions";
    } else if (!fits(s.normals.size()) || !fits(s.uvs.size()) || !fits(s.colours.size()) ||
               !fits(s.joints.size()) || !fits(s.weights.size())) {
        // Past the length test, differing sizes can only mean that one of the two arrays is empty
        // and the other full.
        fault = "arrays of different lengths";
    } else if (s.joints.size() != s.weights.size()) {
        // Counts indices when there are any, else positions: 4 positions with 6 indices pass, 8
        // positions without indices leave 2 over and fail.
        fault = "joints without weights";
    } else if (s.element_count() % 3 != 0) {
        fault = "not whole triangles";
    } else {
        for (const uint32_t index : s.indices) {
            if (index >= n) {
                fault = "index out of range";
                break;
            }
        }
    }
    if (fault) logf_error("mesh {}: surface refused: {}", escape_log(mesh_name), fault);
    return fault == nullptr;
}

int Mesh::add_surface(MeshSurface surface) {
    if (!check(surface, name_)) return -1;
    // Replaces whatever box the caller left in the surface.
    surface.aabb = Aabb::from_points(surface.positions);
    surfaces_.push_back(std::move(surface));
    update_aabb();
    ++revision_;
    return int(surfaces_.size() - 1);
}

bool Mesh::set_surface(size_t index, MeshSurface surface) {
    if (index >= surfaces_.size() || !check(surface, name_)) return false;
    surface.aabb = Aabb::from_points(surface.positions);
    surfaces_[index] = std::move(surface);
    update_aabb();
    ++revision_;
    return true;
}

void Mesh::clear_surfaces() {
    surfaces_.clear();
    update_aabb();
    ++revision_;
}

const MeshSurface& Mesh::surface(size_t index) const {
    // Static, so the returned reference stays valid after the call.
    static const MeshSurface empty;
    return index < surfaces_.size() ? surfaces_[index] : empty;
}

void Mesh::set_surface_material(size_t index, std::shared_ptr<Material> material) {
    if (index >= surfaces_.size()) {
        logf_error("mesh {}: no surface {}", escape_log(name_), index);
        return;
    }
    surfaces_[index].material = std::move(material);
}

std::shared_ptr<Material> Mesh::surface_material(size_t index) const {
    return index < surfaces_.size() ? surfaces_[index].material : nullptr;
}

void Mesh::update_aabb() {
    aabb_ = {};
    // Starts from the first box, not the zero box, which would pull the origin in: a surface
    // spanning x 5 to 6 would otherwise give 0 to 6.
    for (size_t i = 0; i < surfaces_.size(); ++i) aabb_ = i == 0 ? surfaces_[i].aabb : aabb_.merged(surfaces_[i].aabb);
}

std::shared_ptr<Mesh> Mesh::copy() const {
    auto out = std::make_shared<Mesh>(name_);
    // The revision and the uploaded data are not carried over: the copy starts at revision 1 with
    // no GPU mesh.
    out->surfaces_ = surfaces_;
    out->aabb_ = aabb_;
    out->shadow_mesh_ = shadow_mesh_;
    return out;
}

void Mesh::set_gpu(std::unique_ptr<detail::GpuMesh> gpu) const { gpu_ = std::move(gpu); }

}  // namespace olg
