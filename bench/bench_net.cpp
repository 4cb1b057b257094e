// Network hot paths: REST calls through the curl multi against a loopback server, and the CPU cost
// of the per-frame poll.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/net/http_client.h"
#include "tests/support/loopback_server.h"
#include "bench/bench_support.h"

namespace {

using olg::HttpClient;
using olg::HttpHandle;
using olg::HttpRequest;

constexpr int kCalls = 1000;
constexpr int kInFlight = 50;
// A frame's poll must stay a small part of a 16 ms frame.
constexpr double kPollBudgetUs = 500.0;

using olg::bench::thread_cpu_us;

HttpRequest rest_call(const olg::test::LoopbackServer& server, const int i) {
    HttpRequest r;
    r.method = "POST";
    r.url = server.http_url("/api/hero/act?n=" + std::to_string(i));
    r.headers = {"Content-Type: application/json", "Accept: application/json", "Cookie: ep_s=bench"};
    r.body = R"({"act":"look"})";
    return r;
}

// 1,000 REST calls with 50 in flight at once: calls per second, and the client's CPU per poll.
void BM_RestCalls(benchmark::State& state) {
    olg::test::LoopbackServer server;
    server.set_http_handler([](const olg::test::SeenRequest&) {
        return olg::test::Reply{.headers = {{"Content-Type", "application/json"}}, .body = R"({"ok":true,"view":{}})"};
    });
    HttpClient http;
    double poll_cpu_us = 0;
    long polls = 0;
    for (auto _ : state) {
        int started = 0;
        int finished = 0;
        std::vector<HttpHandle> running;
        while (finished < kCalls) {
            while (started < kCalls && static_cast<int>(running.size()) < kInFlight) {
                running.push_back(http.start(rest_call(server, started++)));
            }
            http.wait(1);
            const double before = thread_cpu_us();
            http.poll();
            poll_cpu_us += thread_cpu_us() - before;
            ++polls;
            std::erase_if(running, [&](const HttpHandle& h) {
                if (!h.result->is_complete()) return false;
                if (!h.result->peek()->completed) state.SkipWithError("a call failed");
                ++finished;
                return true;
            });
        }
    }
    state.counters["calls_per_s"] =
        benchmark::Counter(static_cast<double>(kCalls) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["poll_cpu_us"] = polls ? poll_cpu_us / static_cast<double>(polls) : 0.0;
}
BENCHMARK(BM_RestCalls)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame's poll with 50 requests waiting on a server that has not answered yet.
void BM_PollWithFiftyWaiting(benchmark::State& state) {
    olg::test::LoopbackServer server;
    server.set_http_handler([](const olg::test::SeenRequest&) { return olg::test::Reply{.stall = true}; });
    HttpClient http;
    std::vector<HttpHandle> running;
    for (int i = 0; i < kInFlight; ++i) {
        HttpRequest r = rest_call(server, i);
        r.timeout_s = 600;
        running.push_back(http.start(std::move(r)));
    }
    while (server.requests().size() < static_cast<std::size_t>(kInFlight)) {
        http.wait(1);
        http.poll();
    }
    double cpu_us = 0;
    for (auto _ : state) {
        const double before = thread_cpu_us();
        http.poll();
        cpu_us += thread_cpu_us() - before;
    }
    const double per_poll = cpu_us / static_cast<double>(state.iterations());
    state.counters["poll_cpu_us"] = per_poll;
    if (per_poll > kPollBudgetUs) state.SkipWithError("poll over its CPU budget");
}
BENCHMARK(BM_PollWithFiftyWaiting)->Unit(benchmark::kMicrosecond);

// One frame's poll with nothing in flight: the cost every frame pays.
void BM_PollIdle(benchmark::State& state) {
    HttpClient http;
    for (auto _ : state) http.poll();
}
BENCHMARK(BM_PollIdle)->Unit(benchmark::kMicrosecond);

}  // namespace

OLG_BENCHMARK_MAIN();
