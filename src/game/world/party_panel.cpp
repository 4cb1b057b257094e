/*
 * Builds the party panel's widgets once, in the constructor, and afterwards shows, hides and
 * refills them. Taking or answering an invitation changes the stored one and clears the remembered
 * key; draw composes a fresh key and rebuilds when the two differ. A press on a button only emits
 * a signal, so the owner has to call answer to obtain the reply, and nothing changes on screen
 * before the next draw.
 */
#include "game/world/party_panel.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/view_read.h"
#include "ui/parts/gold_button.h"
#include "ui/t.h"

namespace olg::game {

using ui::T;

PartyPanel::PartyPanel() : PanelContainer("Party") {
    set_theme_type_variation("HudPanel");
    set_custom_minimum_size({T::PARTY_W, 0.0f});
    auto* col = make_child<VBoxContainer>("Col");
    auto* head = col->make_child<HBoxContainer>("Head");
    auto* title = head->make_child<Label>("Группа", "Title");
    title->set_theme_type_variation("HudSmall");
    title->set_h_size_flags(SizeFlags::expand_fill);
    title->set_mouse_filter(MouseFilter::ignore);
    leave_ = head->make_child<Button>("Выйти", "Leave");
    leave_->set_theme_type_variation("Chip");
    leave_->set_focus_mode(FocusMode::keep);
    leave_->pressed.connect(this, [this] { leave.emit(); });
    list_ = col->make_child<VBoxContainer>("List");
    list_->set_mouse_filter(MouseFilter::ignore);
    auto* inv = col->make_child<VBoxContainer>("Inv");
    inv_box_ = inv;
    inv_text_ = inv->make_child<Label>("", "Text");
    inv_text_->set_theme_type_variation("HudSmall");
    inv_text_->set_autowrap(true);
    inv_text_->set_mouse_filter(MouseFilter::ignore);
    auto* btns = inv->make_child<HBoxContainer>("Btns");
    btns->set_theme_type_variation("Row4");
    yes_ = btns->add_child(ui::GoldButton::make("Принять"));
    yes_->set_name("Yes");
    no_ = btns->add_child(ui::GoldButton::make("Отказать", false));
    no_->set_name("No");
    for (Button* b : {yes_, no_}) {
        b->set_h_size_flags(SizeFlags::expand_fill);
        b->set_focus_mode(FocusMode::keep);
    }
    yes_->pressed.connect(this, [this] { answered.emit(true); });
    no_->pressed.connect(this, [this] { answered.emit(false); });
    inv->hide();
    // The panel stays hidden until a draw finds a party or an invitation to show.
    hide();
}

// The lifetime counts from now_ms, so draw must be given the same clock: an invitation taken at
// 5000 runs out at 65000. A missing name or power gets a default; only the sender's id is
// indispensable.
bool PartyPanel::invite(const nlohmann::json& m, const int64_t now_ms) {
    const std::string from = id_text(m, "from");
    if (from.empty()) {
        logf("G4 pinv without from: {}", escape_log(m.dump()));
        return false;
    }
    inv_ = Invite{.from = from, .name = str(m, "name", "Герой"), .gz = num(m, "gz", 0), .until = now_ms + INV_MS};
    dirty();
    return true;
}

// The inviter's id is copied out before the reset destroys it. A second press finds no invitation
// and gets nullopt, so one invitation yields at most one reply.
std::optional<PartyPanel::Answer> PartyPanel::answer(const bool yes) {
    if (!inv_) return std::nullopt;
    Answer a{.t = yes ? "pyes" : "pno", .id = inv_->from};
    inv_.reset();
    dirty();
    return a;
}

std::string PartyPanel::invite_text(const Invite& inv) {
    return fmt::format("{} (Мощь {}) зовёт вас в группу", inv.name, inv.gz);
}

// The order of the checks matters: a member who is offline is reported so even if the record still
// carries a scene id. A scene for which no name is found is shown by its id.
std::string PartyPanel::where(const nlohmann::json& member, const std::string& scene, const SceneName& scene_name) {
    if (num(member, "on", 0) != 1) return "нет связи";
    const std::string s = id_text(member, "s");
    if (s.empty()) return "не в мире";
    if (s == scene) return "рядом";
    const std::string name = scene_name ? scene_name(s) : std::string();
    return name.empty() ? s : name;
}

std::vector<PartyPanel::Line> PartyPanel::lines(const nlohmann::json& party, const std::string& me_id,
                                                const std::string& scene, const SceneName& scene_name) {
    std::vector<Line> out;
    const std::string lead = id_text(party, "lead");
    for (const auto& m : arr(party, "m")) {
        if (!m.is_object()) continue;
        const std::string id = id_text(m, "id");
        // The emptiness check keeps a member without an id from passing for the player's own hero
        // when me_id is empty too; the leader test below is guarded the same way.
        const bool me = !me_id.empty() && id == me_id;
        std::string text = fmt::format("{} · Мощь {}", str(m, "name"), num(m, "gz", 0));
        if (!lead.empty() && id == lead) text += " · вожак";
        if (!me) text += " · " + where(m, scene, scene_name);
        out.push_back({std::move(text), me ? T::NAME_ME : T::NAME_PARTY});
    }
    return out;
}

bool PartyPanel::draw(const nlohmann::json& party, const std::string& scene, const std::string& me_id,
                      const SceneName& scene_name, const int64_t now_ms) {
    // The limit itself counts as run out: with until at 65000 the invitation survives a draw at
    // 64999 and is gone at 65000.
    if (inv_ && inv_->until - now_ms <= 0) inv_.reset();
    const bool in_party = party.is_object() && !arr(party, "m").empty();
    const nlohmann::json inv_j = inv_ ? nlohmann::json{{"from", inv_->from}, {"name", inv_->name}, {"gz", inv_->gz},
                                                       {"until", inv_->until}}
                                      : nlohmann::json::object();
    // Even with nothing to show the key holds "{}{}", so the empty key_ of a new or dirty panel
    // differs from it and forces a rebuild. me_id and the scene names are not part of the key: a
    // change in them alone appears with the next rebuild.
    std::string key = (in_party ? party.dump() : std::string("{}")) + inv_j.dump() + scene;
    if (key == key_) return false;
    key_ = std::move(key);
    set_visible(in_party || inv_);
    leave_->set_visible(in_party);
    list_->remove_all_children();
    if (in_party) {
        for (const Line& l : lines(party, me_id, scene, scene_name)) {
            auto* row = list_->make_child<Label>(l.text, "Line");
            row->set_theme_type_variation("HudSmall");
            row->set_font_color(l.color);
            row->set_mouse_filter(MouseFilter::ignore);
        }
    }
    inv_box_->set_visible(inv_.has_value());
    if (inv_) inv_text_->set_text(invite_text(*inv_));
    return true;
}

}  // namespace olg::game
