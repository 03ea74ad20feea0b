#pragma once

#include <QObject>

#include <functional>

namespace solvandra {

// Runs a refresh once, on the next pass of the run loop, however often it is asked for before then.
// Stores announce a change before they hold it, often several in a row: a view that reads them
// schedules its refresh here. It is a member of `owner`, whose queue carries the call: once the
// owner is destroyed, nothing runs.
class NextPassRefresh {
public:
    NextPassRefresh(QObject* owner, std::function<void()> refresh);
    NextPassRefresh(const NextPassRefresh&) = delete;
    NextPassRefresh& operator=(const NextPassRefresh&) = delete;

    void schedule();

private:
    QObject* owner_;
    std::function<void()> refresh_;
    bool pending_ = false;
};

} // namespace solvandra
