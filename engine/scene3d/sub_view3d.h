// SubView3D: a second 3D world drawn into a texture, for a control to show (a hero preview).
// Its children are the world: Node3D children start at the origin, with their own camera, lights
// and environment; nothing of the outer world shows in it, and it does not show in the outer one.
//
//   auto* view = screen->make_child<SubView3D>("Preview");
//   view->set_size({360, 260});  view->transparent_background = true;  view->settings.msaa = 4;
//   auto* cam = view->make_child<Camera3D>();  cam->set_fov(32);  cam->make_current();
//   cam->look_at_from_position({0, 1.0f, 4.6f}, {0, 0.95f, 0});
//   ... lights, a WorldEnvironment, the model ...
//   rect->set_texture(CanvasTexture::from_gl(&view->texture(), "preview"));   // rows already top first
//
// The renderer draws every SubView3D of the tree before the main view. texture() holds the picture
// as premultiplied sRGB RGBA8 with rows top first (like an uploaded picture), so the 2D toolkit
// draws it as it is. It is one object for the view's whole life (resizes keep it), so it can be
// handed to a control once; it is invalid until the first draw.
#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/node.h"
#include "engine/gfx/texture.h"
#include "engine/scene3d/cloneable.h"
#include "engine/scene3d/render_settings.h"

namespace olg {

namespace detail {
struct ViewGpu;
}

class SubView3D : public Node, public Cloneable {
public:
    enum class Update { always, once, disabled };

    explicit SubView3D(std::string name = "SubView3D");
    ~SubView3D() override;

    glm::ivec2 size() const { return size_; }
    // Each side clamped to 1..4096.
    void set_size(glm::ivec2 size);

    bool transparent_background = true;
    Update update = Update::always;  // once: drawn at the next frame, then kept
    RenderSettings settings;

    const Texture& texture() const;

    std::unique_ptr<Node> clone_node() const override;

    // Renderer use.
    detail::ViewGpu& gpu() const { return *gpu_; }

private:
    glm::ivec2 size_{256, 256};
    std::unique_ptr<detail::ViewGpu> gpu_;
};

}  // namespace olg
