/*
 * Serves a connection as a loop of asynchronous steps: read a request, let the fault switches
 * choose its fate, write the answer, then read again or close. The handlers hold a shared pointer
 * to the session, so it lives while an operation is pending and ends when a handler starts no new
 * one. One deadline on the stream bounds the reads and writes, and each step sets or lifts it
 * before it waits. An upgrade gives the socket away, which ends this session's part.
 */
#include "tools/standin/http_session.h"

#include <chrono>

#include "tools/standin/ws_session.h"

namespace olg::standin {
namespace {

// Bounds a whole request, including the idle wait for the next one on a kept connection; write()
// uses it too.
constexpr auto kReadTimeout = std::chrono::seconds(30);
constexpr auto kDrainTimeout = std::chrono::seconds(2);
constexpr size_t kHeaderLimit = 16 * 1024;

const char* kFaultPage =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>Ольгрима</title></head>"
    "<body><h1>Сервер занят</h1><p>Попробуйте чуть позже.</p></body></html>";

}  // namespace

HttpSession::HttpSession(tcp::socket&& socket, Server::Impl& server)
    : stream_(std::move(socket)), timer_(stream_.get_executor()), server_(server) {}

// Call this on a session already owned by a shared_ptr: read() uses shared_from_this(), which
// cannot work inside the constructor.
void HttpSession::run() { read(); }

void HttpSession::read() {
    // A parser handles one message, so each request gets a new one; buffer_ is kept, as it may
    // already hold the start of the next request.
    parser_.emplace();
    parser_->body_limit(Server::Impl::kBodyLimit);
    parser_->header_limit(kHeaderLimit);
    stream_.expires_after(kReadTimeout);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, size_t) { self->on_read(ec); });
}

void HttpSession::on_read(beast::error_code ec) {
    // The client has gone, stayed silent too long or the work was cancelled: nobody is left to
    // answer, so the session just ends.
    if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::operation_aborted ||
        ec == asio::error::connection_reset || ec == asio::error::eof) {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        return;
    }
    // The request line is parsed before the body limit strikes, so method and target can be
    // logged. The rest of the body is still unread, so the connection cannot serve another
    // request.
    if (ec == http::error::body_limit) {
        const Request& req = parser_->get();
        Server::Impl::log_request(to_sv(req.method_string()), to_sv(req.target()), "413");
        Response res = Server::Impl::make_response(req, 413, R"({"ok":false,"error":"too_large"})", "application/json");
        res.keep_alive(false);
        write(std::move(res), true);
        return;
    }
    if (ec) {
        // What was parsed may be incomplete, so a blank HTTP/1.1 request serves as the basis for
        // the answer.
        Request req;
        req.version(11);
        Server::Impl::log_request("?", "?", "400");
        Response res = Server::Impl::make_response(req, 400, R"({"ok":false,"error":"bad_request"})", "application/json");
        res.keep_alive(false);
        write(std::move(res), true);
        return;
    }
    handle(parser_->release());
}

void HttpSession::handle(Request req) {
    std::string path;
    std::string query;
    Server::Impl::split_target(to_sv(req.target()), path, query);
    // With the option on, paths starting with "/_ctl" skip both the record and the fault switches,
    // so a fault cannot block the control calls. With it off they are ordinary paths.
    const bool control = server_.options.ctl && path.rfind("/_ctl", 0) == 0;
    // Recorded before the fault is looked up, so dropped and stalled requests are recorded as
    // well.
    if (!control) server_.seen.http(std::string(to_sv(req.method_string())), path, query, req.body());
    const FaultDecision fault = control ? FaultDecision{} : server_.switches.check(path);

    // Drop and stall act at once; a delay in the same decision is not applied to them.
    if (fault.kind == FaultDecision::Kind::Drop) {
        Server::Impl::log_request(to_sv(req.method_string()), path, "drop");
        drop();
        return;
    }
    if (fault.kind == FaultDecision::Kind::Stall) {
        Server::Impl::log_request(to_sv(req.method_string()), path, "stall");
        stall();
        return;
    }
    // Owns the request and a pointer to the session, so it can run now or from the timer after
    // handle() has returned. It is mutable because upgrade() takes the request out of it.
    auto respond = [self = shared_from_this(), req = std::move(req), path, fault]() mutable {
        // A fault of kind Html, Body or Fail on /api/ws gets a plain HTTP answer instead of the
        // upgrade.
        if (websocket::is_upgrade(req) && path == "/api/ws" && fault.kind == FaultDecision::Kind::None) {
            self->upgrade(std::move(req));
            return;
        }
        Response res;
        if (fault.kind == FaultDecision::Kind::Html) {
            res = Server::Impl::make_response(req, fault.status, kFaultPage, "text/html; charset=utf-8");
        } else if (fault.kind == FaultDecision::Kind::Body) {
            res = Server::Impl::make_response(req, fault.status, fault.body, "application/json");
        } else if (fault.kind == FaultDecision::Kind::Fail) {
            res = Server::Impl::make_response(req, fault.status, R"({"ok":false,"error":"fault"})", "application/json");
        } else {
            res = self->server_.serve(req);
        }
        Server::Impl::log_request(to_sv(req.method_string()), path, std::to_string(res.result_int()));
        // Read before the answer is moved away.
        const bool close_after = !res.keep_alive();
        self->write(std::move(res), close_after);
    };
    if (fault.delay_ms > 0) {
        timer_.expires_after(std::chrono::milliseconds(fault.delay_ms));
        // Lifts the read deadline for the wait; write() sets a new one.
        stream_.expires_never();
        timer_.async_wait([respond = std::move(respond)](beast::error_code ec) mutable {
            if (!ec) respond();
        });
        return;
    }
    respond();
}

void HttpSession::upgrade(Request req) {
    if (server_.switches.refuse_ws()) {
        Server::Impl::log_request(to_sv(req.method_string()), "/api/ws", "503");
        Response res = Server::Impl::make_response(req, 503, R"({"ok":false,"error":"refused"})", "application/json");
        res.keep_alive(false);
        write(std::move(res), true);
        return;
    }
    // Taken before the request is moved into run().
    std::string cookie = Server::Impl::cookie_of(req);
    // The WebSocket session takes over the bare socket; this stream's deadline must not apply any
    // more.
    stream_.expires_never();
    auto ws = std::make_shared<WsSession>(stream_.release_socket(), server_);
    ws->run(std::move(req), std::move(cookie));
}

void HttpSession::write(Response res, bool close_after) {
    // The write refers to the response until it completes, so the handler keeps it alive.
    auto shared = std::make_shared<Response>(std::move(res));
    stream_.expires_after(kReadTimeout);
    http::async_write(stream_, *shared,
                      [self = shared_from_this(), shared, close_after](beast::error_code ec, size_t) {
                          // No new operation is started, so the last reference goes and the socket
                          // closes with the session.
                          if (ec) return;
                          if (close_after) {
                              self->close_gracefully();
                          } else {
                              self->read();
                          }
                      });
}

void HttpSession::drop() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.socket().close(ignored);
}

// The request is never answered; the connection stays open until the client gives up.
void HttpSession::stall() {
    // Reading and discarding keeps a read pending, which holds the session alive and notices when
    // the client closes.
    stream_.expires_never();
    auto chunk = std::make_shared<std::array<char, 1024>>();
    stream_.async_read_some(asio::buffer(*chunk), [self = shared_from_this(), chunk](beast::error_code ec, size_t) {
        if (!ec) self->stall();
    });
}

// After an error answer the client may still be sending its body; reading it away for a
// moment lets the client see the answer instead of a reset connection.
void HttpSession::close_gracefully() {
    beast::error_code ignored;
    // Ends only the sending side: the client sees the end of the answer while its own bytes can
    // still be read.
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    // Set once for all the reads of drain(), so a client that keeps sending is cut off after two
    // seconds in total.
    stream_.expires_after(kDrainTimeout);
    drain();
}

void HttpSession::drain() {
    auto chunk = std::make_shared<std::array<char, 16384>>();
    stream_.async_read_some(asio::buffer(*chunk), [self = shared_from_this(), chunk](beast::error_code ec, size_t) {
        if (!ec) {
            self->drain();
            return;
        }
        beast::error_code ignore;
        self->stream_.socket().close(ignore);
    });
}

}  // namespace olg::standin
