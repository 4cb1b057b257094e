/*
 * Sends the client's HTTP requests and turns their outcomes into plain results. call_api builds
 * the request, awaits it, takes any session cookie from the answer and sorts the outcome into an
 * ApiResult; get_bytes fetches files and reports failure as empty bytes. The cookie member is
 * shared by REST calls and the link's headers, and take_cookie and forget_session keep it in step
 * with the session file.
 */
#include "game/net/api.h"

#include <cctype>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/text.h"
#include "engine/io/content_path.h"
#include "engine/io/files.h"
#include "engine/io/json_read.h"
#include "engine/io/user_dir.h"

namespace olg::game {
namespace {

ApiResult no_answer() { return ApiResult{false, 0, {{"error", "net"}}}; }

// Keeps the HTTP status, so a result can have code 200 and still not be ok.
ApiResult failed(const int code, const char* error) { return ApiResult{false, code, {{"error", error}}}; }

}  // namespace

std::string uri_encode(const std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // A plain char may be negative, which isalnum does not allow and which would give a wrong
        // index into hex. Each byte is encoded by itself: a space becomes "%20" and "é" in UTF-8
        // becomes "%C3%A9".
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

Api::Api(std::string base_address) : Node("Api"), base(std::move(base_address)) {
    // Trimmed so that a line break at the end of the file does not get into the Cookie header.
    // Without a file the cookie stays empty and no such header is sent.
    if (const auto text = read_text_file(user_path(SESSION_FILE))) cookie = std::string(trim(*text));
}

void Api::enter_tree() { http_.poll_with(*tree()); }

void Api::exit_tree() { http_.stop_polling(); }

bool Api::take_cookie(const std::vector<std::string>& header_lines) {
    const std::string prefix = std::string(COOKIE) + "=";
    bool found = false;
    for (const std::string& line : header_lines) {
        if (!starts_with_nocase(line, "set-cookie:")) continue;
        std::string value(trim(std::string_view(line).substr(11)));
        // "Set-Cookie: ep_s=abc; Path=/" is cut to "ep_s=abc" here, and the cookie becomes "abc".
        value = value.substr(0, value.find(';'));
        if (!value.starts_with(prefix)) continue;
        cookie = value.substr(prefix.size());
        found = true;
        const std::string path = user_path(SESSION_FILE);
        // Without a user path the cookie lives in memory alone and is gone after a restart.
        if (!path.empty()) write_file_atomic(path, cookie, FileMode::owner_only);
    }
    return found;
}

void Api::forget_session() {
    cookie.clear();
    const std::string path = user_path(SESSION_FILE);
    std::error_code ec;
    // The error code overload does not throw when the file cannot be removed; a missing file is no
    // error.
    if (!path.empty()) std::filesystem::remove(path, ec);
}

Task<ApiResult> Api::call_api(std::string method, std::string path, nlohmann::json body) {
    // Anything but exactly "POST" is sent as GET.
    const std::string verb = method == "POST" ? "POST" : "GET";
    HttpRequest req;
    req.method = verb;
    req.url = base + "/api" + path;
    req.headers = {"Content-Type: application/json", "Accept: application/json"};
    if (!cookie.empty()) req.headers.push_back(std::string("Cookie: ") + COOKIE + "=" + cookie);
    req.body = body.is_null() ? std::string() : body.dump();
    req.timeout_s = rest_timeout_s;
    req.max_body_bytes = max_json_bytes;

    const HttpHandle handle = http_.start(std::move(req));
    const HttpResult r = co_await *handle.result;
    // Tested before completed, so an answer over the limit is reported as "too_large" and not as
    // "net".
    if (r.too_large) {
        logf_error("G0 answer too large: {} {} (over {} bytes)", verb, escape_log(path), max_json_bytes);
        co_return failed(r.status, "too_large");
    }
    if (!r.completed) co_return no_answer();

    take_cookie(r.headers);
    ApiResult result;
    result.code = r.status;
    auto parsed = parse_json(r.body_text());
    const bool is_object = parsed && parsed->is_object();
    // Error answers keep the server's object for its "error" text. A 404 with an HTML page leaves
    // data empty and code 404.
    if (is_object) result.data = std::move(*parsed);
    // A 200 that is no record is a server fault, not an empty success.
    if (r.status == 200 && !is_object) {
        logf_error("G0 bad answer: {} {} (not a JSON object)", verb, escape_log(path));
        co_return failed(r.status, "bad_answer");
    }
    // A 200 with {"ok": false} is a failure with its data kept. contains() goes first because []
    // on a missing key would add it to the data.
    result.ok = r.status == 200 && !(result.data.contains("ok") && result.data["ok"] == false);
    co_return result;
}

Task<std::vector<uint8_t>> Api::get_bytes(std::string path, size_t max_bytes) {
    // Server paths are checked before they reach a URL: no absolute paths, no "..".
    const auto safe = normalize_content_path(path);
    if (!safe) {
        logf_error("G0 refused download path");
        co_return std::vector<uint8_t>{};
    }
    HttpRequest req;
    req.url = base + "/" + *safe;
    req.timeout_s = download_timeout_s;
    req.max_body_bytes = max_bytes;
    const HttpHandle handle = http_.start(std::move(req));
    HttpResult r = co_await *handle.result;
    if (r.too_large) logf_error("G0 download too large: {} (over {} bytes)", escape_log(*safe), max_bytes);
    // A caller cannot tell a failed download from an empty file.
    if (!r.completed || r.status != 200) co_return std::vector<uint8_t>{};
    co_return std::move(r.body);
}

std::vector<std::string> Api::ws_headers() const {
    if (cookie.empty()) return {};
    return {std::string("Cookie: ") + COOKIE + "=" + cookie};
}

std::string Api::ws_url() const {
    std::string url = base;
    if (url.starts_with("https://")) {
        url = "wss://" + url.substr(8);
    } else if (url.starts_with("http://")) {
        url = "ws://" + url.substr(7);
    }
    return url + "/api/ws";
}

}  // namespace olg::game
