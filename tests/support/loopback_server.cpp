#include "tests/support/loopback_server.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include <sys/socket.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "engine/core/text.h"

namespace olg::test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// Points into the list, so it is good only while the list is unchanged. nullptr tells a missing
// header from an empty one: has_header is true for an empty value, while header gives "" in both
// cases.
const std::string* value_of(const HeaderList& headers, const std::string_view name) {
    for (const auto& [n, v] : headers) {
        if (equals_nocase(n, name)) return &v;
    }
    return nullptr;
}

}  // namespace

std::string SeenRequest::header(const std::string_view name) const {
    const std::string* value = value_of(headers, name);
    return value ? *value : std::string();
}

bool SeenRequest::has_header(const std::string_view name) const { return value_of(headers, name) != nullptr; }

namespace {

SeenRequest to_seen(const http::request<http::string_body>& req) {
    SeenRequest seen;
    seen.method = std::string(req.method_string());
    seen.target = std::string(req.target());
    for (const auto& field : req) seen.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    seen.body = req.body();
    return seen;
}

// The two overloads let Peer::drop reach the TCP socket under a plain or a TLS stream with the
// same call.
tcp::socket& lowest(tcp::socket& s) { return s; }
tcp::socket& lowest(beast::ssl_stream<tcp::socket>& s) { return s.next_layer(); }

std::string status_text(const int status) {
    const auto reason = http::obsolete_reason(static_cast<http::status>(status));
    return reason.empty() ? std::string("Status") : std::string(reason);
}

// One accepted WebSocket as the handlers see it. It only refers to the stream, which serve owns,
// so a handler must not keep the peer past the connection. done_ has no lock: the peer belongs to
// the connection's thread, where the handlers run.
template <typename Stream>
class Peer final : public WsPeer {
public:
    Peer(Stream& stream, SeenRequest handshake) : ws_(stream), handshake_(std::move(handshake)) {}

    websocket::stream<Stream&>& ws() { return ws_; }
    bool done() const { return done_; }

    void send_text(const std::string& text) override {
        if (done_) return;
        beast::error_code ec;
        ws_.text(true);
        ws_.write(asio::buffer(text), ec);
        // A failed write counts as the end; serve_websocket sees done() after the handler returns
        // and leaves its loop.
        if (ec) done_ = true;
    }
    void close(const int code, const std::string& reason) override {
        if (done_) return;
        beast::error_code ec;
        ws_.close(websocket::close_reason(static_cast<websocket::close_code>(code), reason), ec);
        // Wait for the client's answering close frame, which ends the read with "closed".
        beast::flat_buffer buffer;
        while (!ec) ws_.read(buffer, ec);
        done_ = true;
    }
    // Cuts the TCP connection with neither a WebSocket close frame nor a TLS goodbye, so the
    // client sees a broken connection and not an orderly close.
    void drop() override {
        beast::error_code ec;
        lowest(ws_.next_layer()).shutdown(tcp::socket::shutdown_both, ec);
        lowest(ws_.next_layer()).close(ec);
        done_ = true;
    }
    const SeenRequest& handshake() const override { return handshake_; }

private:
    websocket::stream<Stream&> ws_;
    SeenRequest handshake_;
    bool done_ = false;
};

}  // namespace

class LoopbackServer::Impl {
public:
    explicit Impl(const std::optional<Tls>& tls) : acceptor_(io_), tls_(tls.has_value()) {
        if (tls) {
            ssl_.use_certificate_chain_file(tls->cert_file);
            ssl_.use_private_key_file(tls->key_file, asio::ssl::context::pem);
        }
        const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
        acceptor_.open(endpoint.protocol());
        acceptor_.set_option(tcp::acceptor::reuse_address(true));
        acceptor_.bind(endpoint);
        acceptor_.listen(asio::socket_base::max_listen_connections);
        // Port 0 lets the system choose, so the real number is known only after bind. The socket
        // already listens here, and a client that connects at once waits in the backlog until it
        // is accepted.
        port_ = acceptor_.local_endpoint().port();
        // Started in the body, when the members declared after the thread, such as mutex_, exist
        // as well.
        accept_thread_ = std::thread([this] { accept_loop(); });
    }

    ~Impl() {
        {
            const std::lock_guard lock(mutex_);
            // Set under the lock that accept_loop takes after each accept: a connection is either
            // already in open_fds_ and shut down below, or accept_loop sees stopping_ and drops
            // it.
            stopping_ = true;
            ::shutdown(acceptor_.native_handle(), SHUT_RDWR);
            // shutdown wakes a thread blocked in a read or write but leaves the descriptor open,
            // for its owner to close.
            for (const int fd : open_fds_) ::shutdown(fd, SHUT_RDWR);
        }
        // Threads in pause wait on wake_ and not on a socket, so shutdown alone would not reach
        // them.
        wake_.notify_all();
        // Joined first: once it is gone no thread is added, and the list taken below is complete.
        accept_thread_.join();
        std::vector<std::thread> threads;
        {
            const std::lock_guard lock(mutex_);
            // Moved out so that the joins run without the lock, which each connection thread needs
            // in forget before it can end.
            threads = std::move(threads_);
        }
        for (std::thread& t : threads) t.join();
    }

    int port() const { return port_; }
    bool tls() const { return tls_; }

    void set_http_handler(std::function<Reply(const SeenRequest&)> handler) {
        const std::lock_guard lock(mutex_);
        http_handler_ = std::move(handler);
    }
    void set_ws_handlers(WsHandlers handlers) {
        const std::lock_guard lock(mutex_);
        ws_handlers_ = std::move(handlers);
    }
    std::vector<SeenRequest> requests() const {
        const std::lock_guard lock(mutex_);
        return requests_;
    }
    int connections() const { return connections_.load(); }

private:
    void accept_loop() {
        for (;;) {
            tcp::socket socket(io_);
            beast::error_code ec;
            acceptor_.accept(socket, ec);
            const std::lock_guard lock(mutex_);
            // Checked before ec, because the destructor's shutdown makes accept fail; the other
            // way round, the loop would go on retrying.
            if (stopping_) return;
            if (ec) continue;
            ++connections_;
            // The number is noted before the socket is moved into the thread, which leaves this
            // one empty.
            open_fds_.insert(socket.native_handle());
            threads_.emplace_back([this, s = std::move(socket)]() mutable { connection(std::move(s)); });
        }
    }

    void connection(tcp::socket socket) {
        // Kept here because the TLS branch moves the socket away.
        const int fd = socket.native_handle();
        if (tls_) {
            beast::ssl_stream<tcp::socket> stream(std::move(socket), ssl_);
            beast::error_code ec;
            stream.handshake(asio::ssl::stream_base::server, ec);
            if (!ec) serve(stream);
            forget(fd);
        } else {
            serve(socket);
            forget(fd);
        }
    }

    // Called before the socket closes, so shutdown in the destructor never hits a reused number.
    void forget(const int fd) {
        const std::lock_guard lock(mutex_);
        open_fds_.erase(fd);
    }

    // Sleeps up to ms (forever when negative); false when the server is stopping.
    bool pause(const int ms) {
        std::unique_lock lock(mutex_);
        // As a condition of the wait, this also catches a stop that came before the wait began,
        // whose notification would otherwise be missed.
        const auto stop = [this] { return stopping_; };
        if (ms < 0) {
            wake_.wait(lock, stop);
        } else {
            wake_.wait_for(lock, std::chrono::milliseconds(ms), stop);
        }
        return !stopping_;
    }

    template <typename Stream>
    void serve(Stream& stream) {
        // Lives across requests: a read may take in the start of the next request, and those bytes
        // must still be there on the next pass.
        beast::flat_buffer buffer;
        for (;;) {
            // A parser handles a single message, so each request needs a new one.
            http::request_parser<http::string_body> parser;
            parser.body_limit(64u * 1024 * 1024);
            beast::error_code ec;
            http::read(stream, buffer, parser, ec);
            if (ec) return;
            http::request<http::string_body> req = parser.release();
            SeenRequest seen = to_seen(req);
            {
                // Recorded before the handler runs, so a test also finds requests whose answer is
                // stalled, cut or left out.
                const std::lock_guard lock(mutex_);
                requests_.push_back(seen);
            }
            if (websocket::is_upgrade(req)) {
                serve_websocket(stream, req, std::move(seen));
                // From here the stream speaks WebSocket, so the HTTP loop must not read from it
                // again.
                return;
            }
            std::function<Reply(const SeenRequest&)> handler;
            {
                const std::lock_guard lock(mutex_);
                // Copied so that it runs unlocked: a handler that blocks holds up its own
                // connection only, and a replacement applies from the next request on.
                handler = http_handler_;
            }
            const Reply reply = handler ? handler(seen) : Reply{};
            // The ways to fail are tried in order: close without a byte, stall, delay, cut. A
            // reply that stalls therefore ignores its delay and its cut.
            if (reply.close_at_once) return;
            if (reply.stall) {
                // Returns only when the server stops; until then the client has an open connection
                // and no answer.
                pause(-1);
                return;
            }
            if (reply.delay_ms > 0 && !pause(reply.delay_ms)) return;
            if (reply.cut_after >= 0) {
                // Written by hand because the announced length must be that of the whole body:
                // "abcdef" with cut_after 2 announces 6 bytes and sends "ab", then the connection
                // closes. A cut past the end sends the whole body.
                std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + status_text(reply.status) +
                                   "\r\nContent-Length: " + std::to_string(reply.body.size()) + "\r\n";
                for (const auto& [n, v] : reply.headers) head += n + ": " + v + "\r\n";
                head += "\r\n";
                head += reply.body.substr(0, static_cast<std::size_t>(reply.cut_after));
                asio::write(stream, asio::buffer(head), ec);
                return;
            }
            http::response<http::string_body> res(static_cast<http::status>(reply.status), req.version());
            for (const auto& [n, v] : reply.headers) res.insert(n, v);
            res.body() = reply.body;
            res.keep_alive(req.keep_alive());
            // Sets Content-Length from the body, so it has to come after the body is filled in.
            res.prepare_payload();
            http::write(stream, res, ec);
            if (ec || !res.keep_alive()) return;
        }
    }

    template <typename Stream>
    void serve_websocket(Stream& stream, const http::request<http::string_body>& req, SeenRequest seen) {
        WsHandlers handlers;
        {
            const std::lock_guard lock(mutex_);
            // Taken once per connection: handlers set later apply to WebSockets opened after that.
            handlers = ws_handlers_;
        }
        Peer<Stream> peer(stream, std::move(seen));
        beast::error_code ec;
        peer.ws().read_message_max(64u * 1024 * 1024);
        peer.ws().accept(req, ec);
        if (ec) return;
        if (handlers.on_open) handlers.on_open(peer);
        beast::flat_buffer buffer;
        // Asked before the first read too, since on_open may already have closed or dropped the
        // peer.
        while (!peer.done()) {
            // read appends to the buffer; uncleared, "b" after "a" would reach the handler as
            // "ab".
            buffer.clear();
            peer.ws().read(buffer, ec);
            if (ec) return;
            // Binary messages are read and passed over.
            if (peer.ws().got_text() && handlers.on_text) handlers.on_text(peer, beast::buffers_to_string(buffer.data()));
        }
    }

    // Declared before acceptor_, which is built on it: members are created in this order and
    // destroyed in reverse.
    asio::io_context io_;
    tcp::acceptor acceptor_;
    asio::ssl::context ssl_{asio::ssl::context::tls_server};
    const bool tls_;
    int port_ = 0;
    std::thread accept_thread_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::set<int> open_fds_;
    std::vector<std::thread> threads_;
    std::vector<SeenRequest> requests_;
    std::function<Reply(const SeenRequest&)> http_handler_;
    WsHandlers ws_handlers_;
    std::atomic<int> connections_{0};
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>(std::nullopt)) {}
LoopbackServer::LoopbackServer(const Tls& tls) : impl_(std::make_unique<Impl>(tls)) {}
// Defined here, where Impl is complete, as std::unique_ptr needs the full type to delete it.
LoopbackServer::~LoopbackServer() = default;

int LoopbackServer::port() const { return impl_->port(); }

// The path is appended as it stands, so it brings its own leading slash; an empty one gives a URL
// ending in the port.
std::string LoopbackServer::http_url(const std::string_view path) const {
    return std::string(impl_->tls() ? "https" : "http") + "://127.0.0.1:" + std::to_string(port()) + std::string(path);
}

std::string LoopbackServer::ws_url(const std::string_view path) const {
    return std::string(impl_->tls() ? "wss" : "ws") + "://127.0.0.1:" + std::to_string(port()) + std::string(path);
}

void LoopbackServer::set_http_handler(std::function<Reply(const SeenRequest&)> handler) {
    impl_->set_http_handler(std::move(handler));
}

void LoopbackServer::set_ws_handlers(WsHandlers handlers) { impl_->set_ws_handlers(std::move(handlers)); }

std::vector<SeenRequest> LoopbackServer::requests() const { return impl_->requests(); }

int LoopbackServer::connections() const { return impl_->connections(); }

}  // namespace olg::test
