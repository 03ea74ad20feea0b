/*
 * Maps a Qt screen name to a RandR output id over Qt's own X connection, and only when the server
 * has RandR. randrOutputOf walks each root, first through the RandR 1.5 monitors, taking the first
 * output of a monitor with that name, then through outputs of that name that have a CRTC.
 * randrOutputNamed matches output names alone, whether shown or not. Every reply is freed through
 * Reply.
 */
#include "platform/x11/X11ScreenOutput.h"

#include <QGuiApplication>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace solvandra::x11 {

namespace {

// Replies from xcb are malloc'ed, so std::free releases each one when its Reply goes out of scope.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_connection_t* connection()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return nullptr;
    auto* native = app->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = native ? native->connection() : nullptr;
    if (!c)
        return nullptr;
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
    // Null when RandR is absent, so callers stop before sending any RandR request.
    return randr && randr->present ? c : nullptr;
}

std::vector<xcb_window_t> roots(xcb_connection_t* c)
{
    std::vector<xcb_window_t> result;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it))
        result.push_back(it.data->root);
    return result;
}

QString atomName(xcb_connection_t* c, xcb_atom_t atom)
{
    // One round trip per atom; an error gives a null reply and so an empty name, which never
    // equals the non-empty names randrOutputOf searches for.
    Reply<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr));
    if (!reply)
        return {};
    return QString::fromUtf8(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

bool hasMonitors(xcb_connection_t* c)
{
    Reply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
    return version && (version->major_version > 1 || version->minor_version >= 5);
}

struct MonitorSearch {
    bool found = false;                  // a monitor has the name
    std::optional<std::uint32_t> output; // its first output
};

MonitorSearch monitorOutput(xcb_connection_t* c, xcb_window_t root, const QString& name)
{
    MonitorSearch result;
    Reply<xcb_randr_get_monitors_reply_t> monitors(
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root, 1), nullptr));
    if (!monitors)
        return result;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
        if (atomName(c, it.data->name) != name)
            continue;
        result.found = true;
        if (xcb_randr_monitor_info_outputs_length(it.data) > 0)
            result.output = xcb_randr_monitor_info_outputs(it.data)[0];
        return result;
    }
    return result;
}

std::optional<std::uint32_t> namedOutput(xcb_connection_t* c, xcb_window_t root, const QString& name, bool mustShow)
{
    Reply<xcb_randr_get_screen_resources_current_reply_t> resources(xcb_randr_get_screen_resources_current_reply(
        c, xcb_randr_get_screen_resources_current(c, root), nullptr));
    if (!resources)
        return std::nullopt;
    const xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(resources.get());
    for (int i = 0; i < xcb_randr_get_screen_resources_current_outputs_length(resources.get()); ++i) {
        Reply<xcb_randr_get_output_info_reply_t> info(xcb_randr_get_output_info_reply(
            c, xcb_randr_get_output_info(c, outputs[i], resources->config_timestamp), nullptr));
        if (!info)
            continue;
        const QString outputName = QString::fromUtf8(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
                                                     xcb_randr_get_output_info_name_length(info.get()));
        // With mustShow, the output must have a CRTC, meaning it shows something; randrOutputNamed
        // passes false, so outputs without a CRTC match too.
        if (outputName == name && (!mustShow || info->crtc != XCB_NONE))
            return outputs[i];
    }
    return std::nullopt;
}

} // namespace

std::optional<std::uint32_t> randrOutputOf(const QString& screenName)
{
    xcb_connection_t* c = connection();
    if (!c || screenName.isEmpty())
        return std::nullopt;
    // Asked once for all roots rather than once per root.
    const bool monitors = hasMonitors(c);
    for (xcb_window_t root : roots(c)) {
        if (monitors) {
            if (const MonitorSearch search = monitorOutput(c, root, screenName); search.found)
                return search.output;
        }
        if (auto output = namedOutput(c, root, screenName, true))
            return output;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> randrOutputNamed(const QString& outputName)
{
    xcb_connection_t* c = connection();
    if (!c)
        return std::nullopt;
    // Roots are tried in the setup's order, and the first root with a matching output wins.
    for (xcb_window_t root : roots(c)) {
        if (auto output = namedOutput(c, root, outputName, false))
            return output;
    }
    return std::nullopt;
}

} // namespace solvandra::x11
