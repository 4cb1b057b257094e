// One world link: a WebSocket on /api/ws. Text frames go to the game; the game's messages are
// queued and written one at a time; ping control frames every two seconds measure the round trip.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "tools/standin/server_impl.h"

namespace olg::standin {

class WsSession : public std::enable_shared_from_this<WsSession> {
public:
    WsSession(tcp::socket&& socket, Server::Impl& server);

    void run(Request req, std::string cookie);
    void send(std::string text);
    // Closes with a close frame of this code and reason; 0 drops the connection without one.
    void close(int code, std::string reason = "");
    int rtt_ms() const { return rtt_ms_; }
    const std::string& address() const { return address_; }

    static constexpr int kPingMs = 2000;

private:
    void on_accept(beast::error_code ec);
    void read();
    void on_read(beast::error_code ec);
    void write_next();
    void ping();
    void close_now();
    void finish();

    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer buffer_;
    asio::steady_timer ping_timer_;
    Server::Impl& server_;
    std::string cookie_;
    LinkId id_ = 0;
    std::deque<std::string> queue_;
    bool writing_ = false;
    bool pinging_ = false;
    bool closing_ = false;
    bool close_sent_ = false;
    bool finished_ = false;
    int close_code_ = 1000;
    std::string close_reason_;
    int64_t ping_sent_ms_ = 0;
    int rtt_ms_ = 0;
    std::string address_;  // the peer's, taken when the link came
};

}  // namespace olg::standin
