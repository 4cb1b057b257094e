/*
 * Runs the hero creation form: chips write the choice into race_, sex_ and hair_, each change
 * dresses the preview again, and the same look is posted to the server with the typed name.
 * ready() must settle the api, catalogue and models before build(), which reads them. The Enter
 * key and the button both lead through submit(), which checks the name, to send(), which makes the
 * request and either emits `done` or shows the refusal. fit() runs beside this on every frame and
 * keeps the scrolled form within the screen.
 */
#include "game/ui/hero_new.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/io/json_read.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/text_utf8.h"
#include "engine/ui/ui_root.h"
#include "game/main.h"
#include "game/net/api.h"
#include "game/view_read.h"
#include "game/ui/hero_stage.h"
#include "game/ui/centred_label.h"
#include "game/world/actor.h"
#include "game/world/models.h"
#include "ui/parts/gold_button.h"
#include "ui/parts/modal.h"
#include "ui/screen.h"
#include "ui/t.h"

namespace olg::game {
namespace {

// Server refusal codes and two codes raised here: submit() uses "bad_name" for a short name,
// send() uses "net" when there is no api or the reply carries no code.
const std::map<std::string, std::string>& errors() {
    static const std::map<std::string, std::string> table = {
        {"bad_name", "Имя — хотя бы 2 знака"},
        {"name_stop", "Такое имя нельзя — выберите другое"},
        {"too_many", "Слишком много попыток — подождите минуту"},
        {"forbidden", "Больше героев на этом аккаунте нельзя"},
        {"net", "Нет связи с сервером"},
    };
    return table;
}

}  // namespace

// The keys are data, not just ids: look_of() joins them to the sex key to form "bd". The default
// race_ must stay one of them.
const std::vector<ui::Chips::Item>& HeroNew::RACES() {
    static const std::vector<ui::Chips::Item> races = {{"human", "Люди"}, {"tusk", "Клыкачи"}, {"stub", "Коротышки"},
                                                       {"fox", "Лис"},    {"cat", "Кот"},      {"coon", "Енот"}};
    return races;
}

const std::vector<ui::Chips::Item>& HeroNew::SEXES() {
    static const std::vector<ui::Chips::Item> sexes = {{"m", "Мужчина"}, {"f", "Женщина"}};
    return sexes;
}

HeroNew::HeroNew() : Control("HeroNew"), from_main_(true) {}

// With from_main_ false, ready() leaves the given api, catalogue and models alone, so the screen
// works without a Main.
HeroNew::HeroNew(Api* api, nlohmann::json catalogue, Models* models)
    : Control("HeroNew"), from_main_(false), api_(api), catalogue_(std::move(catalogue)), models_(models) {}

// An unlisted code is shown as it came, so a new server refusal is still readable: "x1" gives "Не
// вышло: x1".
std::string HeroNew::error_text(const std::string& code) {
    const auto it = errors().find(code);
    return it != errors().end() ? it->second : "Не вышло: " + code;
}

// Both dress() and send() build the look here, so the preview and the created hero agree. "fox",
// "f" and "" give {"bd": "fox_f", "hr": ""}.
nlohmann::json HeroNew::look_of(const std::string& race, const std::string& sex, const std::string& hair) {
    return {{"bd", race + "_" + sex}, {"hr", hair}};
}

// The bald entry's key is the empty string, which is also the initial hair_, so it starts out
// selected.
std::vector<ui::Chips::Item> HeroNew::hair_items(const nlohmann::json& catalogue) {
    std::vector<ui::Chips::Item> items{{"", "Лысый"}};
    const nlohmann::json& hair = obj(obj(catalogue, "dress"), "hair");
    for (const auto& [key, entry] : hair.items()) {
        const std::string caption = str(entry, "n");
        items.emplace_back(key, caption.empty() ? key : caption);
    }
    return items;
}

// The order matters: build() needs the catalogue and models, fit() and the focus need the built
// controls, and dress() follows the actor's setup started in build_preview().
void HeroNew::ready() {
    if (from_main_) {
        if (const Main* main = Main::of(this)) {
            api_ = main->api;
            catalogue_ = main->data;
            models_ = main->models;
        }
    }
    set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    build();
    fit();
    name_->grab_focus();
    log_info("G7g2 hero new screen");
    dress();
}

void HeroNew::build() {
    modal_ = add_child(ui::Modal::center(W));
    // The form scrolls inside the panel when the screen is lower than the form (a sideways phone).
    scroll_ = modal_->box()->make_child<ScrollContainer>("Scroll");
    scroll_->set_drag_scroll(true);
    form_ = scroll_->make_child<VBoxContainer>("Form");
    add_centred(form_, "Новый герой", "Title", "Title");
    add_centred(form_, "Как вас звать в Ясноречье?", "Dim", "Subtitle");
    build_preview(form_);

    races_ = form_->make_child<ui::Chips>("Races");
    races_->set_items(RACES(), race_);
    // The field is set before dress() because dress() takes its look from the fields, not from an
    // argument.
    races_->changed.connect(this, [this](const std::string& key) {
        race_ = key;
        dress();
    });
    sexes_ = form_->make_child<ui::Chips>("Sexes");
    sexes_->set_items(SEXES(), sex_);
    sexes_->changed.connect(this, [this](const std::string& key) {
        sex_ = key;
        dress();
    });
    const std::vector<ui::Chips::Item> hair = hair_items(catalogue_);
    // A lone bald entry is no choice, so the row is left out; hairs_ and hair_chips() are then
    // null.
    if (hair.size() > 1) {
        hairs_ = form_->make_child<ui::Chips>("Hair");
        hairs_->set_items(hair, hair_);
        hairs_->changed.connect(this, [this](const std::string& key) {
            hair_ = key;
            dress();
        });
    }

    name_ = form_->make_child<LineEdit>("", "NameField");
    name_->set_placeholder("Имя героя");
    name_->set_max_length(NAME_MOST);
    name_->set_custom_minimum_size({0, ui::T::FIELD_H});
    name_->text_submitted.connect(this, [this](const std::string&) { submit(); });
    message_ = add_centred(form_, "", "Err", "Message");
    message_->set_autowrap(true);
    message_->hide();
    create_ = form_->add_child(ui::GoldButton::make("Создать героя"));
    create_->set_name("Create");
    create_->set_custom_minimum_size({0, ui::T::BTN_H});
    create_->pressed.connect(this, [this] { submit(); });
}

void HeroNew::build_preview(Control* box) {
    stage_ = box->make_child<HeroStage>("Preview", CAM_FOV, CAM_AT_FROM);
    stage_->set_custom_minimum_size({0, PREVIEW_H});
    const UiRoot* root = ui_root();
    // The preview renders at the interface scale to stay sharp but not below its base size: scale
    // 1.5 gives 540 by 390 pixels, scale 0.8 still gives 360 by 260.
    const float scale = std::max(1.0f, root ? root->interface_scale() : 1.0f);
    stage_->set_view_size({int(std::floor(VIEW_W * scale)), int(std::floor(VIEW_H * scale))});
    Actor* actor = stage_->actor();
    actor->set_rotation({0.0f, BODY_YAW, 0.0f});
    // Setup first: the default choice names the body an empty look loads; later choices swap it.
    spawn(actor, actor->setup(models_.get(), Actor::KNIGHT, BODY_H));
}

// Narrows the scrolled part to what the screen leaves once the panel's own margins are counted.
// The form's height follows its width (the chips wrap), so it is taken again after each layout.
void HeroNew::fit() {
    if (!scroll_ || !form_) return;
    const float screen_h = ui::Screen::size(this).y;
    const float chrome = modal_->panel()->theme_style_box("panel").minimum_size().y;
    const float room = std::max(0.0f, screen_h - 2.0f * ui::T::GAP - chrome);
    const float height = std::min(form_->minimum_size().y, room);
    // This runs every frame, so the size is set only when it differs; otherwise each frame would
    // ask for a new layout.
    if (height != scroll_->custom_minimum_size().y) scroll_->set_custom_minimum_size({0.0f, height});
}

void HeroNew::size_changed() { fit(); }

void HeroNew::process(double) { fit(); }

void HeroNew::dress() {
    if (!stage_) return;
    logf("3D26 preview {}", escape_log(race_ + "_" + sex_));
    Actor* actor = stage_->actor();
    spawn(actor, actor->wear(look_of(race_, sex_, hair_), obj(catalogue_, "dress")));
}

// Empty text clears and hides the message. Showing or hiding it changes the form's height, hence
// the fit().
void HeroNew::say(const std::string& text) {
    message_->set_text(text);
    message_->set_visible(!text.empty());
    fit();
}

void HeroNew::submit() {
    // Enter in the name field does not pass through the button, so its disabled state has to be
    // tested here too.
    if (sending_ || create_->is_disabled()) return;
    const std::string name(trim(name_->text()));
    // Length is counted in characters after trimming: "Ян" is 4 bytes but 2 characters and passes,
    // while " Я " counts as 1 and is refused without a request.
    if (utf8_length(name) < NAME_LEAST) {
        say(error_text("bad_name"));
        return;
    }
    spawn(this, send(name));
}

// The name is taken by value because the coroutine goes on after submit() has returned and its
// local string is gone.
Task<void> HeroNew::send(std::string name) {
    Api* api = api_.get();
    if (!api) {
        say(error_text("net"));
        co_return;
    }
    sending_ = true;
    create_->set_disabled(true);
    say("");
    // The look is copied before the wait, so chips changed while the request runs do not alter
    // what was sent.
    nlohmann::json body = look_of(race_, sex_, hair_);
    body["name"] = name;
    Task<ApiResult> call = api->call_api("POST", "/hero/new", std::move(body));
    const ApiResult r = co_await call;
    sending_ = false;
    create_->set_disabled(false);
    const std::string error = str(r.data, "error");
    // "has_hero" counts as success: the account has what this screen is for, so the player is let
    // through instead of being held at the form.
    if (r.ok || error == "has_hero") {
        const std::string id = id_text(r.data, "id");
        logf("G7g2 hero made {}", escape_log(id));
        done.emit(id);
        co_return;
    }
    say(error_text(error.empty() ? "net" : error));
}

}  // namespace olg::game
