#pragma once

#include "platform/Bundle.h"

#include <map>

namespace solvandra::test {

// Gives the main bundle another info dictionary for one test, so what comes from the running
// version can be told from what is fixed (for example a setting's default of "2.1").
class ScopedBundleInfo {
public:
    explicit ScopedBundleInfo(std::map<QString, QString> info) : saved_(Bundle::main().infoDictionary())
    {
        Bundle::main().useInfoDictionary(std::move(info));
    }
    ~ScopedBundleInfo() { Bundle::main().useInfoDictionary(saved_); }
    ScopedBundleInfo(const ScopedBundleInfo&) = delete;
    ScopedBundleInfo& operator=(const ScopedBundleInfo&) = delete;

private:
    std::map<QString, QString> saved_;
};

} // namespace solvandra::test
