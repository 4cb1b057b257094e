// RenderList: what one view of a world draws this frame, gathered on the CPU (no GPU needed):
// the visible geometry cut by the camera's frustum, split into opaque and transparent items and
// sorted, the shadow casters, the lights and the environment. The renderer builds one per view;
// tests build one to check culling and ordering.
//
//   RenderList list;
//   list.build(*world_root, *camera);
//   for (const RenderItem& item : list.opaque()) ...
//
// Opaque items are sorted by render priority, then material and mesh, so state changes are few;
// transparent items (labels and particles among them) by render priority, then those without
// depth test after the others (so they show over everything), then back to front. A SubView3D below the world root is
// a world of its own and is skipped (and listed in sub_views()).
#pragma once

#include <cstddef>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/node.h"
#include "engine/scene3d/aabb.h"
#include "engine/scene3d/frustum.h"

namespace olg {

class Camera3D;
class DirectionalLight3D;
class Environment;
class GeometryInstance3D;
class Material;
class Mesh;
class MultiMesh;
class OmniLight3D;
class SubView3D;

struct RenderItem {
    enum class Kind { mesh, multimesh, label, particles };
    Kind kind = Kind::mesh;
    const GeometryInstance3D* node = nullptr;
    const Mesh* mesh = nullptr;            // mesh and multimesh items
    const MultiMesh* multimesh = nullptr;  // multimesh items
    size_t surface = 0;
    const Material* material = nullptr;    // nullptr: the default material
    glm::mat4 world{1.0f};
    Aabb world_box;
    float depth = 0.0f;  // of the box centre, along the view
    int priority = 0;
    bool transparent = false;
    bool depth_test = true;
};

struct LightItem {
    const DirectionalLight3D* directional = nullptr;
    const OmniLight3D* omni = nullptr;
    glm::mat4 world{1.0f};
};

class RenderList {
public:
    static constexpr size_t kMaxDirectional = 4;
    static constexpr size_t kMaxOmni = 8;

    // The current camera of a world: the one made current last, else the first in tree order;
    // nullptr when the world has none. SubView3D worlds below are not searched.
    static Camera3D* find_camera(const Node& world);
    // Every SubView3D below `root` in tree order, nested ones (inside another SubView3D) first, so
    // a view inside a view is drawn before the view that shows it.
    static void collect_sub_views(const Node& root, std::vector<SubView3D*>& out);

    void build(const Node& world, const Camera3D& camera);
    void clear();

    const std::vector<RenderItem>& opaque() const { return opaque_; }
    const std::vector<RenderItem>& transparent() const { return transparent_; }
    // Every visible geometry that casts shadows, not cut by the view (the shadow pass cuts by
    // its own volume).
    const std::vector<RenderItem>& shadow_casters() const { return casters_; }
    const std::vector<LightItem>& directional_lights() const { return directional_; }
    const std::vector<LightItem>& omni_lights() const { return omni_; }
    // The light whose shadow is drawn, or nullptr.
    const LightItem* shadow_light() const;
    const Environment* environment() const { return environment_; }
    const std::vector<SubView3D*>& sub_views() const { return sub_views_; }
    // Geometry seen, and how much of it the frustum cut away.
    size_t considered() const { return considered_; }
    size_t culled() const { return culled_; }
    // Multimesh instances in the sets the frustum cut away whole.
    size_t culled_instances() const { return culled_instances_; }

private:
    void add_geometry(const GeometryInstance3D& node, const glm::mat4& world, const Frustum& frustum,
                      glm::vec3 eye, glm::vec3 forward);
    void push(RenderItem item, bool cast_shadow, bool in_view);

    std::vector<RenderItem> opaque_;
    std::vector<RenderItem> transparent_;
    std::vector<RenderItem> casters_;
    std::vector<LightItem> directional_;
    std::vector<LightItem> omni_;
    std::vector<SubView3D*> sub_views_;
    const Environment* environment_ = nullptr;
    const Environment* world_environment_ = nullptr;
    size_t considered_ = 0;
    size_t culled_ = 0;
    size_t culled_instances_ = 0;
};

}  // namespace olg
