#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace solvandra {

// A programming error: a state a complete program never reaches. Says what went wrong on
// standard error and stops the process.
[[noreturn]] inline void fatalError(std::string_view message)
{
    std::fprintf(stderr, "Fatal error: %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

} // namespace solvandra
