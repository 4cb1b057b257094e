// Inside the server: the Beast and Asio parts shared by server.cpp, http_session.cpp and
// ws_session.cpp. Only those three files include this header, so Beast's compile cost stays there.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>  // Boost 1.74's awaitable.hpp uses std::exchange without including it

#include <boost/asio.hpp>
#include <boost/beast.hpp>

#include "tools/standin/control_panel.h"
#include "tools/standin/fault_switches.h"
#include "tools/standin/game.h"
#include "tools/standin/game_clock.h"
#include "tools/standin/link_sink.h"
#include "tools/standin/seen_log.h"
#include "tools/standin/server.h"
#include "tools/standin/state_file.h"

namespace olg::standin {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// Before Boost 1.80 or so Beast's string_view is its own type, so it is rebuilt here as the
// standard one. Nothing is copied: the view lives no longer than the message it points into.
inline std::string_view to_sv(beast::string_view s) { return {s.data(), s.size()}; }

using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

class WsSession;

// The server is itself the LinkSink, so code that knows only that interface can write to, close or
// query a link by its id, with no Beast types in sight.
struct Server::Impl final : LinkSink {
    explicit Impl(Options o);

    void send(LinkId link, const std::string& text) override;
    void close(LinkId link, int code) override;
    int rtt_ms(LinkId link) const override;
    std::string address(LinkId link) const override;

    void accept();
    void schedule_pulse();
    void save_state(bool force);
    void shutdown();
    void close_links(int code, const std::string& reason = "");
    Response serve(const Request& req);
    LinkId add_link(const std::shared_ptr<WsSession>& session);
    void remove_link(LinkId link);

    static void split_target(std::string_view target, std::string& path, std::string& query);
    static std::string cookie_of(const Request& req);
    static Response make_response(const Request& req, int status, std::string body, std::string_view content_type);
    static void log_request(std::string_view method, std::string_view path, std::string_view status);

    // One mebibyte, 1048576 bytes.
    static constexpr size_t kBodyLimit = 1024 * 1024;
    static constexpr int kPulseMs = 100;
    static constexpr int64_t kSaveEveryMs = 1000;

    Options options;
    // Built with a concurrency hint of one thread. It must stay declared above the acceptor, timer
    // and signal set, which bind to it when constructed and have to be destroyed before it.
    asio::io_context ioc{1};
    tcp::acceptor acceptor{ioc};
    asio::steady_timer pulse_timer{ioc};
    asio::signal_set signals{ioc};
    GameClock clock;
    FaultSwitches switches;
    SeenLog seen;
    std::unique_ptr<Game> game;
    // Declared after game, so it is destroyed before it. Both pointers, like state, are null until
    // filled.
    std::unique_ptr<ControlPanel> control;
    std::unique_ptr<StateFile> state;
    int64_t last_save = 0;
    uint16_t bound_port = 0;
    LinkId next_link = 1;
    // Weak pointers: an entry does not keep its session alive, so lock() may give null and has to
    // be checked before use.
    std::map<LinkId, std::weak_ptr<WsSession>> links;
    bool stopping = false;
};

}  // namespace olg::standin
