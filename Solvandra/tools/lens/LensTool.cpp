/*
 * Builds and wires the Lens's three windows. createWindows makes the lens window at the store's
 * size, offset from the main screen's origin, along with the palette and information panels, and
 * records all three in the store. didOpen then attaches both panels to the lens window and
 * subscribes to the store's overlay type. Each overlay change attaches or detaches each panel
 * through show. close drops the windows and the subscription before the base class closes the
 * tool.
 */
#include "tools/lens/LensTool.h"

#include "common/WindowPlacer.h"
#include "base/Diagnostics.h"
#include "services/ScreenService.h"
#include "tools/lens/ColorPaletteWindow.h"
#include "tools/lens/InfoWindow.h"
#include "tools/lens/LensWindow.h"

namespace solvandra {

namespace {

// A null panel is ignored. Otherwise the panel is attached to parent when shown and detached when
// not.
void show(AttachedWindow* panel, bool shown, FloatingWindow* parent)
{
    if (!panel)
        return;
    if (shown)
        panel->attach(parent);
    else
        panel->detach();
}

} // namespace

LensTool::LensTool(QUuid id) : ConnectedTool(id) {}

LensTool::~LensTool() { printDeinit(typeid(*this)); }

SolvandraTool::WindowList LensTool::createWindows()
{
    // On the screen the user works on, not always the primary one.
    const auto main = ScreenService::shared().mainScreen();
    // Without a main screen no window is made, and the list comes back empty.
    if (!main)
        return {};
    const Rect& screen = main->frame;
    const Rect frame(screen.origin.x + LensStore::initialWindowOffset.width,
                     screen.origin.y + LensStore::initialWindowOffset.height, store->size->width, store->size->height);
    mainWindow_ = FloatingWindow::make<LensWindow>(frame, store);

    paletteWindow_ = FloatingWindow::make<ColorPaletteWindow>(store);
    paletteWindow_->offset = paletteOffset;

    infoWindow_ = FloatingWindow::make<InfoWindow>(store);
    infoWindow_->side = AnchorSide::top;
    infoWindow_->offset = infoOffset;

    store->window = mainWindow_;
    store->paletteWindow = paletteWindow_;
    store->infoWindow = infoWindow_;

    // Beside the windows already open rather than over them, with the panels the overlay shows.
    const OverlayType overlay = store->overlayType.get();
    std::vector<Rect> panels;
    // Only the frames of the panels that the current overlay type shows are handed to the placer,
    // each taken next to the lens frame.
    if (overlay == OverlayType::info || overlay == OverlayType::all)
        panels.push_back(infoWindow_->frameNextTo(frame));
    if (overlay == OverlayType::color || overlay == OverlayType::all)
        panels.push_back(paletteWindow_->frameNextTo(frame));
    WindowPlacer::place(*mainWindow_, panels);
    return {mainWindow_, paletteWindow_, infoWindow_};
}

void LensTool::didOpen()
{
    if (infoWindow_)
        infoWindow_->attach(mainWindow_.get());
    if (paletteWindow_)
        paletteWindow_->attach(mainWindow_.get());
    subscribeToOverlayType();
}

void LensTool::subscribeToOverlayType()
{
    // The callback captures this, which is why close cancels this subscription.
    overlaySubscription_ = store->overlayType.sink([this](const OverlayType& type) { applyOverlayType(type); });
}

void LensTool::applyOverlayType(OverlayType type)
{
    show(infoWindow_.get(), type == OverlayType::info || type == OverlayType::all, mainWindow_.get());
    show(paletteWindow_.get(), type == OverlayType::color || type == OverlayType::all, mainWindow_.get());
}

void LensTool::close()
{
    mainWindow_.reset();
    paletteWindow_.reset();
    infoWindow_.reset();
    // The subscription is cancelled after the windows are released, so no overlay change reaches
    // applyOverlayType once the tool is closing.
    overlaySubscription_.cancel();
    ConnectedTool::close();
}

} // namespace solvandra
