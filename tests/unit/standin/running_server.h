// The stand-in server running in the test process on a free loopback port, on a thread of its
// own, with the control endpoint on and fast password hashing.
//
//   RunningServer server;
//   ASSERT_TRUE(server.ok());
//   E2eHttp::request(server.port(), "GET", "/api/client");
#pragma once

#include <string>
#include <thread>

#include "tools/standin/server.h"

class RunningServer {
public:
    explicit RunningServer(olg::standin::Options options = defaults()) : server_(options) {
        ok_ = server_.start(error_);
        if (ok_) thread_ = std::thread([this] { server_.run(false); });
    }
    ~RunningServer() {
        if (!ok_) return;
        server_.stop();
        thread_.join();
    }
    RunningServer(const RunningServer&) = delete;
    RunningServer& operator=(const RunningServer&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    int port() const { return server_.port(); }

    static olg::standin::Options defaults() {
        olg::standin::Options o;
        o.port = 0;
        o.ctl = true;
        o.kdf_rounds = 1000;
        return o;
    }

private:
    olg::standin::Server server_;
    std::string error_;
    bool ok_ = false;
    std::thread thread_;
};
