// ServerAction: an action the server hands out as [name, args] and takes back unchanged. Names
// beginning with "@" are handled in the client by the window or HUD that owns the button; every
// other name is a hero action for `act` of Hero. Actions stay plain JSON arrays; this reads them.
//
//   const std::string name = ServerAction::name(item["on"]);      // "equipGo"
//   if (ServerAction::is_client(a)) handle(name, ServerAction::args(a)); else co_await hero->act(a);
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace olg::ui {

class ServerAction {
public:
    ServerAction() = delete;

    // The first element when it is a text, else "".
    static std::string name(const nlohmann::json& action);
    // The second element when it is a list; a missing or malformed one counts as an empty list.
    static nlohmann::json args(const nlohmann::json& action);
    // A client action: its name begins with "@".
    static bool is_client(const nlohmann::json& action);
    // Something that can be run at all: a list whose first element is a non-empty text.
    static bool valid(const nlohmann::json& action);
};

}  // namespace olg::ui
