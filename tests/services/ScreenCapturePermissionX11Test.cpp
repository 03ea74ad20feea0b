// The permission probe against real X servers: the test's own display has Composite, so the tools
// can see the windows below theirs; a server started without it cannot give window images, and
// the probe must say so (the application then explains it at start-up).
#include "services/ScreenCapturePermission.h"

#include "support/PrivateXServer.h"

#include <QGuiApplication>
#include <QStringList>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace solvandra;

namespace {

// Whether the server of DISPLAY offers an extension, asked on a connection of the test's own.
bool serverHas(const char* extension)
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    bool present = false;
    if (!xcb_connection_has_error(c)) {
        auto* reply =
            xcb_query_extension_reply(c, xcb_query_extension(c, uint16_t(std::strlen(extension)), extension), nullptr);
        present = reply && reply->present;
        std::free(reply);
    }
    xcb_disconnect(c);
    return present;
}

} // namespace

TEST(ScreenCapturePermissionX11, GrantedOnADisplayWithComposite)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_TRUE(serverHas("Composite"));
    EXPECT_TRUE(ScreenCapturePermission::isGranted());
}

constexpr char withoutCompositeChild[] = "SOLVANDRA_WITHOUT_COMPOSITE_CHILD";

// Runs in a child process on the server without Composite (see below); skipped everywhere else.
TEST(ScreenCapturePermissionX11, ChildOnADisplayWithoutComposite)
{
    if (!qEnvironmentVariableIsSet(withoutCompositeChild))
        GTEST_SKIP() << "runs only inside ScreenCapturePermissionX11.NotGrantedOnADisplayWithoutComposite";
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_FALSE(serverHas("Composite")) << "the child's server has Composite after all";
    EXPECT_FALSE(ScreenCapturePermission::isGranted());
}

TEST(ScreenCapturePermissionX11, NotGrantedOnADisplayWithoutComposite)
{
    test::PrivateXServer server({{"-screen", "0", "640x480x24", "-extension", "Composite"}});
    ASSERT_TRUE(server.isReady()) << server.failure().toStdString();
    QProcessEnvironment xcb;
    xcb.insert("QT_QPA_PLATFORM", "xcb");
    const auto run =
        server.runChildTest("ScreenCapturePermissionX11.ChildOnADisplayWithoutComposite", withoutCompositeChild, xcb);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
