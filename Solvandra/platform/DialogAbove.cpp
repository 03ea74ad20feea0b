#include "platform/DialogAbove.h"

#include "platform/AppActivation.h"
#include "platform/WindowSystem.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace solvandra {

namespace {

// The dialogs up now, the innermost last.
std::vector<DialogAbove*>& openDialogs()
{
    static std::vector<DialogAbove*> dialogs;
    return dialogs;
}

bool isOurWindow(const QWidget* widget)
{
    return widget->isVisible() && widget->windowType() != Qt::Popup && widget->windowType() != Qt::ToolTip;
}

std::vector<QWidget*> shownOverlays(const QWidget* except)
{
    std::vector<QWidget*> overlays;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != except && isOurWindow(widget) && widget->windowFlags().testFlag(Qt::BypassWindowManagerHint))
            overlays.push_back(widget);
    }
    return overlays;
}

// The overlays with a part left out where a dialog covers them.
std::vector<QPointer<QWidget>>& cutOverlays()
{
    static std::vector<QPointer<QWidget>> overlays;
    return overlays;
}

} // namespace

DialogAbove::DialogAbove(QWidget& dialog) : dialog_(dialog)
{
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog.winId(); // the native window, to watch
    dialog.windowHandle()->installEventFilter(this);
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        // A window manager raises the dialog it focuses above its own windows only (mutter: above
        // the topmost managed one, below our overlays): the overlays go below it again.
        if (focus && focus == dialog_.windowHandle()) {
            QTimer::singleShot(0, this, [this] { keepAbove(true); });
            return;
        }
        if (!focus || !dialog_.isVisible() || QApplication::activeModalWidget() != &dialog_)
            return;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->windowHandle() == focus && blocks(widget))
                takeFocusBack();
        }
    });
    openDialogs().push_back(this);
    // A window manager restacks its windows by rules of its own, at any time (mutter puts a dialog
    // it raises directly above its topmost managed window, below our overlays): they go below it
    // again whenever that happens.
    static const bool watching = (windowsystem::watchRestacking([] {
                                      for (DialogAbove* open : openDialogs())
                                          open->keepOverlaysBelow();
                                  }),
                                  true);
    (void)watching;
}

DialogAbove::~DialogAbove()
{
    auto& dialogs = openDialogs();
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), this), dialogs.end());
    showOverlaysOutsideDialogs();
    for (const auto& window : lowered_) {
        if (window && window->isVisible())
            window->raise();
    }
}

void DialogAbove::keepOpenDialogsAbove()
{
    for (DialogAbove* dialog : openDialogs())
        dialog->keepAbove(dialog->dialog_.windowModality() == Qt::ApplicationModal);
}

void DialogAbove::showOverlaysOutsideDialogs()
{
    std::vector<QWidget*> dialogs;
    for (DialogAbove* open : openDialogs()) {
        if (open->dialog_.isVisible() && open->dialog_.windowHandle() && open->dialog_.windowHandle()->isExposed())
            dialogs.push_back(&open->dialog_);
    }
    auto& cut = cutOverlays();
    cut.erase(std::remove(cut.begin(), cut.end(), nullptr), cut.end());
    // Those cut before and hidden since too: they come back whole when shown again.
    std::vector<QWidget*> overlays = shownOverlays(nullptr);
    for (const auto& overlay : cut) {
        if (std::find(overlays.begin(), overlays.end(), overlay.data()) == overlays.end())
            overlays.push_back(overlay.data());
    }
    cut.clear();
    for (QWidget* overlay : overlays) {
        windowsystem::hideWhereCovered(overlay, dialogs);
        if (!dialogs.empty())
            cut.emplace_back(overlay);
    }
}

bool DialogAbove::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Expose && dialog_.windowHandle()->isExposed())
        keepAbove(true);
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        showOverlaysOutsideDialogs();
    return false;
}

bool DialogAbove::blocks(const QWidget* window) const
{
    if (window == &dialog_ || !isOurWindow(window))
        return false;
    if (dialog_.windowModality() == Qt::ApplicationModal)
        return true;
    return belongsToOwner(window);
}

bool DialogAbove::belongsToOwner(const QWidget* window) const
{
    const QWidget* owner = dialog_.parentWidget() ? dialog_.parentWidget()->window() : nullptr;
    if (!owner)
        return false;
    // The owner, and the panels attached to it (transient for it).
    const QWindow* handle = window->windowHandle();
    return window == owner || (handle && owner->windowHandle() && handle->transientParent() == owner->windowHandle());
}

void DialogAbove::keepOverlaysBelow()
{
    if (!dialog_.isVisible() || !dialog_.windowHandle() || !dialog_.windowHandle()->isExposed())
        return;
    // Some compositing managers paint the windows they do not stack above every other, whatever
    // the server's order (mutter), or put them back on top (KWin): the overlays leave out the
    // part a dialog covers, so that it shows (and takes the clicks) there in any order.
    showOverlaysOutsideDialogs();
    std::vector<QWidget*> overlays = shownOverlays(&dialog_);
    overlays.push_back(&dialog_);
    const auto order = windowsystem::stackingOrder(overlays);
    // Only when one stands above it: restacking them causes another notice of a restack.
    if (!order || order->empty() || order->back() == &dialog_)
        return;
    std::vector<QWidget*> above;
    for (QWidget* window : *order) {
        if (window != &dialog_)
            above.push_back(window);
    }
    // Put back above it by the window manager after we stacked them below it (mutter keeps the
    // windows it does not stack above all others): they stay there, left out where it covers
    // them. Stacking them below it again would go on for ever, and lowering them to the bottom
    // hides them below every other window (i3) while a compositing manager may still paint them
    // on top (mutter).
    const bool putBackAbove = std::any_of(above.begin(), above.end(), [this](QWidget* window) {
        return std::find(lowered_.begin(), lowered_.end(), window) != lowered_.end();
    });
    if (!putBackAbove)
        windowsystem::stackBelow(above, &dialog_);
    for (QWidget* window : above) {
        if (std::find(lowered_.begin(), lowered_.end(), window) == lowered_.end())
            lowered_.emplace_back(window);
    }
}

void DialogAbove::keepAbove(bool aboveAll)
{
    if (!dialog_.isVisible() || !dialog_.windowHandle() || !dialog_.windowHandle()->isExposed())
        return;
    std::vector<QWidget*> managed;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget == &dialog_ || !isOurWindow(widget) || widget->windowFlags().testFlag(Qt::BypassWindowManagerHint))
            continue;
        if (widget->windowType() != Qt::Dialog && (aboveAll || belongsToOwner(widget)))
            managed.push_back(widget);
    }
    keepOverlaysBelow();
    // A managed window raised above it (a window manager may stack a dialog it does not give the
    // focus below the window that has it): the dialog is raised again.
    managed.push_back(&dialog_);
    if (const auto order = windowsystem::stackingOrder(managed); order && !order->empty() && order->back() != &dialog_)
        dialog_.raise();
}

void DialogAbove::takeFocusBack()
{
    if (focusBackQueued_)
        return;
    focusBackQueued_ = true;
    // On a later pass: the window manager is still handing the focus to the window clicked.
    QTimer::singleShot(0, this, [this] {
        focusBackQueued_ = false;
        if (!dialog_.isVisible())
            return;
        dialog_.raise();
        AppActivation::activateWindow(dialog_.windowHandle());
        keepAbove(true);
    });
}

} // namespace solvandra
