// LevelMask: a scene's character mask as the level reads it. "." open ground, "=" road, "#" rock,
// "T" wood, "~" water; a cell outside the rows or beyond its row reads as "" (0 here).
//
//   const LevelMask mask(obj(sc, "mask"));
//   if (mask.at(i, j) == '~') ...
//
// At most SIZE rows of SIZE characters are kept, so a bigger mask never spreads scenery off the
// ground; a row that is not text is an empty row.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace olg::game {

class LevelMask {
public:
    static constexpr int SIZE = 64;

    LevelMask() = default;
    explicit LevelMask(const nlohmann::json& rows);
    explicit LevelMask(std::vector<std::string> rows);

    // The character of column i in row j, or 0 outside.
    char at(int i, int j) const;
    int rows() const { return int(rows_.size()); }
    // The length of the first row: the scatter passes' width.
    int width() const { return rows_.empty() ? 0 : int(rows_[0].size()); }
    bool has(char c) const;
    int count(char c) const;

private:
    std::vector<std::string> rows_;
};

}  // namespace olg::game
