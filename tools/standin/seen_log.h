// What the clients sent, in arrival order, for GET /_ctl/seen: HTTP requests (method, path,
// query, body) and the WebSocket messages. Passwords are left out; the cookie is never kept.
//
//   seen.http("POST", "/api/auth/login", "", body_text);
//   seen.ws(message);
//   const Json all = seen.json();   // {"http": [...], "ws": [...]}
#pragma once

#include <deque>
#include <string>

#include "tools/standin/json_read.h"

namespace olg::standin {

class SeenLog {
public:
    void http(const std::string& method, const std::string& path, const std::string& query, const std::string& body);
    void ws(const Json& message);
    Json json() const;
    void clear();

    static constexpr size_t kKeep = 4000;
    static constexpr size_t kBodyText = 4096;  // a body that is not JSON is kept up to this many bytes

private:
    std::deque<Json> http_;
    std::deque<Json> ws_;
};

}  // namespace olg::standin
