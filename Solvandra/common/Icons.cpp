#include "common/Icons.h"

#include "platform/Bundle.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <optional>

namespace solvandra {

namespace {

// Bundle images are SVG files; a PNG of the same name serves as well.
QByteArray imageData(const QString& name, bool* isSvg)
{
    QByteArray data = Bundle::main().data(name, QStringLiteral("svg"));
    *isSvg = !data.isEmpty();
    if (data.isEmpty())
        data = Bundle::main().data(name, QStringLiteral("png"));
    return data;
}

QSizeF readNaturalSize(const QString& name)
{
    bool isSvg = false;
    const QByteArray data = imageData(name, &isSvg);
    if (data.isEmpty())
        return {};
    if (isSvg) {
        QSvgRenderer renderer(data);
        return renderer.isValid() ? QSizeF(renderer.defaultSize()) : QSizeF();
    }
    const QImage image = QImage::fromData(data);
    return QSizeF(image.size()) / image.devicePixelRatio();
}

} // namespace

QSizeF Icons::naturalSize(const QString& name)
{
    static QHash<QString, QSizeF> sizes;
    if (auto found = sizes.constFind(name); found != sizes.constEnd())
        return *found;
    const QSizeF size = readNaturalSize(name);
    if (!size.isEmpty())
        sizes.insert(name, size);
    return size;
}

namespace {

// A bundle image read and parsed once, to be drawn at any size.
class Artwork {
public:
    explicit Artwork(const QString& name)
    {
        const QByteArray data = imageData(name, &isSvg_);
        loaded_ = isSvg_ ? renderer_.load(data) : !(bitmap_ = QImage::fromData(data)).isNull();
    }

    bool isLoaded() const { return loaded_; }

    // The image at `size` points (its natural size when empty) and `scale` pixels per point, in
    // its own colours.
    QImage draw(double scale, QSizeF size)
    {
        if (!loaded_)
            return {};
        if (size.isEmpty())
            size = isSvg_ ? QSizeF(renderer_.defaultSize()) : QSizeF(bitmap_.size()) / bitmap_.devicePixelRatio();
        if (!std::isfinite(scale) || scale <= 0)
            scale = 1;
        const QSize pixels(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
        if (pixels.isEmpty())
            return {};
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (isSvg_)
            renderer_.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
        else
            painter.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels)), bitmap_);
        painter.end();
        image.setDevicePixelRatio(scale);
        return image;
    }

private:
    bool isSvg_ = false;
    bool loaded_ = false;
    QSvgRenderer renderer_;
    QImage bitmap_;
};

QImage render(const QString& name, double scale, QSizeF size) { return Artwork(name).draw(scale, size); }

QImage renderTemplate(const QString& name, const QColor& tint, double scale, QSizeF size)
{
    QImage image = render(name, scale, size);
    if (image.isNull())
        return image;
    // Keep the artwork's coverage, replace its colours by the tint.
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(image.size()) / image.devicePixelRatio()), tint);
    return image;
}

} // namespace

QImage Icons::templateImage(const QString& name, const QColor& tint, double scale, QSizeF size)
{
    // Views ask on every paint: keep what was drawn instead of reading and parsing the file again.
    // Only the GUI thread draws icons; a few sizes and tints per image make the cache small.
    static QHash<QString, QImage> drawn;
    const QString key = QStringLiteral("%1|%2|%3|%4x%5")
                            .arg(name)
                            .arg(tint.rgba(), 8, 16)
                            .arg(scale)
                            .arg(size.width())
                            .arg(size.height());
    if (auto found = drawn.constFind(key); found != drawn.constEnd())
        return *found;
    QImage image = renderTemplate(name, tint, scale, size);
    if (image.isNull())
        return image; // a resource that is missing now may be added later (tests do)
    if (drawn.size() > 512)
        drawn.clear();
    drawn.insert(key, image);
    return image;
}

QImage Icons::image(const QString& name, double scale, QSizeF size) { return render(name, scale, size); }

namespace {

// The icon theme's bitmap of the application icon at one size, drawn from the same artwork when
// the application was built (share/icons/hicolor beside the resource folder, installed or not);
// null when there is none.
QImage themeBitmap(int side)
{
    const QString id = Bundle::main().info("CFBundleIdentifier");
    if (id.isEmpty())
        return {};
    for (const QString& directory : Bundle::main().resourceDirectories()) {
        const QString file = QStringLiteral("%1/../icons/hicolor/%2x%2/apps/%3.png").arg(directory).arg(side).arg(id);
        if (!QFileInfo::exists(file))
            continue;
        QImageReader reader(file, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (image.size() == QSize(side, side))
            return image;
    }
    return {};
}

} // namespace

QIcon Icons::applicationIcon()
{
    // Every window asks for it as it is made, the first before the palette shows: the bitmaps
    // drawn at build time are read instead of drawing the artwork eight times at each launch.
    // Read and parsed at most once for the sizes without one.
    std::optional<Artwork> artwork;
    QIcon icon;
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage drawn = themeBitmap(side);
        if (drawn.isNull()) {
            if (!artwork)
                artwork.emplace(applicationIconName);
            drawn = artwork->draw(1, QSizeF(side, side));
        }
        if (drawn.isNull())
            return {};
        icon.addPixmap(QPixmap::fromImage(drawn));
    }
    return icon;
}

} // namespace solvandra
