#include "platform/HotKeyService.h"

#include "platform/Backend.h"
#include "platform/PlatformLoader.h"

namespace solvandra {

namespace {

// Where no window system offers global keys: nothing is ever registered.
class NoHotKeyService final : public HotKeyService {
public:
    bool registerHotKey(const QString&, const HotKeyCombination&, std::function<void()>) override { return false; }
    void unregisterHotKey(const QString&) override {}
};

HotKeyService*& installed()
{
    static HotKeyService* service = nullptr;
    return service;
}

// Made on first use, once the application object exists; lives to the end of the process.
HotKeyService& systemService()
{
    static HotKeyService* service = []() -> HotKeyService* {
        if (auto service = backend().makeHotKeyService())
            return service.release();
        return new NoHotKeyService;
    }();
    return *service;
}

} // namespace

HotKeyService& HotKeyService::shared() { return installed() ? *installed() : systemService(); }

void HotKeyService::setShared(HotKeyService* service) { installed() = service; }

} // namespace solvandra
