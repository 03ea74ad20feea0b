#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace solvandra {

// The general pasteboard (the desktop's clipboard).
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    static Pasteboard& general();
    // Replaces the general pasteboard (tests); nullptr goes back to the desktop clipboard.
    static void setGeneral(Pasteboard* pasteboard);

    // Each write replaces the whole contents and says whether it took.
    virtual bool writeString(const QString& text) = 0;
    virtual bool writePng(const QByteArray& png) = 0;
    virtual QString string() const = 0;
    virtual QImage image() const = 0;
};

} // namespace solvandra
