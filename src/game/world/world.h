// World: the world controller. This first cut is the least the session flow needs: it puts the
// HUD on the interface layer, opens the link and joins the catalogue's spawn scene, reacts to the
// link's farewell (a reset hands over to the main node; the other farewells toast for 8 s), and
// frees the HUD when it leaves. Walking, scenes and fights come with the game-world issues.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/node.h"

namespace olg::game {

class Hud;
class Main;

class World : public Node {
public:
    static constexpr const char* START_SCENE = "city";
    static constexpr double BYE_TOAST_SEC = 8.0;

    explicit World(Main* main);

    Hud* hud() const;
    const std::string& scene_id() const { return scene_id_; }

    // The "join" for a scene of the catalogue at its spawn point.
    static nlohmann::json join_message(const nlohmann::json& catalogue, const std::string& scene,
                                       const std::string& char_id);

protected:
    void ready() override;
    void exit_tree() override;

private:
    void on_message(const nlohmann::json& m);

    Weak<Main> main_;
    Weak<Hud> hud_;
    std::string scene_id_;
};

}  // namespace olg::game
