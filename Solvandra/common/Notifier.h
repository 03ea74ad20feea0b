#pragma once

#include "common/ColorTheme.h"
#include "base/Cancellable.h"
#include "base/Geometry.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QWidget;

namespace solvandra {

class Theme;
class ToolTipWindow;

// A changed setting: the setting's name above its new value.
struct LabelledValue {
    QString title;
    QString value;
    bool operator==(const LabelledValue&) const = default;
};

// A new colour theme: the title above a swatch of the theme's primary colour and its name.
struct ColorThemeValue {
    QString title;
    BaseColorTheme theme;
    bool operator==(const ColorThemeValue&) const = default;
};

// A new interface mode: the title above the mode's name as a badge on the theme's background.
struct ModeValue {
    QString title;
    QString value;
    BaseColorTheme theme;
    bool operator==(const ModeValue&) const = default;
};

// A caller's own message view, made with the theme when the notice is shown. `text` says what it
// shows, for the record of the last notice.
struct CustomMessage {
    QString text;
    std::function<QWidget*(const Theme&)> makeView;
};

// The message of a notice.
using NoticeMessage = std::variant<QString, LabelledValue, ColorThemeValue, ModeValue, CustomMessage>;

// What one notice shows: an icon (an image resource name such as "ruler-tool"), its message and,
// for a snapshot notice, the picture (shown instead of the message).
struct NoticeContent {
    QString icon;
    NoticeMessage message;
    QImage image;
};

struct Notice {
    NoticeContent content;
    double duration = 0; // seconds on screen
};

// The short confirmations at the bottom of the screen. One notice at a time: a new one replaces
// the one shown and its display time starts again. Shows nothing while the user has notices off.
class Notifier {
public:
    // How far above the bottom edge of the screen under the mouse a notice stands.
    static constexpr double bottomMargin = 40;

    static Notifier& shared();

    Notifier();
    ~Notifier();
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    // Shows the content for `duration` seconds centred on the screen under the mouse. With no
    // screen under the mouse the content is exchanged but nothing is shown, moved or timed.
    void show(double duration, NoticeContent content);
    void hide();

    static NoticeContent iconNotice(QString icon, NoticeMessage message);
    static NoticeMessage labelledValue(QString title, QString value);
    // The notice of a picture copied to the clipboard.
    static NoticeContent snapshotNotice(QString icon, QImage image);

    // The origin (y-up screen points) of a notice of the given size on a screen's full frame.
    static Point origin(const Rect& screenFrame, Size noticeSize);

    bool isShowing() const { return showing_; }
    // The notice shown last (kept after it hides) and how many have been shown.
    const std::optional<Notice>& lastNotice() const { return last_; }
    int shownCount() const { return shownCount_; }
    // The window the notices appear in; none without a widget application.
    ToolTipWindow* window() const { return window_.get(); }

private:
    Cancellable hideTimer_; // the shown notice's, on the shared clock
    std::unique_ptr<ToolTipWindow> window_;
    bool showing_ = false;
    std::optional<Notice> last_;
    int shownCount_ = 0;
};

} // namespace solvandra
