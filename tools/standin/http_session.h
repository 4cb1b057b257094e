// One HTTP connection of the server: reads requests (bodies up to 1 MiB), applies the fault
// switches, answers through the server's routing, and hands WebSocket upgrades of /api/ws on.
#pragma once

#include <memory>
#include <optional>

#include "tools/standin/server_impl.h"

namespace olg::standin {

class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(tcp::socket&& socket, Server::Impl& server);
    void run();

private:
    void read();
    void on_read(beast::error_code ec);
    void handle(Request req);
    void upgrade(Request req);
    void write(Response res, bool close_after);
    void drop();
    void stall();
    void close_gracefully();
    void drain();

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    asio::steady_timer timer_;
    Server::Impl& server_;
};

}  // namespace olg::standin
