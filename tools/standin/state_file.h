// The saved state of --state=FILE, written atomically (a temporary file beside it, flushed to
// disk, then renamed over it) with mode 0600, since it holds password hashes.
//
//   StateFile file("/tmp/standin.json");
//   Json saved;  if (file.read(saved, error)) game.load(saved, error);   // read() false: no file yet or bad
//   file.write(game.save(), error);
#pragma once

#include <string>

#include "tools/standin/json_read.h"

namespace olg::standin {

class StateFile {
public:
    explicit StateFile(std::string path) : path_(std::move(path)) {}

    bool exists() const;
    bool read(Json& out, std::string& error) const;
    bool write(const Json& state, std::string& error) const;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace olg::standin
