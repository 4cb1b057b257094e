// Api: the client's only road to the game server's REST interface and its plain file downloads.
// It carries the session cookie "ep_s": restored from the "session" file at start, sent with every
// call and with the link's handshake, and taken from every answer that sets it.
//
//   ApiResult r = co_await main->api->call_api("GET", "/hero/view?charId=" + id);
//   if (!r.ok) toast(error_text(str(r.data, "error")));
//
// Every call ends in an ApiResult; none throws. The cookie is never logged. A 200 whose body is
// not a JSON object fails with "bad_answer", an answer longer than its use allows with
// "too_large"; both are logged with the path.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/core/task.h"
#include "engine/net/http_client.h"

namespace olg::game {

struct ApiResult {
    bool ok = false;
    int code = 0;                                       // HTTP status, 0 when no answer came
    nlohmann::json data = nlohmann::json::object();    // {"error": "net"} when no answer came
};

// Percent-encodes everything but letters, digits and "-_.~", for a value in a query string.
std::string uri_encode(std::string_view text);

class Api : public Node {
public:
    static constexpr const char* COOKIE = "ep_s";
    static constexpr const char* SESSION_FILE = "session";

    explicit Api(std::string base);

    Task<ApiResult> call_api(std::string method, std::string path, nlohmann::json body = nullptr);
    // The file base + "/" + path; empty bytes on any failure, also when it is longer than max_bytes.
    Task<std::vector<uint8_t>> get_bytes(std::string path, size_t max_bytes);

    std::vector<std::string> ws_headers() const;
    std::string ws_url() const;

    // Logout: no cookie any more, and no session file.
    void forget_session();

    // Takes "ep_s" from Set-Cookie lines; true when one was found (the last one wins).
    bool take_cookie(const std::vector<std::string>& header_lines);

    const std::string base;
    std::string cookie;

    double rest_timeout_s = 20.0;
    double download_timeout_s = 120.0;
    size_t max_json_bytes = 4u * 1024 * 1024;  // a REST answer body; the catalogue is the largest

protected:
    void enter_tree() override;
    void exit_tree() override;

private:
    HttpClient http_;
};

}  // namespace olg::game
