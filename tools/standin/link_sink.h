// What the game needs of the open WebSocket links: send a text frame, close with a code, and
// the round-trip time the link measured with ping control frames. The server implements it over
// Beast; tests implement it with a recorder.
#pragma once

#include <string>

namespace olg::standin {

using LinkId = int;

class LinkSink {
public:
    virtual ~LinkSink() = default;
    virtual void send(LinkId link, const std::string& text) = 0;
    virtual void close(LinkId link, int code) = 0;
    virtual int rtt_ms(LinkId link) const = 0;
    // The link's remote address, "" when unknown.
    virtual std::string address(LinkId) const { return ""; }
};

}  // namespace olg::standin
