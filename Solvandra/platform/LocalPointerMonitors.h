#pragma once

#include "platform/PointerSource.h"

#include <QObject>

#include <map>

namespace solvandra {

// Local monitors: pointer motion over this application's own windows, seen by an application
// event filter before the window gets the event (which it still does).
class LocalPointerMonitors final : public QObject {
public:
    using Token = PointerSource::Token;

    Token add(PointerSource::Handler handler);
    void remove(Token token);
    // A token that no handler uses, for monitors that have nothing to watch.
    Token reserveToken() { return nextToken_++; }

    // Whether a button state counts as moved or left-dragged (not a right or middle drag).
    static bool countsAsMotion(Qt::MouseButtons buttons);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::map<Token, PointerSource::Handler> handlers_;
    Token nextToken_ = 1;
    bool installed_ = false;
};

} // namespace solvandra
