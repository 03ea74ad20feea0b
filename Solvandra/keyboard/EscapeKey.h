#pragma once

class QObject;

namespace solvandra {

// A window that handles Escape itself (a recorder, a selection it cancels) marks itself so that
// the application's Escape monitor leaves the key to it.
void keepOwnEscape(QObject* window, bool keep = true);
bool keepsOwnEscape(const QObject* window);

} // namespace solvandra
