#include "platform/StartupNotification.h"

#include "platform/x11/X11Connection.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace solvandra;
using namespace solvandra::x11;

namespace {

// Listens on the root window as a desktop's launch feedback does and puts the messages back
// together from their 20-byte pieces.
class StartupMonitor {
public:
    StartupMonitor() : x_(X11Connection::open())
    {
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(x_->get(), x_->root(), XCB_CW_EVENT_MASK, &mask);
        begin_ = atom("_NET_STARTUP_INFO_BEGIN");
        more_ = atom("_NET_STARTUP_INFO");
        roundTrip();
    }

    // The messages complete so far. A sender's round trip has put its messages on the server, so
    // one round trip of ours has them all in hand: nothing is waited for beyond it.
    std::vector<std::string> messages()
    {
        roundTrip();
        while (xcb_generic_event_t* event = xcb_poll_for_event(x_->get())) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE)
                take(*reinterpret_cast<xcb_client_message_event_t*>(event));
            std::free(event);
        }
        return std::exchange(done_, {});
    }

private:
    void take(const xcb_client_message_event_t& event)
    {
        if (event.format != 8 || (event.type != begin_ && event.type != more_))
            return;
        std::string& text = partial_[event.window];
        if (event.type == begin_)
            text.clear();
        const char* data = reinterpret_cast<const char*>(event.data.data8);
        const std::size_t length = strnlen(data, 20);
        text.append(data, length);
        if (length < 20) {
            done_.push_back(text);
            partial_.erase(event.window);
        }
    }
    xcb_atom_t atom(const char* name)
    {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            x_->get(), xcb_intern_atom(x_->get(), 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    void roundTrip()
    {
        Reply<xcb_get_input_focus_reply_t> r(
            xcb_get_input_focus_reply(x_->get(), xcb_get_input_focus(x_->get()), nullptr));
    }

    std::shared_ptr<X11Connection> x_;
    xcb_atom_t begin_ = XCB_ATOM_NONE;
    xcb_atom_t more_ = XCB_ATOM_NONE;
    std::map<xcb_window_t, std::string> partial_;
    std::vector<std::string> done_;
};

} // namespace

// A launch without a window ends the launcher's feedback with the "remove" message for its id,
// however long the id and whatever it holds.
TEST(StartupNotificationX11, TellsTheDesktopThatTheLaunchWithTheIdIsComplete)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    StartupMonitor monitor;
    const struct {
        QByteArray id;
        std::string message;
    } cases[] = {
        {"solvandra-42_TIME1234", "remove: ID=solvandra-42_TIME1234"},
        // Twenty characters fill the first piece: the closing NUL needs a piece of its own.
        {"123456789", "remove: ID=123456789"},
        {"launcher/solvandra/1042-0-host name \"x\" c:\\d_TIME99",
         "remove: ID=\"launcher/solvandra/1042-0-host name \\\"x\\\" c:\\\\d_TIME99\""},
    };
    for (const auto& c : cases) {
        completeStartupNotification(c.id);
        EXPECT_EQ(monitor.messages(), std::vector<std::string>{c.message}) << c.id.toStdString();
    }

    // Without an id there is nothing to end: the next launch's message is the first to arrive.
    completeStartupNotification({});
    completeStartupNotification("next_TIME1");
    EXPECT_EQ(monitor.messages(), std::vector<std::string>{"remove: ID=next_TIME1"});
}
