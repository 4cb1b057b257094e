/*
 * Runs a WebSocket link on Boost.Beast whose handlers run inside WebSocketClient::poll(), on the
 * caller's thread, so the session's fields need no lock. connect() creates a TLS or plain Session,
 * or a RefusedSession when the URL does not parse, and the client reads state, messages and close
 * details from that object. A Session resolves, connects, does TLS if asked and then the upgrade,
 * each step started by the handler of the one before. After that a read loop fills the inbox while
 * pump() writes queued frames one at a time. Pending handlers hold a shared_ptr to their session,
 * which keeps a replaced one alive until they are gone.
 */
#include "engine/net/websocket_client.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <optional>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "engine/core/log.h"
#include "engine/core/text.h"

namespace olg {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

struct WsUrl {
    bool tls = false;
    std::string host;       // without brackets
    std::string port;
    std::string authority;  // for the Host header
    std::string target;
};

std::optional<WsUrl> parse_url(std::string_view url) {
    WsUrl out;
    if (starts_with_nocase(url, "wss://")) {
        out.tls = true;
        url.remove_prefix(6);
    } else if (starts_with_nocase(url, "ws://")) {
        url.remove_prefix(5);
    } else {
        return std::nullopt;
    }
    for (const char c : url) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return std::nullopt;
    }
    // find_first_of gives npos when nothing follows the host; min turns that into the full length,
    // so rest becomes empty.
    const std::size_t end = std::min(url.find_first_of("/?#"), url.size());
    const std::string_view authority = url.substr(0, end);
    std::string_view rest = url.substr(end);
    rest = rest.substr(0, std::min(rest.find('#'), rest.size()));
    if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;

    std::string_view host = authority;
    std::string_view port;
    // An IPv6 address has colons of its own, so the port is looked for after the bracket:
    // "[::1]:9000" gives host ::1 and port 9000, while the authority keeps its brackets.
    if (authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(1, close - 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            port = after.substr(1);
        }
    } else if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty()) return std::nullopt;
    if (!port.empty()) {
        // Five digits at most keep std::stoi from overflowing: the largest value it can see is
        // 99999, which the range check then refuses.
        if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        const int number = std::stoi(std::string(port));
        if (number < 1 || number > 65535) return std::nullopt;
    }
    out.host = std::string(host);
    out.port = port.empty() ? (out.tls ? "443" : "80") : std::string(port);
    out.authority = std::string(authority);
    out.target = rest.empty() || rest.front() != '/' ? "/" + std::string(rest) : std::string(rest);
    return out;
}

// Used to leave SNI out for addresses, since that extension carries DNS names and not IP literals.
bool is_ip_literal(const std::string& host) {
    boost::system::error_code ec;
    asio::ip::make_address(host, ec);
    return !ec;
}

}  // namespace

// Each Session copies these when it is built, so a setter called during a connection takes effect
// at the next connect().
struct WsSettings {
    std::vector<std::string> headers;
    std::size_t max_message_bytes = kWsDefaultMessageCap;
    std::chrono::milliseconds connect_timeout{10'000};
    std::string ca_file;
};

// One connection attempt and, when it succeeds, its link. Replaced by a fresh one on every connect.
class WsSession {
public:
    virtual ~WsSession() = default;
    virtual void start() = 0;
    virtual void send(std::string text) = 0;
    virtual void close(int code, std::string reason) = 0;
    virtual void abandon() = 0;  // stops quietly: the client has moved on

    // Moves from connecting to open, closing and closed; a failure jumps straight to closed, and
    // no code path leaves closed again.
    WsState state = WsState::connecting;
    std::vector<std::string> inbox;
    int close_code = 0;
    std::string close_reason;
};

namespace {

// Tls picks the layer under the WebSocket stream at compile time; the if constexpr branches keep
// TLS calls out of the plain version, whose stream type does not have them.
template <bool Tls>
class Session final : public WsSession, public std::enable_shared_from_this<Session<Tls>> {
    using Next = std::conditional_t<Tls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

public:
    Session(asio::io_context& io, const WsSettings& settings, WsUrl url)
        : settings_(settings),
          url_(std::move(url)),
          ssl_(make_ssl()),
          ws_(make_stream(io, ssl_)),
          resolver_(io),
          deadline_(io) {
        // A load error is only remembered here; start() turns it into a closed session with 1006.
        // When ca_file is set, the system store is not loaded.
        if constexpr (Tls) {
            beast::error_code ec;
            if (settings_.ca_file.empty()) {
                ssl_->set_default_verify_paths(ec);
            } else {
                ssl_->load_verify_file(settings_.ca_file, ec);
            }
            ssl_ready_ = !ec;
        }
    }

    // Must run after a shared_ptr owns the object, because shared_from_this() throws without an
    // owner. That is why this work is not in the constructor.
    void start() override {
        if constexpr (Tls) {
            if (!ssl_ready_) return fail(kWsCloseAbnormal, "cannot load trust anchors");
        }
        // One timer spans resolving, TCP, TLS and the upgrade; on_handshake() cancels it when the
        // link opens.
        deadline_.expires_after(settings_.connect_timeout);
        deadline_.async_wait([self = this->shared_from_this()](const beast::error_code& ec) {
            // A timer that expired just before being cancelled still delivers its handler without
            // an error, so the state check is what keeps it from failing a link that has already
            // opened.
            if (!ec && !self->abandoned_ && self->state == WsState::connecting) {
                self->fail(kWsCloseAbnormal, "connect timed out");
            }
        });
        resolver_.async_resolve(url_.host, url_.port,
                                [self = this->shared_from_this()](const beast::error_code& ec,
                                                                  const tcp::resolver::results_type& results) {
                                    self->on_resolve(ec, results);
                                });
    }

    void send(std::string text) override {
        outbox_.push_back(std::move(text));
        pump();
    }

    // While connecting, this takes effect at once, without a poll: the state is closed with the
    // caller's code. On an open link the close frame waits behind the queued messages, and a
    // second call does nothing because the state is no longer open.
    void close(const int code, std::string reason) override {
        if (state == WsState::connecting) {
            // An attempt still under way ends here; the link never opened.
            fail(code, std::move(reason));
            return;
        }
        if (state != WsState::open) return;
        state = WsState::closing;
        pending_close_ = websocket::close_reason(static_cast<websocket::close_code>(code), reason);
        pump();
    }

    void abandon() override {
        // Set before shut(), so that the handlers its cancellations wake return early and leave
        // the recorded state as it was.
        abandoned_ = true;
        shut();
    }

private:
    static std::unique_ptr<asio::ssl::context> make_ssl() {
        if constexpr (Tls) {
            auto ctx = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_client);
            ctx->set_verify_mode(asio::ssl::verify_peer);
            return ctx;
        } else {
            return nullptr;
        }
    }

    static Next make_stream(asio::io_context& io, const std::unique_ptr<asio::ssl::context>& ssl) {
        if constexpr (Tls) {
            return Next(io, *ssl);
        } else {
            return Next(io);
        }
    }

    void on_resolve(const beast::error_code& ec, const tcp::resolver::results_type& results) {
        // The resolver may have finished before it was cancelled, so a successful result can still
        // arrive after a timeout, close() or abandon(). Without this check it would open a socket
        // for a finished attempt; the later steps begin with the same check.
        if (abandoned_ || state != WsState::connecting) return;
        if (ec) return fail(kWsCloseAbnormal, "cannot resolve host: " + ec.message());
        // Given the whole result list, the connect tries the endpoints in turn until one accepts.
        beast::get_lowest_layer(ws_).async_connect(
            results, [self = this->shared_from_this()](const beast::error_code& e, const tcp::endpoint&) {
                self->on_connect(e);
            });
    }

    void on_connect(const beast::error_code& ec) {
        if (abandoned_ || state != WsState::connecting) return;
        if (ec) return fail(kWsCloseAbnormal, "cannot connect: " + ec.message());
        if constexpr (Tls) {
            auto& tls = ws_.next_layer();
            // The server name and the verification callback have to be in place before the
            // handshake starts, since it is the handshake that uses them.
            if (!is_ip_literal(url_.host)) SSL_set_tlsext_host_name(tls.native_handle(), url_.host.c_str());
            tls.set_verify_mode(asio::ssl::verify_peer);
            tls.set_verify_callback(asio::ssl::host_name_verification(url_.host));
            tls.async_handshake(asio::ssl::stream_base::client,
                                [self = this->shared_from_this()](const beast::error_code& e) {
                                    self->on_tls(e);
                                });
        } else {
            on_tls({});
        }
    }

    // Both variants meet here: the plain one calls it directly with an empty error code, so the
    // upgrade is written once.
    void on_tls(const beast::error_code& ec) {
        if (abandoned_ || state != WsState::connecting) return;
        if (ec) return fail(kWsCloseAbnormal, "TLS handshake failed: " + ec.message());
        websocket::stream_base::timeout timeouts = websocket::stream_base::timeout::suggested(beast::role_type::client);
        timeouts.handshake_timeout = settings_.connect_timeout;  // also bounds the closing handshake
        ws_.set_option(timeouts);
        // The decorator edits the upgrade request before it is sent. It relies on
        // set_handshake_headers() having dropped lines without a colon, and insert() keeps
        // repeated names as separate fields.
        ws_.set_option(websocket::stream_base::decorator([headers = settings_.headers](websocket::request_type& req) {
            for (const std::string_view line : headers) {
                const std::size_t colon = line.find(':');
                std::string_view value = line.substr(colon + 1);
                // Strips leading blanks, so "Cookie:  a=b" gives the value "a=b"; a value of
                // blanks alone becomes empty instead of running past its end.
                value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
                req.insert(beast::string_view(line.data(), colon), std::string(value));
            }
        }));
        ws_.read_message_max(settings_.max_message_bytes);
        // response_ is a member because Beast fills it during the operation and on_handshake()
        // reads the HTTP status from it when the server declines.
        ws_.async_handshake(response_, url_.authority, url_.target,
                            [self = this->shared_from_this()](const beast::error_code& e) { self->on_handshake(e); });
    }

    void on_handshake(const beast::error_code& ec) {
        if (abandoned_ || state != WsState::connecting) return;
        if (ec == websocket::error::upgrade_declined) {
            return fail(kWsCloseAbnormal, "handshake refused: HTTP " + std::to_string(response_.result_int()));
        }
        if (ec) return fail(kWsCloseAbnormal, "handshake failed: " + ec.message());
        deadline_.cancel();
        // Opening comes before pump(), which returns at once in the connecting state.
        state = WsState::open;
        ws_.text(true);
        read();
        pump();
    }

    void read() {
        ws_.async_read(buffer_, [self = this->shared_from_this()](const beast::error_code& ec, std::size_t) {
            self->on_read(ec);
        });
    }

    void on_read(const beast::error_code& ec) {
        // The closing state passes on purpose: messages still arriving before the peer's close
        // frame go into the inbox, and the closing answer itself is reported through this read.
        if (abandoned_ || state == WsState::closed) return;
        if (ec == websocket::error::closed) {
            const websocket::close_reason& got = ws_.reason();
            // The peer's code wins. If its close frame carried none, the code we sent is reported,
            // and if we sent none either, no_status (1005).
            if (got.code != websocket::close_code::none) {
                finish(got.code, std::string(got.reason.c_str()));
            } else if (sent_close_) {
                finish(sent_close_->code, std::string(sent_close_->reason.c_str()));
            } else {
                finish(websocket::close_code::no_status, "");
            }
            return;
        }
        if (ec == websocket::error::message_too_big) {
            return fail(websocket::close_code::too_big, "message too big");
        }
        if (ec) return fail(kWsCloseAbnormal, ec.message());
        // Binary messages are read and dropped; the inbox holds text alone.
        if (ws_.got_text()) inbox.push_back(beast::buffers_to_string(buffer_.data()));
        // async_read appends to the buffer, so without this the next message would begin with the
        // bytes of the last one.
        buffer_.consume(buffer_.size());
        read();
    }

    // Starts the next write (a queued frame, then a pending close) unless one is running.
    void pump() {
        // Beast allows one write at a time on a stream, so writing_ gates both messages and the
        // close. Each write's handler clears it and calls back here, so two queued frames followed
        // by close(1000) go out as frame, frame, close.
        if (writing_ || abandoned_ || (state != WsState::open && state != WsState::closing)) return;
        if (!outbox_.empty()) {
            writing_ = true;
            // asio::buffer refers to the string without copying it, so the frame is popped in the
            // handler and not here. Adding to the back of a deque does not move the elements
            // already in it.
            ws_.async_write(asio::buffer(outbox_.front()),
                            [self = this->shared_from_this()](const beast::error_code& ec, std::size_t) {
                                self->writing_ = false;
                                // finish() has emptied the outbox once the state is closed, so
                                // this return must come before pop_front(), which needs an
                                // element.
                                if (self->abandoned_ || self->state == WsState::closed) return;
                                if (ec) return self->fail(kWsCloseAbnormal, ec.message());
                                self->outbox_.pop_front();
                                self->pump();
                            });
            return;
        }
        if (pending_close_) {
            // Emptying pending_close_ makes sure the close frame is started once; the copy in
            // sent_close_ supplies the code and reason when the peer gives none.
            sent_close_ = std::exchange(pending_close_, std::nullopt);
            writing_ = true;
            ws_.async_close(*sent_close_, [self = this->shared_from_this()](const beast::error_code& ec) {
                self->writing_ = false;
                if (self->abandoned_ || self->state == WsState::closed) return;
                // The read under way ends with the peer's answering close frame and reports it.
                if (ec && ec != websocket::error::closed && ec != asio::error::operation_aborted) {
                    self->fail(kWsCloseAbnormal, ec.message());
                } else if (ec == websocket::error::closed || !ec) {
                    // Reached when the close operation completes before the read has reported. Our
                    // own code is recorded, and the read's handler then finds the state closed and
                    // returns.
                    if (self->state != WsState::closed) {
                        self->finish(self->sent_close_->code, std::string(self->sent_close_->reason.c_str()));
                    }
                }
            });
        }
    }

    // Records the outcome but leaves the socket alone; fail() is the variant that also shuts it.
    // Handlers return once the state is closed, so the first outcome recorded stands.
    void finish(const int code, std::string reason) {
        state = WsState::closed;
        close_code = code;
        close_reason = std::move(reason);
        outbox_.clear();
        deadline_.cancel();
    }

    void fail(const int code, std::string reason) {
        finish(code, std::move(reason));
        shut();
    }

    // May be called at any stage, even before the socket is open or after an earlier shut(), so
    // socket errors go into a code that is dropped. Operations still pending complete with an
    // error in a later poll.
    void shut() {
        beast::error_code ignored;
        deadline_.cancel();
        resolver_.cancel();
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }

    const WsSettings settings_;
    const WsUrl url_;
    std::unique_ptr<asio::ssl::context> ssl_;  // before the stream, which uses it
    // Starts true so that the plain variant, which loads no certificates, needs no special case.
    bool ssl_ready_ = true;
    websocket::stream<Next> ws_;
    tcp::resolver resolver_;
    asio::steady_timer deadline_;
    beast::flat_buffer buffer_;
    websocket::response_type response_;
    std::deque<std::string> outbox_;
    std::optional<websocket::close_reason> pending_close_;
    std::optional<websocket::close_reason> sent_close_;
    bool writing_ = false;
    bool abandoned_ = false;
};

// A session for a URL that never gets as far as a socket.
class RefusedSession final : public WsSession {
public:
    explicit RefusedSession(std::string why) {
        state = WsState::closed;
        close_code = kWsCloseAbnormal;
        close_reason = std::move(why);
    }
    void start() override {}
    void send(std::string) override {}
    void close(int, std::string) override {}
    void abandon() override {}
};

}  // namespace

class WebSocketClient::Impl {
public:
    // Cancelled handlers get no further poll here. Destroying io discards them unrun, which
    // releases the references they hold to sessions.
    ~Impl() {
        if (session) session->abandon();
    }

    WsSettings settings;
    asio::io_context io;  // after settings, before the session: pending handlers go first
    std::shared_ptr<WsSession> session;
};

WebSocketClient::WebSocketClient() : impl_(std::make_unique<Impl>()) {}
WebSocketClient::~WebSocketClient() = default;

void WebSocketClient::set_handshake_headers(std::vector<std::string> lines) {
    // A line break inside a line would start another header in the request. front() is reached
    // only after a colon was found, so the line is not empty there.
    std::erase_if(lines, [](const std::string& line) {
        const bool bad = line.find(':') == std::string::npos || line.front() == ':' ||
                         line.find_first_of("\r\n") != std::string::npos;
        if (bad) log_error("ws: handshake header line refused");
        return bad;
    });
    impl_->settings.headers = std::move(lines);
}

void WebSocketClient::set_max_message_bytes(const std::size_t bytes) { impl_->settings.max_message_bytes = bytes; }

void WebSocketClient::set_connect_timeout(const double seconds) {
    // Clamped to between 1 ms and one hour, then cut to whole milliseconds: 2.5 gives 2500, and 0
    // or a negative value gives 1.
    impl_->settings.connect_timeout = std::chrono::milliseconds(static_cast<long>(std::clamp(seconds, 0.001, 3600.0) * 1000));
}

void WebSocketClient::set_ca_file(std::string pem_path) { impl_->settings.ca_file = std::move(pem_path); }

void WebSocketClient::connect(const std::string_view url) {
    // Comes before parsing, so even a bad address ends the old link. Messages not yet taken from
    // the old session are lost with it.
    if (impl_->session) impl_->session->abandon();
    auto parsed = parse_url(url);
    if (!parsed) {
        impl_->session = std::make_shared<RefusedSession>("not a ws:// or wss:// address");
        return;
    }
    if (parsed->tls) {
        impl_->session = std::make_shared<Session<true>>(impl_->io, impl_->settings, std::move(*parsed));
    } else {
        impl_->session = std::make_shared<Session<false>>(impl_->io, impl_->settings, std::move(*parsed));
    }
    impl_->session->start();
}

void WebSocketClient::close(const int code, const std::string_view reason) {
    if (impl_->session) impl_->session->close(code, std::string(reason));
}

// True means queued, not delivered: frames still waiting when the link fails are discarded by
// finish().
bool WebSocketClient::send_text(std::string text) {
    if (!impl_->session || impl_->session->state != WsState::open) return false;
    impl_->session->send(std::move(text));
    return true;
}

void WebSocketClient::poll() {
    // poll() leaves the context stopped once it runs out of work.
    impl_->io.restart();
    impl_->io.poll();
}

WsState WebSocketClient::state() const { return impl_->session ? impl_->session->state : WsState::idle; }

// Works in any state, so messages that arrived just before the link closed can still be taken
// until the next connect().
std::vector<std::string> WebSocketClient::take_messages() {
    if (!impl_->session) return {};
    return std::exchange(impl_->session->inbox, {});
}

int WebSocketClient::close_code() const { return impl_->session ? impl_->session->close_code : 0; }

// The reference points into the current session, so copy the text if it is needed after the next
// connect().
const std::string& WebSocketClient::close_reason() const {
    static const std::string none;
    return impl_->session ? impl_->session->close_reason : none;
}

}  // namespace olg
