// A field fight of the forest over the real data files, for tests of what fights show: the
// hero "Добрыня" standing at (30, 30) against foes of given kinds at given points.
//
//   class MyTest : public FightFixture {};
//   Fight f = make({{"upyr", 31, 30}});
//   op(f, "hit", nullptr, kT0 + 100);  view(f, kT0 + 100)["foes"]
#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "tools/standin/fight.h"
#include "tools/standin/hero_book.h"

class FightFixture : public ::testing::Test {
public:
    static constexpr int64_t kT0 = 1'000'000;

protected:
    FightFixture() {
        std::string error;
        catalogue = olg::standin::Catalogue::load(OLG_STANDIN_DATA, error);
        EXPECT_TRUE(catalogue) << error;
        hero = book.create("a1", "Добрыня", "human_m", "", catalogue->start_kit(), *catalogue);
        hero->x = 30;
        hero->y = 30;
    }
    // Foe i is monster i of the scene, its home where it starts.
    olg::standin::Fight make(const std::vector<std::tuple<std::string, double, double>>& foes, bool auto_on = false) {
        olg::standin::Fight f(olg::standin::FightSetup{"field", "land:les", kT0, auto_on}, *hero, catalogue->items());
        int i = 0;
        for (const auto& [kind, x, y] : foes) {
            olg::standin::FightFoe foe;
            foe.index = i++;
            foe.kind = catalogue->monster_kind(kind);
            foe.x = foe.hx = x;
            foe.y = foe.hy = y;
            f.add_foe(foe, kT0);
        }
        return f;
    }
    olg::standin::Fight::OpResult op(olg::standin::Fight& f, const std::string& name, const olg::standin::Json& arg,
                                     int64_t at, const olg::standin::Json& aim = olg::standin::Json()) {
        return f.apply(name, arg, *hero, catalogue->items(), at, aim);
    }
    olg::standin::Json view(const olg::standin::Fight& f, int64_t at) const {
        return f.view(*hero, catalogue->items(), at);
    }

    std::unique_ptr<olg::standin::Catalogue> catalogue;
    olg::standin::HeroBook book;
    olg::standin::HeroState* hero = nullptr;
};
