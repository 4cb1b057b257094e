/*
 * Builds the title and progress bar in ready(), then leaves the rest to the start() task, which
 * puts its results on the tree's root as metadata. The update's signals change the label and bar
 * through weak references while start() waits for its outcome. The hand-over is scheduled on the
 * root, which outlives this node.
 */
#include "boot/boot.h"

#include "boot/pack_update.h"
#include "boot/server_choice.h"
#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "game/launch_options.h"
#include "pack_key.h"

namespace olg::game {

Boot::Boot(Next next) : Node("Boot"), next_(std::move(next)) {}

void Boot::ready() {
    auto* layer = make_child<CanvasLayer>("Ui", CanvasLayer::interface_level);
    auto* back = layer->make_child<ColorRect>(Color::hex(BACKGROUND), "Back");
    back->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    auto* title = layer->make_child<Label>("Ольгрима", "Title");
    title->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    title->set_horizontal_alignment(HAlign::center);
    title->set_vertical_alignment(VAlign::center);
    title->set_autowrap(true);
    title->set_font_size(44);
    title->set_font_color(Color::hex(TITLE_COLOR));
    auto* bar = layer->make_child<ProgressBar>("Bar");
    bar->set_custom_minimum_size({260, 10});
    bar->set_show_percentage(false);
    bar->set_range(0, 100);
    bar->set_anchors_and_offsets_preset(LayoutPreset::center_bottom, PresetMode::minsize, 48);
    bar->hide();
    title_ = title;
    bar_ = bar;
    // The handlers connected in start() read title_ and bar_, so both are set before the task is
    // spawned.
    spawn(this, start());
}

Task<void> Boot::start() {
    const LaunchOptions& options = launch_options();
    Node* root = tree()->root();
    // The three values are set before the update, so the next scene finds them under nopck too;
    // otherwise the outcome overwrites "built" and "reinstall".
    const std::string server = ServerChoice::choose(options.server, OLG_DEFAULT_SERVER);
    root->set_meta("server", server);
    const std::string built = ServerChoice::built_in_version();
    root->set_meta("built", built);
    root->set_meta("reinstall", false);

    if (!options.nopck) {
        auto* update =
            make_child<PackUpdate>(PackUpdate::Config{server, built, kPackPublicKeyPem, OLG_ENGINE_VERSION});
        update->title.connect(this, [this](const std::string& text) {
            if (Label* t = title_.get()) t->set_text(text);
        });
        // run() emits 0.0 just before a download, so the bar stays hidden on a start that
        // downloads nothing.
        update->progress.connect(this, [this](double pct) {
            if (ProgressBar* b = bar_.get()) {
                b->show();
                b->set_value(pct);
            }
        });
        Task<PackOutcome> updating = update->run();
        const PackOutcome out = co_await updating;
        root->set_meta("built", out.built);
        root->set_meta("reinstall", out.reinstall);
    }
    co_await next_frame();
    // The boot scene goes; the next scene starts at the end of this frame.
    Next next = next_;
    queue_free();
    // The callback captures root and its own copy of next, not this, because the node is already
    // queued for deletion.
    after(root, 0.0, [root, next] {
        if (next) next(root);
    });
}

}  // namespace olg::game
