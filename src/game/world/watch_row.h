// WatchRow: the spectator's row over an arena match: a tomato button for each fighter and "Уйти".
// It only signals; the HUD sends "tom" and "watch" {"on": 0}, and the world removes the row when
// the server's teleport takes the player back.
//
//   auto row = std::make_unique<WatchRow>(a, b);    // fighters {"id", "name"}
//   row->tomato.connect(hud, [](const std::string& id) { ... });
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/signal.h"
#include "engine/ui/box_container.h"
#include "engine/ui/style_box.h"

namespace olg::game {

class WatchRow : public HBoxContainer {
public:
    static constexpr float TOP = 64.0f;   // below the top inset
    static constexpr float SPAN = 420.0f; // centred as if this wide

    WatchRow(const nlohmann::json& a, const nlohmann::json& b);

    // Where it stands on a screen this wide.
    static glm::vec2 place(float view_w, const Margins& safe);

    Signal<const std::string&> tomato;  // a fighter's id
    Signal<> leave;
};

}  // namespace olg::game
