/*
 * Assembles a glTF 2.0 model in memory and writes it out as one binary blob. Nodes, meshes, skins
 * and animations are appended to a tinygltf model and referred to by the index each add call
 * returns, so a thing has to be added before another can point at it. Raw numbers go through
 * add_accessor into add_view, which packs them into a single shared buffer. Skins depend on the
 * node transforms present when they are added, so the skeleton comes first; glb() comes last.
 */
#include "tools/modelgen/gltf_builder.h"

#include <cstring>
#include <sstream>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "tools/modelgen/tinygltf.h"

namespace olg::modelgen {

namespace {

// Buffer view targets for vertex and index data. Inverse bind matrices and animation keys are
// neither, and pass 0.
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;

// The node's local matrix, applied as scale, then rotation, then translation. An empty array means
// add_node left out a default value, so that step is skipped. glTF stores a quaternion as x, y, z,
// w while glm's constructor wants w first, hence the index 3 in front.
glm::mat4 trs(const tinygltf::Node& node) {
    glm::mat4 m(1.0f);
    if (node.translation.size() == 3)
        m = glm::translate(m, glm::vec3(node.translation[0], node.translation[1], node.translation[2]));
    if (node.rotation.size() == 4)
        m *= glm::mat4_cast(glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                      static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
    if (node.scale.size() == 3) m = glm::scale(m, glm::vec3(node.scale[0], node.scale[1], node.scale[2]));
    return m;
}

}  // namespace

// Creates the one buffer and the one scene that add_view and add_node reach with index 0 without
// checking.
GltfBuilder::GltfBuilder() : model_(std::make_unique<tinygltf::Model>()) {
    model_->asset.version = "2.0";
    model_->asset.generator = "olgrima-modelgen";
    model_->buffers.emplace_back();
    model_->scenes.emplace_back();
    model_->defaultScene = 0;
}

// Defined here, where tinygltf::Model is a complete type, as the unique_ptr needs that to delete
// it.
GltfBuilder::~GltfBuilder() = default;

// Appends a node under parent, or at the top of the scene when parent is negative. The parent must
// already exist, so trees are built from the root down and a parent's index is below its
// children's.
int GltfBuilder::add_node(const std::string& name, const int parent, const glm::vec3 translation,
                          const glm::quat rotation, const glm::vec3 scale) {
    tinygltf::Node node;
    node.name = name;
    // Values equal to glTF's defaults are left out, which keeps the file small; readers, trs
    // included, fill them in.
    if (translation != glm::vec3(0.0f)) node.translation = {translation.x, translation.y, translation.z};
    if (rotation != glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
        node.rotation = {rotation.x, rotation.y, rotation.z, rotation.w};
    if (scale != glm::vec3(1.0f)) node.scale = {scale.x, scale.y, scale.z};
    const int index = static_cast<int>(model_->nodes.size());
    model_->nodes.push_back(std::move(node));
    // glTF lists children but no parent, so this array, one entry per node, is kept for walking
    // upwards. Nodes must be added through this method alone to keep the two in step.
    parents_.push_back(parent);
    if (parent < 0) model_->scenes[0].nodes.push_back(index);
    else model_->nodes[static_cast<size_t>(parent)].children.push_back(index);
    return index;
}

void GltfBuilder::set_mesh(const int node, const int mesh) { model_->nodes[static_cast<size_t>(node)].mesh = mesh; }

void GltfBuilder::set_skin(const int node, const int skin) { model_->nodes[static_cast<size_t>(node)].skin = skin; }

// Walks from the node to its root, putting each ancestor's matrix on the left: for a child C of A
// the result is trs(A) * trs(C), which takes C's space to the model's.
glm::mat4 GltfBuilder::global_transform(const int node) const {
    glm::mat4 m(1.0f);
    for (int n = node; n >= 0; n = parents_[static_cast<size_t>(n)]) m = trs(model_->nodes[static_cast<size_t>(n)]) * m;
    return m;
}

// Copies the bytes to the end of the shared buffer, first padding it to a multiple of 4, as glTF
// requires aligned data. Three 16-bit indices end at byte 6, so the next view starts at 8. The
// offset has to be read after the padding, and the padding is not counted in any view's length.
int GltfBuilder::add_view(const void* data, const size_t bytes, const int target) {
    std::vector<unsigned char>& buffer = model_->buffers[0].data;
    while (buffer.size() % 4 != 0) buffer.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = buffer.size();
    view.byteLength = bytes;
    view.target = target;
    const auto* p = static_cast<const unsigned char*>(data);
    buffer.insert(buffer.end(), p, p + bytes);
    model_->bufferViews.push_back(view);
    return static_cast<int>(model_->bufferViews.size() - 1);
}

// Describes count tightly packed elements and stores them. The byte size comes from the types, not
// from the caller's container, so data must really hold that layout: 100 float VEC3 read 100 * 4 *
// 3 = 1200 bytes.
int GltfBuilder::add_accessor(const void* data, const size_t count, const int component_type, const int type,
                              const int target, const bool normalized, const std::vector<double>& min,
                              const std::vector<double>& max) {
    const size_t bytes = count * static_cast<size_t>(tinygltf::GetComponentSizeInBytes(component_type)) *
                         static_cast<size_t>(tinygltf::GetNumComponentsInType(type));
    tinygltf::Accessor accessor;
    accessor.bufferView = add_view(data, bytes, target);
    accessor.componentType = component_type;
    accessor.type = type;
    accessor.count = count;
    accessor.normalized = normalized;
    accessor.minValues = min;
    accessor.maxValues = max;
    model_->accessors.push_back(accessor);
    return static_cast<int>(model_->accessors.size() - 1);
}

// Returns the material already made for the same paint and mode, or adds one. The two side arrays
// run parallel to the model's materials, so a position found there is the material's index; push
// to all three together.
int GltfBuilder::add_material(const Paint& paint, const bool vertex_colours) {
    for (size_t i = 0; i < material_paints_.size(); ++i)
        if (material_paints_[i] == paint && material_vertex_colours_[i] == vertex_colours) return static_cast<int>(i);
    tinygltf::Material m;
    char name[32];
    std::snprintf(name, sizeof name, vertex_colours ? "vcol_%06x" : "paint_%06x", paint.rgb);
    m.name = name;
    // glTF multiplies the base colour by the vertex colour, so the factor is white when vertices
    // carry the colour. Otherwise it is the paint in linear light, as the format expects.
    const glm::vec4 c = vertex_colours ? glm::vec4(1.0f) : linear_colour(paint.rgb);
    m.pbrMetallicRoughness.baseColorFactor = {c.r, c.g, c.b, c.a};
    m.pbrMetallicRoughness.metallicFactor = paint.metallic;
    m.pbrMetallicRoughness.roughnessFactor = paint.roughness;
    // 0 stands for no glow, and glTF's default emissive factor is black already.
    if (paint.emissive != 0) {
        const glm::vec4 e = linear_colour(paint.emissive);
        m.emissiveFactor = {e.r, e.g, e.b};
    }
    model_->materials.push_back(m);
    material_paints_.push_back(paint);
    material_vertex_colours_.push_back(vertex_colours);
    return static_cast<int>(model_->materials.size() - 1);
}

// Turns a ShapeMesh into a glTF mesh in two passes: sort the triangles into groups, then write
// each group as a primitive with its own vertices. Joints and weights are written if skinned is
// set. A shape without triangles gives a mesh without primitives.
int GltfBuilder::add_mesh(const std::string& name, const ShapeMesh& shapes, const MeshPaint paint,
                          const bool skinned) {
    // One primitive per paint for material meshes; one primitive in all for vertex colours.
    std::vector<Paint> groups;
    std::vector<std::vector<std::uint32_t>> group_triangles;
    const auto& verts = shapes.vertices();
    const auto& idx = shapes.indices();
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        // A triangle belongs to the paint of its first vertex. With vertex colours the key is a
        // default Paint for all triangles, so they form one group, and a paint's metal, roughness
        // and glow do not reach the file.
        const Paint key = paint == MeshPaint::vertex_colours ? Paint{} : verts[idx[t]].paint;
        size_t g = 0;
        while (g < groups.size() && !(groups[g] == key)) ++g;
        if (g == groups.size()) {
            groups.push_back(key);
            group_triangles.emplace_back();
        }
        group_triangles[g].insert(group_triangles[g].end(), {idx[t], idx[t + 1], idx[t + 2]});
    }

    tinygltf::Mesh mesh;
    mesh.name = name;
    for (size_t g = 0; g < groups.size(); ++g) {
        // Each primitive gets its own compact vertex set.
        std::vector<int> remap(verts.size(), -1);
        std::vector<glm::vec3> pos, nrm;
        std::vector<glm::vec4> col, wgt;
        std::vector<glm::u16vec4> jnt;
        std::vector<std::uint32_t> ind;
        for (const std::uint32_t i : group_triangles[g]) {
            // Copies a vertex on its first use and reuses it later. Indices 5, 6, 7, 5, 7, 8
            // become 0, 1, 2, 0, 2, 3 with four vertices stored.
            if (remap[i] < 0) {
                remap[i] = static_cast<int>(pos.size());
                pos.push_back(verts[i].position);
                nrm.push_back(verts[i].normal);
                col.push_back(linear_colour(verts[i].paint.rgb));
                jnt.push_back(verts[i].joints);
                wgt.push_back(verts[i].weights);
            }
            ind.push_back(static_cast<std::uint32_t>(remap[i]));
        }
        // A group exists only once it has a triangle, so pos has a first element. glTF demands
        // these bounds for positions.
        glm::vec3 lo = pos[0], hi = pos[0];
        for (const glm::vec3& p : pos) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        tinygltf::Primitive prim;
        prim.mode = TINYGLTF_MODE_TRIANGLES;
        prim.attributes["POSITION"] =
            add_accessor(pos.data(), pos.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, kArrayBuffer,
                         false, {lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z});
        prim.attributes["NORMAL"] = add_accessor(nrm.data(), nrm.size(), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                                 TINYGLTF_TYPE_VEC3, kArrayBuffer);
        // Material meshes skip this, or the colour would be multiplied in twice.
        if (paint == MeshPaint::vertex_colours)
            prim.attributes["COLOR_0"] = add_accessor(col.data(), col.size(), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                                      TINYGLTF_TYPE_VEC4, kArrayBuffer);
        if (skinned) {
            prim.attributes["JOINTS_0"] = add_accessor(jnt.data(), jnt.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                                       TINYGLTF_TYPE_VEC4, kArrayBuffer);
            prim.attributes["WEIGHTS_0"] = add_accessor(wgt.data(), wgt.size(), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                                        TINYGLTF_TYPE_VEC4, kArrayBuffer);
        }
        // With 65535 vertices the highest index is 65534, which fits in 16 bits; the value 65535
        // itself is not allowed as an index in glTF. Larger primitives take 32-bit indices.
        if (pos.size() <= 65535) {
            const std::vector<std::uint16_t> small(ind.begin(), ind.end());
            prim.indices = add_accessor(small.data(), small.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                        TINYGLTF_TYPE_SCALAR, kElementArrayBuffer);
        } else {
            prim.indices = add_accessor(ind.data(), ind.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                                        TINYGLTF_TYPE_SCALAR, kElementArrayBuffer);
        }
        // Materials are shared across the whole model, so the body and its shadow mesh, both with
        // vertex colours, end up with the same one.
        prim.material = add_material(groups[g], paint == MeshPaint::vertex_colours);
        mesh.primitives.push_back(prim);
    }
    model_->meshes.push_back(mesh);
    return static_cast<int>(model_->meshes.size() - 1);
}

// Records the index of the shadow mesh under "shadow_mesh" in the mesh's extras, glTF's place for
// an application's own data. It replaces any extras set before.
void GltfBuilder::set_shadow_mesh(const int mesh, const int shadow) {
    model_->meshes[static_cast<size_t>(mesh)].extras =
        tinygltf::Value(tinygltf::Value::Object{{"shadow_mesh", tinygltf::Value(shadow)}});
}

// Stores for each joint the inverse of its present global transform, which takes a vertex from the
// rest pose into the joint's space. Joints that are moved or hung elsewhere afterwards would no
// longer match. The matrices keep the order of joints, which the vertices' joint numbers index.
int GltfBuilder::add_skin(const std::string& name, const std::vector<int>& joints) {
    std::vector<glm::mat4> inverse_binds;
    for (const int j : joints) inverse_binds.push_back(glm::inverse(global_transform(j)));
    tinygltf::Skin skin;
    skin.name = name;
    skin.joints = joints;
    skin.inverseBindMatrices = add_accessor(inverse_binds.data(), inverse_binds.size(),
                                            TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4, 0);
    model_->skins.push_back(skin);
    return static_cast<int>(model_->skins.size() - 1);
}

void GltfBuilder::add_animation(const std::string& name, const std::vector<Channel>& channels) {
    tinygltf::Animation anim;
    anim.name = name;
    for (const Channel& ch : channels) {
        // A channel without keys, or with unequal numbers of times and values, is dropped and the
        // rest of the clip is kept.
        if (ch.times.empty() || ch.times.size() != ch.values.size()) continue;
        tinygltf::AnimationSampler sampler;
        // The first and last times serve as the accessor's bounds, so the times have to be in
        // ascending order.
        const float t0 = ch.times.front(), t1 = ch.times.back();
        sampler.input = add_accessor(ch.times.data(), ch.times.size(), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                     TINYGLTF_TYPE_SCALAR, 0, false, {t0}, {t1});
        // Rotations go out as they are, so a value's four numbers must already be in glTF's x, y,
        // z, w order.
        if (ch.path == ChannelPath::rotation) {
            sampler.output = add_accessor(ch.values.data(), ch.values.size(), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                          TINYGLTF_TYPE_VEC4, 0);
        } else {
            std::vector<glm::vec3> v3;
            // Translation and scale have three components in glTF, so the fourth is dropped here.
            for (const glm::vec4& v : ch.values) v3.emplace_back(v);
            sampler.output =
                add_accessor(v3.data(), v3.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 0);
        }
        sampler.interpolation = ch.step ? "STEP" : "LINEAR";
        tinygltf::AnimationChannel channel;
        // Read before the sampler is pushed, so the count is the index it is about to get. Skipped
        // channels add no sampler, which keeps this correct.
        channel.sampler = static_cast<int>(anim.samplers.size());
        channel.target_node = ch.node;
        channel.target_path = ch.path == ChannelPath::translation ? "translation"
                              : ch.path == ChannelPath::rotation  ? "rotation"
                                                                  : "scale";
        anim.samplers.push_back(sampler);
        anim.channels.push_back(channel);
    }
    model_->animations.push_back(anim);
}

// Writes the binary form, without pretty-printed JSON, and returns a copy of the bytes; the
// builder keeps its model.
std::vector<std::uint8_t> GltfBuilder::glb() {
    model_->buffers[0].name = "bin";
    std::ostringstream out;
    tinygltf::TinyGLTF writer;
    writer.WriteGltfSceneToStream(model_.get(), out, false, true);
    const std::string bytes = out.str();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace olg::modelgen
