#include "app/Notifier.h"

#include "app/PreferencesStore.h"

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
    hideTimer_.setSingleShot(true);
    QObject::connect(&hideTimer_, &QTimer::timeout, [this] { hide(); });
}

void Notifier::show(double duration, NoticeContent content)
{
    if (!PreferencesStore::shared().showNotifications.get())
        return;
    last_ = Notice{std::move(content), duration};
    ++shownCount_;
    showing_ = true;
    // The earlier notice's timer never fires: starting the timer again replaces it.
    hideTimer_.start(static_cast<int>(std::lround(std::max(0.0, duration) * 1000)));
}

void Notifier::hide()
{
    hideTimer_.stop();
    showing_ = false;
}

NoticeContent Notifier::iconNotice(QString icon, NoticeMessage message)
{
    return NoticeContent{std::move(icon), std::move(message), {}};
}

NoticeMessage Notifier::labelledValue(QString title, QString value)
{
    return LabelledValue{std::move(title), std::move(value)};
}

} // namespace solvandra
