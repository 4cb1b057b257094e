// A child program for end-to-end tests: started with fork and exec in a process group of its
// own, its standard output and error read line by line on a thread, stopped with SIGTERM and,
// when it does not go, SIGKILL.
//
//   olg::test::E2eProcess server;
//   server.start("/path/olgrima-standin", {"--port=0"}, {}, error);
//   const auto line = server.wait_line("listening on http://127\\.0\\.0\\.1:(\\d+)", 5000);
//   server.stop();
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace olg::test {

class E2eProcess {
public:
    using Env = std::vector<std::pair<std::string, std::string>>;

    E2eProcess() = default;
    ~E2eProcess();
    E2eProcess(const E2eProcess&) = delete;
    E2eProcess& operator=(const E2eProcess&) = delete;

    // Runs program with args, in the current environment with env's variables set on top.
    bool start(const std::string& program, const std::vector<std::string>& args, const Env& env, std::string& error);
    bool running();
    // SIGTERM to the process group, then SIGKILL after grace_ms; the exit status as waitpid gives it, -1 when none.
    int stop(int grace_ms = 2000);
    int pid() const { return pid_; }

    // The first printed line after the last match that matches the regular expression (searched,
    // ECMAScript); std::nullopt when none comes within the time or the program ends without one.
    std::optional<std::string> wait_line(const std::string& pattern, int timeout_ms);
    // Whether any line printed so far matches.
    bool has_line(const std::string& pattern) const;
    std::vector<std::string> lines() const;
    std::string output() const;

private:
    void read_loop(int fd);
    bool reap(bool block);

    int pid_ = -1;
    bool reaped_ = false;
    int status_ = -1;
    std::thread reader_;
    bool stop_reading_ = false;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    std::string partial_;
    bool eof_ = false;
    size_t cursor_ = 0;
};

}  // namespace olg::test
