// The stand-in's parties: invitations and their answers, kicks and leaving, with the "p_*"
// refusals, and a "party" record to every member after each change ({"m": [{"id", "name", "gz",
// "on", "s"}], "lead"}; a hero who is out gets one without "m", with its "why").
//
//   Parties parties(host);
//   parties.request(hero, "pinv", "h2", now);   // "" or the refusal code
//   parties.form({"h1", "b1", "b2"}, "b1");       // the test switch
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/standin/crowd_host.h"

namespace olg::standin {

class Parties {
public:
    static constexpr size_t kMax = 5;
    static constexpr int64_t kInviteMs = 60000;
    static constexpr int64_t kSlowMs = 1000;  // between two invitations of one hero

    explicit Parties(CrowdHost& host) : host_(host) {}

    // "pinv", "pyes", "pno", "pkick", "pleave" from hero `from` about hero `id`; "" or the code.
    std::string request(const std::string& from, const std::string& type, const std::string& id, int64_t now);
    // A party of these heroes led by `lead`, each taken out of any party it was in.
    void form(const std::vector<std::string>& ids, const std::string& lead);
    // Takes the hero out of its party, telling it `why`; false when it was in none.
    bool remove(const std::string& id, const std::string& why);
    // The party's record for a member, {} outside one.
    Json record_of(const std::string& id);
    // The hero changed scene or left the world: its party hears the new records.
    void moved(const std::string& id);
    // The ids of the hero's party, the hero included; just the hero outside one.
    std::vector<std::string> members_of(const std::string& id) const;

private:
    struct Party {
        std::string lead;
        std::vector<std::string> members;
    };
    Party* party_of(const std::string& id);
    void tell_all(const Party& p);

    CrowdHost& host_;
    std::map<int, Party> parties_;
    int next_ = 1;
    std::map<std::string, std::map<std::string, int64_t>> invites_;  // invited → inviter → until
    std::map<std::string, int64_t> last_invite_;
};

}  // namespace olg::standin
