// The folder the running program sits in, for content shipped beside it.
#pragma once

#include <string>

namespace olg {

// Ends with a slash; "./" when the system cannot tell.
std::string program_dir();

}  // namespace olg
