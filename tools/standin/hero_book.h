// Every hero of the server: creation from the new hero's kit, lookup, saving and loading.
//
//   HeroState* h = book.create(account.id, "Милава", "fox_f", "kosa", catalogue, now);
//   HeroState* same = book.find(h->id);
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "tools/standin/catalogue.h"
#include "tools/standin/hero_state.h"

namespace olg::standin {

class HeroBook {
public:
    // Fills a hero from a kit record (the world's "start", or a seeded hero).
    HeroState* create(const std::string& account, std::string_view name, std::string_view bd, std::string_view hr,
                      const Json& kit, const Catalogue& catalogue);
    HeroState* find(std::string_view id);
    std::map<std::string, HeroState>& all() { return heroes_; }

    // Hero creation checks: "" when fine, else the error code.
    static std::string check_name(std::string_view name);
    static bool valid_body(std::string_view bd);

    Json save() const;
    bool load(const Json& saved, const Catalogue& catalogue, std::string& error);

private:
    std::map<std::string, HeroState> heroes_;
    int next_number_ = 1;
};

}  // namespace olg::standin
