/*
 * Drives one WebSocket connection to a loopback server from the calling thread, with no thread of
 * its own. Handlers run only while a method pumps the io_context, so messages are collected during
 * send, read and wait_closed. One read is kept pending from a successful connect until the
 * connection ends; it fills the inbox that read and read_type empty.
 */
#include "tests/support/ws_test_client.h"

#include <chrono>
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast.hpp>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

struct WsTestClient::Impl {
    asio::io_context ioc;
    // Built on ioc, so it must be declared after it.
    websocket::stream<tcp::socket> ws{ioc};
    beast::flat_buffer buffer;
    std::deque<nlohmann::json> inbox;
    bool closed = false;
    int close_code = 0;

    void read_next() {
        ws.async_read(buffer, [this](beast::error_code ec, size_t) {
            if (ec) {
                closed = true;
                // Stays 0 when the connection ended without a close frame.
                close_code = ws.reason().code;
                return;
            }
            nlohmann::json m = nlohmann::json::parse(beast::buffers_to_string(buffer.data()), nullptr, false);
            // async_read appends to the buffer, so without this the next message would be parsed
            // together with this one.
            buffer.consume(buffer.size());
            if (!m.is_discarded()) inbox.push_back(std::move(m));
            read_next();
        });
    }

    // Runs the client's handlers until pred holds or the time is up.
    template <typename Pred>
    bool run_until(Pred pred, int timeout_ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (!pred()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            // A context that ran out of work is stopped, and run_for would return at once without
            // the restart.
            ioc.restart();
            ioc.run_for(std::chrono::milliseconds(5));
        }
        return true;
    }
};

WsTestClient::WsTestClient() : impl_(std::make_unique<Impl>()) {}

WsTestClient::~WsTestClient() {
    beast::error_code ignored;
    impl_->ws.next_layer().close(ignored);
    // Closing the socket aborts the pending read; its handler uses Impl, so it is run here before
    // Impl is freed.
    impl_->ioc.restart();
    impl_->ioc.run_for(std::chrono::milliseconds(20));
}

bool WsTestClient::connect(int port, const std::string& cookie) {
    beast::error_code ec;
    impl_->ws.next_layer().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<uint16_t>(port)), ec);
    if (ec) return false;
    // Must be set before the handshake, whose request it changes: "abc" is sent as "ep_s=abc".
    impl_->ws.set_option(websocket::stream_base::decorator([cookie](websocket::request_type& req) {
        if (!cookie.empty()) req.set(beast::http::field::cookie, "ep_s=" + cookie);
    }));
    impl_->ws.handshake("127.0.0.1:" + std::to_string(port), "/api/ws", ec);
    if (ec) return false;
    impl_->read_next();
    return true;
}

bool WsTestClient::send(const nlohmann::json& message) {
    if (impl_->closed) return false;
    bool done = false;
    bool ok = false;
    // Shared with the handler, since the bytes must live until the write completes.
    const auto text = std::make_shared<std::string>(message.dump());
    impl_->ws.text(true);
    impl_->ws.async_write(asio::buffer(*text), [&done, &ok, text](beast::error_code ec, size_t) {
        done = true;
        ok = !ec;
    });
    impl_->run_until([&] { return done; }, 2000);
    return ok;
}

std::optional<nlohmann::json> WsTestClient::read(int timeout_ms) {
    impl_->run_until([this] { return !impl_->inbox.empty() || impl_->closed; }, timeout_ms);
    // Tests the inbox, not closed, so messages that came before the end can still be read.
    if (impl_->inbox.empty()) return std::nullopt;
    nlohmann::json m = std::move(impl_->inbox.front());
    impl_->inbox.pop_front();
    return m;
}

std::optional<nlohmann::json> WsTestClient::read_type(const std::string& t, int timeout_ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        // One deadline covers all the reads: if another type arrives after 300 of 1000 ms, 700
        // remain. Messages of other types are dropped.
        if (left <= 0) return std::nullopt;
        auto m = read(static_cast<int>(left));
        if (!m) return std::nullopt;
        if (m->is_object() && m->value("t", "") == t) return m;
    }
}

std::optional<int> WsTestClient::wait_closed(int timeout_ms) {
    // No value means still open, which differs from a close code of 0.
    if (!impl_->run_until([this] { return impl_->closed; }, timeout_ms)) return std::nullopt;
    return impl_->close_code;
}
