/*
 * Runs one WebSocket link as a chain of asynchronous steps, where a completion handler starts the
 * next step and holds a shared pointer that keeps the session alive. run() sets the stream up and
 * accepts, on_accept() registers the link with the server and the game, and from then on a read
 * loop and a ping timer run side by side. Outgoing text waits in queue_, whose front is the frame
 * being written. close() marks the session closing and defers the close frame until pending writes
 * and pings end; a failed read leads to finish(), which unregisters the link.
 */
#include "tools/standin/ws_session.h"

#include <chrono>


namespace olg::standin {
namespace {

constexpr auto kHandshakeTimeout = std::chrono::seconds(10);
constexpr auto kIdleTimeout = std::chrono::seconds(60);

}  // namespace

WsSession::WsSession(tcp::socket&& socket, Server::Impl& server)
    : ws_(std::move(socket)), ping_timer_(ws_.get_executor()), server_(server) {
    beast::error_code ec;
    const tcp::endpoint peer = beast::get_lowest_layer(ws_).socket().remote_endpoint(ec);
    if (!ec) address_ = peer.address().to_string();
}

void WsSession::run(Request req, std::string cookie) {
    cookie_ = std::move(cookie);
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = kHandshakeTimeout;
    timeouts.idle_timeout = kIdleTimeout;
    // The session sends its own pings to time them, so Beast's built-in ones stay off; the pongs
    // also count as traffic against the idle timeout.
    timeouts.keep_alive_pings = false;
    ws_.set_option(timeouts);
    ws_.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& res) { res.set(http::field::server, "olgrima-standin"); }));
    ws_.read_message_max(Server::Impl::kBodyLimit);
    // Beast calls this from within a read, so pongs are seen while a read is pending. A raw this
    // avoids a cycle, since ws_ stores the callback. A zero ping_sent_ms_ means no ping is being
    // timed.
    ws_.control_callback([this](websocket::frame_type kind, beast::string_view) {
        if (kind == websocket::frame_type::pong && ping_sent_ms_ > 0) {
            rtt_ms_ = static_cast<int>(server_.clock.real_ms() - ping_sent_ms_);
            ping_sent_ms_ = 0;
        }
    });
    auto shared_req = std::make_shared<Request>(std::move(req));
    ws_.async_accept(*shared_req, [self = shared_from_this(), shared_req](beast::error_code ec) { self->on_accept(ec); });
}

void WsSession::on_accept(beast::error_code ec) {
    if (ec) {
        Server::Impl::log_request("GET", "/api/ws", "400");
        return;
    }
    // The link is registered first because the game addresses it by this id.
    id_ = server_.add_link(shared_from_this());
    Server::Impl::log_request("GET", "/api/ws", "101");
    if (!server_.game->link_open(id_, cookie_)) {
        // A refused link still needs a read under way, since the failing read is what leads to
        // finish().
        read();
        close(4003);
        return;
    }
    read();
    ping();
}

void WsSession::read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, size_t) { self->on_read(ec); });
}

void WsSession::on_read(beast::error_code ec) {
    if (ec) {
        finish();
        return;
    }
    if (ws_.got_text() && !closing_) {
        const std::string text = beast::buffers_to_string(buffer_.data());
        const Json message = Json::parse(text, nullptr, false);
        if (message.is_object()) server_.seen.ws(message);
        server_.game->link_text(id_, text);
    }
    // The buffer must be emptied, or the next message would be appended to this one.
    buffer_.consume(buffer_.size());
    read();
}

void WsSession::send(std::string text) {
    if (closing_ || finished_) return;
    queue_.push_back(std::move(text));
    if (!writing_) write_next();
}

void WsSession::write_next() {
    if (queue_.empty()) {
        writing_ = false;
        if (closing_) close_now();
        return;
    }
    writing_ = true;
    ws_.text(true);
    // The text must stay in place until the handler runs; pushing to the back of a deque does not
    // move its front element.
    ws_.async_write(asio::buffer(queue_.front()), [self = shared_from_this()](beast::error_code ec, size_t) {
        self->queue_.pop_front();
        if (ec) {
            self->writing_ = false;
            self->queue_.clear();
            return;
        }
        self->write_next();
    });
}

void WsSession::ping() {
    if (closing_ || finished_) return;
    if (!pinging_) {
        pinging_ = true;
        ping_sent_ms_ = server_.clock.real_ms();
        ws_.async_ping({}, [self = shared_from_this()](beast::error_code) {
            self->pinging_ = false;
            if (self->closing_) self->close_now();
        });
    }
    ping_timer_.expires_after(std::chrono::milliseconds(kPingMs));
    ping_timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
        if (!ec) self->ping();
    });
}

void WsSession::close(int code, std::string reason) {
    if (closing_ || finished_) return;
    closing_ = true;
    close_code_ = code;
    close_reason_ = std::move(reason);
    ping_timer_.cancel();
    if (code == 0) {
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(ws_).socket().close(ignored);
        return;
    }
    // The frame being written stays until its write completes.
    while (queue_.size() > (writing_ ? 1u : 0u)) queue_.pop_back();
    if (!writing_) close_now();
}

// A close frame may go out only when no write and no ping is under way.
void WsSession::close_now() {
    // The write and ping handlers call back here, so whichever ends last sends the frame; code 0
    // has already dropped the socket.
    if (close_sent_ || writing_ || pinging_ || close_code_ == 0) return;
    close_sent_ = true;
    websocket::close_reason reason(static_cast<websocket::close_code>(close_code_), close_reason_);
    ws_.async_close(reason, [self = shared_from_this()](beast::error_code) {});
}

void WsSession::finish() {
    // Cancelling the timer gives its handler an error, which ends the ping chain.
    if (finished_) return;
    finished_ = true;
    ping_timer_.cancel();
    if (id_ != 0) {
        server_.game->link_closed(id_);
        server_.remove_link(id_);
    }
}

}  // namespace olg::standin
