// CanvasLayer: a drawing layer of the interface. Controls under it are drawn and hit together, in
// the order of the layers' levels (higher above); the controls at its top take the viewport (the
// window in logical pixels) as their parent rectangle. The game's interface layer is level 10,
// drawn above the 3D view; overlays use higher levels.
//
//   auto* ui = root->make_child<CanvasLayer>("Ui", CanvasLayer::interface_level);
//   ui->set_theme(game_theme);
//   ui->make_child<Hud>()->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
//
// A layer inside another layer or a control is a layer of its own (its controls do not belong to
// the outer one and do not inherit its scale or modulate), but it is hidden when anything above it is.
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"

namespace olg {

class Theme;
class UiRoot;

class CanvasLayer : public Node {
public:
    static constexpr int interface_level = 10;

    explicit CanvasLayer(std::string name = "CanvasLayer", int level = interface_level);
    ~CanvasLayer() override;

    // The node as a layer, or null (a look-up among the live layers; see Control::cast).
    static CanvasLayer* cast(Node* node);
    static const CanvasLayer* cast(const Node* node);

    int level() const { return level_; }
    void set_level(int level);

    void set_visible(bool visible);
    bool is_visible() const { return visible_; }

    // The theme of every control below that has no nearer one.
    void set_theme(std::shared_ptr<Theme> theme);
    const std::shared_ptr<Theme>& theme() const { return theme_; }

protected:
    void enter_tree() override;
    void exit_tree() override;

private:
    friend class UiRoot;
    void notify_controls_theme_changed();

    int level_;
    bool visible_ = true;
    std::shared_ptr<Theme> theme_;
    uint64_t theme_connection_ = 0;
    UiRoot* ui_ = nullptr;
    uint64_t order_ = 0;  // registration order: ties of level
};

}  // namespace olg
