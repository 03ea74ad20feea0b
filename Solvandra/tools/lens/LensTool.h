#pragma once

#include "SolvandraTool/ConnectedTool.h"
#include "base/Cancellable.h"
#include "tools/lens/LensStore.h"

#include <memory>

namespace solvandra {

class AttachedWindow;
class ColorPaletteWindow;
class InfoWindow;
class LensWindow;

// The Lens as the toolbox sees it: its store and three windows, the lens window with the
// information panel attached above it and the palette panel to its left. The store's overlay
// type says which of the two panels show. The panels always stack above the lens window, so the
// capture below it never contains them.
class LensTool final : public ConnectedTool<LensStore> {
public:
    // Where the panels sit against the lens window.
    static constexpr Point paletteOffset{-1, 65};
    static constexpr Point infoOffset{0, 1};

    explicit LensTool(QUuid id);
    ~LensTool() override;

    ToolType type() const override { return ToolType::lens; }
    void close() override;

    LensWindow* mainWindow() const { return mainWindow_.get(); }
    ColorPaletteWindow* paletteWindow() const { return paletteWindow_.get(); }
    InfoWindow* infoWindow() const { return infoWindow_.get(); }

    void subscribeToOverlayType();

protected:
    WindowList createWindows() override;
    void didOpen() override;

private:
    void applyOverlayType(OverlayType type);

    std::shared_ptr<LensWindow> mainWindow_;
    std::shared_ptr<ColorPaletteWindow> paletteWindow_;
    std::shared_ptr<InfoWindow> infoWindow_;
    Cancellable overlaySubscription_;
};

} // namespace solvandra
