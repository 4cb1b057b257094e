// A WebSocket client (ws:// and wss://) on Boost.Beast, driven from the frame loop: poll() runs the
// I/O that is ready and returns at once; no threads of ours.
//
//   WebSocketClient ws;
//   ws.set_handshake_headers({"Cookie: ep_s=" + cookie});
//   ws.connect("wss://game.example/api/ws");
//   ... every frame:
//   ws.poll();
//   if (ws.state() == WsState::open) { for (std::string& m : ws.take_messages()) handle(m); }
//   if (ws.state() == WsState::closed) log(ws.close_code(), ws.close_reason());
//
// Received text frames are limited to max_message_bytes (1 MiB by default): a larger one closes the
// link with 1009. A close from either side reports its code and reason; a link that ends without a
// close frame (refused, failed handshake, dropped connection) reports 1006 and the error text.
// wss checks the server's certificate against the system's CA store and its host name, with SNI.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace olg {

enum class WsState { idle, connecting, open, closing, closed };

inline constexpr int kWsCloseAbnormal = 1006;
inline constexpr std::size_t kWsDefaultMessageCap = 1024 * 1024;

class WebSocketClient {
public:
    WebSocketClient();
    ~WebSocketClient();
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    // Settings used by the next connect().
    void set_handshake_headers(std::vector<std::string> lines);  // "Name: value"
    void set_max_message_bytes(std::size_t bytes);
    void set_connect_timeout(double seconds);  // TCP, TLS and the handshake together; 10 s by default
    void set_ca_file(std::string pem_path);     // extra trust anchors instead of the system store (tests)

    // Drops any previous connection (silently) and starts a new attempt. A URL that is not ws:// or
    // wss:// ends the attempt at once: closed with 1006.
    void connect(std::string_view url);
    // Sends a close frame with this code once the queued frames are out; nothing when not open.
    void close(int code = 1000, std::string_view reason = {});

    // Queues one text frame; false (nothing sent) unless the link is open.
    bool send_text(std::string text);

    void poll();

    WsState state() const;
    // The text frames received since the last call, in order.
    std::vector<std::string> take_messages();
    int close_code() const;
    const std::string& close_reason() const;

private:
    class Impl;  // keeps Boost out of this header
    std::unique_ptr<Impl> impl_;
};

}  // namespace olg
