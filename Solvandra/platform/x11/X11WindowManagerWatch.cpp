/*
 * Watches on a private X connection, via the XFIXES extension, who owns the screen's WM_Sn
 * selection, and reports the result to a single callback. watchWindowManager creates one Watch,
 * parented to the application object, and replaces its callback on each call. A socket notifier
 * drains the connection and keeps only the last selection event of each batch. A new owner starts
 * a 50 ms timer that waits for windowManagerRuns() before reporting true. A lost owner stops that
 * timer, deletes the root properties left behind, and reports false at once.
 */
#include "platform/x11/X11WindowManagerWatch.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Focus.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xfixes.h>

#include <memory>
#include <optional>
#include <string>

namespace solvandra::x11 {

namespace {

xcb_atom_t atom(X11Connection& x, const std::string& name)
{
    // Only-if-exists is 0, so the server creates the atom when it is missing. A failed request
    // answers XCB_ATOM_NONE.
    auto reply = x.reply(
        xcb_intern_atom_reply(x.get(), xcb_intern_atom(x.get(), 0, std::uint16_t(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

class Watch final : public QObject {
public:
    // Lives as long as the application object.
    static Watch* start()
    {
        auto x = X11Connection::open();
        // Without XFIXES there are no selection-owner events to follow, so no Watch is made.
        if (!x || !x->hasExtension(&xcb_xfixes_id))
            return nullptr;
        // XFIXES clients must agree on a version with QueryVersion before any other request of the
        // extension. Version 1.0 is enough for SelectSelectionInput.
        auto version =
            x->reply(xcb_xfixes_query_version_reply(x->get(), xcb_xfixes_query_version(x->get(), 1, 0), nullptr));
        if (!version)
            return nullptr;
        // Builds the manager selection for this connection's screen, e.g. "WM_S0" on screen 0.
        const xcb_atom_t selection = atom(*x, "WM_S" + std::to_string(x->screenNumber()));
        xcb_xfixes_select_selection_input(x->get(), x->root(), selection,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        // Flushed so the selection request reaches the server before anything waits for its
        // events.
        xcb_flush(x->get());
        return new Watch(std::move(x));
    }

    std::function<void(bool)> changed;

private:
    // Parenting to the application object ties the Watch's lifetime to it. x_ is declared before
    // notifier_, so the connection already exists when the notifier takes its file descriptor.
    explicit Watch(std::shared_ptr<X11Connection> x)
        : QObject(QCoreApplication::instance()),
          x_(std::move(x)),
          notifier_(xcb_get_file_descriptor(x_->get()), QSocketNotifier::Read)
    {
        QObject::connect(&notifier_, &QSocketNotifier::activated, this, [this] { readEvents(); });
        arrival_.setInterval(50);
        QObject::connect(&arrival_, &QTimer::timeout, this, [this] { announceArrival(); });
    }

    void readEvents()
    {
        // XFIXES event codes are offsets from the extension's first event. They are recomputed
        // here from the connection's extension data.
        const std::uint8_t selectionNotify =
            xcb_get_extension_data(x_->get(), &xcb_xfixes_id)->first_event + XCB_XFIXES_SELECTION_NOTIFY;
        std::optional<bool> owned;
        // Every pending event is drained, but only the last SelectionNotify sets owned. Several
        // changes in one batch are therefore reported once, by their final state.
        while (auto* event = xcb_poll_for_event(x_->get())) {
            // Masking with 0x7f clears the X protocol's sent-event bit, so events delivered
            // through SendEvent match as well.
            if ((event->response_type & 0x7f) == selectionNotify)
                owned = reinterpret_cast<xcb_xfixes_selection_notify_event_t*>(event)->owner != XCB_WINDOW_NONE;
            std::free(event);
        }
        // A broken connection keeps its socket readable. Disabling the notifier stops the slot
        // from firing again and again to no effect.
        if (xcb_connection_has_error(x_->get()))
            notifier_.setEnabled(false);
        if (!owned)
            return;
        if (*owned) {
            // Asked again until the manager says who it is: it takes the selection first.
            arrivalTries_ = 0;
            arrival_.start();
            return;
        }
        arrival_.stop();
        clearStaleHints();
        if (changed)
            changed(false);
    }

    void announceArrival()
    {
        // A manager that never names itself (a bare one) counts once it had time to.
        if (!windowManagerRuns() && ++arrivalTries_ < 100)
            return;
        arrival_.stop();
        if (changed)
            changed(true);
    }

    // What a manager killed leaves on the root still speaks for it: Qt would go on asking it for
    // the focus of our windows rather than giving it itself.
    void clearStaleHints()
    {
        // A manager that has already replaced the old one owns these properties, so they are kept.
        if (windowManagerRuns())
            return;
        for (const char* name : {"_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK", "_NET_ACTIVE_WINDOW"})
            xcb_delete_property(x_->get(), x_->root(), atom(*x_, name));
        xcb_flush(x_->get());
    }

    std::shared_ptr<X11Connection> x_;
    QSocketNotifier notifier_;
    QTimer arrival_;
    int arrivalTries_ = 0;
};

} // namespace

bool watchWindowManager(std::function<void(bool runs)> changed)
{
    // A QPointer becomes null once the application object has deleted the Watch. A failed start
    // leaves it null, so a later call tries again.
    static QPointer<Watch> watch;
    if (!watch && QCoreApplication::instance())
        watch = Watch::start();
    if (!watch)
        return false;
    watch->changed = std::move(changed);
    return true;
}

} // namespace solvandra::x11
