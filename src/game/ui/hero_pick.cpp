/*
 * Shows the hero before play: a turning 3D figure, a card with name and power, an enter button and
 * a ping pill over a full-screen backdrop. Its inputs come in one Feed, either given or gathered
 * from Main in ready(), and parts of it may be absent. build() makes the controls without placing
 * them; lay_out() then positions them from the pure layout_for() on each resize, ping update and
 * panel measurement. While the screen is in the tree the HUD is hidden, and exit_tree() puts its
 * visibility back. process() follows changes in the worn look and refreshes the ping.
 */
#include "game/ui/hero_pick.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "engine/ui/box_container.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/text_utf8.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"
#include "game/hero.h"
#include "game/main.h"
#include "game/net/world_net.h"
#include "game/ui/hero_stage.h"
#include "game/world/actor.h"
#include "game/world/hud.h"
#include "game/world/models.h"
#include "game/world/world.h"
#include "ui/parts/gold_button.h"
#include "ui/screen.h"
#include "ui/t.h"

namespace olg::game {

using ui::T;

namespace {

Label* add_label(Control* parent, const std::string& text, const std::string& variation, const std::string& name) {
    auto* label = parent->make_child<Label>(text, name);
    label->set_theme_type_variation(variation);
    return label;
}

}  // namespace

// The backdrop's gradient from PICK_BG_TOP down to PICK_BG_BOT.
class HeroPick::Backdrop : public Control {
public:
    // Takes the mouse over the whole screen, so clicks beside the controls do not reach what lies
    // beneath.
    Backdrop() : Control("Backdrop") { set_mouse_filter(MouseFilter::stop); }

protected:
    void draw(Canvas& canvas) override {
        canvas.draw_gradient_rect(Rect2({0, 0}, size()), T::PICK_BG_TOP, T::PICK_BG_TOP, T::PICK_BG_BOT, T::PICK_BG_BOT);
    }
    // The gradient is drawn to the current size, so a resize needs a new drawing.
    void size_changed() override { queue_redraw(); }
};

// Fills the feed as far as the game has got: without a Main it stays empty, and without a world it
// has no HUD and no `me`, but still the hero, net, models and Main's dress table. Users of the
// feed must therefore check each part.
HeroPick::Feed HeroPick::from_main(const Node* any) {
    Feed feed;
    const Main* main = Main::of(any);
    if (!main) return feed;
    feed.hero = main->hero;
    feed.net = main->net;
    feed.models = main->models;
    feed.dress = obj(main->data, "dress");
    World* world = main->world.get();
    if (!world) return feed;
    feed.hud = world->hud();
    // Once there is a world, its own dress table replaces the one from Main.
    feed.dress = obj(world->data(), "dress");
    // The function may outlive the world, so it holds a weak reference; with the world gone it
    // returns an empty object, which wear_record() passes over.
    feed.me = [w = Weak<World>(world)] { return w ? w->me() : nlohmann::json::object(); };
    return feed;
}

HeroPick::HeroPick() : Control("HeroPick"), from_main_(true) {}

HeroPick::HeroPick(Feed feed) : Control("HeroPick"), from_main_(false), feed_(std::move(feed)) {}

HeroPick::~HeroPick() = default;

// Zero or less means no measured time yet: 42 gives "Сервер: 42 мс", 0 gives "Сервер: связь…".
std::string HeroPick::ping_text(const int rtt) {
    return "Сервер: " + (rtt > 0 ? fmt::format("{} мс", rtt) : std::string("связь…"));
}

// A record without worn things still needs a body to show, so an empty "w" is replaced by a plain
// one.
nlohmann::json HeroPick::look_of(const nlohmann::json& me) {
    const nlohmann::json& w = obj(me, "w");
    return w.empty() ? nlohmann::json{{"body", "rogue"}} : w;
}

// Works from its arguments alone, with no controls touched. In landscape the panel fills the left
// side and the button sits low in the rest; in portrait the panel lies at the bottom with the
// button above it. The stage takes the space left over, with STAGE_MIN_H as its least height.
HeroPick::Layout HeroPick::layout_for(const glm::vec2 vs, const Margins safe, const std::optional<float> measured,
                                      const float scale) {
    Layout l;
    // Landscape needs a width strictly above LAND_K times the height; a screen exactly at the
    // limit is portrait.
    l.portrait = !(vs.x > vs.y * LAND_K);
    const glm::vec2 btn(T::PICK_BTN_W, T::PICK_BTN_H);
    if (!l.portrait) {
        const float w = std::clamp(LAND_PANEL_K * vs.x, T::PICK_W_MIN, T::PICK_W_MAX);
        l.panel = Rect2(safe.left + T::GAP, safe.top + T::GAP, w, vs.y - safe.top - safe.bottom - 2.0f * T::GAP);
        const float right = l.panel.end().x;
        // The button is centred in the free part, not on the screen: a panel ending at 300 on a
        // screen 1000 wide with no right margin gives 650.
        const float middle = (right + vs.x - safe.right) * 0.5f;
        l.button = Rect2({middle - btn.x * 0.5f, vs.y - safe.bottom - 3.0f * T::GAP - btn.y}, btn);
        l.stage = Rect2(right, 0.0f, vs.x - right, std::max(STAGE_MIN_H, l.button.position.y - T::GAP));
    } else {
        // Until the panel has been measured a fixed share of the screen height stands in; a
        // measured height is held between PORT_MIN_K and PORT_MAX_K of the screen.
        const float h = measured ? std::clamp(*measured, PORT_MIN_K * vs.y, PORT_MAX_K * vs.y) : T::PICK_PORT_H * vs.y;
        const float w = vs.x - safe.left - safe.right - 2.0f * T::GAP;
        l.panel = Rect2(safe.left + T::GAP, vs.y - safe.bottom - T::GAP - h, w, h);
        l.button = Rect2({(vs.x - btn.x) * 0.5f, l.panel.position.y - T::GAP - btn.y}, btn);
        l.stage = Rect2(0.0f, 0.0f, vs.x, std::max(STAGE_MIN_H, l.panel.position.y - 2.0f * T::GAP - btn.y));
    }
    const float k = std::max(1.0f, scale);
    // Render pixels follow the interface scale, with 1 as the least: a stage of 800 by 400 at 1.5
    // gives 1200 by 600. Each axis is then clamped separately to VIEW_MIN and VIEW_MAX.
    l.viewport = glm::clamp(glm::ivec2(glm::round(l.stage.size * k)), glm::ivec2(VIEW_MIN), glm::ivec2(VIEW_MAX));
    return l;
}

// The feed must be complete before build(), which reads the hero, look and models from it. The
// closing update_ping() also does the first layout after the build.
void HeroPick::ready() {
    if (from_main_) feed_ = from_main(this);
    set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    set_z_index(DRAW_ORDER);
    set_mouse_filter(MouseFilter::stop);
    set_early_input(true);
    build();
    if (Hud* hud = feed_.hud.get()) {
        hud_ = hud;
        // Noted before hiding, so that a HUD which was already hidden stays hidden when this
        // screen leaves.
        hud_was_visible_ = hud->is_visible();
        hud->hide();
    }
    update_ping();
    const Hero* hero = feed_.hero.get();
    logf("L14 pick {}", escape_log(hero ? hero->v.name() : ""));
    spawn(this, report_later());
}

// Restores the HUD only if it still exists and ready() recorded its state. The resets make a
// second exit without a new ready() do nothing.
void HeroPick::exit_tree() {
    if (Hud* hud = hud_.get(); hud && hud_was_visible_) hud->set_visible(*hud_was_visible_);
    hud_.reset();
    hud_was_visible_.reset();
}

void HeroPick::build() {
    backdrop_ = add_child(std::make_unique<Backdrop>());
    build_stage();
    hint_ = add_label(this, "Потяните — повернуть героя", "Small", "Hint");
    hint_->add_theme_color_override("font_color", T::MU);
    // The hint lies over the stage, so it lets the mouse through; otherwise a drag begun on the
    // text would not turn the hero.
    hint_->set_mouse_filter(MouseFilter::ignore);
    const Hero* hero = feed_.hero.get();
    // The card is filled once from the hero's view at this moment; a missing hero gives an empty
    // view, shown as "?" and power 0.
    build_panel(hero ? hero->v.raw() : nlohmann::json::object());

    button_ = add_child(ui::GoldButton::make("ВОЙТИ В ИГРУ"));
    button_->set_name("Enter");
    button_->add_theme_font_size_override(T::PICK_BTN_FS);
    button_->pressed.connect(this, [this] {
        log_info("L14 pick enter");
        enter.emit();
    });

    pill_ = make_child<PanelContainer>("Ping");
    pill_->set_theme_type_variation("Pill");
    pill_->set_mouse_filter(MouseFilter::ignore);
    ping_ = add_label(pill_, "", "HudSmall", "Text");
}

void HeroPick::build_stage() {
    stage_ = add_child(std::make_unique<HeroStage>("Stage", T::PICK_CAM_FOV, glm::vec3(0.0f, 1.0f, T::PICK_CAM_Z)));
    stage_->spin = T::PICK_SPIN;
    stage_->set_mouse_filter(MouseFilter::stop);
    Actor* actor = stage_->actor();
    // Wear first: the body is chosen from the look.
    worn_ = look_of(feed_.me ? feed_.me() : nlohmann::json::object());
    spawn(actor, actor->wear(worn_, feed_.dress));
    spawn(actor, actor->setup(feed_.models.get(), Actor::KNIGHT, BODY_H));
}

void HeroPick::build_panel(const nlohmann::json& view) {
    panel_ = make_child<PanelContainer>("Panel");
    panel_->set_theme_type_variation("Win");
    auto* box = panel_->make_child<VBoxContainer>("Box");
    box->add_theme_constant_override("separation", T::GAP);
    add_label(box, "ОЛЬГРИМА", "Title", "Title")->set_horizontal_alignment(HAlign::center);
    subtitle_ = add_label(box, "Небылицы Ясноречья", "Dim", "Subtitle");
    subtitle_->set_horizontal_alignment(HAlign::center);
    Label* heading = add_label(box, "ГЕРОИ", "H3", "Heading");
    heading->set_horizontal_alignment(HAlign::center);
    heading->add_theme_color_override("font_color", T::GOLD);

    const std::string name = str(view, "name");
    const int power = int(num(view, "gz", 0));
    auto* card = box->make_child<PanelContainer>("Card");
    card->set_theme_type_variation("RowBox");
    auto* row = card->make_child<HBoxContainer>("Row");
    row->add_theme_constant_override("separation", T::GAP);
    auto* medal = row->make_child<TextureRect>(CanvasTexture::load(MEDAL), "Medal");
    medal->set_stretch_mode(TextureRect::Stretch::scale);
    medal->set_ignore_texture_size(true);
    medal->set_custom_minimum_size({T::PICK_AVA, T::PICK_AVA});
    medal->set_tint(T::SKIN);
    // Takes the first character, not the first byte, as names may be Cyrillic: "аня" gives "А".
    Label* letter = add_label(medal, name.empty() ? "?" : utf8_upper(utf8_prefix(name, 1)), "HudName", "Letter");
    letter->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    letter->set_horizontal_alignment(HAlign::center);
    letter->set_vertical_alignment(VAlign::center);
    auto* power_pill = medal->make_child<PanelContainer>("Power");
    power_pill->set_theme_type_variation("Pill");
    power_pill->set_anchors_and_offsets_preset(LayoutPreset::center_bottom);
    add_label(power_pill, std::to_string(power), "PillNum", "Num")->set_horizontal_alignment(HAlign::center);

    auto* column = row->make_child<VBoxContainer>("Column");
    column->add_theme_constant_override("separation", 2.0f);
    column->set_h_size_flags(SizeFlags::expand_fill);
    Label* name_label = add_label(column, name, "H3", "Name");
    name_label->add_theme_color_override("font_color", T::GOLD);
    name_label->set_ellipsis(true);
    Label* line = add_label(column, fmt::format("Мощь {} · {}", power, str(view, "title")), "Small", "Power");
    line->add_theme_color_override("font_color", T::INK);
    if (const std::string kit = str(view, "kit"); !kit.empty()) {
        add_label(column, kit, "Small", "Kit")->add_theme_color_override("font_color", T::MU);
    }

    auto* locked = box->make_child<PanelContainer>("Locked");
    locked->set_theme_type_variation("RowBox");
    locked->set_modulate(Color(1.0f, 1.0f, 1.0f, LOCKED_ALPHA));
    Label* slot = add_label(locked, "Второй герой — откроется в магазине", "Small", "Text");
    slot->set_autowrap(true);
    slot->set_horizontal_alignment(HAlign::center);
    slot->set_vertical_alignment(VAlign::center);
    slot->set_custom_minimum_size({0.0f, T::PICK_AVA * LOCKED_MIN_K});
    // The empty control takes the spare height, so the rows above keep their own height when the
    // panel is taller than its content.
    box->make_child<Control>("Filler")->set_v_size_flags(SizeFlags::expand_fill);
}

void HeroPick::size_changed() {
    // A resize can arrive before build() has made the panel, when there is nothing to place yet.
    if (panel_) lay_out();
}

// Places every part anew from the current screen size, so it can be called at any time after
// build().
void HeroPick::lay_out() {
    const glm::vec2 vs = ui::Screen::size(this);
    const UiRoot* root = ui_root();
    layout_ = layout_for(vs, T::SAFE, measured_, root ? root->interface_scale() : 1.0f);
    subtitle_->set_visible(layout_.portrait);
    const auto place = [](Control* c, const Rect2& r) {
        c->set_position(r.position);
        c->set_size(r.size);
    };
    place(backdrop_, Rect2({0, 0}, vs));
    place(stage_, layout_.stage);
    place(panel_, layout_.panel);
    place(button_, layout_.button);
    stage_->set_view_size(layout_.viewport);
    const glm::vec2 hint = hint_->minimum_size();
    // Centred along the stage's lower edge: a stage from x 300, 700 wide, with a hint 200 wide
    // puts it at x 550.
    place(hint_, Rect2({layout_.stage.position.x + (layout_.stage.size.x - hint.x) * 0.5f, layout_.stage.end().y - hint.y}, hint));
    const glm::vec2 pill = pill_->minimum_size();
    place(pill_, Rect2({vs.x - T::SAFE.right - T::GAP - pill.x, T::SAFE.top + T::GAP}, pill));
    // Landscape uses the full height and needs no measurement. measuring_ keeps further layouts
    // from starting a second task while the first one waits.
    if (layout_.portrait && !measured_ && !measuring_) {
        measuring_ = true;
        spawn(this, measure());
    }
}

// Waits a frame so that the panel has been laid out at its portrait width, on which the height of
// its wrapped text depends. The lay_out() at the end finds measured_ set and so does not start
// another measurement.
Task<void> HeroPick::measure() {
    co_await next_frame();
    measured_ = panel_->minimum_size().y;
    lay_out();
}

void HeroPick::update_ping() {
    const WorldNet* net = feed_.net.get();
    ping_->set_text(ping_text(net ? net->rtt() : 0));
    // A new text changes the pill's minimum width, and the pill is aligned to the right edge, so
    // it must be placed again.
    lay_out();
}

// Called every frame, but it starts a dressing only when the record's "w" differs from worn_. An
// empty record leaves the hero in the last look instead of undressing him.
void HeroPick::wear_record() {
    if (!feed_.me) return;
    const nlohmann::json me = feed_.me();
    const nlohmann::json& w = obj(me, "w");
    if (w.empty() || w == worn_) return;
    worn_ = w;
    Actor* actor = stage_->actor();
    spawn(actor, actor->wear(worn_, feed_.dress));
}

void HeroPick::process(const double dt) {
    wear_record();
    ping_t_ += dt;
    if (ping_t_ >= PING_SEC) {
        ping_t_ = 0.0;
        update_ping();
    }
}

// Claims key and text events ahead of the other controls; pointer events are left alone, so the
// stage and the button still get them.
bool HeroPick::early_input(const InputEvent& event) {
    // Keys would reach the hidden HUD and walk the hero unseen.
    return event.kind == InputEvent::Kind::key || event.kind == InputEvent::Kind::text;
}

// Waits REPORT_SEC so that the logged places are those of the settled layout. The button is given
// by its centre, the panel by its corner and size, all converted by Screen::px.
Task<void> HeroPick::report_later() {
    co_await wait(REPORT_SEC);
    const auto at = [this](const float v) { return ui::Screen::px(this, v); };
    const Rect2 b = button_->screen_rect(), p = panel_->screen_rect();
    logf("L14 pick btn {} {}", at(b.position.x + b.size.x * 0.5f), at(b.position.y + b.size.y * 0.5f));
    logf("L14 pick panel {} {} {} {}", at(p.position.x), at(p.position.y), at(p.size.x), at(p.size.y));
}

}  // namespace olg::game
