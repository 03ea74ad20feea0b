#include "platform/x11/X11HotKeyService.h"

#include "platform/x11/X11Focus.h"
#include "platform/x11/X11KeyHandles.h"
#include "platform/x11/X11KeyTranslation.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QTimer>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

namespace solvandra::x11 {

namespace {

constexpr std::uint8_t badAccess = 10;
// XKB event kinds (the second byte of an XKB event); xcb/xkb.h does not compile as C++.
constexpr std::uint8_t xkbNewKeyboardNotify = 0;
constexpr std::uint8_t xkbMapNotify = 1;
constexpr std::uint16_t comboMask = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

// Ctrl stands for command, Alt (Mod1) for option, Super (Mod4) for control.
std::uint16_t modifierMask(ModifierFlags flags)
{
    std::uint16_t mask = 0;
    if (flags & modifier::shift)
        mask |= XCB_MOD_MASK_SHIFT;
    if (flags & modifier::command)
        mask |= XCB_MOD_MASK_CONTROL;
    if (flags & modifier::option)
        mask |= XCB_MOD_MASK_1;
    if (flags & modifier::control)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

struct Grab {
    HotKeyCombination combo;
    std::function<void()> action;
    std::uint16_t modifiers = 0;
    std::vector<xcb_keycode_t> keycodes; // what is grabbed now
    std::uint16_t locks = 0; // with every combination of these lock bits
    std::optional<xcb_keycode_t> pressedKeycode;
};

} // namespace

struct X11HotKeyService::Impl final : QAbstractNativeEventFilter {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_NONE;
    std::uint8_t xkbFirstEvent = 0;
    bool hasXkb = false;

    std::map<QString, Grab> grabs;
    // X keycodes of each virtual key code, and the modifier bits that lock keys set, from the keymap.
    std::array<std::vector<xcb_keycode_t>, 128> keycodes;
    std::uint16_t lockMask = XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2;
    bool regrabQueued = false;
    // The queued re-grab goes with the service.
    QObject timers;

    ~Impl() override
    {
        for (auto& entry : grabs)
            ungrab(entry.second);
        if (connection)
            xcb_flush(connection);
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    void loadKeymap()
    {
        for (auto& list : keycodes)
            list.clear();
        std::string error;
        const auto keymap = loadCoreKeymap(&error);
        if (!keymap) {
            std::cerr << "Global hot keys: " << error << std::endl;
            return;
        }
        std::vector<xcb_keycode_t> lockKeys;
        xkb_keymap* map = keymap->keymap.get();
        for (xkb_keycode_t keycode = xkb_keymap_min_keycode(map);
             keycode <= xkb_keymap_max_keycode(map) && keycode < 256; ++keycode) {
            if (const char* name = xkb_keymap_key_get_name(map, keycode)) {
                if (const auto code = keyCodeForKeyName(name); code && *code < keycodes.size())
                    keycodes[*code].push_back(static_cast<xcb_keycode_t>(keycode));
            }
            if (isLockKey(map, keycode))
                lockKeys.push_back(static_cast<xcb_keycode_t>(keycode));
        }
        lockMask = findLockMask(lockKeys);
    }

    // Keys that stay on once pressed: Caps, Num and Scroll Lock, the level-3 and level-5 locks.
    static bool isLockKey(xkb_keymap* map, xkb_keycode_t keycode)
    {
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(map, keycode, 0);
        for (xkb_level_index_t level = 0; level < levels; ++level) {
            const xkb_keysym_t* syms = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(map, keycode, 0, level, &syms);
            for (int i = 0; i < count; ++i) {
                switch (syms[i]) {
                case XKB_KEY_Caps_Lock:
                case XKB_KEY_Shift_Lock:
                case XKB_KEY_Num_Lock:
                case XKB_KEY_Scroll_Lock:
                case XKB_KEY_ISO_Level3_Lock:
                case XKB_KEY_ISO_Level5_Lock:
                case XKB_KEY_Kana_Lock:
                    return true;
                default:
                    break;
                }
            }
        }
        return false;
    }

    // The modifier bits that the server gives lock keys (Lock always; Num Lock's Mod2 and, with
    // some layouts or a user's xmodmap, Mod3 or Mod5), except those a combination itself uses.
    std::uint16_t findLockMask(const std::vector<xcb_keycode_t>& lockKeys) const
    {
        std::uint16_t mask = XCB_MOD_MASK_LOCK;
        Reply<xcb_get_modifier_mapping_reply_t> reply(
            xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
        if (!reply)
            return mask | XCB_MOD_MASK_2;
        const xcb_keycode_t* map = xcb_get_modifier_mapping_keycodes(reply.get());
        const int perModifier = reply->keycodes_per_modifier;
        for (int mod = 0; mod < 8; ++mod) {
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t keycode = map[mod * perModifier + i];
                if (keycode != 0 && std::find(lockKeys.begin(), lockKeys.end(), keycode) != lockKeys.end())
                    mask |= static_cast<std::uint16_t>(1u << mod);
            }
        }
        return mask & ~comboMask;
    }

    // Every combination of the lock bits, none included: the grab must hold whichever are on.
    static std::vector<std::uint16_t> lockVariants(std::uint16_t locks)
    {
        std::vector<std::uint16_t> bits;
        for (int mod = 0; mod < 8; ++mod) {
            if (locks & (1u << mod))
                bits.push_back(static_cast<std::uint16_t>(1u << mod));
        }
        std::vector<std::uint16_t> variants;
        for (unsigned subset = 0; subset < (1u << bits.size()); ++subset) {
            std::uint16_t variant = 0;
            for (size_t i = 0; i < bits.size(); ++i) {
                if (subset & (1u << i))
                    variant |= bits[i];
            }
            variants.push_back(variant);
        }
        return variants;
    }

    // Grabs the combination with every lock state; all or nothing.
    bool grab(const QString& name, Grab& entry)
    {
        entry.keycodes.clear();
        if (entry.combo.keyCode >= keycodes.size())
            return false;
        const auto& codes = keycodes[entry.combo.keyCode];
        if (codes.empty())
            return false;
        std::vector<xcb_void_cookie_t> cookies;
        entry.locks = lockMask;
        for (auto keycode : codes) {
            for (auto locks : lockVariants(entry.locks)) {
                cookies.push_back(xcb_grab_key_checked(connection, 0, root, entry.modifiers | locks, keycode,
                                                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            }
        }
        entry.keycodes = codes;
        // A key held while the mapping changed still acts when it is released.
        if (entry.pressedKeycode && std::find(codes.begin(), codes.end(), *entry.pressedKeycode) == codes.end())
            entry.pressedKeycode.reset();
        bool taken = false;
        int otherError = 0;
        for (auto cookie : cookies) {
            Reply<xcb_generic_error_t> error(xcb_request_check(connection, cookie));
            if (error && error->error_code == badAccess)
                taken = true;
            else if (error)
                otherError = error->error_code;
        }
        if (!taken && !otherError)
            return true;
        std::cerr << "Hot key " << entry.combo.description.toStdString() << " (" << name.toStdString() << ") "
                  << (taken ? std::string("is already grabbed by another X client")
                            : "could not be grabbed (X error " + std::to_string(otherError) + ")")
                  << "; it stays off." << std::endl;
        ungrab(entry);
        return false;
    }

    void ungrab(Grab& entry)
    {
        for (auto keycode : entry.keycodes) {
            for (auto locks : lockVariants(entry.locks))
                xcb_ungrab_key(connection, keycode, root, entry.modifiers | locks);
        }
        entry.keycodes.clear();
    }

    // A release while the key is still down is the auto-repeat of a server that does not
    // report repeats as presses alone.
    bool isKeyDown(xcb_keycode_t keycode) const
    {
        Reply<xcb_query_keymap_reply_t> reply(
            xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr));
        return reply && (reply->keys[keycode / 8] & (1u << (keycode % 8)));
    }

    void queueRegrab(X11HotKeyService* owner)
    {
        if (regrabQueued)
            return;
        regrabQueued = true;
        // Several notifications arrive for one change; the mapping is read once they are through.
        QTimer::singleShot(0, &timers, [this, owner] {
            regrabQueued = false;
            owner->regrabAll();
        });
    }

    bool handleKey(const xcb_key_press_event_t& event, bool isRelease)
    {
        if (event.root != root)
            return false;
        for (auto& [name, entry] : grabs) {
            if (isRelease) {
                if (entry.pressedKeycode != event.detail)
                    continue;
                if (isKeyDown(event.detail))
                    return true;
                entry.pressedKeycode.reset();
                QMetaObject::invokeMethod(QCoreApplication::instance(), entry.action, Qt::QueuedConnection);
                // Qt reads the release too, for its time alone (no window of ours gets the key):
                // the window the hot key opens asks for the focus with that time, the user's
                // action, which the server and the window manager's focus-stealing prevention
                // weigh against the focus changes since.
                return false;
            }
            if ((event.state & comboMask) != entry.modifiers)
                continue;
            for (auto keycode : entry.keycodes) {
                if (keycode == event.detail) {
                    // A repeated press changes nothing.
                    if (!entry.pressedKeycode)
                        noteFocusAtHotKeyPress();
                    entry.pressedKeycode = keycode;
                    return true;
                }
            }
        }
        return false;
    }

    X11HotKeyService* owner = nullptr;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const std::uint8_t type = event->response_type & 0x7f;
        switch (type) {
        case XCB_KEY_PRESS:
            return handleKey(*reinterpret_cast<const xcb_key_press_event_t*>(event), false);
        case XCB_KEY_RELEASE:
            return handleKey(*reinterpret_cast<const xcb_key_press_event_t*>(event), true);
        case XCB_MAPPING_NOTIFY: {
            const auto* mapping = reinterpret_cast<const xcb_mapping_notify_event_t*>(event);
            if (mapping->request != XCB_MAPPING_POINTER)
                queueRegrab(owner);
            return false;
        }
        default:
            if (hasXkb && type == xkbFirstEvent) {
                // The XKB event kind is the second byte of every XKB event.
                const std::uint8_t xkbType = reinterpret_cast<const std::uint8_t*>(event)[1];
                if (xkbType == xkbNewKeyboardNotify || xkbType == xkbMapNotify)
                    queueRegrab(owner);
            }
            return false;
        }
    }
};

std::unique_ptr<X11HotKeyService> X11HotKeyService::create()
{
    auto* app = qGuiApp;
    if (!app)
        return nullptr;
    auto* native = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!native || !native->connection())
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->connection = native->connection();
    // The root of the display's own screen (":0.1" is the second), as Qt's connection uses it.
    char* host = nullptr;
    int display = 0;
    int screenNumber = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screenNumber))
        std::free(host);
    else
        screenNumber = 0;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(impl->connection));
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return nullptr;
    impl->root = screens.data->root;
    // Qt's connection asks XKB to report a held key's repeats as presses alone; releases that
    // still come while the key is down are told apart in handleKey().
    const char xkbName[] = "XKEYBOARD";
    Reply<xcb_query_extension_reply_t> xkb(xcb_query_extension_reply(
        impl->connection, xcb_query_extension(impl->connection, sizeof xkbName - 1, xkbName), nullptr));
    if (xkb && xkb->present) {
        impl->hasXkb = true;
        impl->xkbFirstEvent = xkb->first_event;
    }
    impl->loadKeymap();
    std::unique_ptr<X11HotKeyService> service(new X11HotKeyService(std::move(impl)));
    service->impl_->owner = service.get();
    app->installNativeEventFilter(service->impl_.get());
    return service;
}

X11HotKeyService::X11HotKeyService(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11HotKeyService::~X11HotKeyService() = default;

bool X11HotKeyService::registerHotKey(const QString& name, const HotKeyCombination& combo,
                                      std::function<void()> onKeyUp)
{
    unregisterHotKey(name);
    Grab entry{combo, std::move(onKeyUp), modifierMask(combo.modifiers), {}, 0, std::nullopt};
    const bool grabbed = impl_->grab(name, entry);
    if (grabbed)
        impl_->grabs.emplace(name, std::move(entry));
    xcb_flush(impl_->connection);
    return grabbed;
}

void X11HotKeyService::unregisterHotKey(const QString& name)
{
    const auto found = impl_->grabs.find(name);
    if (found == impl_->grabs.end())
        return;
    impl_->ungrab(found->second);
    impl_->grabs.erase(found);
    xcb_flush(impl_->connection);
}

void X11HotKeyService::regrabAll()
{
    for (auto& entry : impl_->grabs)
        impl_->ungrab(entry.second);
    impl_->loadKeymap();
    // A combination the new mapping cannot give stays listed, to come back with a later mapping.
    for (auto& [name, entry] : impl_->grabs)
        impl_->grab(name, entry);
    xcb_flush(impl_->connection);
}

} // namespace solvandra::x11
