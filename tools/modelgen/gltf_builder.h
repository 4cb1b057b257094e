// GltfBuilder: assembles one glTF 2.0 scene (nodes, meshes, skins, clips) in memory and writes it as
// GLB bytes with tinygltf's writer. Every buffer lives in the one binary chunk.
//
//   GltfBuilder b;
//   const int root = b.add_node("Armature");
//   const int hips = b.add_node("mixamorig_Hips", root, {0, 0.98f, 0});
//   b.set_mesh(b.add_node("Body", root), b.add_mesh("Body", shapes, MeshPaint::materials, true));
//   b.add_skin("Rig", {hips, ...});
//   std::vector<std::uint8_t> glb = b.glb();
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "tools/modelgen/shape_mesh.h"

namespace tinygltf {
class Model;
}

namespace olg::modelgen {

// How a mesh carries its colours: one material per paint (base colour factor, metallic, roughness,
// emissive), or one white material with the colours as COLOR_0.
enum class MeshPaint { materials, vertex_colours };

enum class ChannelPath { translation, rotation, scale };

struct Channel {
    int node = -1;
    ChannelPath path = ChannelPath::rotation;
    std::vector<float> times;
    std::vector<glm::vec4> values;  // translation/scale: xyz; rotation: quaternion x, y, z, w
    bool step = false;
};

class GltfBuilder {
public:
    GltfBuilder();
    ~GltfBuilder();
    GltfBuilder(const GltfBuilder&) = delete;
    GltfBuilder& operator=(const GltfBuilder&) = delete;

    // parent -1 puts the node at the top of the scene.
    int add_node(const std::string& name, int parent = -1, glm::vec3 translation = glm::vec3(0.0f),
                 glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3 scale = glm::vec3(1.0f));
    void set_mesh(int node, int mesh);
    void set_skin(int node, int skin);
    // The node's transform in the scene's space, from its own and its ancestors' TRS.
    glm::mat4 global_transform(int node) const;

    int add_mesh(const std::string& name, const ShapeMesh& shapes, MeshPaint paint, bool skinned);
    // A coarser mesh on the same skin that the client's shadow pass draws in the mesh's place
    // (the mesh's extra "shadow_mesh"); no node shows it.
    void set_shadow_mesh(int mesh, int shadow);
    // Joints in skin order; the inverse bind matrices are taken from the joints' rest transforms.
    int add_skin(const std::string& name, const std::vector<int>& joints);
    void add_animation(const std::string& name, const std::vector<Channel>& channels);

    std::vector<std::uint8_t> glb();

private:
    int add_material(const Paint& paint, bool vertex_colours);
    int add_view(const void* data, size_t bytes, int target);
    int add_accessor(const void* data, size_t count, int component_type, int type, int target,
                     bool normalized = false, const std::vector<double>& min = {},
                     const std::vector<double>& max = {});

    std::unique_ptr<tinygltf::Model> model_;
    std::vector<int> parents_;
    std::vector<Paint> material_paints_;
    std::vector<bool> material_vertex_colours_;
};

}  // namespace olg::modelgen
