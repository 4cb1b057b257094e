// Clog: the last lines of the client's log, kept in memory for the bug report.
//
// Registered as a log receiver at start, so it sees every line the client prints and every error
// the platform reports, from any thread. Lines are cut on character boundaries, never inside a
// UTF-8 sequence.
#pragma once

#include <deque>
#include <mutex>
#include <string>

#include "engine/core/log.h"

namespace olg::game {

class Clog final : public LogReceiver {
public:
    static constexpr size_t MAX = 300;        // lines kept
    static constexpr size_t LINE_CHARS = 300; // characters kept of each line
    static constexpr size_t TEXT_CHARS = 18000;

    void message(std::string_view text, bool is_error) override;
    void error_report(std::string_view file, int line, std::string_view code, std::string_view text) override;

    // The captured log: lines joined by line feeds, its last 18000 characters.
    std::string text() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
};

}  // namespace olg::game
