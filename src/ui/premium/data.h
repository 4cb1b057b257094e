// Data: the bag bench's demo hero, a HeroView in the server's shape — 14 items of every tier
// (with the tricky a7, whose own tier disagrees with its power block, and x1 without one), four
// stack categories, worn pieces and slot names. Built anew on every call; nothing is shared.
//
//   hero.v = game::HeroView(Data::view());
//   const json& a7 = Data::a7();
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace olg::ui {

class Data {
public:
    Data() = delete;

    // An ItemPower block: "tn" is the tier's name and numeral, "qn" the quality's name.
    static nlohmann::json gz(int g, int t, int q, int r = 0);
    // A gear ItemRecord: "on" wears it by id, "off" is null; the extra's "r" goes into the power
    // block, its "d" replaces "100 / 100", every other key of it is copied over the record.
    static nlohmann::json item(const std::string& id, const std::string& n, const std::string& s,
                               const std::string& img, int t, int g, int q, nlohmann::json p,
                               const nlohmann::json& extra = nlohmann::json::object());
    static nlohmann::json a7();
    static nlohmann::json view();
};

}  // namespace olg::ui
