// The one translation unit that compiles tinygltf for the engine.
#define TINYGLTF_IMPLEMENTATION
#include "engine/scene3d/gltf_tinygltf.h"

#include "engine/scene3d/gltf_import.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <unordered_map>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/io/image.h"
#include "engine/scene3d/animation_player.h"
#include "engine/scene3d/bone_attachment.h"
#include "engine/scene3d/colour.h"
#include "engine/scene3d/gltf_accessor.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/skeleton.h"
#include "engine/scene3d/skin.h"
#include "engine/scene3d/standard_material.h"

namespace olg {

namespace {

// graph() checks this before it sizes its per-node arrays, so a huge node list costs nothing more;
// it also keeps node numbers well inside int, which the tree code uses with -1 for "none".
constexpr size_t kMaxNodes = 100000;
// Bounds the upward walk in graph() and, through it, the recursion of make_children, make_node and
// make_skeleton, which nest one step deeper for each level of the tree.
constexpr int kMaxDepth = 256;
// At four bytes a pixel this is 256 MiB. Sixteen pictures of 2048 x 2048 (4 Mi pixels each) use it
// up, and load_image then leaves the seventeenth out.
constexpr uint64_t kMaxImagePixels = uint64_t(64) << 20;  // all pictures of one file together

// ---- What tinygltf may touch: nothing on disk, pictures through our decoders.

bool no_file(const std::string&, void*) { return false; }
std::string same_path(const std::string& path, void*) { return path; }
// Makes a model that keeps its buffers in separate files fail to load: the data has to be in the
// binary chunk or embedded in the JSON.
bool refuse_read(std::vector<unsigned char>*, std::string* err, const std::string&, void*) {
    if (err) *err = "external files are not read";
    return false;
}
bool refuse_write(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err = "nothing is written";
    return false;
}

// Running total over one load. import_gltf owns it and hands load_image its address, so it has to
// outlive the call that parses the file.
struct ImageBudget {
    uint64_t pixels = 0;
};

// A picture that does not decode leaves its textures out instead of failing the model.
bool load_image(tinygltf::Image* image, const int index, std::string*, std::string*, int, int,
                const unsigned char* bytes, const int size, void* user) {
    auto* budget = static_cast<ImageBudget*>(user);
    // Every path of this function returns true, because false would make tinygltf give up on the
    // whole model. An image left untouched has no pixels, which texture() notices later and turns
    // into a missing texture.
    if (!bytes || size <= 0) return true;
    // Tested before decoding, so once the total has reached the limit no further picture is
    // unpacked into memory.
    if (budget->pixels >= kMaxImagePixels) {
        logf_error("glTF: image {} left out: the file's pictures are too big together", index);
        return true;
    }
    std::optional<Image> decoded = decode_image(std::span<const uint8_t>(bytes, static_cast<size_t>(size)));
    if (!decoded) {
        logf_error("glTF: image {} does not decode; drawn without it", index);
        return true;
    }
    budget->pixels += static_cast<uint64_t>(decoded->width) * static_cast<uint64_t>(decoded->height);
    image->width = decoded->width;
    image->height = decoded->height;
    // Four components of 8 bits describe the RGBA bytes moved in below. texture() checks exactly
    // these fields and the byte count, so they have to change together.
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image = std::move(decoded->rgba);
    return true;
}

// Copied rather than cast, since p need not be aligned for uint32_t. The caller makes sure that
// four bytes are there. The value comes out in the machine's own byte order, which matches GLB on
// little-endian machines.
uint32_t read_u32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The GLB container, checked before tinygltf reads it: every chunk inside the bytes.
bool glb_layout_ok(const std::span<const uint8_t> bytes) {
    // 20 bytes are the 12-byte file header plus the 8-byte header of the first chunk, so the fixed
    // reads up to offset 16 stay inside. The first four bytes are compared by import_gltf before
    // this is called.
    if (bytes.size() < 20 || read_u32(bytes.data() + 4) != 2) return false;
    // The lengths are held in 64 bits so that sums such as 20 + json_length cannot wrap: a claimed
    // length of 0xFFFFFFFF stays huge and is refused instead of turning into a small offset.
    const uint64_t length = read_u32(bytes.data() + 8);
    if (length > bytes.size() || length < 20) return false;
    const uint64_t json_length = read_u32(bytes.data() + 12);
    if (read_u32(bytes.data() + 16) != 0x4E4F534Au || json_length == 0 || 20 + json_length > length) return false;
    // With length 100 and json_length 60 the second chunk's header starts at 80 and its data at
    // 88, so bin_length may be at most 12. A file that ends exactly at bin_at has no second chunk
    // and is accepted.
    const uint64_t bin_at = 20 + json_length;
    if (bin_at == length) return true;
    if (bin_at + 8 > length) return false;
    const uint64_t bin_length = read_u32(bytes.data() + bin_at);
    return read_u32(bytes.data() + bin_at + 4) == 0x004E4942u && bin_at + 8 + bin_length <= length;
}

// Animation paths join names with '/' and put ':' before a bone, so neither may occur inside a
// name: "Arm:L/R" becomes "Arm_L_R". The cast to unsigned char keeps UTF-8 bytes, which may be
// negative as char, from being taken for control characters.
std::string clean_name(const std::string& raw, const char* fallback) {
    std::string name = raw.empty() ? std::string(fallback) : raw;
    for (char& c : name)
        if (c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20) c = '_';
    if (name == "." || name == "..") name = "_";
    return name;
}

// Unique names per parent (or per skeleton, for bones): a repeat gets "2", "3", ... appended.
class NameBook {
public:
    // Claiming "A" three times gives "A", "A2", "A3". Given names are recorded as well, so a node
    // really called "A2" that comes afterwards becomes "A22". Owners are told apart by address
    // alone, so an owner has to stay alive and in place while names are claimed under it.
    std::string claim(const void* owner, const std::string& wanted) {
        auto& names = taken_[owner];
        if (names.emplace(wanted, 2).second) return wanted;
        // The counter stays with the wanted name, so a long run of repeats does not try the low
        // numbers again. The reference survives the emplace below because unordered_map does not
        // move its elements when it rehashes.
        for (int& next = names[wanted];;) {
            std::string candidate = wanted + std::to_string(next++);
            if (names.emplace(candidate, 2).second) return candidate;
        }
    }

private:
    std::unordered_map<const void*, std::unordered_map<std::string, int>> taken_;
};

// The bound lies well below the largest float, so a value that passes is still finite after the
// cast from double. An empty vector passes, which is how an absent property looks.
bool finite(const std::vector<double>& v) {
    return std::all_of(v.begin(), v.end(), [](double d) { return std::isfinite(d) && std::abs(d) < 1e30; });
}

// Takes x, y, z, w as glTF stores them, while the glm constructor wants w first. A quaternion of
// almost no length has no direction to normalise and becomes the identity, which avoids a division
// by zero.
glm::quat safe_quat(const glm::vec4& v) {
    const glm::quat q(v.w, v.x, v.y, v.z);
    const float len = glm::length(q);
    return len > 1e-8f ? q / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// A joint's or node's transform as translation, rotation and scale; false when not finite.
bool node_pose(const tinygltf::Node& n, BonePose& out) {
    out = BonePose{};
    if (!finite(n.matrix) || !finite(n.translation) || !finite(n.rotation) || !finite(n.scale)) return false;
    // A full matrix wins over the separate properties. glTF and glm both store it column by
    // column, so the 16 numbers are copied in order and column 3 is the translation.
    if (n.matrix.size() == 16) {
        glm::mat4 m;
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
        const glm::mat3 basis(m);
        out.position = glm::vec3(m[3]);
        out.scale = basis_scale(basis);
        out.rotation = safe_quat([&] {
            // The scale is taken out first and the rotation read from the orthonormal basis, since
            // quat_cast expects a pure rotation. A sheared matrix therefore does not survive
            // exactly: a BonePose has no place for shear.
            const glm::quat q = glm::quat_cast(basis_orthonormalized(basis));
            return glm::vec4(q.x, q.y, q.z, q.w);
        }());
        return true;
    }
    // A property that is absent or has the wrong number of values leaves the default of BonePose
    // in place.
    if (n.translation.size() == 3)
        out.position = {static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                        static_cast<float>(n.translation[2])};
    if (n.rotation.size() == 4)
        out.rotation = safe_quat({static_cast<float>(n.rotation[0]), static_cast<float>(n.rotation[1]),
                                  static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3])});
    if (n.scale.size() == 3)
        out.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2])};
    return true;
}

Transform3D to_transform(const BonePose& p) {
    // Scale is applied first, then rotation, then translation, the order glTF prescribes for a
    // node.
    return {glm::mat3_cast(p.rotation) * basis_from_scale(p.scale), p.position};
}

// NaN and infinities become 0. The test has to come first, because clamp would hand a NaN straight
// through.
float unit(const double v) { return std::isfinite(v) ? static_cast<float>(std::clamp(v, 0.0, 1.0)) : 0.0f; }

// ---- The node tree.

class Builder {
public:
    // Holds references to the model, which must outlive the builder. graph() and plan_skeletons()
    // append to members, so a builder is good for one call of build().
    explicit Builder(const tinygltf::Model& model) : m_(model), acc_(model) {}
    std::unique_ptr<Node3D> build(const std::string& name);

private:
    struct SkeletonPlan {
        int parent = -1;              // the glTF node the skeleton hangs below (-1: the scene)
        std::vector<int> bones;       // glTF nodes, parents first
        Skeleton* node = nullptr;
        // The reverse of bones: bones[bone_of[k]] == k for each node k of the plan.
        std::unordered_map<int, int> bone_of;  // glTF node → bone
        std::unordered_map<int, BoneAttachment*> attachments;  // bone → its attachment
    };
    struct MeshEntry {
        // Set before the mesh is built, not after. Together with an empty mesh pointer it means
        // "failed" or "still being built".
        bool built = false;
        std::shared_ptr<Mesh> mesh;
        int joints_used = 0;  // highest joint index + 1 over skinned surfaces
    };
    // A skinned mesh waiting for its skeleton. It owns the instance until attach_skinned() moves
    // it into the tree; until then the instance has no parent.
    struct Deferred {
        int node;
        int skin;
        std::unique_ptr<MeshInstance3D> instance;
    };

    // Returns false so that a caller can write "return fail(...)". Functions that return pointers
    // call it for the message and return null themselves.
    bool fail(const std::string& why) {
        log_error("glTF: " + why);
        return false;
    }
    bool graph();
    bool plan_skeletons();
    int lca(int a, int b) const;
    int find(int n);
    void unite(int a, int b);
    bool make_children(int gltf_parent, Node* into);
    bool make_node(int n, Node* into);
    bool make_skeleton(SkeletonPlan& plan, Node* into);
    bool hang_on_bone(SkeletonPlan& plan, int bone, int child);
    MeshEntry* mesh(int index);
    bool build_mesh(int index, MeshEntry& entry);
    std::shared_ptr<Material> material(int index, bool vertex_colours);
    std::shared_ptr<ImageTexture> texture(int index, Material& material);
    std::shared_ptr<Skin> skin(int index);
    bool attach_skinned();
    bool make_clips(Node3D& root);
    std::string path_of(const Node* node, const Node* root) const;
    // True for each node that became a bone, including nodes that no skin lists but that lie
    // between joints. Valid once plan_skeletons() has filled set_of_.
    bool is_joint(int n) const { return set_of_[static_cast<size_t>(n)] >= 0; }
    // Only for nodes for which is_joint() holds; otherwise the index would be -1.
    SkeletonPlan& plan_of(int n) { return plans_[static_cast<size_t>(set_of_[static_cast<size_t>(n)])]; }

    const tinygltf::Model& m_;
    GltfAccessor acc_;
    NameBook names_;
    std::vector<int> parent_, depth_, scene_roots_;
    std::vector<char> in_scene_;
    std::vector<int> dsu_, set_of_;
    std::vector<SkeletonPlan> plans_;
    std::vector<int> skin_plan_;  // per glTF skin: its skeleton plan, or -1 when unusable
    // Plain pointers into the tree or into skinned_, kept so that make_clips() can find the node
    // an animation channel targets. Entries of joints stay null.
    std::vector<Node3D*> made_;   // per glTF node that is not a joint
    std::vector<MeshEntry> meshes_;
    // The flag is part of the key: a glTF material used by one surface with vertex colours and
    // another without needs two materials, as the flag is stored in the material itself.
    std::map<std::pair<int, bool>, std::shared_ptr<StandardMaterial>> materials_;
    std::unordered_map<int, std::shared_ptr<ImageTexture>> textures_;
    std::unordered_map<int, std::shared_ptr<Skin>> skins_;
    std::vector<Deferred> skinned_;
    bool told_primitive_ = false;
};

bool Builder::graph() {
    const size_t n = m_.nodes.size();
    if (n > kMaxNodes) return fail("too many nodes");
    parent_.assign(n, -1);
    for (size_t i = 0; i < n; ++i) {
        for (const int c : m_.nodes[i].children) {
            if (c < 0 || static_cast<size_t>(c) >= n || static_cast<size_t>(c) == i) return fail("a node has a bad child");
            // One parent per node at most is what lets lca() and the walks below follow parent_
            // alone, and what makes a downward walk meet each node once.
            if (parent_[static_cast<size_t>(c)] != -1) return fail("a node has two parents");
            parent_[static_cast<size_t>(c)] = static_cast<int>(i);
        }
    }
    // Depths, walking up with a bound: a cycle or a chain deeper than the bound fails.
    depth_.assign(n, -1);
    std::vector<int> path;
    for (size_t i = 0; i < n; ++i) {
        path.clear();
        int k = static_cast<int>(i);
        // Stops above a root or at a node whose depth is known, so finished parts are not walked
        // again. In a cycle neither ever happens, so path grows until the bound ends it.
        while (k >= 0 && depth_[static_cast<size_t>(k)] < 0) {
            path.push_back(k);
            if (path.size() > static_cast<size_t>(kMaxDepth)) return fail("the node tree is too deep or has a cycle");
            k = parent_[static_cast<size_t>(k)];
        }
        // Depths are handed out from the top down. For a chain 0, 1, 2 entered at node 2, path is
        // {2, 1, 0} and d starts at -1, giving depths 0, 1 and 2. If node 0 was done earlier, d
        // starts at its depth 0 instead.
        int d = k < 0 ? -1 : depth_[static_cast<size_t>(k)];
        for (auto it = path.rbegin(); it != path.rend(); ++it) depth_[static_cast<size_t>(*it)] = ++d;
        if (d > kMaxDepth) return fail("the node tree is too deep");
    }
    int scene = m_.defaultScene;
    // A missing or bad default scene falls back to the first one. A file without scenes shows
    // every node that has no parent.
    if (scene < 0 || static_cast<size_t>(scene) >= m_.scenes.size()) scene = m_.scenes.empty() ? -1 : 0;
    if (scene >= 0) {
        scene_roots_ = m_.scenes[static_cast<size_t>(scene)].nodes;
    } else {
        for (size_t i = 0; i < n; ++i)
            if (parent_[i] < 0) scene_roots_.push_back(static_cast<int>(i));
    }
    in_scene_.assign(n, 0);
    std::vector<int> stack;
    for (const int r : scene_roots_) {
        // A root is marked by the walk that starts from it, so the in_scene_ test catches a root
        // listed twice. Without it the same subtree would be built twice.
        if (r < 0 || static_cast<size_t>(r) >= n || parent_[static_cast<size_t>(r)] != -1 || in_scene_[static_cast<size_t>(r)])
            return fail("the scene lists a bad node");
        stack.push_back(r);
        while (!stack.empty()) {
            const int k = stack.back();
            stack.pop_back();
            in_scene_[static_cast<size_t>(k)] = 1;
            for (const int c : m_.nodes[static_cast<size_t>(k)].children) stack.push_back(c);
        }
    }
    return true;
}

// Always lifts the deeper of the two, so they meet at their lowest common ancestor. For nodes in
// different trees one of them runs past its root and the result is -1; from then on folding in
// more nodes keeps it at -1.
int Builder::lca(int a, int b) const {
    while (a >= 0 && b >= 0 && a != b) {
        if (depth_[static_cast<size_t>(a)] >= depth_[static_cast<size_t>(b)]) a = parent_[static_cast<size_t>(a)];
        else b = parent_[static_cast<size_t>(b)];
    }
    return a == b ? a : -1;
}

// Returns the representative of n's set and shortens the path on the way by pointing visited nodes
// at their grandparents, so later lookups are quicker.
int Builder::find(int n) {
    while (dsu_[static_cast<size_t>(n)] != n) {
        dsu_[static_cast<size_t>(n)] = dsu_[static_cast<size_t>(dsu_[static_cast<size_t>(n)])];
        n = dsu_[static_cast<size_t>(n)];
    }
    return n;
}

void Builder::unite(const int a, const int b) { dsu_[static_cast<size_t>(find(a))] = find(b); }

bool Builder::plan_skeletons() {
    const size_t n = m_.nodes.size();
    dsu_.resize(n);
    std::iota(dsu_.begin(), dsu_.end(), 0);
    std::vector<char> member(n, 0);
    // Each skin's joints and the nodes between them form one skeleton (with any skin they touch).
    const auto join_paths = [&](const std::vector<int>& nodes) {
        // The common ancestor is not taken in unless it is listed itself. With 1 above 3 and 5, 3
        // above 4, 5 above 6 and joints {4, 6}, top is 1; nodes 4, 3, 6 and 5 become one set whose
        // roots 3 and 5 share parent 1. When top is -1 the walk runs up to and includes the scene
        // roots.
        int top = nodes.front();
        for (const int j : nodes) top = lca(top, j);
        for (const int j : nodes) {
            member[static_cast<size_t>(j)] = 1;
            unite(j, nodes.front());
            if (j == top) continue;
            for (int k = parent_[static_cast<size_t>(j)]; k >= 0 && k != top; k = parent_[static_cast<size_t>(k)]) {
                member[static_cast<size_t>(k)] = 1;
                unite(k, nodes.front());
            }
        }
    };
    skin_plan_.assign(m_.skins.size(), -1);
    std::vector<char> usable(m_.skins.size(), 0);
    for (size_t s = 0; s < m_.skins.size(); ++s) {
        const std::vector<int>& joints = m_.skins[s].joints;
        bool ok = !joints.empty() && joints.size() <= static_cast<size_t>(Skeleton::kMaxBones);
        // The range tests come before in_scene_ is indexed. A joint outside the shown scene makes
        // the skin unusable, as its bone would never be built.
        for (const int j : joints) ok = ok && j >= 0 && static_cast<size_t>(j) < n && in_scene_[static_cast<size_t>(j)];
        if (!ok) {
            logf_error("glTF: skin {} has bad joints; its meshes are drawn unskinned", s);
            continue;
        }
        usable[s] = 1;
        join_paths(joints);
    }
    // A joint below another skeleton's joint joins that skeleton, and a skeleton's root bones must
    // share one parent: widen the sets until both hold.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < n; ++i) {
            const int p = parent_[i];
            if (member[i] && p >= 0 && member[static_cast<size_t>(p)] && find(static_cast<int>(i)) != find(p)) {
                unite(static_cast<int>(i), p);
                changed = true;
            }
        }
        // The top members of each set, found anew each round since merging changes the
        // representatives.
        std::unordered_map<int, std::vector<int>> roots;
        for (size_t i = 0; i < n; ++i) {
            const int p = parent_[i];
            if (member[i] && (p < 0 || !member[static_cast<size_t>(p)])) roots[find(static_cast<int>(i))].push_back(static_cast<int>(i));
        }
        for (auto& [set, list] : roots) {
            int p0 = parent_[static_cast<size_t>(list.front())];
            bool same = true;
            for (const int r : list) same = same && parent_[static_cast<size_t>(r)] == p0;
            if (same) continue;
            // Joining roots with different parents adds the nodes between them and their common
            // ancestor. That makes the map of roots out of date, hence the break and a fresh
            // round.
            join_paths(list);
            changed = true;
            break;
        }
    }
    set_of_.assign(n, -1);
    std::unordered_map<int, int> plan_of_set;
    // Bones parents first: depth first from each root, in the order the tree lists nodes.
    std::vector<int> order;
    // Children are pushed in reverse so that they are popped in file order. A parent is popped
    // before its children are pushed, which gives the parents-first order that make_skeleton()
    // needs for add_bone().
    std::vector<int> stack;
    for (const int r : scene_roots_) stack.push_back(r);
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        const int k = stack.back();
        stack.pop_back();
        order.push_back(k);
        const auto& children = m_.nodes[static_cast<size_t>(k)].children;
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    for (const int k : order) {
        if (!member[static_cast<size_t>(k)]) continue;
        const int set = find(k);
        // Plans are numbered in the order the walk first meets their sets. The reference to the
        // plan is taken after emplace_back, which may move the vector's elements; once this loop
        // is over the plans stay put, and their addresses serve as owners in names_.
        auto [it, fresh] = plan_of_set.emplace(set, static_cast<int>(plans_.size()));
        if (fresh) {
            plans_.emplace_back();
            plans_.back().parent = parent_[static_cast<size_t>(k)];
        }
        SkeletonPlan& plan = plans_[static_cast<size_t>(it->second)];
        // Tested again although each skin was within the limit: merged skins and the nodes between
        // joints can push the total above it.
        if (plan.bones.size() >= static_cast<size_t>(Skeleton::kMaxBones)) return fail("a skeleton has too many bones");
        set_of_[static_cast<size_t>(k)] = it->second;
        plan.bone_of[k] = static_cast<int>(plan.bones.size());
        plan.bones.push_back(k);
    }
    // All joints of a usable skin were put in one set, so the first one stands for the skin. Skins
    // refused above keep -1, which make_node() reads as "draw unskinned".
    for (size_t s = 0; s < m_.skins.size(); ++s)
        if (usable[s]) skin_plan_[s] = set_of_[static_cast<size_t>(m_.skins[s].joints.front())];
    return true;
}

std::shared_ptr<ImageTexture> Builder::texture(const int index, Material& material) {
    if (index < 0 || static_cast<size_t>(index) >= m_.textures.size()) return nullptr;
    const tinygltf::Texture& t = m_.textures[static_cast<size_t>(index)];
    // Filter and wrap belong to the material here, not to the picture, so they are set before the
    // lookup in textures_: a picture that is already cached may be used with another sampler.
    if (t.sampler >= 0 && static_cast<size_t>(t.sampler) < m_.samplers.size()) {
        const tinygltf::Sampler& s = m_.samplers[static_cast<size_t>(t.sampler)];
        if (s.minFilter == TINYGLTF_TEXTURE_FILTER_NEAREST || s.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST)
            material.filter = SamplerFilter::nearest;
        else if (s.minFilter == TINYGLTF_TEXTURE_FILTER_LINEAR)
            material.filter = SamplerFilter::linear;
        material.wrap = s.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE     ? SamplerWrap::clamp
                        : s.wrapS == TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT ? SamplerWrap::mirror
                                                                           : SamplerWrap::repeat;
    }
    const int source = t.source;
    if (source < 0 || static_cast<size_t>(source) >= m_.images.size()) return nullptr;
    // Keyed by image, so several glTF textures over one image share it. Failures are stored as
    // null too and are not tried again.
    if (const auto it = textures_.find(source); it != textures_.end()) return it->second;
    const tinygltf::Image& img = m_.images[static_cast<size_t>(source)];
    std::shared_ptr<ImageTexture> made;
    // Holds for pictures that load_image filled in; one it left out has no pixels and gives null.
    // The byte count is compared as size_t to keep the product from overflowing int.
    if (img.width > 0 && img.height > 0 && img.component == 4 && img.bits == 8 &&
        img.image.size() == static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4) {
        Image picture;
        picture.width = img.width;
        picture.height = img.height;
        picture.rgba = img.image;
        made = ImageTexture::create(std::move(picture));
    }
    textures_[source] = made;
    return made;
}

std::shared_ptr<Material> Builder::material(const int index, const bool vertex_colours) {
    // No glTF material and no vertex colours: the surface goes without a material. With vertex
    // colours but no material, a plain one is made under key -1 so that the colours show.
    if (index < 0 && !vertex_colours) return nullptr;
    const auto key = std::make_pair(index < 0 ? -1 : index, vertex_colours);
    if (const auto it = materials_.find(key); it != materials_.end()) return it->second;
    auto mat = std::make_shared<StandardMaterial>();
    mat->vertex_colour_as_albedo = vertex_colours;
    mat->metallic = 0.0f;
    if (index >= 0) {
        const tinygltf::Material& g = m_.materials[static_cast<size_t>(index)];
        const auto& pbr = g.pbrMetallicRoughness;
        if (pbr.baseColorFactor.size() == 4) {
            // glTF gives colour factors as linear values while the material takes sRGB. Alpha is
            // not a colour and is only clamped.
            const glm::vec3 linear(unit(pbr.baseColorFactor[0]), unit(pbr.baseColorFactor[1]), unit(pbr.baseColorFactor[2]));
            mat->albedo = glm::vec4(linear_to_srgb(linear), unit(pbr.baseColorFactor[3]));
        }
        // build_mesh() reads TEXCOORD_0 alone, so a texture laid out for another coordinate set is
        // left out rather than drawn with the wrong coordinates.
        if (pbr.baseColorTexture.texCoord == 0) mat->albedo_texture = texture(pbr.baseColorTexture.index, *mat);
        mat->metallic = unit(pbr.metallicFactor);
        mat->roughness = unit(pbr.roughnessFactor);
        if (g.emissiveFactor.size() == 3) {
            const glm::vec3 e(unit(g.emissiveFactor[0]), unit(g.emissiveFactor[1]), unit(g.emissiveFactor[2]));
            // The factor multiplies the emissive texture, so with a black factor nothing would
            // glow and the texture is not even created.
            if (e != glm::vec3(0.0f)) {
                mat->emission_enabled = true;
                mat->emission = glm::vec4(linear_to_srgb(e), 1.0f);
                if (g.emissiveTexture.texCoord == 0) mat->emission_texture = texture(g.emissiveTexture.index, *mat);
            }
        }
        if (const auto ext = g.extensions.find("KHR_materials_emissive_strength"); ext != g.extensions.end()) {
            // A missing key yields a value that is not a number, so the energy then keeps its
            // default. Strengths above 1000 are cut to 1000.
            const tinygltf::Value& strength = ext->second.Get("emissiveStrength");
            if (strength.IsNumber() && std::isfinite(strength.GetNumberAsDouble()) && strength.GetNumberAsDouble() >= 0.0)
                mat->emission_energy = static_cast<float>(std::min(strength.GetNumberAsDouble(), 1000.0));
        }
        if (g.alphaMode == "MASK") {
            mat->transparency = Transparency::alpha_scissor;
            mat->alpha_scissor_threshold = unit(g.alphaCutoff);
        } else if (g.alphaMode == "BLEND") {
            mat->transparency = Transparency::alpha_blend;
        }
        if (g.doubleSided) mat->cull = CullMode::none;
        if (g.extensions.count("KHR_materials_unlit")) mat->unshaded = true;
    }
    materials_[key] = mat;
    return mat;
}

bool Builder::build_mesh(const int index, MeshEntry& entry) {
    const tinygltf::Mesh& gm = m_.meshes[static_cast<size_t>(index)];
    auto mesh = std::make_shared<Mesh>(clean_name(gm.name, "Mesh"));
    const auto attribute = [](const tinygltf::Primitive& p, const char* name) {
        const auto it = p.attributes.find(name);
        return it == p.attributes.end() ? -1 : it->second;
    };
    for (const tinygltf::Primitive& p : gm.primitives) {
        // An unset mode is -1, and triangles are glTF's default. Other kinds are skipped, with one
        // message for the whole file instead of one per primitive.
        if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES) {
            if (!told_primitive_) logf_error("glTF: mesh {}: only triangle primitives are drawn", index);
            told_primitive_ = true;
            continue;
        }
        MeshSurface s;
        const int position = attribute(p, "POSITION");
        if (position < 0) return fail("a primitive has no positions");
        // GltfAccessor has already logged why it failed, so no second message is added here.
        // Positions fix the vertex count n that the other attributes have to match.
        if (!acc_.read_vec3(position, s.positions)) return false;
        const size_t n = s.positions.size();
        const auto same_count = [&](const size_t count) { return count == n; };
        if (const int a = attribute(p, "NORMAL"); a >= 0 && (!acc_.read_vec3(a, s.normals) || !same_count(s.normals.size())))
            return fail("normals do not fit the positions");
        if (const int a = attribute(p, "TEXCOORD_0"); a >= 0 && (!acc_.read_vec2(a, s.uvs) || !same_count(s.uvs.size())))
            return fail("texture coordinates do not fit the positions");
        if (const int a = attribute(p, "COLOR_0"); a >= 0) {
            if (!acc_.read_vec4(a, s.colours, true) || !same_count(s.colours.size()))
                return fail("colours do not fit the positions");
            for (glm::vec4& c : s.colours) {
                c = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
                c = glm::vec4(linear_to_srgb(glm::vec3(c)), c.a);
            }
        }
        const int joints = attribute(p, "JOINTS_0");
        const int weights = attribute(p, "WEIGHTS_0");
        // Both are needed to skin a surface; one without the other is ignored.
        if (joints >= 0 && weights >= 0) {
            if (!acc_.read_joints(joints, s.joints) || !acc_.read_vec4(weights, s.weights) || !same_count(s.joints.size()) ||
                !same_count(s.weights.size()))
                return fail("joints or weights do not fit the positions");
            for (size_t i = 0; i < n; ++i) {
                glm::vec4& w = s.weights[i];
                // Negative weights are cut to 0 and the rest scaled to a sum of 1: (2, 1, 1, 0)
                // becomes (0.5, 0.25, 0.25, 0). A vertex with practically no weight goes wholly to
                // its first joint, which also avoids dividing by zero.
                w = glm::max(w, glm::vec4(0.0f));
                const float sum = w.x + w.y + w.z + w.w;
                w = sum > 1e-6f ? w / sum : glm::vec4(1.0f, 0.0f, 0.0f, 0.0f);
                // Joints with weight 0 do not count, as files often leave filler numbers there.
                // Joints (3, 7, 90, 0) with weights (0.75, 0.25, 0, 0) raise joints_used to 8, not
                // 91. attach_skinned() compares this with the skin.
                for (int c = 0; c < 4; ++c)
                    if (w[c] > 0.0f) entry.joints_used = std::max(entry.joints_used, static_cast<int>(s.joints[i][c]) + 1);
            }
        }
        if (p.indices >= 0) {
            if (!acc_.read_indices(p.indices, s.indices)) return false;
            for (const uint32_t i : s.indices)
                if (i >= n) return fail("an index points past the positions");
            if (s.indices.size() % 3 != 0) return fail("indices do not make whole triangles");
        } else if (n % 3 != 0) {
            return fail("positions do not make whole triangles");
        }
        // Checked here because material() indexes the list without a range test of its own.
        if (p.material >= 0 && static_cast<size_t>(p.material) >= m_.materials.size()) return fail("a primitive has a bad material");
        // Has to come before the surface is moved into the mesh, since the colours are looked at
        // to choose the material.
        s.material = material(p.material, !s.colours.empty());
        if (p.material >= 0) s.name = m_.materials[static_cast<size_t>(p.material)].name;
        if (mesh->add_surface(std::move(s)) < 0) return fail("a primitive was refused");
    }
    // Our own extra: another mesh of the file, on the same skin, drawn in this one's place by the
    // shadow pass. A bad one is named and the mesh casts with its own triangles.
    if (gm.extras.Has("shadow_mesh")) {
        const tinygltf::Value& v = gm.extras.Get("shadow_mesh");
        const int shadow = v.IsInt() ? v.GetNumberAsInt() : -1;
        // This may call build_mesh() again. If meshes 0 and 1 name each other, building 0 starts
        // 1, which finds 0 marked built but still without a mesh; 1 logs that and keeps its own
        // triangles, and 0 then gets 1 as its shadow mesh.
        const MeshEntry* stand_in = shadow != index && shadow >= 0 && static_cast<size_t>(shadow) < m_.meshes.size()
                                        ? this->mesh(shadow)
                                        : nullptr;
        if (stand_in) {
            mesh->set_shadow_mesh(stand_in->mesh);
            // The shadow mesh is drawn with the same skin, so its joints have to pass the check in
            // attach_skinned() as well.
            entry.joints_used = std::max(entry.joints_used, stand_in->joints_used);
        } else {
            logf_error("glTF: mesh {}: its shadow mesh does not import", index);
        }
    }
    // Stored last, so that an entry with a mesh is always a finished one.
    entry.mesh = std::move(mesh);
    return true;
}

Builder::MeshEntry* Builder::mesh(const int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_.meshes.size()) {
        fail("a node has a bad mesh");
        return nullptr;
    }
    // meshes_ is sized once in build(), so references and pointers to entries stay valid through
    // nested builds.
    MeshEntry& entry = meshes_[static_cast<size_t>(index)];
    if (!entry.built) {
        entry.built = true;
        // A failed mesh stays marked as built, so later nodes that use it get null without a
        // second attempt.
        if (!build_mesh(index, entry)) entry.mesh.reset();
    }
    return entry.mesh ? &entry : nullptr;
}

std::shared_ptr<Skin> Builder::skin(const int index) {
    // Nodes that use the same glTF skin share one Skin. The index must belong to a skin with a
    // plan, which holds for the nodes make_node() puts in skinned_.
    if (const auto it = skins_.find(index); it != skins_.end()) return it->second;
    const tinygltf::Skin& gs = m_.skins[static_cast<size_t>(index)];
    std::vector<glm::mat4> inverse_binds;
    // Without matrices each bind is the identity, as glTF says. More matrices than joints are
    // accepted and the extra ones ignored.
    if (gs.inverseBindMatrices >= 0 &&
        (!acc_.read_mat4(gs.inverseBindMatrices, inverse_binds) || inverse_binds.size() < gs.joints.size())) {
        fail("a skin's inverse bind matrices do not fit its joints");
        return skins_[index] = nullptr;
    }
    SkeletonPlan& plan = plans_[static_cast<size_t>(skin_plan_[static_cast<size_t>(index)])];
    auto made = std::make_shared<Skin>();
    // Binds are added in the skin's own joint order, because the joint numbers in the vertices
    // count in that order and not in the skeleton's. Bones are named rather than numbered, which
    // works because make_skeleton() keeps bone names unique within a plan.
    for (size_t j = 0; j < gs.joints.size(); ++j)
        made->add_bind(plan.node->bone_name(plan.bone_of.at(gs.joints[j])),
                       inverse_binds.empty() ? glm::mat4(1.0f) : inverse_binds[j]);
    return skins_[index] = made;
}

bool Builder::make_skeleton(SkeletonPlan& plan, Node* into) {
    auto skeleton = std::make_unique<Skeleton>(names_.claim(into, "Skeleton"));
    // Kept before ownership moves to the tree. A plan with a node also tells make_children() that
    // the skeleton is done, so its other root bones do not start a second one.
    plan.node = skeleton.get();
    into->add_child(std::move(skeleton));
    for (const int k : plan.bones) {
        BonePose rest;
        if (!node_pose(m_.nodes[static_cast<size_t>(k)], rest)) return fail("a joint's transform is not finite");
        const int p = parent_[static_cast<size_t>(k)];
        // A root bone's parent is no joint, so the sets differ and the bone gets -1. Otherwise the
        // parent comes earlier in plan.bones and already has its number.
        const int parent_bone = p >= 0 && set_of_[static_cast<size_t>(p)] == set_of_[static_cast<size_t>(k)] ? plan.bone_of.at(p) : -1;
        // Bone names are claimed under the plan, node names under the skeleton, so an attachment
        // can carry its bone's name without a clash.
        const std::string name = names_.claim(&plan, clean_name(m_.nodes[static_cast<size_t>(k)].name, "Bone"));
        if (plan.node->add_bone(name, parent_bone, rest) < 0) return false;
    }
    for (const int k : plan.bones) {
        const int bone = plan.bone_of.at(k);
        const tinygltf::Node& joint = m_.nodes[static_cast<size_t>(k)];
        if (joint.mesh >= 0) {
            if (joint.skin >= 0) {
                logf_error("glTF: joint {} carries a skinned mesh; drawn as a prop", k);
            }
            MeshEntry* entry = mesh(joint.mesh);
            if (!entry) return false;
            // With child -1 this only makes sure the attachment exists, so that the lookup below
            // finds it.
            if (!hang_on_bone(plan, bone, -1)) return false;
            auto instance = std::make_unique<MeshInstance3D>(clean_name(joint.name, "Mesh"));
            instance->set_mesh(entry->mesh);
            BoneAttachment* at = plan.attachments.at(bone);
            instance->set_name(names_.claim(at, instance->name()));
            at->add_child(std::move(instance));
        }
        // Children that are joints are already bones of this skeleton. The others are built as
        // usual, below an attachment that carries them along with the bone.
        for (const int c : joint.children)
            if (!is_joint(c) && !hang_on_bone(plan, bone, c)) return false;
    }
    return true;
}

bool Builder::hang_on_bone(SkeletonPlan& plan, const int bone, const int child) {
    // One attachment per bone, made on first use and shared by all that hangs there. Its node name
    // may get a number appended, while the bone it follows is given by the unchanged bone name.
    BoneAttachment*& at = plan.attachments[bone];
    if (!at) {
        const std::string& bone_name = plan.node->bone_name(bone);
        at = plan.node->add_child(std::make_unique<BoneAttachment>(names_.claim(plan.node, bone_name), bone_name));
        at->follow();
    }
    return child < 0 || make_node(child, at);
}

bool Builder::make_node(const int n, Node* into) {
    const tinygltf::Node& g = m_.nodes[static_cast<size_t>(n)];
    BonePose pose;
    if (!node_pose(g, pose)) return fail("a node's transform is not finite");
    const std::string name = clean_name(g.name, "Node");
    // A mesh whose skin was found unusable is built like a plain one and keeps its own transform.
    const bool skinned = g.mesh >= 0 && g.skin >= 0 && static_cast<size_t>(g.skin) < m_.skins.size() &&
                         skin_plan_[static_cast<size_t>(g.skin)] >= 0;
    if (g.skin >= 0 && static_cast<size_t>(g.skin) >= m_.skins.size()) return fail("a node has a bad skin");
    std::unique_ptr<Node3D> made;
    if (g.mesh >= 0) {
        MeshEntry* entry = mesh(g.mesh);
        if (!entry) return false;
        auto instance = std::make_unique<MeshInstance3D>(name);
        instance->set_mesh(entry->mesh);
        made = std::move(instance);
    } else {
        made = std::make_unique<Node3D>(name);
    }
    // A skinned mesh is drawn in its skeleton's space, so its own transform does not count.
    if (!skinned) made->set_transform(to_transform(pose));
    // Recorded for make_clips(). The pointer stays right when ownership moves to the tree or to
    // skinned_, as the object itself does not move.
    made_[static_cast<size_t>(n)] = made.get();
    Node3D* raw = made.get();
    if (skinned) {
        // The cast is sound because skinned implies a mesh, and for a mesh made was filled with a
        // MeshInstance3D. The instance waits, since the walk may reach a mesh before the joints of
        // its skeleton.
        std::unique_ptr<MeshInstance3D> instance(static_cast<MeshInstance3D*>(made.release()));
        skinned_.push_back({n, g.skin, std::move(instance)});
    } else {
        made->set_name(names_.claim(into, name));
        into->add_child(std::move(made));
    }
    return make_children(n, raw);
}

bool Builder::make_children(const int gltf_parent, Node* into) {
    // A negative parent stands for the scene itself.
    const std::vector<int>& list = gltf_parent < 0 ? scene_roots_ : m_.nodes[static_cast<size_t>(gltf_parent)].children;
    for (const int c : list) {
        if (is_joint(c)) {
            SkeletonPlan& plan = plan_of(c);
            // The root bones of a skeleton share one parent, so they all appear in this list: the
            // first builds the skeleton and the rest find it done.
            if (!plan.node && !make_skeleton(plan, into)) return false;
        } else if (!make_node(c, into)) {
            return false;
        }
    }
    return true;
}

bool Builder::attach_skinned() {
    for (Deferred& d : skinned_) {
        const int plan_index = skin_plan_[static_cast<size_t>(d.skin)];
        Skeleton* skeleton = plans_[static_cast<size_t>(plan_index)].node;
        std::shared_ptr<Skin> s = skin(d.skin);
        if (!s) return false;
        const MeshEntry& entry = meshes_[static_cast<size_t>(m_.nodes[static_cast<size_t>(d.node)].mesh)];
        // Vertices pick binds by number, so the highest used joint must exist in the skin. With
        // joints_used 8 the skin needs at least 8 binds, numbers 0 to 7.
        if (static_cast<size_t>(entry.joints_used) > s->bind_count()) return fail("a mesh uses joints its skin lacks");
        d.instance->set_skin(std::move(s));
        // The name is claimed only now, under the node that really becomes the parent.
        d.instance->set_name(names_.claim(skeleton, d.instance->name()));
        skeleton->add_child(std::move(d.instance));
    }
    for (const SkeletonPlan& plan : plans_)
        if (plan.node) plan.node->update_pose();
    return true;
}

// Names from below root down to node, joined with '/': a node "Hand" under "Arm" under root gives
// "Arm/Hand". Root's own name is left out, so the paths do not depend on what the caller called
// the model.
std::string Builder::path_of(const Node* node, const Node* root) const {
    std::vector<const std::string*> parts;
    for (const Node* k = node; k && k != root; k = k->parent()) parts.push_back(&k->name());
    std::string path;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

bool Builder::make_clips(Node3D& root) {
    if (m_.animations.empty()) return true;
    auto library = std::make_shared<AnimationLibrary>();
    for (size_t a = 0; a < m_.animations.size(); ++a) {
        const tinygltf::Animation& ga = m_.animations[a];
        auto clip = std::make_shared<AnimationClip>(names_.claim(library.get(), clean_name(ga.name, "Animation")));
        double length = 0.0;
        for (const tinygltf::AnimationChannel& ch : ga.channels) {
            const int target = ch.target_node;
            // A channel without a usable target is skipped, as are the paths not handled below.
            // Unreadable keys or values, by contrast, fail the import.
            if (ch.sampler < 0 || static_cast<size_t>(ch.sampler) >= ga.samplers.size() || target < 0 ||
                static_cast<size_t>(target) >= m_.nodes.size() || !in_scene_[static_cast<size_t>(target)])
                continue;
            AnimationTrack track;
            if (ch.target_path == "translation") track.kind = TrackKind::position;
            else if (ch.target_path == "rotation") track.kind = TrackKind::rotation;
            else if (ch.target_path == "scale") track.kind = TrackKind::scale;
            else continue;
            const tinygltf::AnimationSampler& sampler = ga.samplers[static_cast<size_t>(ch.sampler)];
            if (!acc_.read_floats(sampler.input, track.times)) return false;
            std::vector<glm::vec4> values;
            if (track.kind == TrackKind::rotation) {
                if (!acc_.read_vec4(sampler.output, values)) return false;
            } else {
                std::vector<glm::vec3> v3;
                if (!acc_.read_vec3(sampler.output, v3)) return false;
                // Positions and scales share the four-component form with rotations; w is only a
                // filler for them.
                for (const glm::vec3& v : v3) values.emplace_back(v, 0.0f);
            }
            const size_t keys = track.times.size();
            const bool cubic = sampler.interpolation == "CUBICSPLINE";
            // A cubic sampler stores three values per key, so 4 keys need 12 values, and key 2 has
            // its value at index 7. The tangents are dropped and such a track plays with linear
            // interpolation.
            if (values.size() != (cubic ? 3 * keys : keys)) return fail("a clip's keys and values do not match");
            // A cubic key is (in tangent, value, out tangent): its value is the middle one.
            for (size_t k = 0; k < keys; ++k) track.values.push_back(values[cubic ? 3 * k + 1 : k]);
            if (track.kind == TrackKind::rotation)
                for (glm::vec4& v : track.values) {
                    const glm::quat q = safe_quat(v);
                    v = {q.x, q.y, q.z, q.w};
                }
            track.interpolation = sampler.interpolation == "STEP" ? Interpolation::step : Interpolation::linear;
            if (is_joint(target)) {
                SkeletonPlan& plan = plan_of(target);
                // Bones are not nodes of their own, so the track names the skeleton and then the
                // bone, as in "Rig/Skeleton:Hip".
                track.path = path_of(plan.node, &root) + ":" + plan.node->bone_name(plan.bone_of.at(target));
            } else {
                track.path = path_of(made_[static_cast<size_t>(target)], &root);
            }
            // Read before the track is moved away. The clip is as long as the latest last key
            // among the tracks it accepted.
            const float end = track.times.back();
            if (clip->add_track(std::move(track)) >= 0) length = std::max(length, static_cast<double>(end));
        }
        clip->set_length(length);
        library->add(clip->name(), clip);
    }
    auto* player = root.add_child(std::make_unique<AnimationPlayer>(names_.claim(&root, "AnimationPlayer")));
    player->add_library("", library);
    return true;
}

std::unique_ptr<Node3D> Builder::build(const std::string& name) {
    if (!graph() || !plan_skeletons()) return nullptr;
    // Sized before any node is built and not resized later, because make_node() writes by index
    // and mesh() hands out pointers into meshes_.
    made_.assign(m_.nodes.size(), nullptr);
    meshes_.resize(m_.meshes.size());
    auto root = std::make_unique<Node3D>(name);
    if (!make_children(-1, root.get())) return nullptr;
    // The steps below use plan.node without testing it.
    for (const SkeletonPlan& plan : plans_) {
        if (!plan.node) {
            fail("a skeleton has no place in the scene");
            return nullptr;
        }
    }
    // Clips come last because track paths are made from final names and parents, and skinned
    // meshes get theirs in attach_skinned(). On failure root frees what was built under it.
    if (!attach_skinned() || !make_clips(*root)) return nullptr;
    return root;
}

}  // namespace

std::unique_ptr<Node3D> import_gltf(const std::span<const uint8_t> bytes, const std::string& name) {
    // The lower bound covers the four-byte comparison below. The size is later cast to unsigned,
    // so kMaxGltfBytes must stay within that type.
    if (bytes.size() < 4 || bytes.size() > kMaxGltfBytes) {
        log_error("glTF: no model in these bytes (empty or too big)");
        return nullptr;
    }
    const bool binary = std::memcmp(bytes.data(), "glTF", 4) == 0;
    if (binary && !glb_layout_ok(bytes)) {
        log_error("glTF: the binary container is broken");
        return nullptr;
    }
    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({no_file, same_path, refuse_read, refuse_write, nullptr});
    ImageBudget budget;
    loader.SetImageLoader(load_image, &budget);
    std::string err, warn;
    bool ok = false;
    try {
        ok = binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), static_cast<unsigned>(bytes.size()), "")
                    : loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<unsigned>(bytes.size()), "");
    } catch (const std::exception& e) {
        err = e.what();
        ok = false;
    }
    if (!ok) {
        // The message can quote text from the file, so it is shortened and escaped before it
        // reaches the log.
        log_error("glTF: the file does not load: " + escape_log(err.substr(0, 200)));
        return nullptr;
    }
    try {
        // The model only has to live until build() returns. Exceptions, such as running out of
        // memory, end the import with null instead of reaching the caller.
        return Builder(model).build(name);
    } catch (const std::exception& e) {
        log_error("glTF: import stopped: " + escape_log(e.what()));
        return nullptr;
    }
}

}  // namespace olg
