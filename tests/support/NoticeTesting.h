#pragma once

// Helpers for tests of the notifier, tooltips and theme notices: the notifications preference and
// the theme's mode and colour held for one test, and pixel checks on rendered views.
#include "common/Notifier.h"
#include "common/PreferencesStore.h"
#include "common/Theme.h"

#include <QImage>
#include <QRect>
#include <QWidget>

namespace solvandra::test {

class NoticeSettings {
public:
    explicit NoticeSettings(bool notificationsOn = true)
        : notices_(PreferencesStore::shared().showNotifications.get())
        , mode_(Theme::shared().mode().get())
        , color_(Theme::shared().colorType().get())
    {
        PreferencesStore::shared().showNotifications = notificationsOn;
    }
    ~NoticeSettings()
    {
        PreferencesStore::shared().showNotifications = notices_;
        Theme::shared().setMode(mode_);
        Theme::shared().setColorType(color_);
        Notifier::shared().hide();
    }
    NoticeSettings(const NoticeSettings&) = delete;
    NoticeSettings& operator=(const NoticeSettings&) = delete;

private:
    bool notices_;
    InterfaceMode mode_;
    ColorType color_;
};

// How many pixels of the image, inside `area` (all of it when empty), are opaque enough and within
// `tolerance` of `color` in each channel.
inline int countPixels(const QImage& image, QColor color, QRect area = {}, int tolerance = 24)
{
    const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
    const QRect box = area.isEmpty() ? rgb.rect() : area.intersected(rgb.rect());
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = QColor::fromRgba(rgb.pixel(x, y));
            if (c.alpha() > 200 && std::abs(c.red() - color.red()) <= tolerance
                && std::abs(c.green() - color.green()) <= tolerance && std::abs(c.blue() - color.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

// A widget's rectangle in the coordinates of an ancestor.
inline QRect rectIn(const QWidget* widget, const QWidget* ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

} // namespace solvandra::test
