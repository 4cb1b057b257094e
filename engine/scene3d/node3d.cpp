/*
 * Keeps the local transform as the one source of truth, with rotation and scale cached beside it.
 * Setting a basis marks the cache stale, and decompose() refills it when it is next needed;
 * setting rotation or scale updates the cache and rebuilds the basis from both. Global values are
 * not stored but worked out from the chain of Node3D parents on each call, so moving a parent
 * needs no notice to its children.
 */
#include "engine/scene3d/node3d.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/log.h"

namespace olg {

Node3D::Node3D(std::string name) : Node(std::move(name)) {}

void Node3D::set_transform(const Transform3D& transform) {
    transform_ = transform;
    decomposed_ = false;
}

void Node3D::set_basis(const glm::mat3& basis) {
    transform_.basis = basis;
    decomposed_ = false;
}

void Node3D::decompose() const {
    if (decomposed_) return;
    scale_ = basis_scale(transform_.basis);
    rotation_ = euler_yxz_from_basis(basis_orthonormalized(transform_.basis));
    decomposed_ = true;
}

glm::vec3 Node3D::rotation() const {
    decompose();
    return rotation_;
}

glm::vec3 Node3D::scale() const {
    decompose();
    return scale_;
}

void Node3D::set_rotation(glm::vec3 radians) {
    // Must come before rotation_ is written: with a stale cache it fetches the scale to keep, and
    // a later decompose() would overwrite the new angles.
    decompose();
    rotation_ = radians;
    // Scale is applied first, along the node's own axes, then the rotation. The cache stays valid,
    // so the angles read back exactly as given, even beyond a full turn.
    transform_.basis = basis_from_euler_yxz(rotation_) * basis_from_scale(scale_);
}

glm::vec3 Node3D::rotation_degrees() const { return glm::degrees(rotation()); }

void Node3D::set_rotation_degrees(glm::vec3 degrees) { set_rotation(glm::radians(degrees)); }

void Node3D::set_scale(glm::vec3 scale) {
    decompose();
    scale_ = scale;
    transform_.basis = basis_from_euler_yxz(rotation_) * basis_from_scale(scale_);
}

void Node3D::rotate(glm::vec3 axis, float radians) {
    const glm::mat3 turn(glm::rotate(glm::mat4(1.0f), radians, axis));
    // Multiplying on the left turns about the parent's axes; on the right it would be the node's
    // own.
    set_basis(turn * transform_.basis);
}

Node3D* Node3D::parent_3d() const { return dynamic_cast<Node3D*>(parent()); }

Transform3D Node3D::global_transform() const {
    Transform3D global = transform_;
    // Each ancestor multiplies on the left, so the nearest parent applies first. A plain Node ends
    // the chain.
    for (const Node3D* up = parent_3d(); up; up = up->parent_3d()) global = up->transform_ * global;
    return global;
}

void Node3D::set_global_transform(const Transform3D& transform) {
    const Node3D* up = parent_3d();
    set_transform(up ? up->global_transform().affine_inverse() * transform : transform);
}

void Node3D::set_global_position(glm::vec3 position) {
    const Node3D* up = parent_3d();
    // Only the origin changes, so the cached rotation and scale stay valid.
    transform_.origin = up ? up->global_transform().affine_inverse().xform(position) : position;
}

void Node3D::look_at(glm::vec3 target, glm::vec3 up) {
    const Transform3D global = global_transform();
    const glm::vec3 delta = target - global.origin;
    // Compares squared length, so targets nearer than about 1e-6 units are refused; they give no
    // usable direction.
    if (glm::dot(delta, delta) < 1e-12f) {
        logf_error("look_at: {} already stands on its target", escape_log(name()));
        return;
    }
    const glm::vec3 keep_scale = glm::abs(basis_scale(global.basis));
    Transform3D turned = Transform3D::looking_at(global.origin, target, up);
    // The looking_at basis replaces the old one, so the scale is put back, on the right to act
    // along the node's own axes.
    turned.basis = turned.basis * basis_from_scale(keep_scale);
    set_global_transform(turned);
}

void Node3D::look_at_from_position(glm::vec3 position, glm::vec3 target, glm::vec3 up) {
    // The move comes first because look_at() measures its direction from the current global
    // position.
    set_global_position(position);
    look_at(target, up);
}

bool Node3D::is_visible_in_tree() const {
    for (const Node3D* n = this; n; n = n->parent_3d())
        if (!n->visible_) return false;
    return true;
}

std::unique_ptr<Node3D> Node3D::duplicate() const {
    std::unique_ptr<Node> copy = duplicate_subtree(*this);
    // The cast relies on the copy of a Node3D being a Node3D; release() hands ownership to the new
    // pointer.
    return std::unique_ptr<Node3D>(static_cast<Node3D*>(copy.release()));
}

std::unique_ptr<Node> Node3D::clone_node() const {
    auto copy = std::make_unique<Node3D>(name());
    copy->copy_node3d_state(*this);
    return copy;
}

void Node3D::copy_node3d_state(const Node3D& other) {
    set_name(other.name());
    transform_ = other.transform_;
    rotation_ = other.rotation_;
    scale_ = other.scale_;
    // Copied along with the cached values, since it says whether they match the basis.
    decomposed_ = other.decomposed_;
    visible_ = other.visible_;
}

}  // namespace olg
