#include "platform/HotKeyService.h"

namespace solvandra {

namespace {

// Where no window system offers global keys: nothing is ever registered.
class NoHotKeyService final : public HotKeyService {
public:
    bool registerHotKey(const QString&, const KeyCombo&, std::function<void()>) override { return false; }
    void unregisterHotKey(const QString&) override {}
};

HotKeyService*& installed()
{
    static HotKeyService* service = nullptr;
    return service;
}

HotKeyService& systemService()
{
    static NoHotKeyService none;
    return none;
}

} // namespace

HotKeyService& HotKeyService::shared() { return installed() ? *installed() : systemService(); }

void HotKeyService::setShared(HotKeyService* service) { installed() = service; }

} // namespace solvandra
