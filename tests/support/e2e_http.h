// A small blocking HTTP/1.1 client over a loopback socket, for tests that talk to a server
// running in another process (the stand-in's /_ctl endpoint, its REST API). One request per
// connection; answers with Content-Length or ended by the connection's close.
//
//   const E2eHttpReply r = E2eHttp::request(port, "POST", "/_ctl", R"({"reset": true})");
//   r.status;  r.body;  r.header("set-cookie");
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace olg::test {

struct E2eHttpReply {
    int status = 0;  // 0: no answer (connection failed or timed out)
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name, compared without regard to case; "" when absent.
    std::string header(std::string_view name) const;
};

class E2eHttp {
public:
    static E2eHttpReply request(int port, const std::string& method, const std::string& target,
                                const std::string& body = "", const std::vector<std::string>& headers = {},
                                int timeout_ms = 10000);
};

}  // namespace olg::test
