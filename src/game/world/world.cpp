#include "game/world/world.h"

#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "engine/ui/canvas_layer.h"
#include "game/main.h"
#include "game/net/world_net.h"
#include "game/world/hud.h"

namespace olg::game {
namespace {

struct Farewell {
    const char* why;
    const char* text;
};
constexpr Farewell kFarewells[] = {
    {"dup", "Герой открыт в другом окне"},
    {"auth", "Сеанс закончился — войдите заново"},
    {"maint", "Техработы — зайдите чуть позже"},
};

}  // namespace

World::World(Main* main) : Node("World"), main_(main) {}

Hud* World::hud() const { return hud_.get(); }

nlohmann::json World::join_message(const nlohmann::json& catalogue, const std::string& scene,
                                   const std::string& char_id) {
    const nlohmann::json& spawn = arr(obj(obj(catalogue, "scenes"), scene), "spawn");
    const auto at = [&](size_t i) { return i < spawn.size() ? as_num(spawn[i], 0.0) : 0.0; };
    return {{"t", "join"}, {"charId", char_id}, {"scene", scene}, {"x", at(0)}, {"y", at(1)},
            {"r", at(2)},  {"pk", 0},           {"away", 0},      {"rd", 0}};
}

void World::ready() {
    Main* main = main_.get();
    if (!main) return;
    auto hud = std::make_unique<Hud>();
    hud->set_world(this);
    hud_ = main->ui->add_child(std::move(hud));
    scene_id_ = START_SCENE;
    main->net->message.connect(this, [this](const nlohmann::json& m) { on_message(m); });
    main->net->open();
    main->net->send(join_message(main->data, scene_id_, main->char_id));
    logf("G0 world {}", escape_log(scene_id_));
}

void World::exit_tree() {
    if (Hud* h = hud_.get()) h->queue_free();
}

void World::on_message(const nlohmann::json& m) {
    if (str(m, "t") != "bye") return;
    Main* main = main_.get();
    if (!main) return;
    const std::string why = str(m, "why");
    main->net->close();
    if (why == "reset") {
        spawn(main, main->after_reset());
        return;
    }
    for (const auto& f : kFarewells) {
        if (why == f.why) {
            if (Hud* h = hud_.get()) h->toast(f.text, true, BYE_TOAST_SEC);
        }
    }
}

}  // namespace olg::game
