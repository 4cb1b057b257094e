#include "tools/standin/server.h"

#include <chrono>
#include <csignal>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "tools/standin/http_session.h"
#include "tools/standin/static_files.h"
#include "tools/standin/ws_session.h"

namespace olg::standin {
namespace {

const char* kAppPage =
    "<!doctype html><html lang=\"ru\"><head><meta charset=\"utf-8\"><title>Ольгрима</title></head>"
    "<body><h1>Ольгрима</h1><p>Небылицы Ясноречья. Новое приложение скоро будет здесь.</p></body></html>";

// The size is checked before reading, so an oversized file is not loaded into memory. A missing
// file fails the same check, and out is untouched on failure.
bool read_file(const std::string& path, std::string& out) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > StaticFiles::kMaxFileBytes) return false;
    auto text = olg::read_text_file(path);
    if (!text) return false;
    out = std::move(*text);
    return true;
}

}  // namespace

Server::Impl::Impl(Options o) : options(std::move(o)), clock(olg::clock()) {}

void Server::Impl::log_request(std::string_view method, std::string_view path, std::string_view status) {
    // The path never carries the query string, where a hero id or other detail could sit.
    olg::logf("{} {} {}", method, path.substr(0, std::min<size_t>(path.find('?'), 200)), status);
}

// "/a?b=1" gives "/a" and "b=1". The split is at the first '?', later ones stay in the query, and
// nothing is percent-decoded.
void Server::Impl::split_target(std::string_view target, std::string& path, std::string& query) {
    const size_t q = target.find('?');
    path = std::string(target.substr(0, q));
    query = q == std::string_view::npos ? "" : std::string(target.substr(q + 1));
}

// Reads the value of ep_s, so "a=1; ep_s=xyz" gives "xyz". The last one wins if it occurs more
// than once, and the result is empty if there is none.
std::string Server::Impl::cookie_of(const Request& req) {
    std::string found;
    // A request may carry several Cookie fields; Beast keeps fields of the same name next to each
    // other, so the walk ends at the first other name.
    for (auto it = req.find(http::field::cookie); it != req.end() && it->name() == http::field::cookie; ++it) {
        std::string_view rest(it->value().data(), it->value().size());
        while (!rest.empty()) {
            const size_t semi = rest.find(';');
            std::string_view part = rest.substr(0, semi);
            while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
            if (part.rfind("ep_s=", 0) == 0) found = std::string(part.substr(5));
            // Needed for the loop to end: npos + 1 wraps to 0, and remove_prefix(0) would leave
            // rest as it is.
            if (semi == std::string_view::npos) break;
            rest.remove_prefix(semi + 1);
        }
    }
    return found;
}

// Answers are not cached by default; a caller that wants otherwise replaces the field afterwards.
Response Server::Impl::make_response(const Request& req, int status, std::string body, std::string_view content_type) {
    Response res{static_cast<http::status>(status), req.version()};
    res.set(http::field::server, "olgrima-standin");
    res.set(http::field::content_type, beast::string_view(content_type.data(), content_type.size()));
    res.set(http::field::cache_control, "no-store");
    res.keep_alive(req.keep_alive());
    res.body() = std::move(body);
    // Sets the content length from the body, so it has to come after the body is in place.
    res.prepare_payload();
    return res;
}

// The order of the checks matters: control and API calls may use any method, and what falls
// through to the files is GET alone. With ctl off, a "/_ctl" path is treated like any other file
// path.
Response Server::Impl::serve(const Request& req) {
    std::string path;
    std::string query;
    split_target(to_sv(req.target()), path, query);
    const std::string method(to_sv(req.method_string()));

    if (options.ctl && path.rfind("/_ctl", 0) == 0) {
        const HttpAnswer a = control->handle(HttpCall{method, path, query, req.body(), ""});
        return make_response(req, a.status, a.body, a.content_type);
    }
    if (path == "/api" || path.rfind("/api/", 0) == 0) {
        const HttpAnswer a = game->http(HttpCall{method, path, query, req.body(), cookie_of(req)});
        Response res = make_response(req, a.status, a.body, a.content_type);
        // insert adds a field for each cookie, where set would replace the one before.
        for (const std::string& cookie : a.set_cookies) res.insert(http::field::set_cookie, cookie);
        return res;
    }
    if (method != "GET") return make_response(req, 405, R"({"ok":false,"error":"bad_method"})", "application/json");
    if (path == "/app" || path == "/app/") return make_response(req, 200, kAppPage, "text/html; charset=utf-8");
    if (path.rfind("/app/", 0) == 0) {
        // The pack folder holds only the manifest and pack files, so one plain name is enough.
        const std::string name = path.substr(5);
        // A name with a slash, or no pack folder at all, gives an empty file name and ends in the
        // same 404 as a missing file.
        const std::string file = options.pack_dir.empty() || name.find('/') != std::string::npos
                                     ? std::string()
                                     : StaticFiles::resolve(options.pack_dir, "/" + name);
        std::string body;
        if (file.empty() || !read_file(file, body)) {
            return make_response(req, 404, R"({"ok":false,"error":"no_pack"})", "application/json");
        }
        return make_response(req, 200, std::move(body), StaticFiles::content_type(file));
    }
    const std::string file = game->catalogue().file_for(path);
    std::string body;
    if (file.empty() || !read_file(file, body)) {
        return make_response(req, 404, R"({"ok":false,"error":"not_found"})", "application/json");
    }
    Response res = make_response(req, 200, std::move(body), StaticFiles::content_type(file));
    // Replaces the "no-store" that make_response put in; pack files above keep it.
    res.set(http::field::cache_control, "max-age=3600");
    return res;
}

// One accept is pending at a time and the handler starts the next. A failed accept is skipped
// without ending the loop, and each connection gets its own strand, so its handlers do not run at
// the same time.
void Server::Impl::accept() {
    acceptor.async_accept(asio::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
        if (stopping) return;
        if (!ec) std::make_shared<HttpSession>(std::move(socket), *this)->run();
        accept();
    });
}

// The timer is set again after the work is done, so pulses never overlap and a slow one delays the
// next.
void Server::Impl::schedule_pulse() {
    pulse_timer.expires_after(std::chrono::milliseconds(kPulseMs));
    pulse_timer.async_wait([this](beast::error_code ec) {
        // shutdown sets this same timer anew, which cancels a pending wait; the error that wait
        // then reports must not start another round.
        if (ec || stopping) return;
        game->pulse();
        save_state(false);
        schedule_pulse();
    });
}

// Writes when the game has changed and the interval has passed; force skips the interval but not
// the check for changes. After a failure the game stays dirty and last_save is not moved, so the
// next pulse tries again.
void Server::Impl::save_state(bool force) {
    if (!state || !game->dirty()) return;
    const int64_t now = clock.real_ms();
    if (!force && now - last_save < kSaveEveryMs) return;
    std::string error;
    if (state->write(game->save(), error)) {
        game->clear_dirty();
        last_save = now;
    } else {
        olg::log_error("state not saved: " + error);
    }
}

void Server::Impl::shutdown() {
    // A signal and stop may both lead here; the second call does nothing.
    if (stopping) return;
    // Set before the acceptor closes, because the cancelled accept still runs its handler, which
    // would otherwise accept again.
    stopping = true;
    beast::error_code ignored;
    acceptor.close(ignored);
    signals.cancel();
    // Comes before the context is stopped, as no later pulse will save.
    save_state(true);
    if (links.empty()) {
        ioc.stop();
        return;
    }
    close_links(1001);
    // A moment for the close frames to go out; open HTTP connections would otherwise keep it running.
    pulse_timer.expires_after(std::chrono::milliseconds(100));
    pulse_timer.async_wait([this](beast::error_code) { ioc.stop(); });
}

void Server::Impl::close_links(int code, const std::string& reason) {
    for (const auto& [id, weak] : links) {
        if (const auto session = weak.lock()) session->close(code, reason);
    }
}

void Server::Impl::send(LinkId link, const std::string& text) {
    const auto it = links.find(link);
    if (it == links.end()) return;
    if (const auto session = it->second.lock()) session->send(text);
}

void Server::Impl::close(LinkId link, int code) {
    const auto it = links.find(link);
    if (it == links.end()) return;
    if (const auto session = it->second.lock()) session->close(code);
}

// 0 also stands for a link that is unknown or gone, not just for a very quick one.
int Server::Impl::rtt_ms(LinkId link) const {
    const auto it = links.find(link);
    if (it == links.end()) return 0;
    const auto session = it->second.lock();
    return session ? session->rtt_ms() : 0;
}

std::string Server::Impl::address(LinkId link) const {
    const auto it = links.find(link);
    const auto session = it == links.end() ? nullptr : it->second.lock();
    return session ? session->address() : "";
}

// The table does not keep a session alive. Ids count up, so a late message for a closed link does
// not reach a newer one.
LinkId Server::Impl::add_link(const std::shared_ptr<WsSession>& session) {
    const LinkId id = next_link++;
    links[id] = session;
    return id;
}

void Server::Impl::remove_link(LinkId link) { links.erase(link); }

Server::Server(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

// Defaulted here, where Impl is a complete type, which deleting it requires.
Server::~Server() = default;

// Gets everything ready without serving yet. A false return comes with the reason in error, and
// run must follow a true one.
bool Server::start(std::string& error) {
    Impl& s = *impl_;
    auto catalogue = Catalogue::load(s.options.data_dir, error);
    if (!catalogue) return false;
    // Models are added while the catalogue is still held here, before it moves into the game.
    if (!s.options.models_dir.empty() && !catalogue->add_models(s.options.models_dir, error)) return false;
    s.game = std::make_unique<Game>(std::move(catalogue), s.clock, s,
                                    GameSettings{s.options.test_banner, s.options.kdf_rounds, s.options.bots});
    if (!s.options.state_file.empty()) s.state = std::make_unique<StateFile>(s.options.state_file);
    if (s.state && s.state->exists()) {
        Json saved;
        // A state file that exists but cannot be read or loaded fails the start. Falling back to
        // seed would let the next save overwrite it with a fresh game.
        if (!s.state->read(saved, error) || !s.game->load(saved, error)) return false;
    } else if (!s.game->seed(s.options.data_dir, error)) {
        return false;
    }
    s.control = std::make_unique<ControlPanel>(
        s.switches, s.seen, s.clock, [&s](int code, const std::string& reason) { s.close_links(code, reason); });
    s.control->set_game_switches([&s](const Json& sw, std::string& error) { return s.game->control(sw, error); });

    beast::error_code ec;
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), s.options.port);
    s.acceptor.open(endpoint.protocol(), ec);
    // Each step runs if the ones before it worked, so ec still holds the first failure when it is
    // reported below.
    if (!ec) s.acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) s.acceptor.bind(endpoint, ec);
    if (!ec) s.acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(s.options.port) + ": " + ec.message();
        return false;
    }
    // Asked from the socket, since with port 0 the system picks a free one.
    s.bound_port = s.acceptor.local_endpoint().port();
    return true;
}

uint16_t Server::port() const { return impl_->bound_port; }

// Blocks until shutdown stops the context. Without handle_signals, stop is the way to end it.
void Server::run(bool handle_signals) {
    Impl& s = *impl_;
    if (handle_signals) {
        s.signals.add(SIGINT);
        s.signals.add(SIGTERM);
        s.signals.async_wait([&s](beast::error_code ec, int) {
            if (!ec) s.shutdown();
        });
    }
    s.accept();
    s.schedule_pulse();
    olg::logf("olgrima-standin listening on http://127.0.0.1:{}", s.bound_port);
    s.ioc.run();
}

void Server::stop() {
    Impl& s = *impl_;
    // Posted rather than called, so shutdown runs on the thread inside run and stop can be called
    // from another one.
    asio::post(s.ioc, [&s] { s.shutdown(); });
}

}  // namespace olg::standin
