#include "game/world/hud.h"

#include "engine/core/log.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "game/hero.h"
#include "game/launch_options.h"
#include "game/launch_string.h"
#include "game/main.h"
#include "game/ui/settings.h"
#include "ui/parts/gold_button.h"
#include "ui/parts/modal.h"
#include "ui/parts/toast.h"
#include "ui/parts/win_frame.h"
#include "game/world/minimap.h"
#include "game/world/world.h"

namespace olg::game {

Hud::Hud() : Control("Hud") {
    set_mouse_filter(MouseFilter::ignore);
}

void Hud::ready() {
    set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    toasts_ = make_child<ui::Toast>();
    toasts_->place();
    auto* mini = make_child<Minimap>();
    mini->set_world(world_.get());
    mini_ = mini;
    open_window(start_window(launch_options().ui, launch_options().hash));
}

std::string Hud::start_window(const std::string& ui_option, const std::string& hash) {
    return ui_option.empty() ? LaunchString::parse(hash).ui : ui_option;
}

void Hud::open_window(const std::string& kind) {
    if (kind != "settings") return;
    if (ui::WinFrame* open = window_.get()) open->close();
    auto frame = std::make_unique<ui::WinFrame>();
    frame->setup("Настройки", CanvasTexture::load("ui/icons/gear.png"), std::make_unique<Settings>());
    frame->set_bounds({-1, 0});
    ui::WinFrame* shown = add_child(std::move(frame));
    window_ = shown;
    const Main* main = Main::of(this);
    if (Hero* hero = main ? main->hero.get() : nullptr) {
        shown->set_gold(hero->v.gold());
        hero->changed.connect(shown, [shown](const HeroView& v) { shown->set_gold(v.gold()); });
    }
}

void Hud::set_world(World* world) { world_ = world; }
World* Hud::world() const { return world_.get(); }
Minimap* Hud::mini() const { return mini_.get(); }

void Hud::set_scene(const std::string&, const nlohmann::json&) {}
void Hud::set_net(bool) {}
void Hud::set_fps(double) {}
void Hud::set_hero(const std::string&, int) {}
void Hud::joy(bool, glm::vec2, glm::vec2) {}

glm::vec2 Hud::joy_home() const {
    const glm::vec2 view = size();
    return {ui::T::SAFE.left + 110.0f, view.y - ui::T::SAFE.bottom - 100.0f};
}

bool Hud::phone() const { return ui::T::is_phone(size()); }
bool Hud::land() const { return ui::T::is_land(size()); }

void Hud::close_win() {
    if (ui::WinFrame* open = window_.get()) open->close();
}

void Hud::open_venue(const std::string&, const std::string&) {}

void Hud::toast(const std::string& text, bool err, double sec) {
    if (text.empty() || !toasts_) return;
    toasts_->push(text, nullptr, err, sec);
}

void Hud::resolve(bool answer) {
    if (auto done = std::exchange(answer_, nullptr)) done->complete(answer);
    if (ui::Modal* m = question_.get()) m->queue_free();
    question_.reset();
}

Task<bool> Hud::ask(std::string title, std::string text, std::string btn) {
    resolve(false);
    log_info("G4 ask " + escape_log(title));
    auto modal = ui::Modal::center(ASK_W);
    VBoxContainer* box = modal->box();
    box->make_child<Label>(title, "Title")->set_theme_type_variation("H3");
    auto* body = box->make_child<Label>(text, "Text");
    body->set_autowrap(true);
    auto* row = box->make_child<HBoxContainer>("Buttons");
    auto* cancel = row->add_child(ui::GoldButton::make("Отмена", false));
    auto* yes = row->add_child(ui::GoldButton::make(btn));
    for (Control* b : {static_cast<Control*>(cancel), static_cast<Control*>(yes)})
        b->set_h_size_flags(SizeFlags::expand_fill);
    cancel->pressed.connect(this, [this] { resolve(false); });
    yes->pressed.connect(this, [this] { resolve(true); });
    question_ = add_child(std::move(modal));
    auto answer = std::make_shared<Completion<bool>>();
    answer_ = answer;
    const bool result = co_await *answer;
    co_return result;
}

}  // namespace olg::game
