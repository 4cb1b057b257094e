/*
 * Cuts a mask to at most SIZE rows of SIZE characters when it is made, so the lookups only check
 * against what was stored. Rows keep their own lengths, and a short one is not padded.
 */
#include "game/world/level_mask.h"

#include <algorithm>

namespace olg::game {

LevelMask::LevelMask(const nlohmann::json& rows) {
    if (!rows.is_array()) return;
    for (const auto& row : rows) {
        if (int(rows_.size()) == SIZE) break;
        // A row that is not text still takes a place, so the rows after it keep their j.
        rows_.push_back(row.is_string() ? row.get<std::string>().substr(0, SIZE) : std::string());
    }
}

LevelMask::LevelMask(std::vector<std::string> rows) {
    if (rows.size() > size_t(SIZE)) rows.resize(SIZE);
    for (auto& r : rows) {
        if (r.size() > size_t(SIZE)) r.resize(SIZE);
    }
    rows_ = std::move(rows);
}

char LevelMask::at(const int i, const int j) const {
    if (j < 0 || j >= int(rows_.size()) || i < 0) return 0;
    const std::string& row = rows_[size_t(j)];
    return i < int(row.size()) ? row[size_t(i)] : 0;
}

bool LevelMask::has(const char c) const {
    return std::any_of(rows_.begin(), rows_.end(), [c](const std::string& r) { return r.find(c) != std::string::npos; });
}

int LevelMask::count(const char c) const {
    int n = 0;
    for (const auto& r : rows_) n += int(std::count(r.begin(), r.end(), c));
    return n;
}

}  // namespace olg::game
