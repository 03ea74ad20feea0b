#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace solvandra {

// Calls back whenever a widget's place in its window may have changed: it or any ancestor moved,
// was resized, shown or hidden, or the widget got a new parent. For decorations that live in the
// window and must follow a widget (badges, indicators) without taking part in its layout.
class GeometryWatcher : public QObject {
public:
    GeometryWatcher(QWidget* widget, std::function<void()> changed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchAncestors();

    QPointer<QWidget> widget_;
    std::function<void()> changed_;
    std::vector<QPointer<QWidget>> watched_;
};

} // namespace solvandra
