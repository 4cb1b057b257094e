// PT: the premium display tier of an item record, with a diagnostic for broken tier data that is
// written to the log once per kind of fault for the whole run.
//
//   const int tier = PT::tier_of(item);            // 0..5; warns "p_tier: t=9 вне 0…5 (Меч)" once
//   const PT::Resolved r = PT::resolve(item);      // the tier and its diagnostic, silently
//
// The tier itself follows IDT::of; the diagnostic says which field was broken and how.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace olg::ui {

class PT {
public:
    PT() = delete;

    struct Resolved {
        int t = 0;
        std::string diag;  // "" when the tier data is sound
    };

    static Resolved resolve(const nlohmann::json& item);
    static int tier_of(const nlohmann::json& item);
    // Forgets what was warned about (tests only).
    static void forget_warnings();
};

}  // namespace olg::ui
