/*
 * Keeps GPU copies of meshes and instance lists in step with their CPU data by comparing revision
 * numbers. A mesh must be uploaded first, because the multimesh upload joins the mesh's vertex
 * buffers with its own instance buffer in one vertex array per surface. Large multimeshes are
 * stored sorted into clusters, smaller ones in instance order with partial updates. The copies are
 * owned by the mesh and multimesh themselves.
 */
#include "engine/scene3d/gpu_upload.h"

#include <epoxy/gl.h>
#include <glm/geometric.hpp>

#include "engine/scene3d/colour.h"
#include "engine/scene3d/mesh.h"
#include "engine/scene3d/multimesh.h"

namespace olg::detail {

namespace {

// Smooth normals for a surface that has none: face normals weighted by area, summed per vertex.
std::vector<glm::vec3> smooth_normals(const MeshSurface& s) {
    // Vertices are matched by index and not by position, so a surface without indices gets flat
    // faces. Indices must lie within the positions, as nothing here checks them.
    std::vector<glm::vec3> normals(s.positions.size(), glm::vec3(0.0f));
    const size_t count = s.element_count();
    for (size_t i = 0; i + 2 < count; i += 3) {
        const uint32_t a = s.indices.empty() ? uint32_t(i) : s.indices[i];
        const uint32_t b = s.indices.empty() ? uint32_t(i + 1) : s.indices[i + 1];
        const uint32_t c = s.indices.empty() ? uint32_t(i + 2) : s.indices[i + 2];
        // Left unnormalised on purpose of the weighting: the cross product's length is twice the
        // triangle's area. Corners (0,0,0), (1,0,0), (0,1,0) add (0,0,1), and doubling both edges
        // adds (0,0,4).
        const glm::vec3 face = glm::cross(s.positions[b] - s.positions[a], s.positions[c] - s.positions[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (glm::vec3& n : normals) {
        const float len = glm::length(n);
        // A vertex that no triangle uses, or whose faces cancel out, has no direction; it points
        // up instead of dividing by almost zero.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    return normals;
}

// The order and sizes must match the floats written by upload_surface: 3 + 3 + 2 + 4 = 12, and 8
// more when skinned makes 20.
VertexLayout vertex_layout(bool skinned) {
    VertexLayout layout;
    layout.add(kPositionLocation, 3, VertexLayout::Type::f32)
        .add(kNormalLocation, 3, VertexLayout::Type::f32)
        .add(kUvLocation, 2, VertexLayout::Type::f32)
        .add(kColourLocation, 4, VertexLayout::Type::f32);
    if (skinned) {
        layout.add(kJointsLocation, 4, VertexLayout::Type::f32).add(kWeightsLocation, 4, VertexLayout::Type::f32);
    }
    return layout;
}

VertexLayout instance_layout() {
    VertexLayout layout;
    for (uint32_t i = 0; i < 4; ++i) layout.add(kInstanceRow0Location + i, 4, VertexLayout::Type::f32);
    // Advances these attributes once per instance instead of once per vertex.
    layout.set_divisor(1);
    return layout;
}

void upload_surface(const MeshSurface& s, GpuSurface& out) {
    const bool skinned = s.is_skinned();
    const std::vector<glm::vec3> made_normals = s.has_normals() ? std::vector<glm::vec3>() : smooth_normals(s);
    const std::vector<glm::vec3>& normals = s.has_normals() ? s.normals : made_normals;
    const size_t floats_per_vertex = skinned ? 20 : 12;
    std::vector<float> data;
    data.reserve(s.positions.size() * floats_per_vertex);
    for (size_t i = 0; i < s.positions.size(); ++i) {
        const glm::vec3 p = s.positions[i], n = normals[i];
        const glm::vec2 uv = s.uvs.empty() ? glm::vec2(0.0f) : s.uvs[i];
        // Missing colours become white, which leaves a multiplied colour unchanged; given ones are
        // converted to linear here, once per vertex.
        const glm::vec4 c = s.colours.empty() ? glm::vec4(1.0f) : srgb_to_linear(s.colours[i]);
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
        if (skinned) {
            const glm::u16vec4 j = s.joints[i];
            const glm::vec4 w = s.weights[i];
            // Joint numbers travel as floats, which hold every 16-bit integer exactly.
            data.insert(data.end(), {float(j.x), float(j.y), float(j.z), float(j.w), w.x, w.y, w.z, w.w});
        }
    }
    std::vector<uint32_t> indices = s.indices;
    // A surface without indices gets 0, 1, 2, ..., so every surface can be drawn with an index
    // buffer.
    if (indices.empty()) {
        indices.resize(s.positions.size());
        for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint32_t(i);
    }
    out.vertices = Buffer(Buffer::Kind::vertex);
    out.vertices.upload(data.data(), data.size() * sizeof(float));
    out.indices = Buffer(Buffer::Kind::index);
    out.indices.upload(indices.data(), indices.size() * sizeof(uint32_t));
    out.vertex_array = VertexArray();
    out.vertex_array.attach(out.vertices, vertex_layout(skinned));
    out.vertex_array.set_index_buffer(out.indices);
    out.index_count = uint32_t(indices.size());
    out.skinned = skinned;
}

}  // namespace

const GpuMesh& upload(const Mesh& mesh) {
    GpuMesh* gpu = mesh.gpu();
    if (gpu && gpu->revision == mesh.revision()) return *gpu;
    // Binding an index buffer to upload it would change whichever vertex array is bound.
    glBindVertexArray(0);
    auto fresh = std::make_unique<GpuMesh>();
    fresh->revision = mesh.revision();
    fresh->surfaces.resize(mesh.surface_count());
    for (size_t i = 0; i < mesh.surface_count(); ++i) upload_surface(mesh.surface(i), fresh->surfaces[i]);
    // Replaces the previous copy, so references from an earlier call must not be kept across a
    // revision change.
    mesh.set_gpu(std::move(fresh));
    return *mesh.gpu();
}

const GpuMultiMesh& upload(const MultiMesh& multimesh, const GpuMesh& mesh) {
    if (!multimesh.gpu()) {
        auto fresh = std::make_unique<GpuMultiMesh>();
        fresh->instances = Buffer(Buffer::Kind::vertex, Buffer::Usage::dynamic);
        multimesh.set_gpu(std::move(fresh));
    }
    GpuMultiMesh& gpu = *multimesh.gpu();
    const auto& instances = multimesh.instances();
    const size_t drawn = multimesh.drawn_count();
    const Aabb mesh_box = multimesh.mesh() ? multimesh.mesh()->aabb() : Aabb{};
    if (drawn >= InstanceClusters::MIN_INSTANCES) {
        // The sort depends on the drawn count as well as the contents, so a change in either
        // rebuilds it. Otherwise the buffer and clusters are reused as they are.
        if (gpu.uploaded_revision != multimesh.revision() || gpu.clustered_count != drawn || gpu.clusters.empty()) {
            InstanceClusters c = InstanceClusters::build(instances, drawn, mesh_box);
            std::vector<MultiMesh::Instance> sorted(c.order.size());
            // Position p in the buffer holds instance order[p]: an order of 2, 0, 1 stores
            // instances 2, 0 and 1 in that sequence. Buffer positions therefore differ from
            // instance numbers.
            for (size_t p = 0; p < sorted.size(); ++p) sorted[p] = instances[c.order[p]];
            if (!sorted.empty()) gpu.instances.upload(sorted.data(), sorted.size() * sizeof(MultiMesh::Instance));
            gpu.clusters = std::move(c.clusters);
            gpu.clustered_count = drawn;
            gpu.uploaded_revision = multimesh.revision();
            gpu.uploaded_count = 0;  // the buffer is not in instance order: a later plain upload is whole
            multimesh.mark_uploaded();
        }
    } else if (!gpu.clusters.empty()) {
        gpu.clusters.clear();
        gpu.clustered_count = 0;
        // Any value other than the current revision makes the plain path below run in this same
        // call. Together with the zero uploaded count, it replaces the sorted contents with the
        // whole list.
        gpu.uploaded_revision = multimesh.revision() + 1;
    }
    const size_t bytes = instances.size() * sizeof(MultiMesh::Instance);
    if (gpu.clusters.empty() && gpu.uploaded_revision != multimesh.revision()) {
        // Only a buffer that already holds this many instances in plain order can be patched. With
        // dirty_first 10 and dirty_end 13, three instances are rewritten from position 10; an
        // empty range sends nothing and just records the revision.
        const bool same_size = gpu.uploaded_count == instances.size() && gpu.uploaded_revision != 0;
        if (same_size && multimesh.dirty_first() < multimesh.dirty_end()) {
            const size_t first = multimesh.dirty_first();
            const size_t count = multimesh.dirty_end() - first;
            gpu.instances.update(first * sizeof(MultiMesh::Instance), &instances[first],
                                 count * sizeof(MultiMesh::Instance));
        } else if (!same_size && bytes > 0) {
            gpu.instances.upload(instances.data(), bytes);
        }
        gpu.uploaded_revision = multimesh.revision();
        gpu.uploaded_count = instances.size();
        multimesh.mark_uploaded();
    }
    // The address alone is not enough, since a new mesh copy can be allocated where an old one
    // was; the revision tells them apart. New instance data by itself does not rebuild the arrays.
    if (gpu.joined_mesh != &mesh || gpu.joined_mesh_revision != mesh.revision || gpu.surfaces.size() != mesh.surfaces.size()) {
        gpu.surfaces.clear();
        for (const GpuSurface& s : mesh.surfaces) {
            VertexArray joined;
            joined.attach(s.vertices, vertex_layout(s.skinned));
            joined.attach(gpu.instances, instance_layout());
            joined.set_index_buffer(s.indices);
            gpu.surfaces.push_back(std::move(joined));
        }
        gpu.joined_mesh = &mesh;
        gpu.joined_mesh_revision = mesh.revision;
    }
    return gpu;
}

// Starts a draw at a chosen instance by moving the attribute offsets. The offsets stay in the
// vertex array, so a later draw from another instance must call this again. It leaves the
// surface's vertex array bound.
void point_instances(const GpuMultiMesh& gpu, const size_t surface, const size_t first) {
    gpu.surfaces[surface].bind();
    // glVertexAttribPointer records whichever array buffer is bound at the call, so this must come
    // before the loop.
    glBindBuffer(GL_ARRAY_BUFFER, gpu.instances.id());
    for (uint32_t i = 0; i < 4; ++i) {
        // For first = 5 and i = 2 the offset is five whole instances plus 32 bytes, the third vec4
        // of instance 5.
        const auto* offset = reinterpret_cast<const void*>(uintptr_t(first * sizeof(MultiMesh::Instance) + i * sizeof(glm::vec4)));
        glVertexAttribPointer(kInstanceRow0Location + i, 4, GL_FLOAT, GL_FALSE, GLsizei(sizeof(MultiMesh::Instance)), offset);
    }
}

// These values belong to the context, not to a vertex array, and are read where the bound array
// has the attribute disabled. Each row holds one matrix line with its translation last, here zero.
void set_identity_instance() {
    glVertexAttrib4f(kInstanceRow0Location, 1, 0, 0, 0);
    glVertexAttrib4f(kInstanceRow0Location + 1, 0, 1, 0, 0);
    glVertexAttrib4f(kInstanceRow0Location + 2, 0, 0, 1, 0);
    glVertexAttrib4f(kInstanceColourLocation, 1, 1, 1, 1);
}

}  // namespace olg::detail

