// Weak<T>: a handle to a node that reads null once the node is freed.
//
//   Weak<Hud> hud(world->hud());
//   ... later, after any await:  if (Hud* h = hud.get()) h->toast("...");
//
// Keep a Weak for every reference that can outlive its target; never keep a raw pointer across a
// frame or an await.
#pragma once

#include <memory>

namespace olg {

class Node;

// Shared between a node and every Weak to it; the node clears it when it dies.
struct NodeHandle {
    Node* node = nullptr;
};

template <typename T>
class Weak {
public:
    Weak() = default;
    Weak(T* node);  // NOLINT: implicit on purpose, like a pointer

    T* get() const { return handle_ && handle_->node ? static_cast<T*>(handle_->node) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Weak& other) const { return get() == other.get(); }
    void reset() { handle_.reset(); }

private:
    template <typename U>
    friend class Weak;
    std::shared_ptr<NodeHandle> handle_;
};

}  // namespace olg
