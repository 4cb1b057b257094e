/*
 * Sends one HTTP/1.1 request to a loopback port and reads until the answer is complete, the peer
 * closes or the time is up. One deadline, fixed on entry, bounds sending and receiving together:
 * wait_for polls against it before each send and recv. After each chunk, all the text received so
 * far goes through parse again, which writes the reply only once it is complete, so the caller
 * gets a whole answer or the untouched default.
 */
#include "tests/support/e2e_http.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/text.h"

namespace olg::test {
namespace {

// Clamped at zero because poll takes a negative timeout as "wait without end"; a deadline already
// past becomes a plain check.
int remaining_ms(std::chrono::steady_clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool wait_for(int fd, short events, std::chrono::steady_clock::time_point until) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, remaining_ms(until));
        // A signal is no timeout. The remaining time is worked out anew on each pass, so retrying
        // does not extend the wait.
        if (r < 0 && errno == EINTR) continue;
        return r > 0;
    }
}

// Parses what arrived; true when the answer is complete.
bool parse(const std::string& raw, bool closed, E2eHttpReply& out) {
    const size_t head_end = raw.find("\r\n\r\n");
    if (head_end == std::string::npos) return false;
    E2eHttpReply r;
    size_t line_end = raw.find("\r\n");
    const std::string status_line = raw.substr(0, line_end);
    const size_t sp = status_line.find(' ');
    // For "HTTP/1.1 404 Not Found" sp is 8; atoi starts at "404 Not Found" and stops at the space,
    // giving 404.
    r.status = sp == std::string::npos ? 0 : std::atoi(status_line.c_str() + sp + 1);
    // -1 stands for no Content-Length, apart from a declared 0, which completes the reply at once
    // with an empty body.
    long length = -1;
    size_t line_start = line_end + 2;
    while (line_start < head_end) {
        line_end = raw.find("\r\n", line_start);
        const std::string line = raw.substr(line_start, line_end - line_start);
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.erase(0, 1);
            r.headers.emplace_back(line.substr(0, colon), value);
            if (equals_nocase(line.substr(0, colon), "content-length")) length = std::atol(value.c_str());
        }
        line_start = line_end + 2;
    }
    const std::string body = raw.substr(head_end + 4);
    if (length >= 0) {
        if (static_cast<long>(body.size()) < length) return false;
        r.body = body.substr(0, static_cast<size_t>(length));
    } else {
        // Without a length only the peer's close marks where the body ends.
        if (!closed) return false;
        r.body = body;
    }
    out = std::move(r);
    return true;
}

}  // namespace

std::string E2eHttpReply::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (equals_nocase(key, name)) return value;
    }
    return "";
}

E2eHttpReply E2eHttp::request(int port, const std::string& method, const std::string& target,
                              const std::string& body, const std::vector<std::string>& headers, int timeout_ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    E2eHttpReply reply;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return reply;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return reply;
    }
    std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                          "\r\nConnection: close\r\n";
    for (const std::string& h : headers) request += h + "\r\n";
    // A POST without a body still states a length of 0, so the server need not guess whether one
    // follows.
    if (!body.empty() || method == "POST") {
        request += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    }
    request += "\r\n" + body;
    size_t sent = 0;
    while (sent < request.size()) {
        if (!wait_for(fd, POLLOUT, until)) break;
        // MSG_NOSIGNAL turns a write to a closed peer into an error; SIGPIPE would by default end
        // the whole test process.
        const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        // Leaving the loop early still goes on to read, since a server may answer before it has
        // taken the whole request.
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    std::string raw;
    char chunk[16384];
    for (;;) {
        if (!wait_for(fd, POLLIN, until)) break;
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            parse(raw, true, reply);
            break;
        }
        raw.append(chunk, static_cast<size_t>(n));
        if (parse(raw, false, reply)) break;
    }
    ::close(fd);
    return reply;
}

}  // namespace olg::test
