/*
 * Keeps motion handlers by increasing token and, while any exist, filters all application events,
 * calling each handler on every counted mouse move of a window.
 */
#include "platform/LocalPointerMonitors.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <vector>

namespace solvandra {

PointerSource::Token LocalPointerMonitors::add(PointerSource::Handler handler)
{
    const Token token = nextToken_++;
    handlers_.emplace(token, std::move(handler));
    // Without an application object nothing is installed; installed_ stays false, so a later add()
    // tries again.
    if (!installed_ && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        installed_ = true;
    }
    return token;
}

void LocalPointerMonitors::remove(Token token)
{
    handlers_.erase(token);
    if (handlers_.empty() && installed_) {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
        installed_ = false;
    }
}

bool LocalPointerMonitors::countsAsMotion(Qt::MouseButtons buttons)
{
    // Left plus right counts, right alone does not, no buttons at all counts.
    return buttons.testFlag(Qt::LeftButton) || !(buttons & (Qt::RightButton | Qt::MiddleButton));
}

bool LocalPointerMonitors::eventFilter(QObject* watched, QEvent* event)
{
    // A widget's mouse move also reaches its window first: count the window's event only.
    if (event->type() != QEvent::MouseMove || !watched->isWindowType())
        return false;
    if (!countsAsMotion(static_cast<QMouseEvent*>(event)->buttons()))
        return false;
    // Tokens are copied first so a handler may add or remove monitors without breaking the loop.
    std::vector<Token> tokens;
    for (const auto& entry : handlers_)
        tokens.push_back(entry.first);
    for (Token token : tokens) {
        auto it = handlers_.find(token);
        if (it == handlers_.end())
            continue; // removed by an earlier handler
        // A copy, so the handler stays alive even if it removes itself.
        auto handler = it->second;
        handler();
    }
    return false;
}

} // namespace solvandra
