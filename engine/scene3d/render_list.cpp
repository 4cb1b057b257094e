/*
 * Walks a world's node tree once per build, carrying global transforms down from parent to child,
 * and sorts what it meets into items, lights, an environment and nested views. Each geometry node
 * passes through add_geometry, which tests its box and makes its items, and then through push,
 * which picks the lists. The light lists are cut to their limits and the item lists sorted only
 * after the walk has ended. Items and lights hold raw pointers into the tree, so a built list must
 * be used before its nodes, meshes or materials go away.
 */
#include "engine/scene3d/render_list.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/label3d.h"
#include "engine/scene3d/light3d.h"
#include "engine/scene3d/material.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/multimesh_instance3d.h"
#include "engine/scene3d/particles3d.h"
#include "engine/scene3d/sub_view3d.h"
#include "engine/scene3d/world_environment.h"

namespace olg {

namespace {

// A node waiting its turn, with the global transform handed down to it. has_parent is false for
// the root and for children of a plain Node; parent is not read then, and the node's own transform
// becomes its global one.
struct Visit {
    const Node* node;
    Transform3D parent;
    bool has_parent;
};

// Depth-first in tree order over one world: SubView3D nodes below the root are not entered, and a
// hidden Node3D hides its Node3D descendants (a plain Node in between starts afresh, as
// Node3D::is_visible_in_tree reads it).
template <typename Fn>
void walk_world(const Node& world, Fn&& fn) {
    std::vector<Visit> stack;
    stack.push_back({&world, {}, false});
    while (!stack.empty()) {
        const Visit v = stack.back();
        stack.pop_back();
        const auto* n3d = dynamic_cast<const Node3D*>(v.node);
        Transform3D global;
        if (n3d) {
            if (!n3d->visible()) continue;
            global = v.has_parent ? v.parent * n3d->transform() : n3d->transform();
        }
        // A false return keeps the node's children off the stack; build uses this to stop at a
        // nested SubView3D.
        if (!fn(*v.node, global)) continue;
        const auto children = v.node->children();
        // Pushed last to first, because the stack hands back the newest entry: children A, B, C go
        // on as C, B, A, so A and all below it come out before B.
        for (size_t i = children.size(); i-- > 0;) stack.push_back({children[i].get(), global, n3d != nullptr});
    }
}

}  // namespace

Camera3D* RenderList::find_camera(const Node& world) {
    Camera3D* first = nullptr;
    Camera3D* current = nullptr;
    // Cameras are found hidden or not: hiding a camera does not switch views.
    std::vector<const Node*> stack{&world};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        // The root itself may be a SubView3D, as when a sub-view is drawn as its own world, so
        // only those below it are skipped.
        if (n != &world && dynamic_cast<const SubView3D*>(n)) continue;
        if (auto* cam = dynamic_cast<Camera3D*>(const_cast<Node*>(n))) {
            if (!first) first = cam;
            // The strict comparison leaves the earlier camera in tree order in place when two have
            // the same current_order.
            if (cam->is_current() && (!current || cam->current_order() > current->current_order())) current = cam;
        }
        const auto children = n->children();
        for (size_t i = children.size(); i-- > 0;) stack.push_back(children[i].get());
    }
    return current ? current : first;
}

void RenderList::collect_sub_views(const Node& root, std::vector<SubView3D*>& out) {
    for (const auto& child : root.children()) {
        // Recursing before the push gives the nested-first order: for view A holding view B, out
        // receives B and then A. The root is never added itself.
        collect_sub_views(*child, out);
        if (auto* view = dynamic_cast<SubView3D*>(child.get())) out.push_back(view);
    }
}

void RenderList::clear() {
    opaque_.clear();
    transparent_.clear();
    casters_.clear();
    directional_.clear();
    omni_.clear();
    sub_views_.clear();
    environment_ = world_environment_ = nullptr;
    considered_ = culled_ = culled_instances_ = 0;
}

void RenderList::build(const Node& world, const Camera3D& camera) {
    clear();
    const Frustum frustum = camera.frustum();
    const Transform3D eye_transform = camera.global_transform();
    const glm::vec3 eye = eye_transform.origin;
    // The camera looks along its negative z axis. Normalizing removes any scale in its transform,
    // so that depth stays in world units.
    const glm::vec3 forward = -glm::normalize(eye_transform.basis[2]);

    walk_world(world, [&](const Node& node, const Transform3D& global) {
        if (&node != &world) {
            if (auto* view = dynamic_cast<const SubView3D*>(&node)) {
                sub_views_.push_back(const_cast<SubView3D*>(view));
                return false;
            }
        }
        if (auto* geometry = dynamic_cast<const GeometryInstance3D*>(&node)) {
            add_geometry(*geometry, global.to_mat4(), frustum, eye, forward);
        } else if (auto* sun = dynamic_cast<const DirectionalLight3D*>(&node)) {
            directional_.push_back({sun, nullptr, global.to_mat4()});
        } else if (auto* omni = dynamic_cast<const OmniLight3D*>(&node)) {
            omni_.push_back({nullptr, omni, global.to_mat4()});
        } else if (auto* env = dynamic_cast<const WorldEnvironment*>(&node)) {
            // The first node in tree order that has an environment set wins; nodes with an empty
            // one are passed over.
            if (!world_environment_ && env->environment) world_environment_ = env->environment.get();
        }
        return true;
    });
    environment_ = camera.environment() ? camera.environment().get() : world_environment_;

    // The first four in tree order stay. shadow_light searches what is left, so a light cut here
    // cannot cast the shadow.
    if (directional_.size() > kMaxDirectional) directional_.resize(kMaxDirectional);
    if (omni_.size() > kMaxOmni) {
        auto distance = [eye](const LightItem& l) {
            const glm::vec3 d = glm::vec3(l.world[3]) - eye;
            // The squared distance gives the same order without a square root: lights 3 and 4
            // units away compare as 9 and 16. Only the light's centre counts, not its range.
            return glm::dot(d, d);
        };
        std::stable_sort(omni_.begin(), omni_.end(),
                         [&](const LightItem& a, const LightItem& b) { return distance(a) < distance(b); });
        omni_.resize(kMaxOmni);
    }

    std::stable_sort(opaque_.begin(), opaque_.end(), [](const RenderItem& a, const RenderItem& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        // Comparing pointers only brings equal materials and meshes together; which of two
        // materials comes first means nothing. Depth decides last, nearer first, among items
        // sharing both.
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.depth < b.depth;
    });
    std::stable_sort(transparent_.begin(), transparent_.end(), [](const RenderItem& a, const RenderItem& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        if (a.depth_test != b.depth_test) return a.depth_test;
        return a.depth > b.depth;
    });
}

// The result points into directional_, so it lasts until the next build or clear. The renderer
// compares this address with the list's elements to find the light's index.
const LightItem* RenderList::shadow_light() const {
    for (const LightItem& l : directional_)
        if (l.directional->shadow.enabled) return &l;
    return nullptr;
}

void RenderList::push(RenderItem item, bool cast_shadow, bool in_view) {
    // Casters are taken before the view test, since something outside the picture can still throw
    // a shadow into it. An opaque caster in view therefore lands in two lists.
    if (cast_shadow && !item.transparent) casters_.push_back(item);
    if (!in_view) return;
    if (item.transparent) {
        transparent_.push_back(item);
    } else {
        opaque_.push_back(item);
    }
}

void RenderList::add_geometry(const GeometryInstance3D& node, const glm::mat4& world, const Frustum& frustum,
                              glm::vec3 eye, glm::vec3 forward) {
    // Particles live in world space: their box is the world's already.
    const auto* emitter = dynamic_cast<const Particles3D*>(&node);
    // Particles given a custom box go the ordinary way, with the local box carried into world
    // space.
    const Aabb box = emitter && !node.custom_aabb() ? emitter->world_bounds()
                                                    : node.local_aabb().transformed(Transform3D::from_mat4(world));
    ++considered_;
    const bool in_view = frustum.intersects(box);
    if (!in_view) {
        ++culled_;
        if (const auto* mmi = dynamic_cast<const MultiMeshInstance3D*>(&node); mmi && mmi->multimesh())
            culled_instances_ += mmi->multimesh()->drawn_count();
    }
    if (!in_view && !node.cast_shadow()) return;
    RenderItem base;
    base.node = &node;
    base.world = world;
    base.world_box = box;
    // Measured along the view direction and not as a distance: from an eye at the origin looking
    // down -z, a centre at (3, 0, -10) has depth 10. It is negative behind the eye.
    base.depth = glm::dot(box.centre() - eye, forward);

    // Captures base by reference, so the kind and multimesh set just before a call reach each
    // surface's item.
    auto surfaces = [&](const Mesh& mesh, auto&& material_of) {
        for (size_t s = 0; s < mesh.surface_count(); ++s) {
            RenderItem item = base;
            item.mesh = &mesh;
            item.surface = s;
            const std::shared_ptr<Material> material = material_of(s);
            item.material = material.get();
            item.priority = material ? material->render_priority : 0;
            item.transparent = material && material->is_transparent();
            item.depth_test = !material || material->depth_test;
            push(item, node.cast_shadow(), in_view);
        }
    };
    if (auto* mi = dynamic_cast<const MeshInstance3D*>(&node)) {
        if (!mi->mesh()) return;
        base.kind = RenderItem::Kind::mesh;
        surfaces(*mi->mesh(), [mi](size_t s) { return mi->active_material(s); });
    } else if (auto* label = dynamic_cast<const Label3D*>(&node)) {
        const LabelLayout* layout = label->layout();
        // Labels go to push with shadow casting off, so one out of view would end up in no list.
        // The same holds for particles below.
        if (!in_view || !layout || layout->fill.empty()) return;
        base.kind = RenderItem::Kind::label;
        base.priority = label->render_priority;
        base.transparent = true;
        base.depth_test = !label->no_depth_test;
        push(base, false, true);
    } else if (auto* particles = dynamic_cast<const Particles3D*>(&node)) {
        if (!in_view || particles->alive_count() == 0) return;
        const Material* material = particles->material.get();
        base.kind = RenderItem::Kind::particles;
        base.material = material;
        base.priority = material ? material->render_priority : 0;
        base.transparent = true;
        base.depth_test = !material || material->depth_test;
        push(base, false, true);
    } else if (auto* mmi = dynamic_cast<const MultiMeshInstance3D*>(&node)) {
        const MultiMesh* mm = mmi->multimesh().get();
        if (!mm || !mm->mesh() || mm->drawn_count() == 0) return;
        base.kind = RenderItem::Kind::multimesh;
        base.multimesh = mm;
        surfaces(*mm->mesh(), [mmi](size_t s) { return mmi->active_material(s); });
    }
}

}  // namespace olg
