/*
 * Base for the frame window's dialogs shown as frameless, window-modal sheets. A subclass
 * constructs it, then calls host with its view, which fixes the sheet to the view's size and
 * centres it on the window's top edge. Closing the sheet clears the store's visibleDialog only
 * while it still names this dialog. The free functions give the sheets' views one panel drawing
 * and one palette.
 */
#include "tools/frame/FrameSheet.h"

#include "common/ColorScheme.h"
#include "common/ColorTheme.h"
#include "common/Theme.h"
#include "platform/AppActivation.h"
#include "tools/frame/FrameStore.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace solvandra {

FrameSheet::FrameSheet(FrameStore& store, VisibleDialogType dialog, const QString& title, QWidget* frameWindow)
    : QWidget(frameWindow, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      store_(store),
      dialog_(dialog)
{
    setWindowTitle(title);
    // Over a frame window that the window manager does not stack (it passes clicks through), the
    // sheet stays out of its hands too, or the manager would keep it below that window.
    if (frameWindow && frameWindow->window()->windowFlags().testFlag(Qt::BypassWindowManagerHint)) {
        setWindowFlag(Qt::BypassWindowManagerHint);
        // Makes the native window now, so that windowHandle() is non-null for the call below.
        create();
        AppActivation::activateOnPress(windowHandle());
    }
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The sheet always takes its content's size hint, neither larger nor smaller.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void FrameSheet::host(QWidget* view)
{
    layout()->addWidget(view);
    adjustSize();
    position();
}

void FrameSheet::position()
{
    const QWidget* owner = parentWidget();
    if (!owner)
        return;
    const QRect frame = owner->geometry();
    // A window at x 100, 800 wide, and a sheet 300 wide put the sheet at x 450, level with the
    // window's top.
    move(frame.x() + (frame.width() - width()) / 2, frame.y());
}

void FrameSheet::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // A sheet that closes after another dialog has become visible leaves that dialog's state
    // alone.
    if (store_.visibleDialog.get() == dialog_)
        store_.visibleDialog = VisibleDialogType::none;
}

void paintSheetPanel(QWidget& view, const BaseColorTheme& colors)
{
    QPainter painter(&view);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Inset by half a pixel so the 1-pixel border lies on whole pixels and is not clipped at the
    // edges.
    shape.addRoundedRect(QRectF(view.rect()).adjusted(0.5, 0.5, -0.5, -0.5), Theme::cornerRadius, Theme::cornerRadius);
    painter.fillPath(shape, panelBackground(colors));
    painter.setPen(QPen(colors.gridLine, 1));
    painter.drawPath(shape);
}

QPalette sheetPalette(const BaseColorTheme& colors)
{
    QPalette palette = colorSchemePalette(colors);
    // Only the Disabled group changes; active and inactive text keep the scheme's colours.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, colors.inactiveText);
    return palette;
}

} // namespace solvandra
