#pragma once

#include "common/FloatingWindow.h"
#include "SolvandraTool/ToolBoxStore.h"

#include <memory>

class QScreen;

namespace solvandra {

class PaletteContainer;

// The tool palette's window: borderless with a shadow, never resized by the user, movable by its
// background, centred each time it is made. It reports its key state to the store, turns the
// toolbox shortcuts into store actions and swallows every other key; closing it by any means
// clears the store's palette flag. Its context menu is the application's main menu.
class PaletteWindow final : public FloatingWindow {
public:
    // The configured window, not yet shown.
    static std::unique_ptr<PaletteWindow> make(ToolBoxStore& store);
    ~PaletteWindow() override;

    ToolBoxStore* store() const { return store_; }
    PaletteContainer* container() const { return container_; }

protected:
    bool event(QEvent* event) override;
    // Tab and Shift+Tab go through the controls in reading order.
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void didDragByBackground(QPoint pointer) override;

private:
    PaletteWindow();
    // Moves the window the least needed to have its frame on the screen's visible area.
    void keepOnScreen(const QScreen* screen);

    // Absent while the window is being made: the handlers do nothing until then.
    ToolBoxStore* store_ = nullptr;
    PaletteContainer* container_ = nullptr;
};

} // namespace solvandra
