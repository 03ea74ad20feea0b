/*
 * Builds the strip window and keeps its content in step with the host. The constructor places the
 * strip along the bottom of the primary screen and puts a row layout inside an environment-aware
 * content view. It then subscribes to the host, so each change schedules a rebuild on a later pass
 * rather than running one at once. Each rebuild empties the row and places an optional popover
 * close button and one view per host entry. Views the strip made itself (own_) are deleted on the
 * next clear; views taken from items (borrowed_) are only unparented. controls() lists the visible
 * named controls for scripts, and printLayout writes that list to standard output when
 * SOLVANDRA_PRINT_LAYOUT is 1.
 */
#include "touchbar/TouchBarStrip.h"

#include "common/Theme.h"
#include "platform/ScreenCoordinates.h"
#include "touchbar/TouchBarButton.h"
#include "touchbar/TouchBarContent.h"
#include "touchbar/TouchBarHost.h"
#include "touchbar/TouchBarItem.h"
#include "touchbar/TouchBarItemView.h"
#include "touchbar/TouchBarPicker.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <iostream>
#include <utility>

namespace solvandra {

namespace {

// The strip's content: bare texts take the theme's text colour, and a theme change shows at once.
class StripContent final : public EnvironmentView {
public:
    // Uses the bar environment from TouchBarItemView and colours the palette before the first
    // paint, so controls that read ButtonText start with the theme's text colour.
    StripContent() : EnvironmentView(TouchBarItemView::barEnvironment())
    {
        setFocusPolicy(Qt::NoFocus);
        applyColors();
    }

protected:
    void environmentDidChange() override
    {
        // The palette is set before refreshTree runs, so whatever it refreshes already sees the
        // new colour.
        applyColors();
        touchbar::refreshTree(this);
    }

private:
    void applyColors()
    {
        // The current palette is copied and only ButtonText is replaced; every other role is kept.
        QPalette palette = this->palette();
        palette.setColor(QPalette::ButtonText, colors().text);
        setPalette(palette);
    }
};

// Converts a rectangle in Qt's coordinates to the points FloatingWindow's constructor takes,
// through the current screen coordinate mapping.
Rect toPoints(const QRect& qt) { return ScreenCoordinates::current().fromQt(QRectF(qt)); }

} // namespace

bool TouchBarStrip::isRequested(const QStringList& arguments, const QString& environmentValue)
{
    // The flag wins over the environment value.
    if (arguments.contains(QStringLiteral("--touch-bar")))
        return true;
    // The value is trimmed and lower-cased, so " On " and "TRUE" count, while "2", "y" or an empty
    // value do not.
    const QString value = environmentValue.trimmed().toLower();
    return value == "1" || value == "true" || value == "yes" || value == "on";
}

QRect TouchBarStrip::placement()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen a device-sized area at the origin is used: width 1085, x 0, and y =
    // 29 + 1 - 30 = 0, so the strip sits at 0,0.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, deviceWidth, stripHeight);
    const int width = std::min(deviceWidth, area.width());
    // For a 1920 x 1080 screen at 0,0 the result is width 1085, x = (1920 - 1085) / 2 = 417 and y
    // = 1079 + 1 - 30 = 1050. A 1024-wide screen gives width 1024 and x 0.
    return {area.left() + (area.width() - width) / 2, area.bottom() + 1 - stripHeight, width, stripHeight};
}

// The base class is given the frame in points; the frame is applied again in Qt's terms once the
// window flags are set.
TouchBarStrip::TouchBarStrip(TouchBarHost& host) : FloatingWindow(toPoints(placement())), host_(host)
{
    setWindowTitle("Touch Bar");
    setFocusPolicy(Qt::NoFocus);
    // Raised two levels above FloatingWindow::level.
    setWindowLevel(FloatingWindow::level + 2);
    // Configured as a window that never takes the focus, now that the answers above apply.
    updateWindowFlags();
    setGeometry(placement());

    // The content view fills the window with no margins; items go into row_, 4 pixels in from each
    // end and itemSpacing apart.
    content_ = new StripContent;
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(content_);
    row_ = new QHBoxLayout(content_);
    row_->setContentsMargins(4, 0, 4, 0);
    row_->setSpacing(itemSpacing);

    // Never inside the handler of the control whose tap changed the bar.
    hostObservation_ = host_.observe([this] { nextRebuild_.schedule(); });
    // qGuiApp is null without a QGuiApplication; the strip then keeps its first placement and
    // follows no screen.
    if (qGuiApp) {
        QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this] { followPrimaryScreen(); });
        followPrimaryScreen();
    }
    // The first content is shown at once; later host changes reach the strip only through
    // nextRebuild_.
    rebuild();
}

TouchBarStrip::~TouchBarStrip()
{
    QObject::disconnect(screenConnection_);
    // clear() unparents the borrowed views before the strip's children are destroyed, so the
    // items' views outlive the strip.
    clear();
}

void TouchBarStrip::followPrimaryScreen()
{
    // Whichever screen is primary now, along its bottom edge, also when it changes size.
    QObject::disconnect(screenConnection_);
    // The listener on the previous primary screen was dropped first, so only one screen moves the
    // strip. With no primary screen nothing is listened to, and the fallback placement still
    // applies.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screenConnection_ =
            QObject::connect(screen, &QScreen::geometryChanged, this, [this] { setGeometry(placement()); });
    setGeometry(placement());
}

void TouchBarStrip::clear()
{
    // takeAt removes widget items and spacers alike; deleting a layout item does not delete its
    // widget, so the widgets are handled below.
    while (QLayoutItem* item = row_->takeAt(0))
        delete item;
    // A QPointer becomes null once its item has deleted the view, so such entries are skipped.
    // Borrowed views are hidden and detached, never deleted.
    for (auto& view : borrowed_) {
        if (view) {
            view->hide();
            view->setParent(nullptr);
        }
    }
    borrowed_.clear();
    // Views made here are deleted through deleteLater, which leaves the deletion to the event
    // loop, so a view still on the call stack is not destroyed under it.
    for (auto& view : own_) {
        if (view) {
            view->hide();
            view->deleteLater();
        }
    }
    own_.clear();
}

void TouchBarStrip::rebuild()
{
    clear();
    // place reparents a view into the content, adds it to the row vertically centred, shows it and
    // records it as borrowed or own for the next clear. A null view is skipped and leaves no slot.
    const auto place = [this](QWidget* view, bool borrowed, int stretch = 0) {
        if (!view)
            return;
        view->setParent(content_);
        row_->addWidget(view, stretch, Qt::AlignVCenter);
        view->show();
        (borrowed ? borrowed_ : own_).push_back(view);
    };

    // An open popover that wants a close button gets one first, at the left end; a tap on it asks
    // the host to dismiss the popover.
    if (PopoverTouchBarItem* popover = host_.popover(); popover && popover->showsCloseButton) {
        auto* close =
            new TouchBarButton(content_->environment(), new touchbar::Image("popover-close", QSizeF(16, 16), 8),
                               [this] { host_.dismissPopover(); });
        close->setAccessibleName("Close");
        place(close, false);
    }
    bool centred = false;
    for (const auto& entry : host_.items()) {
        // An entry without an item stands for a fixed gap of largeSpace.
        if (!entry.item) {
            row_->addSpacing(largeSpace);
            continue;
        }
        QWidget* view = nullptr;
        bool borrowed = true;
        // Custom items supply their own view. Popovers supply a collapsed representation, or else
        // get a button made from their image. Any other item type yields null, which place skips.
        if (auto* custom = dynamic_cast<CustomTouchBarItem*>(entry.item.get())) {
            view = custom->view();
        } else if (auto* popover = dynamic_cast<PopoverTouchBarItem*>(entry.item.get())) {
            view = popover->collapsedRepresentation();
            if (!view && !popover->collapsedRepresentationImage.isEmpty()) {
                // The button holds the item weakly: the button does not keep the item alive, and a
                // tap after the item is gone does nothing.
                std::weak_ptr<TouchBarItem> weak = entry.item;
                auto* button = new TouchBarButton(
                    content_->environment(),
                    new touchbar::Image(popover->collapsedRepresentationImage, QSizeF(22, 22), 10), [weak] {
                        if (auto item = std::dynamic_pointer_cast<PopoverTouchBarItem>(weak.lock()))
                            item->showPopover();
                    });
                button->setAccessibleName(entry.identifier);
                view = button;
                // This button was made here, so clear() deletes it rather than giving it back.
                borrowed = false;
            }
        }
        // The principal item takes the room left, so it sits in the middle of the bar.
        if (entry.isPrincipal)
            centred = true;
        // Stretch 1 lets the principal item take the spare width; the other items keep their size
        // hints.
        place(view, borrowed, entry.isPrincipal ? 1 : 0);
    }
    // With no principal item the trailing stretch takes the spare width, so the items pack to the
    // left.
    if (!centred)
        row_->addStretch(1);
    // activate applies the layout now, so controls() sees the current geometry.
    row_->activate();
    update();
    // The print is queued, so it runs only after the events already pending have been handled.
    if (qEnvironmentVariable("SOLVANDRA_PRINT_LAYOUT") == "1")
        QMetaObject::invokeMethod(
            this, [this] { printLayout(); }, Qt::QueuedConnection);
}

std::vector<std::pair<QString, QRect>> TouchBarStrip::controls() const
{
    // A control inside a named one is named after both ("Columns -").
    const auto fullName = [this](QWidget* widget) {
        QStringList names;
        for (QWidget* each = widget; each && each != content_; each = each->parentWidget()) {
            if (!each->accessibleName().isEmpty())
                names.prepend(each->accessibleName());
        }
        return names.join(' ');
    };
    std::vector<std::pair<QString, QRect>> result;
    // findChildren is recursive, so nested controls are listed too; hidden ones are left out.
    for (QWidget* widget : content_->findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        // mapTo gives the widget's origin in window coordinates; the size stays as it is.
        const QRect inWindow(widget->mapTo(this, QPoint(0, 0)), widget->size());
        // A picker yields one entry per segment, "name/title", each segment rectangle shifted into
        // window coordinates; the picker itself is not listed.
        if (auto* picker = dynamic_cast<TouchBarPicker*>(widget)) {
            for (int i = 0; i < int(picker->titles().size()); ++i)
                result.emplace_back(fullName(picker) + "/" + picker->titles()[std::size_t(i)],
                                    picker->segmentRect(i).translated(inWindow.topLeft()));
            continue;
        }
        if (!widget->accessibleName().isEmpty())
            result.emplace_back(fullName(widget), inWindow);
    }
    // The stable sort keeps the findChildren order for controls that share a left edge, such as a
    // named parent and its first named child.
    std::stable_sort(result.begin(), result.end(),
                     [](const auto& a, const auto& b) { return a.second.x() < b.second.x(); });
    return result;
}

void TouchBarStrip::printLayout() const
{
    // For end-to-end scripts, which cannot look inside the window: one line per named control,
    // then a line that ends the list.
    for (const auto& [name, r] : controls())
        std::cout << "Touch Bar control " << name.toStdString() << ": " << r.x() << "," << r.y() << " " << r.width()
                  << "x" << r.height() << "\n";
    // The closing line lists the host's entry identifiers, prefixed with "popover " while one is
    // open; std::endl flushes, so a script reading the pipe sees it at once.
    QStringList identifiers;
    for (const auto& entry : host_.items())
        identifiers << entry.identifier;
    std::cout << "Touch Bar shows: " << (host_.popover() ? "popover " : "") << identifiers.join(' ').toStdString()
              << std::endl;
}

void TouchBarStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Only the rounded background is drawn here, in the theme's current colour; the controls paint
    // themselves on top of it.
    painter.setBrush(panelBackground(Theme::shared().color().get()));
    painter.drawRoundedRect(QRectF(rect()), Theme::cornerRadius, Theme::cornerRadius);
}

} // namespace solvandra
