// Displays are RandR outputs: their identifiers stay put while the server runs, and each one
// that is lit shows a rectangle of the root window through its CRTC.
#include "platform/x11/X11Displays.h"

#include "platform/x11/X11Connection.h"

#include <xcb/randr.h>

#include <vector>

namespace solvandra {

namespace {

using x11::Reply;
using x11::X11Connection;

// Looks up the output's current CRTC and returns the rectangle it shows of the root window, with
// the output's name; a disconnected output, one without a CRTC, or a CRTC of zero size gives
// nothing.
std::optional<X11DisplayArea> areaOf(xcb_connection_t* c, xcb_randr_output_t output)
{
    Reply<xcb_randr_get_output_info_reply_t> info(
        xcb_randr_get_output_info_reply(c, xcb_randr_get_output_info(c, output, XCB_CURRENT_TIME), nullptr));
    if (!info || info->connection != XCB_RANDR_CONNECTION_CONNECTED || !info->crtc)
        return std::nullopt;
    Reply<xcb_randr_get_crtc_info_reply_t> crtc(
        xcb_randr_get_crtc_info_reply(c, xcb_randr_get_crtc_info(c, info->crtc, XCB_CURRENT_TIME), nullptr));
    if (!crtc || crtc->width == 0 || crtc->height == 0)
        return std::nullopt;
    const auto* name = reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get()));
    // The name in the reply carries no terminating NUL, so its length is passed along.
    return X11DisplayArea{crtc->x, crtc->y, crtc->width, crtc->height,
                          QString::fromUtf8(name, xcb_randr_get_output_info_name_length(info.get()))};
}

// The server's current outputs from its cached resources, without probing hardware; an empty list
// when the request fails.
std::vector<xcb_randr_output_t> outputs(const X11Connection& x)
{
    xcb_connection_t* c = x.get();
    Reply<xcb_randr_get_screen_resources_current_reply_t> resources(
        xcb_randr_get_screen_resources_current_reply(c, xcb_randr_get_screen_resources_current(c, x.root()), nullptr));
    if (!resources)
        return {};
    const xcb_randr_output_t* list = xcb_randr_get_screen_resources_current_outputs(resources.get());
    return {list, list + xcb_randr_get_screen_resources_current_outputs_length(resources.get())};
}

// A fresh connection, only when RandR is present and answers a version query; each public function
// opens its own, closed when its last shared owner goes.
std::shared_ptr<X11Connection> openWithRandr()
{
    auto x = X11Connection::open();
    if (!x || !x->hasExtension(&xcb_randr_id))
        return nullptr;
    // Asks for 1.5, the version that has monitors; the reply is only checked for arriving.
    Reply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(x->get(), xcb_randr_query_version(x->get(), 1, 5), nullptr));
    if (!version)
        return nullptr;
    return x;
}

// The RandR monitor named after the screen: its area and its own outputs.
struct NamedMonitor {
    std::int16_t x = 0, y = 0;
    std::uint16_t width = 0, height = 0;
    std::vector<xcb_randr_output_t> outputs;
};

std::optional<NamedMonitor> monitorNamed(X11Connection& x, const QString& screenName)
{
    xcb_connection_t* c = x.get();
    const QByteArray name = screenName.toUtf8();
    // Interned with only-if-exists set: a name no client has interned cannot name a monitor, so an
    // atom of 0 ends the search without creating one.
    Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(name.size()), name.constData()), nullptr));
    if (!atom || !atom->atom)
        return std::nullopt;
    // Active monitors only; the first whose name atom matches is returned.
    Reply<xcb_randr_get_monitors_reply_t> monitors(
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, x.root(), 1), nullptr));
    if (!monitors)
        return std::nullopt;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t& monitor = *it.data;
        if (monitor.name != atom->atom)
            continue;
        const xcb_randr_output_t* members = xcb_randr_monitor_info_outputs(it.data);
        return NamedMonitor{monitor.x,
                            monitor.y,
                            monitor.width,
                            monitor.height,
                            {members, members + xcb_randr_monitor_info_outputs_length(it.data)}};
    }
    return std::nullopt;
}

} // namespace

std::optional<std::uint32_t> x11DisplayID(const QString& screenName)
{
    auto x = openWithRandr();
    if (!x || screenName.isEmpty())
        return std::nullopt;
    xcb_connection_t* c = x->get();
    const auto all = outputs(*x);
    // An output whose own name is the screen name wins outright, in the server's output order.
    for (xcb_randr_output_t output : all) {
        const auto area = areaOf(c, output);
        if (area && area->name == screenName)
            return output;
    }
    // A monitor that is not named after its output: accepted only where it covers one output
    // exactly, so the recorded area is never another than the one the user framed.
    const auto monitor = monitorNamed(*x, screenName);
    if (!monitor)
        return std::nullopt;
    // Example: a monitor at 1920,0 of 2560x1440 accepts a member whose CRTC shows exactly 1920,0
    // 2560x1440; a member showing 0,0 4480x1440 is passed over.
    for (xcb_randr_output_t member : monitor->outputs) {
        const auto area = areaOf(c, member);
        if (area && area->x == monitor->x && area->y == monitor->y && area->width == monitor->width
            && area->height == monitor->height)
            return member;
    }
    return std::nullopt;
}

std::optional<X11DisplayPlacement> x11DisplayPlacement(const QString& screenName)
{
    // The exact output first, with screen and display the same area; otherwise the search starts
    // again on a new connection.
    if (const auto id = x11DisplayID(screenName)) {
        if (const auto area = x11DisplayArea(*id))
            return X11DisplayPlacement{*id, *area, *area};
    }
    auto x = openWithRandr();
    if (!x || screenName.isEmpty())
        return std::nullopt;
    xcb_connection_t* c = x->get();
    const auto monitor = monitorNamed(*x, screenName);
    if (!monitor)
        return std::nullopt;
    const X11DisplayArea screen{monitor->x, monitor->y, monitor->width, monitor->height, screenName};
    // True when the output's rectangle contains the monitor's: an output at 0,0 3840x2160 holds a
    // monitor at 1920,0 1920x1080, since 1920+1920 <= 3840 and 0+1080 <= 2160.
    const auto holds = [&screen](const X11DisplayArea& area) {
        return area.x <= screen.x && area.y <= screen.y && screen.x + screen.width <= area.x + area.width
            && screen.y + screen.height <= area.y + area.height;
    };
    // The monitor's own outputs come first, then every output of the server, so a member may be
    // tried twice; the first holder found is returned.
    std::vector<xcb_randr_output_t> candidates = monitor->outputs;
    for (xcb_randr_output_t output : outputs(*x))
        candidates.push_back(output);
    for (xcb_randr_output_t output : candidates) {
        const auto area = areaOf(c, output);
        if (area && holds(*area))
            return X11DisplayPlacement{output, *area, screen};
    }
    return std::nullopt;
}

std::optional<X11DisplayArea> x11DisplayArea(std::uint32_t displayID)
{
    auto x = openWithRandr();
    // A zero id gives nothing before any output is read.
    if (!x || !displayID)
        return std::nullopt;
    // Only the server's own outputs: an arbitrary number must not reach RandR as an output.
    for (xcb_randr_output_t output : outputs(*x)) {
        if (output == displayID)
            return areaOf(x->get(), output);
    }
    return std::nullopt;
}

} // namespace solvandra
