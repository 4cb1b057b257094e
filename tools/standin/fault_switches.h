// The fault switches that tests set over POST /_ctl: fail, drop, HTML, a given raw body, stall or
// delay the next requests of one path, and refuse the next WebSocket handshakes. A switch matches the request
// path exactly (without its query string) and counts down once per matching request.
//
//   switches.apply({{"fail", "/api/client"}, {"n", 2}, {"status", 500}}, error);
//   const FaultDecision d = switches.check("/api/client");   // d.kind == FaultDecision::Fail
#pragma once

#include <map>
#include <string>

#include "tools/standin/json_read.h"

namespace olg::standin {

struct FaultDecision {
    enum class Kind { None, Fail, Drop, Html, Body, Stall };
    Kind kind = Kind::None;
    int status = 200;
    int delay_ms = 0;
    std::string body;  // Kind::Body: answered as it stands, as application/json
};

class FaultSwitches {
public:
    // Takes the keys "fail", "delay", "stall", "refuse_ws" and "reset" of one control object;
    // returns whether it found one of them. A bad value sets error.
    bool apply(const Json& sw, std::string& error);
    FaultDecision check(const std::string& path);
    bool refuse_ws();
    void reset();

private:
    struct Fail {
        int left = 0;
        int status = 500;
        bool html = false;
        bool raw = false;
        std::string body;
    };
    struct Delay {
        int ms = 0;
        int left = -1;  // -1: until reset
    };
    std::map<std::string, Fail> fails_;
    std::map<std::string, Delay> delays_;
    std::map<std::string, int> stalls_;
    int refuse_ws_ = 0;
};

}  // namespace olg::standin
