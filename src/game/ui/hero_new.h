// HeroNew: the screen on which an account without a hero makes one: race, sex and hair chips, the
// name, and the hero on a lit, slowly dressed 3D preview. On success (or when the server says the
// account has a hero already) it emits `done` with the new hero's id; the main node then enters
// again. Refusals are shown on the screen and keep every choice and the typed name.
//
//   auto make = std::make_unique<HeroNew>();          // Main's api, catalogue and model registry
//   make->done.connect(main, [main](const std::string&) { spawn(main, main->enter()); });
//
// Lines: "G7g2 hero new screen" when built, "3D26 preview <race>_<sex>" at every dressing,
// "G7g2 hero made <id>" before `done`.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/ui/control.h"
#include "ui/parts/chips.h"

namespace olg {
class Label;
class LineEdit;
class ScrollContainer;
}  // namespace olg

namespace olg::ui {
class GoldButton;
class Modal;
}  // namespace olg::ui

namespace olg::game {

class Api;
class HeroStage;
class Models;

class HeroNew : public Control {
public:
    static constexpr float W = 400.0f;
    static constexpr float PREVIEW_H = 260.0f;
    static constexpr int VIEW_W = 360, VIEW_H = 260;  // the preview's pixels at content scale 1
    static constexpr float CAM_FOV = 32.0f;
    static constexpr glm::vec3 CAM_AT_FROM{0.0f, 1.0f, 4.6f};
    static constexpr glm::vec3 CAM_LOOK{0.0f, 0.95f, 0.0f};
    static constexpr float BODY_H = 1.9f;
    static constexpr float BODY_YAW = 0.35f;
    static constexpr size_t NAME_LEAST = 2, NAME_MOST = 24;  // characters, not bytes

    static const std::vector<ui::Chips::Item>& RACES();
    static const std::vector<ui::Chips::Item>& SEXES();

    HeroNew();  // reads Main's api, data and models once it is in the tree
    HeroNew(Api* api, nlohmann::json catalogue, Models* models);

    Signal<const std::string&> done;

    // The text for a refusal code of the creation request.
    static std::string error_text(const std::string& code);
    // {"bd": race_sex, "hr": hair}: the look the preview wears and the request carries.
    static nlohmann::json look_of(const std::string& race, const std::string& sex, const std::string& hair);
    // "Лысый" first, then the catalogue's "dress" → "hair" entries in order, captioned by "n" or the key.
    static std::vector<ui::Chips::Item> hair_items(const nlohmann::json& catalogue);

    const std::string& race() const { return race_; }
    const std::string& sex() const { return sex_; }
    const std::string& hair() const { return hair_; }
    bool sending() const { return sending_; }
    HeroStage* stage() const { return stage_; }
    ui::Chips* race_chips() const { return races_; }
    ui::Chips* sex_chips() const { return sexes_; }
    ui::Chips* hair_chips() const { return hairs_; }
    LineEdit* name_field() const { return name_; }
    Label* message() const { return message_; }
    ui::GoldButton* create_button() const { return create_; }
    ScrollContainer* scroll() const { return scroll_; }

protected:
    void ready() override;
    void size_changed() override;
    void process(double dt) override;

private:
    void build();
    void build_preview(Control* box);
    void fit();
    void dress();
    void submit();
    void say(const std::string& text);
    Task<void> send(std::string name);

    bool from_main_;
    Weak<Api> api_;
    nlohmann::json catalogue_;
    Weak<Models> models_;
    std::string race_ = "human", sex_ = "m", hair_;
    bool sending_ = false;

    ui::Modal* modal_ = nullptr;
    ScrollContainer* scroll_ = nullptr;
    Control* form_ = nullptr;
    HeroStage* stage_ = nullptr;
    ui::Chips* races_ = nullptr;
    ui::Chips* sexes_ = nullptr;
    ui::Chips* hairs_ = nullptr;
    LineEdit* name_ = nullptr;
    Label* message_ = nullptr;
    ui::GoldButton* create_ = nullptr;
};

}  // namespace olg::game
