// Fight: the fight session, the client half of the fight protocol. It sends the player's fight
// operations one at a time, over the world link when it is up ("fo", answered by an "fv" with the
// same "n") and by POST /fight otherwise or when the link does not answer within 4 s; it keeps the
// server's latest view (`v`) and the offset to the server's fight clock (`now`), polls while a
// fight runs, takes the views the server pushes, and closes finished fights that are off the map.
//
//   Fight* fight = main->make_child<Fight>(api, char_id, net);
//   fight->changed.connect(fmap, [fmap](const FightView& v) { fmap->redraw(v); });
//   fight->done.connect(world, [world](const FightView& v) { world->fight_over(v); });
//   bool ok = co_await fight->op("hit", button_arg);   // false: refused, or the session is gone
//
// Operations are serialised: a "tick" while another operation runs is dropped, every other one
// waits its turn. A REST fallback carries the "n" of the link operation it repeats, so the server
// can tell an operation it already took. Every operation runs as the session's own task, so a
// freed session sends nothing more and its callers resume with false.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/weak.h"
#include "game/fight_view.h"

namespace olg::game {

class Api;
class WorldNet;

class Fight : public Node {
public:
    static constexpr int64_t POLL_MIN = 200;      // ms: no poll sooner after the last answer
    static constexpr int64_t POLL_MAX = 3000;     // ms: longest gap between polls without the link
    static constexpr int64_t WS_WAIT = 4000;      // ms an operation waits for its "fv"
    static constexpr int64_t WS_QUIET = 6000;     // ms of silence on the link before a poll
    static constexpr int64_t REFUSAL_HOLD = 2000;  // ms added to the last answer after a refusal

    struct CodeText {
        const char* code;
        const char* text;
    };
    static constexpr CodeText ERR[] = {
        {"duel", "На вас напали — сначала бой"},
        {"too_many", "Слишком часто — подождите секунду"},
        {"net", "Нет связи с сервером"},
        {"maint_soon", "Скоро техработы — бой не начать"},
        {"forbidden", "Сеанс закончился — войдите заново"},
        {"not_found", "Герой не найден"},
    };
    static constexpr const char* ERR_OTHER = "Сервер не принял действие";
    static std::string error_text(std::string_view code);
    // Whether the toasts of an answer to this operation are shown as errors.
    static bool toasts_are_errors(std::string_view op);

    // net may be null: every operation then goes by REST.
    Fight(Api* api, std::string char_id, WorldNet* net);

    // The fight clock: the monotonic clock plus `off`, which is seeded from the wall clock and
    // learned from every "now" of the server.
    int64_t now() const;
    bool on() const { return v.running(); }

    Task<bool> op(std::string o, nlohmann::json arg = nullptr, std::optional<glm::vec2> aim = std::nullopt);
    Task<bool> start(std::string arg);  // false at once while a fight is on; then whether one is on
    Task<bool> go_mon(int i);           // "on" with "@" + i; then whether a fight is on

    // No operation runs or waits its turn.
    bool idle() const { return !busy && !queued(); }

    FightView v;
    const std::string char_id;
    int64_t off = 0;  // server fight clock less the monotonic clock
    bool busy = false;

    Signal<const FightView&> changed;  // every view taken, also an empty one
    Signal<const FightView&> done;     // once per fight, with its first view that has a result
    Signal<const std::string&, bool> said;

protected:
    void ready() override;
    void process(double dt) override;

private:
    Task<bool> run_op(std::string o, nlohmann::json arg, nlohmann::json aim);
    Task<bool> run_start(std::string arg);
    Task<bool> run_go_mon(int i);
    Task<void> run_alone(std::string o);
    void on_message(const nlohmann::json& m);
    void take(const nlohmann::json& answer, const std::string& name);
    bool queued() const { return next_ticket_ != serving_; }

    Weak<Api> api_;
    Weak<WorldNet> net_;
    int64_t last_answer_ = 0;             // monotonic clock of the last answer or push
    std::optional<int64_t> handled_t0_;   // the last fight whose end was handled
    std::optional<int64_t> seen_t0_;      // the last fight seen running, started or joined
    int64_t seq_ = 0;                     // the last "n" sent over the link
    int64_t waiting_n_ = 0;               // the "n" whose reply an operation waits for
    std::optional<nlohmann::json> reply_;
    uint64_t next_ticket_ = 0;            // operations waiting their turn, first come first served
    uint64_t serving_ = 0;
};

}  // namespace olg::game
