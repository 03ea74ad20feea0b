#include "tools/frame/FrameWindow.h"

#include "common/HostingView.h"
#include "common/Theme.h"
#include "SolvandraTool/ToolKeyEntry.h"
#include "platform/ScreenCoordinates.h"
#include "tools/frame/FrameStore.h"
#include "tools/frame/FrameTouchBarView.h"
#include "tools/frame/FrameView.h"
#include "tools/frame/ScreenRecorder.h"
#include "touchbar/TouchBarItem.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariantAnimation>

#include <cmath>

namespace solvandra {

namespace {

Qt::CursorShape cursorFor(int edges)
{
    using E = FrameWindow::Edge;
    switch (edges) {
    case E::left:
    case E::right:
        return Qt::SizeHorCursor;
    case E::top:
    case E::bottom:
        return Qt::SizeVerCursor;
    case E::left | E::top:
    case E::right | E::bottom:
        return Qt::SizeFDiagCursor;
    case E::right | E::top:
    case E::left | E::bottom:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

FrameWindow::FrameWindow(std::shared_ptr<FrameStore> frameStore, const Rect& frame)
    : FloatingWindow(frame, WindowStyleMask::borderless), store(std::move(frameStore))
{
    setWindowTitle("Frame");
    // It lets clicks through while locked or while the application is inactive, which only a
    // window the window manager leaves alone can do; turning a shown window into one would unmap it.
    setOverlay(true);
    setMovableByWindowBackground(true);
    setHasShadow(false);
    setStyleMask(styleMask() | WindowStyleMask::resizable | WindowStyleMask::fullSizeContentView);
    // Hovering an edge shows the resize cursor.
    setMouseTracking(true);

    view_ = new FrameView(ViewEnvironment{&Theme::shared(), false, true}, *store, this);
    auto* hosting = setContentView(view_);
    // Every click belongs to the window, which moves and resizes itself; the keys reach the
    // content, which passes them up.
    hosting->setAttribute(Qt::WA_TransparentForMouseEvents);
    hosting->setFocus();
}

FrameWindow::~FrameWindow() { stopAnimation(); }

Rect FrameWindow::windowFrame() const { return animationTarget_ ? *animationTarget_ : frame(); }

void FrameWindow::setWindowFrame(const Rect& target, bool animated)
{
    // A recording records the area it started with: the frame stays on it until the end.
    if (locked_)
        return;
    stopAnimation();
    if (!animated || !isVisible()) {
        setFrame(target);
        update();
        return;
    }
    animationTarget_ = target;
    const QRectF from(geometry());
    const QRectF to = ScreenCoordinates::current().toQt(target);
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(animationMilliseconds);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    QObject::connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const QRectF step = value.toRectF();
        setGeometry(QRect(QPoint(int(std::lround(step.left())), int(std::lround(step.top()))),
                          QSize(int(std::lround(step.width())), int(std::lround(step.height())))));
    });
    QObject::connect(animation, &QVariantAnimation::finished, this, [this] {
        if (animationTarget_) {
            const Rect landed = *animationTarget_;
            animationTarget_.reset();
            setFrame(landed);
        }
    });
    animation_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void FrameWindow::stopAnimation()
{
    if (!animation_)
        return;
    // The change lands at once where it was going.
    QVariantAnimation* running = animation_;
    animation_ = nullptr;
    QObject::disconnect(running, nullptr, this, nullptr);
    running->stop();
    if (animationTarget_) {
        const Rect landed = *animationTarget_;
        animationTarget_.reset();
        setFrame(landed);
    }
}

std::optional<ScreenInfo> FrameWindow::screen() const
{
    const Rect current = frame();
    const Point centre{current.midX(), current.midY()};
    const auto screens = Screens::list();
    for (const auto& screen : screens) {
        if (screen.frame.contains(centre))
            return screen;
    }
    for (const auto& screen : screens) {
        if (screen.frame.intersects(current))
            return screen;
    }
    return std::nullopt;
}

void FrameWindow::setLocked(bool locked)
{
    locked_ = locked;
    if (locked) {
        stopAnimation();
        grab_.reset();
        setCursor(Qt::ArrowCursor);
    }
    setMovableByWindowBackground(!locked);
    setStyleMask(locked ? styleMask() & ~WindowStyleMask::resizable : styleMask() | WindowStyleMask::resizable);
    updateMouseHandling();
}

void FrameWindow::setApplicationActive(bool active)
{
    applicationActive_ = active;
    updateMouseHandling();
}

void FrameWindow::updateMouseHandling()
{
    // Activating the application (a click on the panel's Stop button) must not make a recording
    // frame grab the clicks meant for what it records.
    setIgnoresMouseEvents(locked_ || !applicationActive_);
}

int FrameWindow::edgesAt(QPoint point) const
{
    int edges = none;
    if (!(styleMask() & WindowStyleMask::resizable))
        return edges;
    if (point.x() < gripWidth)
        edges |= left;
    else if (point.x() >= width() - gripWidth)
        edges |= right;
    if (point.y() < gripWidth)
        edges |= top;
    else if (point.y() >= height() - gripWidth)
        edges |= bottom;
    return edges;
}

QRect FrameWindow::resized(const QRect& start, int edges, QPoint delta, std::optional<Size> aspectRatio)
{
    const int minimum = static_cast<int>(FrameStore::minimumFrameSize.width);
    int l = start.left();
    int r = start.left() + start.width();
    int t = start.top();
    int b = start.top() + start.height();
    if (edges & left)
        l = std::min(l + delta.x(), r - minimum);
    if (edges & right)
        r = std::max(r + delta.x(), l + minimum);
    if (edges & top)
        t = std::min(t + delta.y(), b - minimum);
    if (edges & bottom)
        b = std::max(b + delta.y(), t + minimum);
    if (aspectRatio && aspectRatio->width > 0 && aspectRatio->height > 0) {
        const double ratio = aspectRatio->width / aspectRatio->height;
        int width = r - l;
        int height = b - t;
        if (edges & (left | right)) {
            // The dragged width leads; the height follows, never below the minimum.
            height = int(std::lround(width / ratio));
            if (height < minimum) {
                height = minimum;
                width = int(std::lround(height * ratio));
            }
        } else {
            width = int(std::lround(height * ratio));
            if (width < minimum) {
                width = minimum;
                height = int(std::lround(width / ratio));
            }
        }
        // The edges opposite the dragged ones stay; a side that only follows grows right or down.
        if (edges & left)
            l = r - width;
        else
            r = l + width;
        if (edges & top)
            t = b - height;
        else
            b = t + height;
    }
    return QRect(l, t, r - l, b - t);
}

bool FrameWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        const VisibleDialogType dialog = store->visibleDialog.get();
        // A sheet keeps its dialog, as the window under a sheet never becomes key: here another
        // panel closing may hand the window the focus, and the sheet takes it back.
        if (dialog == VisibleDialogType::customPresetName || dialog == VisibleDialogType::recordingConfigurator)
            view_->activateSheet();
        else // a panel that ended without saying so leaves no dialog state behind
            store->visibleDialog = VisibleDialogType::none;
    }
    return FloatingWindow::event(event);
}

void FrameWindow::keyPressEvent(QKeyEvent* event) { handleToolKey(*store, *event); }

void FrameWindow::resizeEvent(QResizeEvent* event)
{
    FloatingWindow::resizeEvent(event);
    // Every resize, those the Frame makes itself included; moving alone leaves the frame alone.
    store->frame = frame();
}

void FrameWindow::closeEvent(QCloseEvent* event)
{
    FloatingWindow::closeEvent(event);
    // A recording of the Frame ends with it, normally.
    if (event->isAccepted() && ScreenRecorder::shared().isRecording)
        ScreenRecorder::shared().finish(std::nullopt);
}

void FrameWindow::mousePressEvent(QMouseEvent* event)
{
    const int edges = event->button() == Qt::LeftButton ? edgesAt(event->position().toPoint()) : int(none);
    if (edges == none) {
        FloatingWindow::mousePressEvent(event);
        return;
    }
    stopAnimation();
    grab_ = Grab{edges, event->globalPosition().toPoint(), geometry()};
    event->accept();
}

void FrameWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (grab_ && (event->buttons() & Qt::LeftButton)) {
        const QPoint delta = event->globalPosition().toPoint() - grab_->pressed;
        const QRect next = resized(grab_->start, grab_->edges, delta, aspectRatio_);
        if (next != geometry())
            setGeometry(next);
        event->accept();
        return;
    }
    if (!(event->buttons() & Qt::LeftButton))
        setCursor(cursorFor(edgesAt(event->position().toPoint())));
    FloatingWindow::mouseMoveEvent(event);
}

void FrameWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (grab_) {
        grab_.reset();
        event->accept();
        return;
    }
    FloatingWindow::mouseReleaseEvent(event);
}

const QString& FrameWindow::touchBarItem()
{
    static const QString identifier = QStringLiteral("frame.actions");
    return identifier;
}

std::shared_ptr<TouchBar> FrameWindow::makeTouchBar() { return barOf({touchBarItem()}); }

std::shared_ptr<TouchBarItem> FrameWindow::makeItemForIdentifier(TouchBar&, const QString& identifier)
{
    if (identifier != touchBarItem())
        return nullptr;
    auto frameStore = store;
    return std::make_shared<CustomTouchBarItem>(
        identifier, [frameStore] { return std::make_unique<FrameTouchBarView>(frameStore, ScreenRecorder::shared()); });
}

} // namespace solvandra
