// Node3D: a node with a place in 3D. Its local transform is relative to the nearest parent that is
// a Node3D (a plain Node in between starts a new frame at the origin, as a top-level node).
// Y is up, the ground lies at y = 0, a node looks along its -Z.
//
//   auto* holder = level->make_child<Node3D>("Tree");
//   holder->set_position({x, 0, z});
//   holder->set_rotation({0, yaw, 0});          // YXZ Euler radians
//   holder->set_scale({2, 1, 2});               // non-uniform scale
//   holder->look_at({0, 0, 0});                 // -Z toward a global point
//   glm::vec3 p = holder->global_position();
//   auto* mesh = holder->find_first<MeshInstance3D>();       // depth first, in child order
//   std::unique_ptr<Node3D> copy = holder->duplicate();      // shares meshes and materials
//
// Visibility: a hidden node hides its whole subtree; is_visible_in_tree() reads the chain of
// Node3D parents. Rotation and scale read back what was set; after a basis was set directly they
// are decomposed from it (scale from the column lengths, rotation as YXZ Euler angles).
#pragma once

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/node.h"
#include "engine/scene3d/cloneable.h"
#include "engine/scene3d/transform3d.h"

namespace olg {

class Node3D : public Node, public Cloneable {
public:
    explicit Node3D(std::string name = "Node3D");

    // Local transform.
    const Transform3D& transform() const { return transform_; }
    void set_transform(const Transform3D& transform);
    glm::vec3 position() const { return transform_.origin; }
    void set_position(glm::vec3 position) { transform_.origin = position; }
    const glm::mat3& basis() const { return transform_.basis; }
    void set_basis(const glm::mat3& basis);
    glm::vec3 rotation() const;  // YXZ Euler, radians
    void set_rotation(glm::vec3 radians);
    glm::vec3 rotation_degrees() const;
    void set_rotation_degrees(glm::vec3 degrees);
    glm::vec3 scale() const;
    void set_scale(glm::vec3 scale);
    // Turns the node about a local-parent axis (unit length) by an angle, keeping its scale.
    void rotate(glm::vec3 axis, float radians);

    // Global transform, through the chain of Node3D parents.
    Transform3D global_transform() const;
    void set_global_transform(const Transform3D& transform);
    glm::vec3 global_position() const { return global_transform().origin; }
    void set_global_position(glm::vec3 position);
    glm::vec3 to_global(glm::vec3 local_point) const { return global_transform().xform(local_point); }
    glm::vec3 to_local(glm::vec3 global_point) const { return global_transform().affine_inverse().xform(global_point); }
    // Turns the node so its -Z points at a global point, keeping its position and scale. A target on
    // the node's own position is refused (logged).
    void look_at(glm::vec3 target, glm::vec3 up = {0, 1, 0});
    void look_at_from_position(glm::vec3 position, glm::vec3 target, glm::vec3 up = {0, 1, 0});

    // Visibility.
    bool visible() const { return visible_; }
    void set_visible(bool visible) { visible_ = visible; }
    void show() { visible_ = true; }
    void hide() { visible_ = false; }
    bool is_visible_in_tree() const;

    // The parent when it is a Node3D, else nullptr.
    Node3D* parent_3d() const;

    // The first node of type T below this one, depth first in child order (this node excluded).
    template <typename T>
    T* find_first() const {
        for (const auto& child : children()) {
            if (auto* hit = dynamic_cast<T*>(child.get())) return hit;
            if (auto* deeper = find_first_below<T>(*child)) return deeper;
        }
        return nullptr;
    }

    // A copy of this node and its subtree (see cloneable.h for what is shared).
    std::unique_ptr<Node3D> duplicate() const;
    std::unique_ptr<Node> clone_node() const override;

protected:
    // For subclasses' clone_node(): name, transform and visibility of `other`.
    void copy_node3d_state(const Node3D& other);

private:
    template <typename T>
    static T* find_first_below(const Node& node) {
        for (const auto& child : node.children()) {
            if (auto* hit = dynamic_cast<T*>(child.get())) return hit;
            if (auto* deeper = find_first_below<T>(*child)) return deeper;
        }
        return nullptr;
    }
    void decompose() const;

    Transform3D transform_;
    // Rotation and scale as last set; recomputed from the basis when it was set directly.
    mutable glm::vec3 rotation_{0.0f};
    mutable glm::vec3 scale_{1.0f};
    mutable bool decomposed_ = true;
    bool visible_ = true;
};

}  // namespace olg
