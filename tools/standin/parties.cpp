/*
 * Keeps the parties of heroes and the invitations between them. Requests are checked against the
 * current parties and answered with a refusal code or "", and a change sends fresh records to the
 * members. A hero belongs to one party at most, which lets the lookups stop at the first match.
 * Invitations live apart from parties, so a party comes into being only when one is accepted or
 * when form is called.
 */
#include "tools/standin/parties.h"

#include <algorithm>

namespace olg::standin {

// The pointer leads into the map and survives insertions of other parties, but not the erasing of
// its own, so don't keep it across remove.
Parties::Party* Parties::party_of(const std::string& id) {
    for (auto& [n, p] : parties_) {
        if (std::find(p.members.begin(), p.members.end(), id) != p.members.end()) return &p;
    }
    return nullptr;
}

std::vector<std::string> Parties::members_of(const std::string& id) const {
    for (const auto& [n, p] : parties_) {
        if (std::find(p.members.begin(), p.members.end(), id) != p.members.end()) return p.members;
    }
    return {id};
}

Json Parties::record_of(const std::string& id) {
    const Party* p = party_of(id);
    if (!p) return Json::object();
    Json members = Json::array();
    for (const std::string& m : p->members) {
        const HeroState* h = host_.hero(m);
        const RoomMember* at = host_.where(m);
        members.push_back({{"id", m},
                           {"name", h ? h->name : ""},
                           {"gz", h ? host_.power(*h) : 0},
                           {"on", at ? 1 : 0},
                           {"s", at ? at->scene : ""}});
    }
    return Json{{"t", "party"}, {"m", members}, {"lead", p->lead}};
}

void Parties::moved(const std::string& id) {
    if (const Party* p = party_of(id)) tell_all(*p);
}

void Parties::tell_all(const Party& p) {
    for (const std::string& m : p.members) host_.tell(m, record_of(m));
}

// The hero is erased before the rest is told, so the new records no longer list it. When h1 leaves
// a pair, h1 hears why, the other hears "end" and the party goes; in a party of three led by h1,
// the next member becomes leader.
bool Parties::remove(const std::string& id, const std::string& why) {
    for (auto it = parties_.begin(); it != parties_.end(); ++it) {
        Party& p = it->second;
        const auto at = std::find(p.members.begin(), p.members.end(), id);
        if (at == p.members.end()) continue;
        p.members.erase(at);
        host_.tell(id, Json{{"t", "party"}, {"why", why}});
        if (p.members.size() < 2) {
            for (const std::string& last : p.members) host_.tell(last, Json{{"t", "party"}, {"why", "end"}});
            parties_.erase(it);
            return true;
        }
        if (p.lead == id) p.lead = p.members.front();
        tell_all(p);
        return true;
    }
    return false;
}

void Parties::form(const std::vector<std::string>& ids, const std::string& lead) {
    for (const std::string& id : ids) {
        if (Party* p = party_of(id)) p->members.erase(std::find(p->members.begin(), p->members.end(), id));
    }
    // Parties emptied by the moves above go before the new one is added. ids must name at least
    // one hero, since front() is the fallback leader.
    std::erase_if(parties_, [](const auto& e) { return e.second.members.empty(); });
    Party& p = parties_[next_++];
    p.members = ids;
    p.lead = std::find(ids.begin(), ids.end(), lead) != ids.end() ? lead : ids.front();
    tell_all(p);
}

std::string Parties::request(const std::string& from, const std::string& type, const std::string& id, const int64_t now) {
    // Leaving concerns no second hero, so it is handled before the check that id is known and in
    // the world.
    if (type == "pleave") return remove(from, "left") ? "" : "p_gone";
    HeroState* other = host_.hero(id);
    const HeroState* self = host_.hero(from);
    if (!other || !self || !host_.where(id)) return "p_gone";
    if (type == "pinv") {
        if (id == from) return "p_gone";
        const auto last = last_invite_.find(from);
        // An invitation at 5000 blocks the next until 6000. Refused ones are not stamped below, so
        // they cost no waiting.
        if (last != last_invite_.end() && now - last->second < kSlowMs) return "p_slow";
        Party* mine = party_of(from);
        if (mine && std::find(mine->members.begin(), mine->members.end(), id) != mine->members.end()) return "p_in";
        if (mine && mine->members.size() >= kMax) return "p_full";
        if (party_of(id)) return "p_other";
        last_invite_[from] = now;
        // Filed under the invited hero, then the inviter; a repeated invitation just renews the
        // time.
        invites_[id][from] = now + kInviteMs;
        host_.tell(id, Json{{"t", "pinv"}, {"from", from}, {"name", self->name}, {"gz", host_.power(*self)}});
        host_.tell(from, Json{{"t", "pinvd"}, {"name", other->name}});
        return "";
    }
    if (type == "pyes" || type == "pno") {
        // Here the roles turn round: from is the invited hero and id the inviter.
        auto& mine = invites_[from];
        const auto inv = mine.find(id);
        if (inv == mine.end() || inv->second < now) return "p_late";
        // The invitation is used up by either answer, even when the party checks below then
        // refuse.
        mine.erase(inv);
        if (type == "pno") {
            host_.tell(id, Json{{"t", "pno"}, {"name", self->name}});
            return "";
        }
        if (party_of(from)) return "p_other";
        Party* theirs = party_of(id);
        // Checked again because the party may have filled up since the invitation was sent.
        if (theirs && theirs->members.size() >= kMax) return "p_full";
        // An inviter without a party gets one now and leads it.
        if (!theirs) {
            theirs = &parties_[next_++];
            theirs->lead = id;
            theirs->members = {id};
        }
        theirs->members.push_back(from);
        tell_all(*theirs);
        return "";
    }
    if (type == "pkick") {
        Party* mine = party_of(from);
        if (!mine || mine->lead != from) return "p_gone";
        if (std::find(mine->members.begin(), mine->members.end(), id) == mine->members.end()) return "p_gone";
        remove(id, "kick");
        return "";
    }
    return "p_gone";
}

}  // namespace olg::standin
