// Build-time helper: draws the application's SVG icon as the PNG files of the desktop icon theme
// (hicolor/<n>x<n>/apps/<name>.png), so launchers and menus that take bitmaps show it sharply.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Draws the SVG at each size given after the name, each as a square of that many pixels, into its
// own folder, creating the folders as needed. It exits with 2 on bad usage or a bad size and with
// 1 on an unreadable SVG or a failed write, stopping at the first failure so earlier PNGs remain.
int main(int argc, char* argv[])
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s icon.svg output-folder name size...\n", argv[0]);
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s: not a readable SVG image\n", argv[1]);
        return 1;
    }
    const QString output = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        const int side = std::atoi(argv[i]);
        // atoi gives 0 for text that is not a number, so a word like "big" is refused here along
        // with sizes outside 1 to 1024.
        if (side <= 0 || side > 1024) {
            std::fprintf(stderr, "%s: not an icon size\n", argv[i]);
            return 2;
        }
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        // The fill keeps whatever the SVG leaves undrawn transparent in the saved PNG.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, side, side));
        // The painter is ended so all drawing is finished on the image before it is saved.
        painter.end();
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(output).arg(side);
        const QString file = folder + "/" + name + ".png";
        if (!QDir().mkpath(folder) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "%s: cannot be written\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
