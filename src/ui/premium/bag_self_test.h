// BagSelfTest: the bag bench's white-box self test ("--selftest"). For every bag on the bench it
// wears from the selection, puts on the best, and on desktops wears and sells by the right
// button, reading what reaches the stub hero; for the premium bag it also checks the display tier
// of tricky items, the cell's selection look and the tier lines of the card and the tip on 25
// hand-made records; then the resources tab. One "BT selftest …" line per check, then the
// verdict "BT SELFTEST OK" or "BT SELFTEST FAIL".
//
//   const bool ok = co_await BagSelfTest::run(bench);
#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/task.h"

namespace olg::ui {

class PremiumBagTest;

class BagSelfTest {
public:
    BagSelfTest() = delete;

    // The 25 direct cases: a record and the tier it must show.
    struct Case {
        nlohmann::json e;
        int tier;
    };
    static std::vector<Case> cases();

    static Task<bool> run(PremiumBagTest& bench);
};

}  // namespace olg::ui
