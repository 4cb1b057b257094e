/*
 * Builds a window of shade, panel, head and body and places it by the viewport as a "sheet", at
 * the "side" or in the "center". `setup` stores the title, icon and content, which `ready` then
 * puts in, so it comes first. `lay_out` picks the mode and computes the resting rectangle `rest_`;
 * swipes and the opening and closing slides change only `slide_`, and `place_panel` adds the two.
 * Presses on the head drag or swipe the window, and `early_input` turns drags over the body into
 * scrolling. `close` plays the way out, emits `closed` and frees the window.
 */
#include "ui/parts/win_frame.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/app/key_names.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/font.h"
#include "engine/ui/input_router.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"
#include "ui/parts/fx.h"
#include "ui/parts/sheet.h"
#include "ui/screen.h"
#include "ui/t.h"

namespace olg::ui {
namespace {

constexpr float kOpenScale = 0.92f;
constexpr float kLandShare = 0.62f;
constexpr float kTitleMax = 21.0f;
constexpr float kTitleMin = 16.0f;
constexpr float kTitleNarrowest = 20.0f;
constexpr float kMedalGap = 8.0f;
constexpr double kHelpReport = 0.8;
constexpr float kMedal = 44.0f;
constexpr float kHeadBtn = 36.0f;
constexpr float kCoin = 20.0f;
constexpr float kLineH = 12.0f;
constexpr float kGripH = 12.0f;

std::string as_text(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    if (v.is_null()) return "";
    return v.dump();
}

Button* head_button(HBoxContainer* head, const char* name, const char* variation) {
    auto* b = head->make_child<Button>("", name);
    b->set_theme_type_variation(variation);
    b->set_focus_mode(FocusMode::keep);
    b->set_custom_minimum_size({kHeadBtn, kHeadBtn});
    b->set_v_size_flags(SizeFlags::shrink_center);
    b->set_icon_alignment(HAlign::center);
    b->set_expand_icon(true);
    return b;
}

}  // namespace

WinFrame::WinFrame(std::string name) : Control(std::move(name)) {
    set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    // The frame covers the whole screen but takes no pointer itself; otherwise a side window would
    // block everything beside it.
    set_mouse_filter(MouseFilter::ignore);
    // `early_input` has to see a drag before the controls do, to take it over from a button it
    // began on.
    set_early_input(true);

    back_ = make_child<ColorRect>(T::SHADE, "Back");
    back_->set_anchors_and_offsets_preset(LayoutPreset::full_rect);

    panel_ = make_child<PanelContainer>("Panel");
    panel_->set_theme_type_variation("Win");
    box_ = panel_->make_child<VBoxContainer>("Box");
    box_->set_theme_type_variation("WinBox");

    auto* grip_row = box_->make_child<CenterContainer>("Grip");
    grip_row->set_custom_minimum_size({0.0f, kGripH});
    grip_row->set_mouse_filter(MouseFilter::ignore);
    auto* grip_bar = grip_row->make_child<Panel>("Bar");
    grip_bar->set_theme_type_variation("Grip");
    grip_bar->set_mouse_filter(MouseFilter::ignore);
    grip_ = grip_row;

    head_ = box_->make_child<HBoxContainer>("Head");
    head_->set_theme_type_variation("WinHead");
    head_->set_mouse_filter(MouseFilter::stop);

    medal_ = head_->make_child<TextureRect>(nullptr, "Medal");
    medal_->set_custom_minimum_size({kMedal, kMedal});
    medal_->set_ignore_texture_size(true);
    medal_->set_stretch_mode(TextureRect::Stretch::keep_aspect_centered);
    medal_->set_v_size_flags(SizeFlags::shrink_center);
    medal_->set_mouse_filter(MouseFilter::ignore);
    icon_ = medal_->make_child<TextureRect>(nullptr, "Icon");
    // The inset is 0.2 * 44 = 8.8 on each side, which leaves the icon 26.4 inside the medal.
    icon_->set_anchors_and_offsets_preset(LayoutPreset::full_rect, PresetMode::minsize, kMedal * 0.2f);
    icon_->set_ignore_texture_size(true);
    icon_->set_stretch_mode(TextureRect::Stretch::keep_aspect_centered);
    icon_->set_mouse_filter(MouseFilter::ignore);

    title_ = head_->make_child<Label>("", "Title");
    title_->set_theme_type_variation("WinTitle");
    title_->set_h_size_flags(SizeFlags::expand_fill);
    title_->set_v_size_flags(SizeFlags::shrink_center);
    title_->set_vertical_alignment(VAlign::center);
    title_->set_ellipsis(true);

    coin_ = head_->make_child<TextureRect>(nullptr, "Coin");
    coin_->set_custom_minimum_size({kCoin, kCoin});
    coin_->set_ignore_texture_size(true);
    coin_->set_stretch_mode(TextureRect::Stretch::keep_aspect_centered);
    coin_->set_v_size_flags(SizeFlags::shrink_center);
    coin_->set_mouse_filter(MouseFilter::ignore);
    gold_ = head_->make_child<Label>("", "Gold");
    gold_->set_theme_type_variation("WinGold");
    gold_->set_v_size_flags(SizeFlags::shrink_center);

    help_btn_ = head_button(head_, "Help", "WinBtn");
    x_btn_ = head_button(head_, "X", "WinClose");

    line_ = box_->make_child<TextureRect>(nullptr, "Line");
    line_->set_custom_minimum_size({0.0f, kLineH});
    line_->set_ignore_texture_size(true);
    line_->set_stretch_mode(TextureRect::Stretch::scale);
    line_->set_mouse_filter(MouseFilter::ignore);

    body_ = box_->make_child<MarginContainer>("Body");
    body_->set_theme_type_variation("WinBody");
    body_->set_v_size_flags(SizeFlags::expand_fill);
    body_->set_mouse_filter(MouseFilter::pass);
}

// Call it before the frame enters the tree: `ready` reads the title, icon and content once and
// moves the content into the body.
void WinFrame::setup(std::string title, std::shared_ptr<CanvasTexture> icon, std::unique_ptr<Control> content,
                     const bool at_side) {
    start_title_ = std::move(title);
    start_icon_ = std::move(icon);
    start_content_ = std::move(content);
    side = at_side;
}

void WinFrame::ready() {
    medal_->set_texture(CanvasTexture::load("ui/win/medal.png"));
    line_->set_texture(CanvasTexture::load("ui/win/line.png"));
    coin_->set_texture(CanvasTexture::load("ui/icons/coin.png"));
    help_btn_->set_icon(CanvasTexture::load("ui/win/help.png"));
    x_btn_->set_icon(CanvasTexture::load("ui/win/close.png"));

    title_->set_text(start_title_);
    icon_->set_texture(start_icon_);
    if (start_content_) body_->add_child(std::move(start_content_));
    // Comes after the icon's texture is set, because the icon's tint depends on the picture's
    // path.
    apply_theme();

    x_btn_->button_down.connect(x_btn_, [b = x_btn_] { Fx::press(b); });
    x_btn_->pressed.connect(this, [this] { close(); });
    help_btn_->button_down.connect(help_btn_, [b = help_btn_] { Fx::press(b); });
    help_btn_->pressed.connect(this, [this] { help.emit(help_ref_); });
    back_->gui_event.connect(this, [this](const InputEvent& e) {
        // Wheel steps arrive as button presses too; without this test scrolling over the shade
        // would count as a press away.
        if (e.kind == InputEvent::Kind::mouse_button && e.pressed &&
            e.button != MouseButton::wheel_up && e.button != MouseButton::wheel_down)
            away_rule();
    });
    head_->gui_event.connect(this, [this](const InputEvent& e) { head_event(e); });
    title_->resized.connect(this, [this] { fit_title(); });
    if (UiRoot* ui = ui_root()) ui->viewport_changed.connect(this, [this] { lay_out(); });

    // From here on the setters lay out at once; before, they only store. `lay_out` must run before
    // `open_motion`, which takes the mode and the start offset from its result.
    started_ = true;
    show_help();
    lay_out();
    open_motion();
}

// ---- members the owner sets ----

void WinFrame::set_bounds(const glm::vec2 bounds) {
    // x is the top edge of a sheet, negative when there is none; y is the height kept free at the
    // bottom.
    bounds_ = bounds;
    if (started_) lay_out();
}

void WinFrame::set_slot(const int slot) {
    slot_ = slot;
    if (started_) lay_out();
}

void WinFrame::set_reserve(const float reserve) {
    reserve_ = reserve;
    if (started_) lay_out();
}

// Only an array of exactly two gives help; anything else withdraws it. Both parts become strings,
// which `show_help` relies on: json's `value` with a string default throws on another type.
void WinFrame::set_help(const nlohmann::json& ref) {
    if (ref.is_array() && ref.size() == 2)
        help_ref_ = {{"tab", as_text(ref[0])}, {"pg", as_text(ref[1])}};
    else
        help_ref_ = nullptr;
    if (started_) show_help();
}

void WinFrame::show_help() {
    const bool on = !help_ref_.is_null();
    help_btn_->set_visible(on);
    if (!on) {
        // Cleared so that the button is reported again when a later reference shows it.
        help_reported_ = false;
        return;
    }
    if (help_reported_) return;
    help_reported_ = true;
    const Weak<WinFrame> w(this);
    after(this, kHelpReport, [w] {
        WinFrame* f = w.get();
        // During the delay the frame may have been freed, the button hidden or the reference
        // withdrawn.
        if (!f || !f->help_btn_->is_visible_in_tree() || f->help_ref_.is_null()) return;
        const glm::vec2 c = f->help_btn_->screen_rect().center();
        logf("Sv1 help {} {} {} {}", Screen::px(f, c.x), Screen::px(f, c.y), escape_log(f->help_ref_.value("tab", "")),
             escape_log(f->help_ref_.value("pg", "")));
    });
}

void WinFrame::set_gold(const int gold) {
    // The first amount is written straight, as there is none to roll from; later ones roll from
    // the last amount set.
    if (gold_shown_)
        Fx::roll(gold_, *gold_shown_, gold);
    else
        gold_->set_text(std::to_string(gold));
    gold_shown_ = gold;
}

Control* WinFrame::body() const {
    // Until `ready` moves the content into the body it is held here, so the owner can reach it
    // before then.
    if (start_content_) return start_content_.get();
    return body_->child_count() ? dynamic_cast<Control*>(body_->child(0)) : nullptr;
}

void WinFrame::apply_theme() {
    medal_->set_tint(T::SKIN);
    line_->set_tint(T::SKIN);
    const auto& pic = icon_->texture();
    icon_->set_tint(pic && pic->content_path().ends_with(".png") ? T::ART : T::GOLD);
    coin_->set_tint(T::ART);
    back_->set_color(mode_ == "side" ? T::SHADE.with_alpha(0.0f) : T::SHADE);
}

bool WinFrame::is_phone() const { return T::is_phone(Screen::size(this)); }

// ---- layout ----

void WinFrame::lay_out() {
    const glm::vec2 vs = Screen::size(this);
    const Margins safe = T::SAFE;
    const float below = std::max(bounds_.y, 0.0f);
    const bool land = T::is_land(vs);
    Rect2 place;
    // Tested before the phone case, so a viewport that passes both tests gets the side panel and
    // not the sheet.
    if (land) {
        mode_ = "side";
        // A `land_w` of 0 means LAND_WIN_W. Either is capped at 0.62 of the viewport: 900 wide
        // allows at most 558.
        const float w = std::min(land_w > 0.0f ? land_w : T::LAND_WIN_W, kLandShare * vs.x);
        place = Rect2(vs.x - w - T::GAP - safe.right, T::GAP + safe.top, w, vs.y - 2.0f * T::GAP - safe.top - below);
        moved_ = glm::vec2(0.0f);
        logf("LAND win {} {} {} {}", Screen::px(this, place.position.x), Screen::px(this, place.position.y),
             Screen::px(this, place.size.x), Screen::px(this, place.size.y));
    } else if (T::is_phone(vs)) {
        mode_ = "sheet";
        // With bounds (100, 60) on a viewport 800 high the sheet is 800 - 100 - 60 = 640 high and
        // starts at y 100. Without a top edge it takes the SHEET_H share and stands on the free
        // strip at the bottom.
        const float h = bounds_.x < 0.0f ? std::round(vs.y * T::SHEET_H) : vs.y - bounds_.x - below;
        place = Rect2(0.0f, vs.y - h - below, vs.x, h);
        moved_ = glm::vec2(0.0f);
    } else if (side) {
        mode_ = "side";
        // Slot 0 is the rightmost; each next slot lies one window width and one gap further left.
        place = Rect2(vs.x - (T::SIDE_W + T::SIDE_GAP) * float(slot_ + 1), T::GAP, T::SIDE_W, vs.y - 2.0f * T::GAP);
    } else {
        mode_ = "center";
        // `reserve_` is a strip at the right that the window is centred clear of: 1200 wide with
        // 300 reserved centres it in the left 900.
        const float room = vs.x - reserve_;
        const float w = reserve_ <= 0.0f ? std::min(T::CENTER_MAX, std::round(vs.x * T::CENTER_W))
                                         : std::min(T::CENTER_MAX, room - 2.0f * T::GAP);
        const float h = std::round(vs.y * T::SHEET_H);
        place = Rect2((room - w) / 2.0f, (vs.y - h) / 2.0f, w, h);
    }
    if (!T::is_phone(vs)) {
        // A dragged window keeps its head where it can be grabbed again, whatever the drag or the
        // viewport did: the whole head height on screen and WIN_KEEP of its width.
        const Margins m = panel_->theme_style_box("panel").content_margins();
        // Before the first sort the head has no size or position yet; its bottom is then estimated
        // from the panel's top margin and the head's minimum height.
        const float laid = box_->position().y + head_->position().y + head_->size().y;
        const float head_bottom = laid > 0.0f ? laid : m.top + head_->combined_minimum_size().y;
        const float keep = std::min(T::WIN_KEEP, place.size.x);
        const glm::vec2 wanted = place.position + moved_;
        const glm::vec2 lo(keep - place.size.x, 0.0f);
        // A window 500 wide with 100 to keep, on a viewport 1200 wide, may have its x from -400 to
        // 1100. The max calls keep `hi` from falling below `lo` on a tiny viewport, which clamp
        // requires.
        const glm::vec2 hi(std::max(lo.x, vs.x - keep), std::max(0.0f, vs.y - head_bottom));
        const glm::vec2 at = glm::clamp(wanted, lo, hi);
        // Only the part of the drag that was reached is stored, so a window pushed past an edge
        // follows at once when dragged back.
        moved_ = at - place.position;
        place.position = at;
    }
    rest_ = place;
    place_panel();

    grip_->set_visible(mode_ == "sheet");
    const bool with_gold = (bounds_.x < 0.0f || mode_ != "sheet") && !land;
    gold_->set_visible(with_gold);
    coin_->set_visible(with_gold);
    back_->set_color(mode_ == "side" ? T::SHADE.with_alpha(0.0f) : T::SHADE);
    // At the side the shade is clear and lets the pointer through, so a press beside the window
    // doesn't reach `away_rule`.
    back_->set_mouse_filter(mode_ == "side" ? MouseFilter::ignore : MouseFilter::stop);
}

void WinFrame::place_panel() {
    panel_->set_rect({rest_.position + slide_, rest_.size});
    panel_->set_pivot_offset(rest_.size * 0.5f);
}

void WinFrame::fit_title() {
    // Changing the font size or the medal can resize the title and call this again, which the flag
    // stops. A title under 20 wide is too narrow to be fitted.
    if (fitting_ || title_->size().x < kTitleNarrowest) return;
    const std::shared_ptr<Font> font = title_->theme_font();
    if (!font) return;
    fitting_ = true;
    const std::string& text = title_->text();
    const float m = medal_->combined_minimum_size().x + kMedalGap;
    const float width = title_->size().x;
    const auto largest_fitting = [&](const float room) {
        for (float s = kTitleMax; s >= kTitleMin; s -= 1.0f)
            if (font->width(text, s) <= room) return s;
        return kTitleMin;
    };
    // Measured as if the medal were shown, so that the choice doesn't flip at the next call: a
    // title 200 wide beside the medal grows by 44 + 8 to 252 without it, and 252 - 52 is 200
    // again.
    const float beside = medal_->is_visible() ? width : width - m;
    float size = largest_fitting(beside);
    if (font->width(text, size) <= beside) {
        medal_->show();
    } else {
        medal_->hide();
        // The medal gives way only when the text doesn't fit beside it even at size 16. The wider
        // room is then tried from 21 down, and the label's ellipsis cuts what is still too long.
        size = largest_fitting(beside + m);
    }
    title_->set_font_size(size);
    fitting_ = false;
}

// ---- motion ----

std::function<void(glm::vec2)> WinFrame::slide_step() {
    // Stores the offset as well as moving the panel, so a `lay_out` in the middle of a motion
    // keeps it. The weak reference makes a late step do nothing once the frame is gone.
    return [w = Weak<WinFrame>(this)](const glm::vec2 o) {
        if (WinFrame* f = w.get()) {
            f->slide_ = o;
            f->place_panel();
        }
    };
}

glm::vec2 WinFrame::out_of_sight() const {
    // Depends on `rest_` and the mode: a sheet 640 high goes 640 down, other windows go right by
    // their width and SIDE_GAP.
    return mode_ == "sheet" ? glm::vec2(0.0f, rest_.size.y) : glm::vec2(rest_.size.x + T::SIDE_GAP, 0.0f);
}

void WinFrame::open_motion() {
    back_->set_modulate(Color::white().with_alpha(0.0f));
    motion_ = create_tween(this);
    motion_->tween_method<float>(Fx::opacity(back_), 0.0f, 1.0f, T::WIN_OUT);
    if (mode_ == "center") {
        panel_->set_scale(glm::vec2(kOpenScale));
        panel_->set_modulate(Color::white().with_alpha(0.0f));
        motion_->parallel()
            .tween_method<float>(
                [w = Weak<WinFrame>(this)](const float s) {
                    if (WinFrame* f = w.get()) f->panel_->set_scale(glm::vec2(s));
                },
                kOpenScale, 1.0f, T::WIN_IN)
            .set_trans(Trans::back)
            .set_ease(Ease::out);
        motion_->parallel().tween_method<float>(Fx::opacity(panel_), 0.0f, 1.0f, T::WIN_OUT);
    } else {
        // Set before the tween's first step, so the window doesn't flash at its resting place.
        slide_ = out_of_sight();
        place_panel();
        motion_->parallel()
            .tween_method<glm::vec2>(slide_step(), slide_, glm::vec2(0.0f), T::WIN_IN)
            .set_trans(Trans::back)
            .set_ease(Ease::out);
    }
    if (is_phone()) Fx::vibrate(T::VIBRATE_MS);
}

void WinFrame::close() {
    if (closing_) return;
    closing_ = true;
    dragging_ = false;
    // An opening or snap still running would go on writing the values that closing animates. The
    // way out starts from the present opacity and offset, so a half-opened window leaves from
    // where it is.
    Fx::stop(motion_);
    Fx::stop(snap_);
    motion_ = create_tween(this);
    motion_->tween_method<float>(Fx::opacity(back_), back_->modulate().a, 0.0f, T::WIN_OUT);
    if (mode_ == "center") {
        motion_->parallel().tween_method<float>(Fx::opacity(panel_), panel_->modulate().a, 0.0f, T::WIN_OUT);
    } else {
        motion_->parallel()
            .tween_method<glm::vec2>(slide_step(), slide_, out_of_sight(), T::WIN_OUT)
            .set_trans(Trans::cubic)
            .set_ease(Ease::in);
    }
    motion_->tween_callback([w = Weak<WinFrame>(this)] {
        WinFrame* f = w.get();
        if (!f) return;
        f->closed.emit();
        // A listener of `closed` may have freed the window, so the pointer is fetched again.
        if (WinFrame* still = w.get()) still->queue_free();
    });
}

// ---- input ----

void WinFrame::away_rule() {
    if (closing_) return;
    // A listener takes over the decision: the window then stays open unless the listener closes
    // it.
    if (away.listener_count() > 0)
        away.emit();
    else
        close();
}

void WinFrame::unhandled_input(InputEvent& e) {
    // Echoes are skipped, so holding Escape down doesn't go on to dismiss the next window.
    if (e.kind != InputEvent::Kind::key || !e.pressed || e.echo || closing_ || !is_visible_in_tree()) return;
    static const int escape = key_event_from_name("Escape").scancode;
    // Either the name or the scancode may match. A looked-up scancode of 0 counts as none, and
    // then only the name decides.
    if (e.key_name != "Escape" && (escape == 0 || e.scancode != escape)) return;
    e.handled = true;
    away_rule();
}

// Tells the two uses of a head drag apart: these windows are swiped away, the others are moved.
bool WinFrame::swipes() const { return mode_ == "sheet" || (mode_ == "side" && is_phone()); }

void WinFrame::head_event(const InputEvent& e) {
    if (closing_) return;
    if (e.kind == InputEvent::Kind::mouse_button && e.button == MouseButton::left) {
        if (e.pressed) {
            if (e.double_click && !swipes()) {
                moved_ = glm::vec2(0.0f);
                dragging_ = false;
                lay_out();
                return;
            }
            dragging_ = true;
            Fx::stop(snap_);
            return;
        }
        if (!dragging_) return;
        dragging_ = false;
        if (!swipes()) return;
        const float offset = mode_ == "side" ? slide_.x : slide_.y;
        // Only the offset at release counts, not the speed. At SWIPE_CLOSE or less the window
        // springs back to its place.
        if (offset > T::SWIPE_CLOSE) {
            close();
            return;
        }
        snap_ = create_tween(this);
        snap_->tween_method<glm::vec2>(slide_step(), slide_, glm::vec2(0.0f), T::WIN_OUT)
            .set_trans(Trans::back)
            .set_ease(Ease::out);
        return;
    }
    if (e.kind != InputEvent::Kind::mouse_motion || !dragging_) return;
    if (!(e.button_mask & button_mask(MouseButton::left))) {
        dragging_ = false;
        return;
    }
    if (swipes()) {
        // The offset is held at 0 or more, so the window follows only in its closing direction:
        // from 10, a move of -25 gives 0.
        if (mode_ == "side")
            slide_ = {std::max(slide_.x + e.relative.x, 0.0f), 0.0f};
        else
            slide_ = {0.0f, std::max(slide_.y + e.relative.y, 0.0f)};
        place_panel();
        return;
    }
    moved_ += e.relative;
    lay_out();
}

// Searches the whole tree under the panel, at any depth; while a visible Sheet is found,
// `early_input` leaves its events alone.
bool WinFrame::holds_open_sheet() const {
    std::function<bool(const Node*)> walk = [&](const Node* n) {
        for (const auto& child : n->children()) {
            if (const auto* s = dynamic_cast<const Sheet*>(child.get()); s && s->is_visible_in_tree()) return true;
            if (walk(child.get())) return true;
        }
        return false;
    };
    return walk(panel_);
}

ScrollContainer* WinFrame::scroll_area_at(const glm::vec2 point) const {
    ScrollContainer* found = nullptr;
    std::function<void(Node*)> walk = [&](Node* n) {
        for (const auto& child : n->children()) {
            // Parents are visited before their children and a later find replaces an earlier one,
            // so the innermost area wins. One whose content fits its page is passed over, which
            // lets an area around it scroll instead.
            if (auto* s = dynamic_cast<ScrollContainer*>(child.get()))
                if (s->is_visible_in_tree() && s->screen_rect().has_point(point) &&
                    s->vertical_range() > s->page() + 1.0f)
                    found = s;
            walk(child.get());
        }
    };
    walk(panel_);
    return found;
}

// The topmost control at the point must be the panel or lie inside it, so a press on something
// covering the window doesn't scroll what is beneath.
bool WinFrame::on_top_at(const glm::vec2 point) const {
    const UiRoot* ui = ui_root();
    const Control* hit = ui ? ui->control_at_logical(point) : nullptr;
    return hit && (hit == panel_ || panel_->is_ancestor_of(hit));
}

bool WinFrame::early_input(const InputEvent& e) {
    if (!is_visible_in_tree() || closing_ || holds_open_sheet()) return false;
    if (e.kind == InputEvent::Kind::mouse_button && e.button == MouseButton::left) {
        if (e.pressed) {
            area_ = Weak<ScrollContainer>(on_top_at(e.position) ? scroll_area_at(e.position) : nullptr);
            scroll_start_ = e.position;
            scrolling_ = false;
            scroll_rest_ = 0.0f;
            // The press goes on to the control below, since it isn't known yet whether it becomes
            // a click or a drag.
            return false;
        }
        const bool was = scrolling_;
        if (was) {
            const ScrollContainer* s = area_.get();
            logf("Win scroll end {}", s ? Screen::px(this, s->scroll_vertical()) : -1);
        }
        scrolling_ = false;
        area_.reset();
        // The release that ends a scroll is taken, so a button under the pointer doesn't treat the
        // drag as a click.
        return was;
    }
    if (e.kind != InputEvent::Kind::mouse_motion || !(e.button_mask & button_mask(MouseButton::left))) return false;
    ScrollContainer* area = area_.get();
    if (!area) return false;
    if (!scrolling_) {
        const glm::vec2 d = e.position - scroll_start_;
        // Within SCROLL_DEAD of the press the motion is left to the controls, so a slightly
        // unsteady click still works.
        if (std::hypot(d.x, d.y) <= T::SCROLL_DEAD) return false;
        scrolling_ = true;
        if (UiRoot* ui = ui_root()) ui->router().begin_scroll(area);
    }
    // Scrolls by whole units and carries the fraction on: moves of 0.6 and 0.7 give 0, then 1 with
    // 0.3 left over. The amount is subtracted so that the content follows the pointer.
    scroll_rest_ += e.relative.y;
    const float whole = std::trunc(scroll_rest_);
    scroll_rest_ -= whole;
    area->set_scroll_vertical(area->scroll_vertical() - whole);
    return true;
}

}  // namespace olg::ui
