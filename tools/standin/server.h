// The stand-in server on one loopback port: REST under /api, the world link /api/ws, the
// content pack under /app, the control endpoint /_ctl (with --ctl) and plain files from the
// data folder. One thread runs everything; the game logic behind it is Game.
//
//   Server server(options);
//   std::string error;
//   if (!server.start(error)) ...;      // loads the data and the state, binds 127.0.0.1
//   server.port();                       // the bound port (useful with port 0)
//   server.run();                        // until stop(), SIGINT or SIGTERM
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tools/standin/options.h"

namespace olg::standin {

class Server {
public:
    explicit Server(Options options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    bool start(std::string& error);
    uint16_t port() const;
    // Runs the server; with handle_signals, SIGINT and SIGTERM stop it after saving the state.
    void run(bool handle_signals = false);
    // Safe from any thread.
    void stop();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace olg::standin
