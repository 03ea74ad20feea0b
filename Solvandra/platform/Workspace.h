#pragma once

#include <QUrl>

namespace solvandra {

// Opens files and addresses with the desktop's default application for them.
class Workspace {
public:
    virtual ~Workspace() = default;
    static Workspace& shared();
    static void setShared(Workspace* workspace); // nullptr: the desktop's own
    virtual bool open(const QUrl& url) = 0;
};

} // namespace solvandra
