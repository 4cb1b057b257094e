/*
 * Drives one socket from process(): each frame polls it, handles the open or closed state, then
 * reports a change of `on_`. Opening, closing and retrying go through a few flags and an attempt
 * counter, which tells the frame code that a signal handler has called open() or close() in the
 * middle of it. A socket closed on request is moved aside and polled until it is done, so a new
 * one can start meanwhile.
 */
#include "game/net/world_net.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "engine/net/websocket_client.h"
#include "game/net/api.h"

namespace olg::game {
namespace {

// Server texts may carry broken UTF-8; a frame must never fail to encode.
std::string to_text(const nlohmann::json& m) { return m.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

}  // namespace

std::optional<std::string> WorldNet::stop_word(const int close_code) {
    for (const StopCode& stop : CLOSE_STOP)
        if (stop.code == close_code) return std::string(stop.why);
    return std::nullopt;
}

WorldNet::WorldNet(Api* api) : Node("WorldNet"), api_(api) {}

WorldNet::~WorldNet() = default;

void WorldNet::open() {
    // Does nothing while a link is up or being made. During a retry pause it goes on, so a call
    // then skips the rest of the wait and puts the pause back to 1 s.
    if (!stopped_ && (on_ || phase() == Phase::connecting)) return;
    stopped_ = false;
    closed_s_ = 0.0;
    pause_s_ = FIRST_PAUSE_S;
    connect();
}

void WorldNet::close() {
    stopped_ = true;
    ++attempt_;
    on_ = false;
    if (socket_) {
        socket_->close(1000);
        // Moving the socket out leaves socket_ null, while process() keeps polling the old one
        // even though the link is stopped; without that its close would get no more polls.
        retiring_ = std::move(socket_);
    }
    // Silent, like every stopped state; but the next open reports "up" again, so a listener that
    // came after the close learns it.
    reported_ = false;
}

bool WorldNet::send(const nlohmann::json& m) {
    if (!m.is_object()) {
        log_error("G0 ws send: not an object");
        return false;
    }
    // Stored before the link is checked, so a join made while offline returns false here but goes
    // out from on_open_frame() later.
    if (str(m, "t") == "join") join_ = m;
    if (!on_ || !socket_ || socket_->state() != WsState::open) return false;
    return socket_->send_text(to_text(m));
}

WorldNet::Phase WorldNet::phase() const {
    if (stopped_) return Phase::stopped;
    if (!socket_) return Phase::waiting;
    switch (socket_->state()) {
        case WsState::connecting: return Phase::connecting;
        case WsState::open: return Phase::open;
        case WsState::closing: return Phase::closing;
        case WsState::idle:
        case WsState::closed: break;
    }
    return Phase::waiting;
}

void WorldNet::connect() {
    ++attempt_;
    close_logged_ = false;
    const Api* api = api_.get();
    socket_ = std::make_unique<WebSocketClient>();
    socket_->set_handshake_headers(api ? api->ws_headers() : std::vector<std::string>{});
    socket_->set_max_message_bytes(INBOUND_BYTES);
    socket_->connect(api ? api->ws_url() : std::string());
}

void WorldNet::process(const double dt) {
    if (retiring_) {
        retiring_->poll();
        if (retiring_->state() == WsState::closed || retiring_->state() == WsState::idle) retiring_.reset();
    }
    if (stopped_ || !socket_) return;
    socket_->poll();
    // Taken before the handlers run. stopped_ alone would miss a handler that calls close() and
    // then open(), since it is false again afterwards; the counter has moved on.
    const uint64_t attempt = attempt_;
    switch (socket_->state()) {
        case WsState::open: on_open_frame(dt); break;
        case WsState::closed: on_closed_frame(dt); break;
        case WsState::idle:
        case WsState::connecting:
        case WsState::closing: break;
    }
    // A handler may have closed or reopened the link; that call set the state itself.
    if (stopped_ || attempt != attempt_) return;
    report_state();
}

void WorldNet::on_open_frame(const double dt) {
    if (!on_) {
        on_ = true;
        pause_s_ = FIRST_PAUSE_S;
        ping_s_ = 0.0;
        // The join leaves before this frame's messages are emitted and before report_state()
        // announces the link as up.
        if (!join_.empty()) socket_->send_text(to_text(join_));
    }
    ping_s_ += dt;
    if (ping_s_ >= PING_S) {
        ping_s_ = 0.0;
        socket_->send_text(to_text({{"t", "ping"}, {"at", clock().ticks_ms()}}));
    }
    const uint64_t attempt = attempt_;
    for (const std::string& text : socket_->take_messages()) {
        auto parsed = parse_json(text);
        if (!parsed || !parsed->is_object()) continue;
        const nlohmann::json m = std::move(*parsed);
        if (str(m, "t") == "pong") rtt_ = num(m, "rtt", 0);
        message.emit(m);
        // The rest of the batch came over the former link, so it is dropped once a handler has
        // closed or reopened it.
        if (stopped_ || attempt != attempt_) return;
    }
}

void WorldNet::on_closed_frame(const double dt) {
    if (!close_logged_) {
        close_logged_ = true;
        logf("G0 ws closed {} {}", socket_->close_code(), escape_log(socket_->close_reason()));
    }
    on_ = false;
    if (const auto why = stop_word(socket_->close_code())) {
        stopped_ = true;
        reported_ = false;
        state.emit(false);
        message.emit(nlohmann::json{{"t", "bye"}, {"why", *why}});
        return;
    }
    closed_s_ += dt;
    // Only closed frames add to closed_s_, so time spent connecting does not count. The pause
    // doubles up to its cap: 1, 2, 4, 8, then min(16, 15) = 15 s. A successful open sets it back
    // to 1.
    if (closed_s_ >= pause_s_) {
        closed_s_ = 0.0;
        pause_s_ = std::min(pause_s_ * 2.0, MAX_PAUSE_S);
        connect();
    }
}

void WorldNet::report_state() {
    // reported_ starts empty, which equals neither value, so the very first report is sent even
    // when the link is still down.
    if (reported_ == on_) return;
    reported_ = on_;
    state.emit(on_);
}

}  // namespace olg::game
