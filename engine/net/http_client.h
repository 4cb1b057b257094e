// HTTP(S) requests on libcurl's multi interface, driven from the frame loop: no threads of ours,
// any number of requests in flight, every request ends in exactly one HttpResult.
//
//   HttpRequest req;
//   req.method = "POST";
//   req.url = base + "/api/hero/act";
//   req.headers = {"Content-Type: application/json", "Accept: application/json"};
//   req.body = body.dump();
//   req.timeout_s = 20.0;
//   Task<HttpResult> call = http.fetch(std::move(req));   // in a Task; name it before co_await
//   HttpResult r = co_await call;                          // (GCC 12 and temporaries in co_await)
//   if (!r.completed) ... r.error ...                     // no answer: connection, time-out, cap
//
// poll() runs once per frame: a node that owns a client calls poll_with(*tree()) in enter_tree and
// stop_polling() in exit_tree, and the tree's poll phase drives it. Results are delivered there and
// awaiting tasks resume in the frame's task phase. Results nobody waits for any
// more (the awaiting task's owner was freed) are cancelled at the next poll.
//
// What goes on the wire is what the request says: header lines in the given order, no cookie
// engine, no redirects followed, no "Accept: */*", no "Expect: 100-continue" and no default
// Content-Type of curl's own. TLS peers are verified against the system's CA store.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/task.h"

namespace olg {

class SceneTree;

inline constexpr std::size_t kHttpDefaultBodyCap = 16u * 1024 * 1024;

struct HttpRequest {
    std::string method = "GET";        // upper-case token: GET, POST, PUT, DELETE, HEAD ...
    std::string url;                   // http:// or https:// only
    std::vector<std::string> headers;  // "Name: value" lines, sent in this order
    std::string body;                  // sent when not empty, and always for POST
    double timeout_s = 20.0;           // the whole transfer, connection included
    std::size_t max_body_bytes = kHttpDefaultBodyCap;  // a longer answer body fails the request

    // Download mode: when set, the body is written to this file instead of memory (the caller
    // removes the file after a failure).
    std::string download_path;
    // Called from poll() when more bytes arrived: received so far, and the announced length or -1.
    std::function<void(std::int64_t received, std::int64_t total)> on_progress;

    std::string ca_file;  // extra trust anchors (PEM) instead of the system store; for tests
};

struct HttpResult {
    bool completed = false;            // a whole answer arrived, whatever its status
    int status = 0;                    // 0 when no answer head arrived
    std::vector<std::string> headers;  // the final answer's header lines as received, no line ends
    std::vector<std::uint8_t> body;    // empty in download mode
    std::int64_t body_bytes = 0;       // bytes of body received (also in download mode)
    std::string error;                 // why the transfer did not complete; "" when it did
    bool too_large = false;            // it did not complete because the body passed max_body_bytes

    std::string_view body_text() const { return {reinterpret_cast<const char*>(body.data()), body.size()}; }
};

// One started request: its id (for cancel) and the slot its result arrives in. Hold `result` for as
// long as the answer is wanted; a request whose result nobody holds is dropped at the next poll.
struct HttpHandle {
    std::uint64_t id = 0;
    std::shared_ptr<Completion<HttpResult>> result;
};

class HttpClient {
public:
    HttpClient();
    ~HttpClient();  // cancels everything still running
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a request. One that cannot start (bad method, header line or file) is complete at once.
    HttpHandle start(HttpRequest request);
    // A task that starts the request when first awaited and gives its result.
    Task<HttpResult> fetch(HttpRequest request);

    // Ends a running request now with the error "cancelled"; unknown ids are ignored.
    void cancel(std::uint64_t id);

    // Advances every transfer without blocking and delivers the results that are done.
    void poll();
    // Polls in tree's poll phase from now on (instead of any tree before), until stop_polling() or
    // the client's end; stop before the tree goes (a node: in exit_tree).
    void poll_with(SceneTree& tree);
    void stop_polling();
    // Blocks up to timeout_ms until a transfer has something to do (tests and benchmarks).
    void wait(int timeout_ms);

    std::size_t in_flight() const { return transfers_.size(); }

private:
    struct Transfer;
    void finish(std::uint64_t id, HttpResult result);

    void* multi_ = nullptr;  // CURLM*
    SceneTree* polled_by_ = nullptr;
    std::uint64_t poll_hook_ = 0;
    std::uint64_t next_id_ = 1;
    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace olg
