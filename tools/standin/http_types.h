// A served HTTP request and its answer, without any socket library: the game logic and the
// control endpoint take an HttpCall and give an HttpAnswer; the Beast front end translates.
#pragma once

#include <string>
#include <vector>

#include "tools/standin/json_read.h"

namespace olg::standin {

struct HttpCall {
    std::string method;  // "GET", "POST", ...
    std::string path;    // without the query string, not decoded
    std::string query;   // after "?", not decoded
    std::string body;
    std::string cookie;  // the value of the cookie "ep_s", "" when none
};

struct HttpAnswer {
    int status = 200;
    std::string body;
    std::string content_type = "application/json";
    std::vector<std::string> set_cookies;  // whole Set-Cookie values

    static HttpAnswer json(int status, const Json& body) {
        HttpAnswer a;
        a.status = status;
        a.body = body.dump();
        return a;
    }
    // {"ok": false, "error": code}
    static HttpAnswer error(int status, const std::string& code) {
        return json(status, Json{{"ok", false}, {"error", code}});
    }
};

}  // namespace olg::standin
