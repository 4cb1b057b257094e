#include "engine/ui/ui_root.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/canvas_list.h"
#include "engine/ui/canvas_recorder.h"
#include "engine/ui/container.h"
#include "engine/ui/control.h"
#include "engine/ui/input_router.h"
#include "engine/ui/theme.h"
#include "engine/ui/tooltips.h"

namespace olg {
namespace {

// Small: one interface per scene tree, and few trees.
std::vector<std::pair<const SceneTree*, UiRoot*>>& registry() {
    static std::vector<std::pair<const SceneTree*, UiRoot*>> roots;
    return roots;
}

// A wrapped text may change its height when it gets its width, which may move what is around it;
// a few rounds settle any real layout, and a bound keeps a control that flips forever from
// stalling the frame.
constexpr int max_layout_rounds = 8;

}  // namespace

UiRoot::UiRoot(SceneTree& tree) : tree_(tree), alive_(std::make_shared<bool>(true)),
      router_(std::make_unique<InputRouter>(*this)), tooltips_(std::make_unique<Tooltips>(*this)),
      recorder_(std::make_unique<CanvasRecorder>()) {
    if (of(&tree)) log_error("UiRoot: the scene tree already has an interface");
    registry().emplace_back(&tree, this);
    const std::weak_ptr<bool> alive = alive_;
    tree.add_stage(layout_stage_order, [alive, this] {
        if (!alive.lock()) return;
        tooltips_->update();
        layout();
    });
    tree.add_input_handler([alive, this](InputEvent& event) { return alive.lock() && handle_input(event); });
    adopt(tree.root());
}

UiRoot::~UiRoot() {
    alive_.reset();
    if (default_theme_ && default_theme_connection_) default_theme_->changed.disconnect(default_theme_connection_);
    release(tree_.root());
    auto& roots = registry();
    std::erase_if(roots, [this](const auto& entry) { return entry.second == this; });
}

UiRoot* UiRoot::of(const SceneTree* tree) {
    if (!tree) return nullptr;
    for (const auto& [t, root] : registry())
        if (t == tree) return root;
    return nullptr;
}

void UiRoot::adopt(Node* node) {
    if (auto* layer = CanvasLayer::cast(node)) {
        layer->ui_ = this;
        add_layer(layer);
    }
    if (auto* c = Control::cast(node)) {
        c->ui_ = this;
        c->rect_dirty_ = true;
    }
    for (const auto& child : node->children()) adopt(child.get());
}

void UiRoot::release(Node* node) {
    if (auto* layer = CanvasLayer::cast(node); layer && layer->ui_ == this) layer->ui_ = nullptr;
    if (auto* c = Control::cast(node); c && c->ui_ == this) c->ui_ = nullptr;
    for (const auto& child : node->children()) release(child.get());
}

// ---- units ----

void UiRoot::set_window_size(glm::vec2 window_pixels) {
    window_pixels = glm::max(window_pixels, glm::vec2(0.0f));
    if (window_pixels == window_size_) return;
    window_size_ = window_pixels;
    viewport_resized();
}

void UiRoot::set_interface_scale(float scale) {
    if (!(scale >= 1.0f && scale <= 4.0f)) {
        logf_error("interface scale {} is outside 1..4", scale);
        scale = std::clamp(scale >= 1.0f ? scale : 1.0f, 1.0f, 4.0f);
    }
    if (scale == scale_) return;
    scale_ = scale;
    viewport_resized();
}

void UiRoot::viewport_resized() {
    mark_layout_dirty();
    // The layers' top controls follow at once; containers below them lay out in the stage.
    std::vector<Node*> stack;
    for (CanvasLayer* layer : sorted_layers())
        for (const auto& child : layer->children()) stack.push_back(child.get());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (CanvasLayer::cast(n)) continue;
        if (auto* c = Control::cast(n)) {
            c->update_rect();
            continue;
        }
        for (const auto& child : n->children()) stack.push_back(child.get());
    }
    viewport_changed.emit();
}

void UiRoot::set_default_theme(std::shared_ptr<Theme> theme) {
    if (default_theme_ && default_theme_connection_) default_theme_->changed.disconnect(default_theme_connection_);
    default_theme_connection_ = 0;
    default_theme_ = std::move(theme);
    // An edit of the theme reaches the controls drawn with it, as a new theme would.
    if (default_theme_) {
        const std::weak_ptr<bool> alive = alive_;
        default_theme_connection_ = default_theme_->changed.connect([alive, this] {
            if (!alive.lock()) return;
            for (CanvasLayer* layer : sorted_layers()) layer->notify_controls_theme_changed();
        });
    }
    for (CanvasLayer* layer : sorted_layers()) layer->notify_controls_theme_changed();
}

// ---- layers ----

void UiRoot::add_layer(CanvasLayer* layer) {
    for (const auto& w : layers_)
        if (w.get() == layer) return;
    layer->order_ = next_layer_order_++;
    layers_.emplace_back(layer);
    mark_layout_dirty();
}

void UiRoot::remove_layer(CanvasLayer* layer) {
    router_->forget(layer, false);
    std::erase_if(layers_, [layer](const Weak<CanvasLayer>& w) { return !w.get() || w.get() == layer; });
    request_redraw();
}

std::vector<CanvasLayer*> UiRoot::sorted_layers() const {
    std::vector<CanvasLayer*> out;
    out.reserve(layers_.size());
    for (const auto& w : layers_)
        if (CanvasLayer* l = w.get()) out.push_back(l);
    std::sort(out.begin(), out.end(), [](const CanvasLayer* a, const CanvasLayer* b) {
        return a->level_ != b->level_ ? a->level_ < b->level_ : a->order_ < b->order_;
    });
    return out;
}

// ---- layout ----

void UiRoot::layout() {
    for (int round = 0; round < max_layout_rounds; ++round) {
        bool changed = false;
        const std::vector<CanvasLayer*> layers = sorted_layers();
        for (CanvasLayer* layer : layers) {
            if (!Control::visible_in_tree(layer)) continue;  // hidden with a control or layer above it
            for (const auto& child : layer->children()) changed |= check_minimum_sizes(child.get());
        }
        for (CanvasLayer* layer : layers) {
            if (!Control::visible_in_tree(layer)) continue;
            for (const auto& child : layer->children()) changed |= place(child.get(), viewport_size());
        }
        if (!changed) break;
    }
    layout_dirty_ = false;
}

// Children first, so a change travels up to the containers in the same walk.
bool UiRoot::check_minimum_sizes(Node* node) {
    if (CanvasLayer::cast(node)) return false;
    auto* c = Control::cast(node);
    if (c && !c->visible_) return false;
    bool changed = false;
    for (size_t i = 0; i < node->child_count(); ++i) changed |= check_minimum_sizes(node->child(i));
    if (!c || !c->min_check_pending_ || !c->take_minimum_size_change()) return changed;
    c->rect_dirty_ = true;
    if (Control* p = c->parent_control()) {
        if (p->lays_out_children()) p->update_minimum_size();
        p->child_layout_changed();
    }
    c->minimum_size_changed.emit();
    return true;
}

// Parents first: a container places its children before they place theirs.
bool UiRoot::place(Node* node, glm::vec2 parent_size) {
    if (CanvasLayer::cast(node)) return false;
    auto* c = Control::cast(node);
    bool changed = false;
    if (!c) {
        for (size_t i = 0; i < node->child_count(); ++i) changed |= place(node->child(i), viewport_size());
        return changed;
    }
    if (!c->visible_) return false;
    if (c->rect_dirty_ || c->parent_size_ != parent_size) {
        c->update_rect();
        changed = true;
    }
    if (Container* k = c->as_container(); k && k->sort_pending_) {
        k->run_sort();
        changed = true;
    }
    for (size_t i = 0; i < node->child_count(); ++i) changed |= place(node->child(i), c->size_);
    return changed;
}

// ---- drawing ----

std::vector<UiRoot::Item> UiRoot::drawing_order() const {
    std::vector<Item> out;
    for (CanvasLayer* layer : sorted_layers()) {
        if (!Control::visible_in_tree(layer)) continue;
        const size_t start = out.size();
        for (const auto& child : layer->children())
            collect(child.get(), {0.0f, 0.0f}, {1.0f, 1.0f}, std::nullopt, Color::white(), 0, false, out);
        std::stable_sort(out.begin() + long(start), out.end(), [](const Item& a, const Item& b) { return a.z < b.z; });
    }
    return out;
}

void UiRoot::collect(Node* node, glm::vec2 origin, glm::vec2 scale, const std::optional<Rect2>& clip,
                     const Color& modulate, int z, const bool parent_redrawn, std::vector<Item>& out) const {
    if (CanvasLayer::cast(node)) return;
    auto* c = Control::cast(node);
    if (!c) {
        // A plain node starts a new top: its controls are placed in the layer's space.
        for (const auto& child : node->children())
            collect(child.get(), {0.0f, 0.0f}, {1.0f, 1.0f}, std::nullopt, Color::white(), 0, false, out);
        return;
    }
    if (!c->visible_ || c->is_queued_for_deletion()) return;
    // A queued redraw is taken here, where the parents are seen before their children.
    const bool redrawn = c->redraw_queued_ || (c->drawn_with_parent_ && parent_redrawn);
    if (redrawn) {
        c->redraw_queued_ = false;
        for (const auto& list : c->drawn_)
            if (list) list->invalidate();
    }
    const glm::vec2 s = scale * c->scale_;
    const glm::vec2 o = origin + scale * (c->position_ + c->pivot_ * (1.0f - c->scale_));
    const Color inherited = modulate * c->modulate_;
    const int cz = z + c->z_index_;
    std::optional<Rect2> own_clip = clip;
    if (c->clip_contents_) {
        const glm::vec2 far = o + s * c->size_;
        const Rect2 own(glm::min(o, far), glm::abs(far - o));
        own_clip = clip ? clip->intersection(own) : own;
    }
    out.push_back(Item{c, o, s, own_clip, inherited * c->self_modulate_, cz, false});
    for (const auto& child : node->children()) collect(child.get(), o, s, own_clip, inherited, cz, redrawn, out);
    if (c->draws_over_children()) out.push_back(Item{c, o, s, own_clip, inherited * c->self_modulate_, cz, true});
}

namespace {

// How far a control's drawing may reach outside its rectangle (shadows, glows, outlines) and
// still be drawn when the rectangle itself is outside the clip.
constexpr float kDrawingOverhang = 16.0f;

// The control's rectangle, grown by the overhang, does not meet the clip (or the window): its
// drawing would leave nothing on screen, so it is neither recorded nor replayed.
bool wholly_outside(const UiRoot::Item& item, const Rect2& window) {
    const glm::vec2 far = item.origin + item.scale * item.control->size();
    const Rect2 drawn = Rect2(glm::min(item.origin, far), glm::abs(far - item.origin)).grown(kDrawingOverhang);
    const Rect2 visible = item.clip ? item.clip->intersection(window) : window;
    return drawn.intersection(visible).empty();
}

}  // namespace

void UiRoot::draw(Canvas& canvas) {
    canvas.set_scale(scale_);
    const Rect2 window({0.0f, 0.0f}, viewport_size());
    for (const Item& item : drawing_order()) {
        if (item.clip && item.clip->empty()) continue;
        if (wholly_outside(item, window)) continue;
        const size_t transforms = canvas.transform_depth();
        const size_t clips = canvas.clip_depth();
        const size_t modulates = canvas.modulate_depth();
        if (item.clip) canvas.push_clip(*item.clip);
        glm::mat3 m(1.0f);
        m[0][0] = item.scale.x;
        m[1][1] = item.scale.y;
        m[2][0] = item.origin.x;
        m[2][1] = item.origin.y;
        canvas.push_transform(m);
        canvas.push_modulate(item.modulate);
        Control& c = *item.control;
        std::unique_ptr<CanvasList>& list = c.drawn_[item.over ? 1 : 0];
        if (!list) list = std::make_unique<CanvasList>();
        if (!list->valid_at(canvas.scale())) {
            const bool over = item.over;
            recorder_->record(*list, canvas.scale(), [&c, over](Canvas& recorder) {
                if (over)
                    c.draw_over(recorder);
                else
                    c.draw(recorder);
            });
        }
        canvas.draw_list(*list);
        // A control that forgot a pop does not shift everything after it.
        while (canvas.modulate_depth() > modulates) canvas.pop_modulate();
        while (canvas.transform_depth() > transforms) canvas.pop_transform();
        while (canvas.clip_depth() > clips) canvas.pop_clip();
    }
    redraw_ = false;
}

// ---- input and queries ----

bool UiRoot::handle_input(const InputEvent& event) {
    // Hit-testing needs this frame's changes (a window opened by the previous event) laid out.
    if (layout_dirty_) layout();
    InputEvent logical = event;
    logical.position = to_logical(event.position);
    logical.relative = event.relative / scale_;
    const bool taken = router_->route(logical);
    // The tooltip delay runs from the event that brought the pointer, not from the next frame.
    if (event.is_pointer()) tooltips_->update();
    return taken;
}

Control* UiRoot::control_at_logical(glm::vec2 point) const { return pick(drawing_order(), point); }

Control* UiRoot::pick(const std::vector<Item>& items, glm::vec2 point) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const Control* c = it->control;
        if (it->over || c->mouse_filter_ == MouseFilter::ignore) continue;
        if (it->clip && !it->clip->has_point(point)) continue;
        if (it->scale.x == 0.0f || it->scale.y == 0.0f) continue;
        if (c->has_point((point - it->origin) / it->scale)) return it->control;
    }
    return nullptr;
}

CursorShape UiRoot::cursor_shape() const {
    const Control* c = router_->pressed() ? router_->pressed() : router_->hovered();
    return c ? c->default_cursor_shape() : CursorShape::arrow;
}

UiRoot::Hit UiRoot::control_at(glm::vec2 window_point) const {
    Hit hit;
    hit.control = control_at_logical(to_logical(window_point));
    if (hit.control) hit.path = hit.control->path();
    return hit;
}

}  // namespace olg
