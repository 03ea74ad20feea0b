#pragma once

#include <QImage>
#include <QString>
#include <QTimer>

#include <optional>
#include <variant>

namespace solvandra {

// A changed setting: the setting's name above its new value.
struct LabelledValue {
    QString title;
    QString value;
    bool operator==(const LabelledValue&) const = default;
};

// The message of a notice: a plain text or a labelled value.
using NoticeMessage = std::variant<QString, LabelledValue>;

// What one notice shows: an icon (an image resource name such as "ruler-tool"), its message and,
// for a snapshot notice, the picture.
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
    static Notifier& shared();

    Notifier();
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    void show(double duration, NoticeContent content);
    void hide();

    static NoticeContent iconNotice(QString icon, NoticeMessage message);
    static NoticeMessage labelledValue(QString title, QString value);

    bool isShowing() const { return showing_; }
    // The notice shown last (kept after it hides) and how many have been shown.
    const std::optional<Notice>& lastNotice() const { return last_; }
    int shownCount() const { return shownCount_; }

private:
    QTimer hideTimer_;
    bool showing_ = false;
    std::optional<Notice> last_;
    int shownCount_ = 0;
};

} // namespace solvandra
