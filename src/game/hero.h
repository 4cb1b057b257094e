// Hero: the hero session. It holds the server's view of the player's hero (`v`), reads it again
// after every action and every 30 s, runs hero actions and guild requests one at a time, turns the
// server's refusals and notices into Russian lines (`said`) and reports active play time.
//
//   Hero* hero = main->make_child<Hero>(api, char_id);
//   hero->changed.connect(bag, [bag](const HeroView& v) { bag->redraw(v); });
//   hero->said.connect(hud, [hud](const std::string& t, bool err) { hud->toast(t, err); });
//   bool ok = co_await hero->act(item_action);     // false: refused, busy, or the session is gone
//
// The main node makes a new Hero at every entry into the world and frees the old one; every
// request of a session runs as the session's own task, so a freed session sends nothing more and
// its callers resume with false. An answer to a refresh that started before the view now shown
// was read is dropped: views never go back in time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/weak.h"
#include "game/hero_session.h"
#include "game/hero_view.h"

namespace olg::game {

class Api;

class Hero : public Node, public HeroSession {
public:
    static constexpr double PULSE_SEC = 60.0;
    static constexpr double IDLE_SEC = 120.0;
    static constexpr double REFRESH_SEC = 30.0;
    static constexpr double RETRY_SEC = 1.0;  // the second read after an action whose first read failed
    static constexpr int MIN_PULSE_MS = 1000;

    struct CodeText {
        const char* code;
        const char* text;
    };
    static constexpr CodeText ERR[] = {
        {"duel", "На вас напали — сначала бой"},
        {"in_fight", "В бою нельзя — подождите несколько секунд без ударов"},
        {"too_many", "Слишком часто — подождите"},
        {"net", "Нет связи с сервером"},
        {"forbidden", "Сеанс закончился — войдите заново"},
        {"not_found", "Герой не найден"},
    };
    static constexpr CodeText GUILD_ERR[] = {
        {"exists", "Гильдия с таким названием уже есть"},
        {"in_guild", "Сначала покиньте свою гильдию"},
        {"name_stop", "Такое название нельзя — выберите другое"},
        {"bad_name", "Введите название гильдии"},
        {"bad_key", "Введите название гильдии"},
        {"no_gold", "Не хватает золота"},
        {"rights", "Недостаточно прав"},
        {"muted", "Модератор закрыл вам чат на время"},
        {"empty", "Пустое сообщение"},
        {"no_guild", "Гильдии больше нет"},
        {"not_member", "Вы больше не в этой гильдии"},
    };
    // Guild routes and the line a success says; "chat" says nothing, other routes "Готово".
    static constexpr CodeText GUILD_DONE[] = {
        {"create", "Гильдия основана!"},
        {"join", "Вы вступили в гильдию"},
        {"leave", "Вы покинули гильдию"},
        {"donate", "Взнос в казну принят"},
        {"chat", ""},
    };

    // The line for a refused action; "Не вышло: " + code for codes outside the table.
    static std::string error_text(std::string_view code);
    // The line for a refused guild request: the guild table, then the action table.
    static std::string guild_error_text(std::string_view code);
    // The line for a guild request that went through; "" for routes that say nothing ("chat").
    static std::string guild_done_text(std::string_view route);
    // Whether a server toast is a warning.
    static bool is_warning(std::string_view toast);

    Hero(Api* api, std::string char_id);

    Task<bool> refresh();
    // a: a ServerAction [name, args]. False at once while another request runs or for an empty a.
    Task<bool> act(nlohmann::json a) override;
    Task<bool> guild(std::string route, nlohmann::json body) override;
    std::string hero_id() const override { return char_id; }
    // Merges a partial view (a finished fight's "hv"); nothing before the first view.
    void patch(const nlohmann::json& d);

    // Whether the window has the input focus; without a query the window counts as focused.
    void set_focus_query(std::function<bool()> has_focus) { has_focus_ = std::move(has_focus); }

    const std::string char_id;
    bool busy = false;
    std::string view_error;  // why the last view read failed ("net", "forbidden" ...); "" after a good one

protected:
    void ready() override;
    void process(double dt) override;

private:
    Task<bool> read_view();
    Task<bool> run_act(nlohmann::json a);
    Task<bool> run_guild(std::string route, nlohmann::json body);
    Task<void> send_pulse(int64_t active_ms);
    Task<void> timed_refresh();

    Weak<Api> api_;
    std::function<bool()> has_focus_;
    double refresh_s_ = 0.0;
    double pulse_s_ = 0.0;
    double idle_s_ = 0.0;
    double active_ms_ = 0.0;
    uint64_t reads_started_ = 0;  // generation of the latest refresh that was started
    uint64_t shown_read_ = 0;     // generation of the refresh whose view `v` holds
};

}  // namespace olg::game
