#pragma once

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace solvandra {

// A programming error: a state a complete program never reaches. Says what went wrong on
// standard error and stops the process.
[[noreturn]] inline void fatalError(std::string_view message)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Fatal error: %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

// The qualified class name of a type ("solvandra::LensTool").
inline std::string className(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// The diagnostic line of a store, tool or window being freed. Call it from the destructor of the
// most derived class (typeid(*this) there names that class).
inline void printDeinit(const std::type_info& type) { std::cout << "deinit: " << className(type) << std::endl; }

} // namespace solvandra
