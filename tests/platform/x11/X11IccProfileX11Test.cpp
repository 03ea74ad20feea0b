/*
 * Tests that x11::readRootIccProfile returns the raw bytes of the root window's "_ICC_PROFILE"
 * property, and for a nonzero index the matching numbered property. RootProperty opens its own xcb
 * connection, interns the property's atom once, then writes it as 8-bit CARDINAL data or deletes
 * it. After each change it waits on a reply, so the reader sees the change. Its destructor deletes
 * the property again, so a test leaves the root window as it found it.
 */
#include "platform/x11/X11IccProfile.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

using namespace solvandra;

namespace {

// Sets or deletes the root window's "_ICC_PROFILE" on the test server, as a colour manager does.
class RootProperty {
public:
    explicit RootProperty(std::string name = "_ICC_PROFILE") : connection_(xcb_connect(nullptr, nullptr))
    {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(name.size()), name.data()), nullptr);
        atom_ = reply->atom;
        std::free(reply);
    }
    ~RootProperty()
    {
        remove();
        xcb_disconnect(connection_);
    }
    void set(const QByteArray& bytes)
    {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, atom_, XCB_ATOM_CARDINAL, 8,
                            uint32_t(bytes.size()), bytes.constData());
        // Waiting on the reply to a harmless request means the server has handled the property
        // change queued before it on this connection.
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); // sync
    }
    void remove()
    {
        xcb_delete_property(connection_, root_, atom_);
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    xcb_atom_t atom_ = 0;
};

} // namespace

TEST(X11IccProfile, ReadsTheRootWindowsProfileBytes)
{
    RootProperty property;
    property.remove();
    EXPECT_TRUE(x11::readRootIccProfile().isEmpty());

    // The index times 7 is taken modulo 256, and 7 is odd, so each run of 256 bytes holds every
    // value once. For example, i = 37 gives 259, which is stored as 3.
    QByteArray bytes(70000, '\0'); // larger than one request's worth, with every byte value
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    property.set(bytes);
    EXPECT_EQ(x11::readRootIccProfile(), bytes);
}

TEST(X11IccProfile, EachMonitorAfterTheFirstHasItsOwnNumberedProperty)
{
    RootProperty first;
    RootProperty second("_ICC_PROFILE_1");
    first.set("first");
    second.set("second");
    EXPECT_EQ(x11::readRootIccProfile(0), "first");
    EXPECT_EQ(x11::readRootIccProfile(1), "second");
    // No "_ICC_PROFILE_2" exists, so the reader must give an empty array rather than fall back to
    // another monitor's profile.
    EXPECT_TRUE(x11::readRootIccProfile(2).isEmpty());
}
