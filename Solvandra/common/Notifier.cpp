#include "common/Notifier.h"

#include "common/NotifierView.h"
#include "common/PreferencesStore.h"
#include "common/Theme.h"
#include "common/ToolTipWindow.h"
#include "base/Clock.h"
#include "platform/PointerSource.h"
#include "services/ScreenService.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <utility>

namespace solvandra {

Notifier& Notifier::shared()
{
    // Lives to the end of the process, like every shared object of the application.
    static Notifier* notifier = new Notifier;
    return *notifier;
}

Notifier::Notifier()
{
    // Without a widget application (a command-line tool, a benchmark) notices are only recorded.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        window_ = std::make_unique<ToolTipWindow>();
        window_->setHasShadow(false);
    }
}

Notifier::~Notifier() = default;

Point Notifier::origin(const Rect& screenFrame, Size noticeSize)
{
    // The full frame, not the part left free by panels: the box always stands 40 points above
    // the screen's bottom edge.
    return {screenFrame.midX() - 0.5 * noticeSize.width, screenFrame.minY() + bottomMargin};
}

void Notifier::show(double duration, NoticeContent content)
{
    if (!PreferencesStore::shared().showNotifications.get())
        return;
    last_ = Notice{std::move(content), duration};
    if (window_)
        window_->setContentView(NotifierView::make(last_->content, Theme::shared()));

    const auto screen = ScreenService::shared().screen(PointerSource::shared().mouseLocation());
    if (!screen)
        return;
    if (window_) {
        window_->layoutIfNeeded();
        window_->setFrameOrigin(origin(screen->frame, Size{double(window_->width()), double(window_->height())}));
    }
    ++shownCount_;
    showing_ = true;
    // The earlier notice's timer never fires: the new one replaces it.
    hideTimer_ =
        Clock::shared().after(std::isfinite(duration) ? std::clamp(duration, 0.0, 2e6) : 0.0, [this] { hide(); });
    if (window_)
        window_->orderFront();
}

void Notifier::hide()
{
    hideTimer_.cancel();
    showing_ = false;
    if (window_)
        window_->orderOut();
}

NoticeContent Notifier::iconNotice(QString icon, NoticeMessage message)
{
    return NoticeContent{std::move(icon), std::move(message), {}};
}

NoticeMessage Notifier::labelledValue(QString title, QString value)
{
    return LabelledValue{std::move(title), std::move(value)};
}

NoticeContent Notifier::snapshotNotice(QString icon, QImage image)
{
    return NoticeContent{std::move(icon), QString(), std::move(image)};
}

} // namespace solvandra
