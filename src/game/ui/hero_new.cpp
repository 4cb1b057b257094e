#include "game/ui/hero_new.h"

#include "engine/core/text.h"
#include "engine/io/json_read.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "game/net/api.h"
#include "game/ui/login.h"
#include "ui/parts/gold_button.h"
#include "ui/parts/modal.h"
#include "ui/t.h"

namespace olg::game {

HeroNew::HeroNew(Api* api) : Control("HeroNew"), api_(api) {}

void HeroNew::ready() {
    set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    ui::Modal* modal = add_child(ui::Modal::center(Login::PANEL_W));
    VBoxContainer* box = modal->box();
    auto* title = box->make_child<Label>("Новый герой", "Title");
    title->set_theme_type_variation("Title");
    title->set_horizontal_alignment(HAlign::center);
    name_ = box->make_child<LineEdit>("", "NameField");
    name_->set_placeholder("Имя героя");
    name_->set_max_length(24);
    name_->set_custom_minimum_size({0, ui::T::FIELD_H});
    message_ = box->make_child<Label>("", "Message");
    message_->set_theme_type_variation("Err");
    message_->set_autowrap(true);
    message_->hide();
    create_ = box->add_child(ui::GoldButton::make("Создать героя"));
    create_->set_name("Create");
    create_->set_custom_minimum_size({0, ui::T::BTN_H});
    create_->pressed.connect(this, [this] {
        if (!create_->is_disabled()) spawn(this, create());
    });
    name_->text_submitted.connect(this, [this](const std::string&) {
        if (!create_->is_disabled()) spawn(this, create());
    });
    name_->grab_focus();
}

Task<void> HeroNew::create() {
    Api* api = api_.get();
    if (!api) co_return;
    create_->set_disabled(true);
    message_->hide();
    nlohmann::json body = {{"name", std::string(trim(name_->text()))}, {"bd", "human_m"}, {"hr", ""}};
    Task<ApiResult> call = api->call_api("POST", "/hero/new", std::move(body));
    const ApiResult r = co_await call;
    create_->set_disabled(false);
    const std::string error = str(r.data, "error");
    if (r.ok || error == "has_hero") {
        done.emit(str(r.data, "id"));
        co_return;
    }
    message_->set_text("Не вышло: " + (error.empty() ? std::string("net") : error));
    message_->show();
}

}  // namespace olg::game
