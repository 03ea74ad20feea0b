#pragma once

#include "base/Geometry.h"

#include <QImage>
#include <QString>
#include <QWidget>

namespace solvandra {

class Theme;

// The content of the notice that confirms a picture copied to the clipboard: the source's icon, a
// small outlined preview of the picture and a fixed caption.
class ImageSnapshotNotification : public QWidget {
public:
    static constexpr double previewHeight = 100;

    ImageSnapshotNotification(const QString& iconName, const QImage& image, const Theme& theme,
                              QWidget* parent = nullptr);

    // The preview's frame for a picture of the given size: 100 points high, its width following
    // the picture's aspect ratio (none for an empty picture).
    static Size previewSize(QSize imageSize);

    static QString caption() { return QStringLiteral("Snapshot copied to Clipboard"); }
};

} // namespace solvandra
