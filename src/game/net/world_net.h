// WorldNet: the client's one WebSocket link to the game server, for room traffic, fight operations
// and a ping. It keeps itself alive: it reconnects after 1, 2, 4, 8 and then every 15 s spent
// closed, replays the last "join" after every (re)connect, and stops for good on the close codes
// 4001, 4003, 4503 and 4010, which it turns into a local message {"t": "bye", "why": ...}.
//
//   WorldNet* net = main->make_child<WorldNet>(api);   // created stopped
//   net->message.connect(world, [world](const nlohmann::json& m) { world->on_message(m); });
//   net->open();
//   net->send({{"t", "join"}, {"s", "city"}});          // remembered and replayed after reconnects
//
// Everything happens in process(): the socket is polled, frames are decoded and emitted in the
// order received. Frames that are not JSON objects are dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/weak.h"

namespace olg {
class WebSocketClient;
}

namespace olg::game {

class Api;

class WorldNet : public Node {
public:
    static constexpr double PING_S = 5.0;
    static constexpr double FIRST_PAUSE_S = 1.0;
    static constexpr double MAX_PAUSE_S = 15.0;
    static constexpr std::size_t INBOUND_BYTES = 1024 * 1024;

    // The close codes after which the link stops, with the word its "bye" carries.
    struct StopCode {
        int code;
        const char* why;
    };
    static constexpr StopCode CLOSE_STOP[] = {{4001, "dup"}, {4003, "auth"}, {4503, "maint"}, {4010, "reset"}};
    // The "why" of a terminal close code; nullopt for every other code.
    static std::optional<std::string> stop_word(int close_code);

    // Where the link is in its cycle; for read-outs ("connecting…") and tests.
    enum class Phase { stopped, connecting, open, closing, waiting };

    explicit WorldNet(Api* api);
    ~WorldNet() override;

    void open();   // leaves the stopped state and starts an attempt at once
    void close();  // stops: no further attempts, the socket is closed, `on` false
    // Sends m as one text frame when the link is up; otherwise drops it (a "join" is remembered
    // either way). True when the frame went out.
    bool send(const nlohmann::json& m);

    bool on() const { return on_; }
    int rtt() const { return rtt_; }
    const nlohmann::json& last_join() const { return join_; }
    Phase phase() const;

    Signal<const nlohmann::json&> message;  // a received message, or the local "bye"
    Signal<bool> state;                     // the link went up (true) or down (false)

protected:
    void process(double dt) override;

private:
    void connect();
    void on_open_frame(double dt);
    void on_closed_frame(double dt);
    void report_state();

    Weak<Api> api_;
    std::unique_ptr<WebSocketClient> socket_;
    std::unique_ptr<WebSocketClient> retiring_;  // a closed-by-us socket, polled until its close is out
    nlohmann::json join_ = nlohmann::json::object();
    bool on_ = false;
    int rtt_ = 0;
    bool stopped_ = true;
    bool close_logged_ = false;
    uint64_t attempt_ = 0;  // changes with every attempt and every close(), so handlers' calls are seen
    double closed_s_ = 0.0;
    double pause_s_ = FIRST_PAUSE_S;
    double ping_s_ = 0.0;
    std::optional<bool> reported_;
};

}  // namespace olg::game
