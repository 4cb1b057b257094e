/*
 * Builds the client's parts in the order in which they need each other and hangs the drawing on
 * the scene tree as two stages, one for 3D and one for the interface. The 3D stage looks up the
 * world and its camera anew on every draw, so it keeps no pointer that could outlive them. Only a
 * missing window makes opening fail; a renderer that reports itself invalid is logged and start-up
 * goes on.
 */
#include "game/client_shell.h"

#include "engine/core/log.h"
#include "engine/gfx/render_target.h"
#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/render_list.h"
#include "engine/scene3d/sub_view3d.h"
#include "game/main.h"
#include "game/world/world.h"

namespace olg::game {

std::unique_ptr<ClientShell> ClientShell::create() {
    std::unique_ptr<ClientShell> shell(new ClientShell());
    if (!shell->open()) return nullptr;
    return shell;
}

// Members are destroyed after this body runs, so the text platform is uninstalled while the object
// behind it still exists.
ClientShell::~ClientShell() { TextPlatform::install(nullptr); }

bool ClientShell::open() {
    window_ = Window::create({.title = "Ольгрима"});
    if (!window_) return false;
    ui_ = std::make_unique<UiRoot>(tree_);
    ui_->set_window_size(window_->drawable_size());
    renderer_ = std::make_unique<Renderer3D>();
    if (!renderer_->valid()) log_error("3D renderer could not start");
    tree_.add_stage(Renderer3D::STAGE_ORDER, [this] {
        const Main* main = Main::of(tree_.root());
        const World* world = main ? main->world.get() : nullptr;
        renderer_->set_time(tree_.game_time());
        if (!world || !world->cam()) {
            // Before the world (hero creation) only the screens' own 3D views are drawn.
            sub_views_.clear();
            RenderList::collect_sub_views(*tree_.root(), sub_views_);
            for (SubView3D* view : sub_views_) renderer_->render_sub_view(*view);
            // Points drawing back at the window after the sub views; with none drawn, this stage
            // has changed no target.
            if (!sub_views_.empty()) RenderTarget::bind_default(window_->drawable_size());
            return;
        }
        renderer_->set_settings(world->render_settings());
        renderer_->render(*tree_.root(), window_->drawable_size());
    });
    canvas_ = std::make_unique<CanvasRenderer>();
    if (!canvas_->valid()) log_error("interface renderer could not start");
    tree_.add_stage(UiRoot::draw_stage_order, [this] {
        canvas_->begin_frame(window_->drawable_size(), ui_->interface_scale());
        ui_->draw(*canvas_);
        canvas_->end_frame();
        window_->set_cursor(ui_->cursor_shape());
    });
    text_platform_ = std::make_unique<WindowTextPlatform>(*window_);
    TextPlatform::install(text_platform_.get());
    drive_host_ = std::make_unique<WindowDriveHost>(*window_, tree_);
    drive_host_->control_query = [this](glm::vec2 p) { return ui_->control_at(p).path; };
    loop_ = std::make_unique<FrameLoop>(*window_, tree_);
    if (window_->is_offscreen()) loop_->set_frame_cap(OFFSCREEN_FPS);
    // The interface got its first size above; this keeps it in step with later changes.
    loop_->resized.connect([this](glm::ivec2 size) { ui_->set_window_size(size); });
    return true;
}

}  // namespace olg::game
