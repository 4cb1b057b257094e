// PartyPanel: the HUD's panel of the player's party (node "Party"): a line per member with power,
// leader mark and whereabouts, the leave button while in a party, and the pending invitation with
// its yes and no buttons. The HUD hands it invitations (`invite`) and redraws it on its tick
// (`draw`), which also lets an invitation run out; the panel's buttons only signal, the HUD sends.
//
//   party->invite(m);                                   // "pinv" {"from", "name", "gz"}
//   party->draw(w->party(), w->scene_id(), main->char_id, scene_name);   // every 0.25 s
//   if (auto a = party->answer(true)) party_send(a->t, a->id);        // "pyes" with the inviter
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/signal.h"
#include "engine/ui/canvas.h"
#include "engine/ui/panel_container.h"

namespace olg {
class Button;
class Label;
class VBoxContainer;
}  // namespace olg

namespace olg::game {

class PartyPanel : public PanelContainer {
public:
    static constexpr int64_t INV_MS = 60000;  // an invitation's life

    struct Invite {
        std::string from;  // the inviter's hero id
        std::string name;
        int gz = 0;
        int64_t until = 0;  // monotonic ms
    };
    struct Line {
        std::string text;
        Color color;
    };
    struct Answer {
        std::string t;   // "pyes" or "pno"
        std::string id;  // the inviter
    };
    using SceneName = std::function<std::string(const std::string& scene_id)>;

    PartyPanel();

    // Takes an invitation in place of a pending one; false (logged, nothing kept) without "from",
    // since its answer would go to nobody.
    bool invite(const nlohmann::json& m, int64_t now_ms);
    // Drops the pending invitation and says what to send; none without one.
    std::optional<Answer> answer(bool yes);
    const std::optional<Invite>& inv() const { return inv_; }

    // Lets a run-out invitation go, then rebuilds the panel when party, invitation or scene
    // changed since the last drawing; true when it rebuilt.
    bool draw(const nlohmann::json& party, const std::string& scene, const std::string& me_id,
              const SceneName& scene_name, int64_t now_ms);
    // The next drawing rebuilds.
    void dirty() { key_.clear(); }

    // The member lines of a party, in its order.
    static std::vector<Line> lines(const nlohmann::json& party, const std::string& me_id, const std::string& scene,
                                   const SceneName& scene_name);
    // Where a member is, as the panel says it.
    static std::string where(const nlohmann::json& member, const std::string& scene, const SceneName& scene_name);
    static std::string invite_text(const Invite& inv);

    Signal<bool> answered;  // yes or no pressed
    Signal<> leave;         // the leave button pressed

    Button* yes() const { return yes_; }
    Button* no() const { return no_; }
    Button* leave_button() const { return leave_; }
    VBoxContainer* list() const { return list_; }

private:
    std::optional<Invite> inv_;
    std::string key_;
    VBoxContainer* list_ = nullptr;
    Control* inv_box_ = nullptr;
    Label* inv_text_ = nullptr;
    Button* leave_ = nullptr;
    Button* yes_ = nullptr;
    Button* no_ = nullptr;
};

}  // namespace olg::game
