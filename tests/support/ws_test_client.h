// A WebSocket client for tests against the stand-in (its socket tests, and e2e peers scripted beside
// a real client): connects to /api/ws with a cookie, sends JSON messages and waits (with a time
// limit) for the server's messages, in arrival order.
//
//   WsTestClient ws;
//   ASSERT_TRUE(ws.connect(port, cookie));
//   ws.send({{"t", "join"}, ...});
//   const auto room = ws.read_type("room", 2000);
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class WsTestClient {
public:
    WsTestClient();
    ~WsTestClient();

    // False when the connection or the handshake failed.
    bool connect(int port, const std::string& cookie);
    bool send(const nlohmann::json& message);
    std::optional<nlohmann::json> read(int timeout_ms);
    // The next message of type t; messages of other types before it are dropped.
    std::optional<nlohmann::json> read_type(const std::string& t, int timeout_ms);
    // Waits until the server ends the link; the close code it sent (0 when it sent none).
    std::optional<int> wait_closed(int timeout_ms);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
