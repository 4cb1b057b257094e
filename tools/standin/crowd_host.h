// What the stand-in's parties, loot bags and bots need of the game: heroes by id (real and bots),
// where a hero stands, its party record, and messages to a hero's links.
#pragma once

#include <string>

#include "tools/standin/hero_state.h"
#include "tools/standin/json_read.h"
#include "tools/standin/rooms.h"

namespace olg::standin {

class CrowdHost {
public:
    virtual ~CrowdHost() = default;
    // A hero or bot by id; null when there is none.
    virtual HeroState* hero(const std::string& id) = 0;
    virtual const RoomMember* where(const std::string& id) const = 0;
    // Sends to every open link of the hero (a bot has none).
    virtual void tell(const std::string& id, const Json& message) = 0;
    virtual int power(const HeroState& hero) const = 0;
    // Puts an item of template tpl in the hero's bag; false when it does not fit or is unknown.
    virtual bool give(const std::string& id, const std::string& tpl) = 0;
    virtual std::string item_name(const std::string& tpl) const = 0;
};

}  // namespace olg::standin
