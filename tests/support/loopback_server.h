// A real HTTP and WebSocket server on a free loopback port, for tests: plain or TLS, with fault
// switches (delay, stall, body cut short, close without answer) and a record of what it saw.
//
//   olg::test::LoopbackServer server;
//   server.set_http_handler([](const SeenRequest& r) { return Reply{.status = 200, .body = "{}"}; });
//   server.set_ws_handlers({.on_text = [](WsPeer& peer, const std::string& t) { peer.send_text(t); }});
//   client.connect(server.ws_url("/api/ws"));
//
// The server runs on threads of its own (one per connection, blocking I/O), so the code under test
// keeps its single thread. Handlers run on those threads: keep them small and guard shared state.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace olg::test {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One HTTP request or WebSocket handshake as it arrived.
struct SeenRequest {
    std::string method;
    std::string target;
    HeaderList headers;  // names as sent, in the order sent
    std::string body;

    // The first value of a header, compared without regard to case; "" when absent.
    std::string header(std::string_view name) const;
    bool has_header(std::string_view name) const;
};

struct Reply {
    int status = 200;
    HeaderList headers;
    std::string body;
    int delay_ms = 0;              // wait before answering
    bool stall = false;            // never answer; the connection stays open until the server stops
    bool close_at_once = false;    // close the connection without any answer
    long cut_after = -1;           // announce the whole body, send only this many bytes, then close
};

// The server's side of one WebSocket connection; used from the handlers.
class WsPeer {
public:
    virtual ~WsPeer() = default;
    virtual void send_text(const std::string& text) = 0;
    virtual void close(int code, const std::string& reason) = 0;
    virtual void drop() = 0;  // ends the TCP connection without a close frame
    virtual const SeenRequest& handshake() const = 0;
};

struct WsHandlers {
    std::function<void(WsPeer&)> on_open;
    std::function<void(WsPeer&, const std::string&)> on_text;
};

class LoopbackServer {
public:
    struct Tls {
        std::string cert_file;  // PEM certificate chain
        std::string key_file;   // PEM private key
    };

    LoopbackServer();
    explicit LoopbackServer(const Tls& tls);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const;
    std::string http_url(std::string_view path) const;  // "http://127.0.0.1:<port>" + path (https with TLS)
    std::string ws_url(std::string_view path) const;    // "ws://..." (wss with TLS)

    // Answers every plain HTTP request; the default answers 200 with an empty body.
    void set_http_handler(std::function<Reply(const SeenRequest&)> handler);
    // Serves every WebSocket upgrade; by default the server only reads.
    void set_ws_handlers(WsHandlers handlers);

    std::vector<SeenRequest> requests() const;  // HTTP requests and handshakes, in arrival order
    int connections() const;                    // TCP connections accepted so far

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace olg::test
