// Build-time helper: draws the tour's slide pictures, "tour-<slide>.png" at 640 x 480, from the
// application itself. A toolbox opens the palette and the real tools as the application does,
// over a sample desktop that stands in for the screen, and each picture is that desktop with the
// tool's windows on it and a line on what the tool does. A tool that changes changes its slide at
// the next build.
//
// It runs on Qt's offscreen platform with one 640 x 480 screen: nothing shows and no display is
// needed. The Crosshair measures with the CPU reference of its edge detector (no OpenCL driver is
// loaded), which gives the same distances.
#include "SolvandraTool/ToolMetadata.h"
#include "app/KeyboardMonitor.h"
#include "app/ToolBox.h"
#include "common/FloatingWindow.h"
#include "common/Icons.h"
#include "common/Theme.h"
#include "platform/PointerSource.h"
#include "base/UserDefaults.h"
#include "platform/WindowCapture.h"
#include "preferences/TourSlide.h"
#include "services/AppInfo.h"
#include "tools/crosshair/CrosshairTool.h"
#include "tools/frame/FrameTool.h"
#include "tools/guide/GuideTool.h"
#include "tools/lens/LensTool.h"
#include "tools/monocle/MonocleTool.h"
#include "tools/ruler/RulerTool.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

using namespace solvandra;

namespace {

constexpr int slideWidth = 640;
constexpr int slideHeight = 480;

// Lets the run loop work for a while: timers fire, windows fade in, the tools capture and redraw.
void runFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// ---------------------------------------------------------------------------------------------
// The sample desktop: a wallpaper and one application window with cards, a chart and text, so
// the magnifiers have colours and the measuring tools have edges.

void roundedRect(QPainter& p, const QRectF& r, double radius, const QColor& fill)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
}

void textLines(QPainter& p, double x, double y, const std::vector<double>& widths, const QColor& colour)
{
    for (double w : widths) {
        roundedRect(p, QRectF(x, y, w, 6), 3, colour);
        y += 13;
    }
}

QImage makeScene()
{
    QImage scene(slideWidth, slideHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&scene);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient wallpaper(0, 0, slideWidth, slideHeight);
    wallpaper.setColorAt(0, QColor(0x2b, 0x5f, 0x8a));
    wallpaper.setColorAt(1, QColor(0x4b, 0x2e, 0x6f));
    p.fillRect(scene.rect(), wallpaper);

    // The window and its title bar.
    const QRectF window(28, 22, 584, 430);
    roundedRect(p, window.translated(0, 4), 10, QColor(0, 0, 0, 60));
    roundedRect(p, window, 10, QColor(0xf7, 0xf7, 0xf8));
    p.save();
    p.setClipRect(QRectF(window.left(), window.top(), window.width(), 34));
    roundedRect(p, window, 10, QColor(0xe6, 0xe7, 0xea));
    p.restore();
    int i = 0;
    for (const QColor& dot : {QColor(0xff, 0x5f, 0x57), QColor(0xfe, 0xbc, 0x2e), QColor(0x28, 0xc8, 0x40)})
        roundedRect(p, QRectF(window.left() + 14 + 18 * i++, window.top() + 11, 12, 12), 6, dot);
    p.setPen(QColor(0x55, 0x58, 0x60));
    QFont font = QApplication::font();
    font.setPixelSize(12);
    p.setFont(font);
    p.drawText(QRectF(window.left(), window.top(), window.width(), 34), Qt::AlignCenter, "Design Review");

    // Sidebar.
    const QRectF sidebar(window.left(), window.top() + 34, 128, window.height() - 34);
    p.fillRect(sidebar.adjusted(0, 0, 0, -10), QColor(0xee, 0xef, 0xf2));
    roundedRect(p, QRectF(sidebar.left(), sidebar.bottom() - 20, sidebar.width(), 20), 10, QColor(0xee, 0xef, 0xf2));
    roundedRect(p, QRectF(sidebar.left() + 10, sidebar.top() + 44, 108, 24), 6, QColor(0x3b, 0x82, 0xf6, 40));
    for (int row = 0; row < 7; ++row) {
        const double y = sidebar.top() + 18 + 32 * row;
        roundedRect(p, QRectF(sidebar.left() + 20, y + 2, 12, 12), 3,
                    row == 1 ? QColor(0x3b, 0x82, 0xf6) : QColor(0xa0, 0xa4, 0xad));
        roundedRect(p, QRectF(sidebar.left() + 40, y + 5, 50 + (row * 13) % 30, 6), 3,
                    row == 1 ? QColor(0x3b, 0x82, 0xf6) : QColor(0xb8, 0xbb, 0xc3));
    }

    // Heading and text.
    const double left = sidebar.right() + 24;
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x1f, 0x23, 0x2b));
    p.drawText(QPointF(left, window.top() + 70), "Dashboard");
    textLines(p, left, window.top() + 82, {260, 200}, QColor(0xc4, 0xc7, 0xce));
    roundedRect(p, QRectF(window.right() - 110, window.top() + 52, 86, 28), 7, QColor(0x3b, 0x82, 0xf6));
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(window.right() - 110, window.top() + 52, 86, 28), Qt::AlignCenter, "Publish");

    // Three cards.
    const QColor cards[] = {QColor(0xf9, 0x73, 0x16), QColor(0x8b, 0x5c, 0xf6), QColor(0x10, 0xb9, 0x81)};
    const char* figures[] = {"1,284", "86%", "42"};
    const double cardWidth = (window.right() - 24 - left - 2 * 14) / 3;
    for (int c = 0; c < 3; ++c) {
        const QRectF card(left + c * (cardWidth + 14), window.top() + 118, cardWidth, 86);
        roundedRect(p, card, 9, cards[c]);
        font.setPixelSize(24);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(card.adjusted(14, 12, 0, 0), Qt::AlignLeft | Qt::AlignTop, figures[c]);
        roundedRect(p, QRectF(card.left() + 14, card.bottom() - 24, 64, 6), 3, QColor(255, 255, 255, 170));
    }

    // A bar chart on a white panel.
    const QRectF chart(left, window.top() + 220, window.right() - 24 - left, 150);
    roundedRect(p, chart, 9, Qt::white);
    p.setPen(QPen(QColor(0xe5, 0xe7, 0xeb), 1));
    for (int line = 0; line < 4; ++line)
        p.drawLine(QPointF(chart.left() + 16, chart.top() + 26 + 30 * line),
                   QPointF(chart.right() - 16, chart.top() + 26 + 30 * line));
    const double heights[] = {60, 94, 42, 110, 76, 100, 52, 88, 70, 116};
    const double barWidth = (chart.width() - 32) / 10;
    for (int b = 0; b < 10; ++b) {
        const QColor colour = b % 3 == 0 ? QColor(0x3b, 0x82, 0xf6)
            : b % 3 == 1                 ? QColor(0x60, 0xa5, 0xfa)
                                         : QColor(0xf5, 0x9e, 0x0b);
        roundedRect(
            p,
            QRectF(chart.left() + 16 + b * barWidth + 5, chart.bottom() - 14 - heights[b], barWidth - 10, heights[b]),
            3, colour);
    }

    // A row of avatars and text under the chart.
    const QColor avatars[] = {QColor(0xec, 0x48, 0x99), QColor(0x06, 0xb6, 0xd4), QColor(0xea, 0xb3, 0x08)};
    for (int a = 0; a < 3; ++a)
        roundedRect(p, QRectF(left + a * 22, window.bottom() - 50, 28, 28), 14, avatars[a]);
    textLines(p, left + 84, window.bottom() - 46, {180, 120}, QColor(0xc4, 0xc7, 0xce));
    return scene;
}

// The screen the tools capture: the sample desktop, whatever window they ask below.
class SceneCapture final : public WindowCapture {
public:
    explicit SceneCapture(QImage scene) : scene_(std::move(scene)) {}

    QImage capture(const Rect& rect, std::uint32_t, double scale, std::uint32_t, std::uint32_t imageOptions) override
    {
        const bool nominal = imageOptions & WindowImageOption::nominalResolution;
        const double pixelsPerPoint = nominal ? 1 : scale;
        const QRectF area(rect.minX(), rect.minY(), rect.width(), rect.height());
        QImage image(std::max(1, int(std::ceil(area.width() * pixelsPerPoint))),
                     std::max(1, int(std::ceil(area.height() * pixelsPerPoint))), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter p(&image);
        p.scale(pixelsPerPoint, pixelsPerPoint);
        p.drawImage(QPointF(-area.left(), -area.top()), scene_);
        p.end();
        image.setDevicePixelRatio(pixelsPerPoint);
        return image;
    }
    bool isAvailable() override { return true; }

private:
    QImage scene_;
};

// A pointer that rests where the slide puts it.
class RestingPointer final : public PointerSource {
public:
    Point location{320, 240};
    Point mouseLocation() override { return location; }
    Token addGlobalMonitor(Handler) override { return next_++; }
    Token addLocalMonitor(Handler) override { return next_++; }
    void removeMonitor(Token) override {}

private:
    Token next_ = 1;
};

// ---------------------------------------------------------------------------------------------
// Putting a slide together.

// The windows as they stack: higher levels above lower ones, later windows above earlier ones.
std::vector<FloatingWindow*> stacked(const std::vector<QWidget*>& windows)
{
    std::vector<FloatingWindow*> result;
    for (QWindow* handle : QGuiApplication::topLevelWindows()) {
        for (QWidget* widget : windows) {
            auto* floating = dynamic_cast<FloatingWindow*>(widget);
            if (floating && floating->windowHandle() == handle && floating->isVisible())
                result.push_back(floating);
        }
    }
    std::stable_sort(result.begin(), result.end(),
                     [](auto* a, auto* b) { return a->windowLevel() < b->windowLevel(); });
    return result;
}

// A soft shadow under a window's drawn pixels, as the compositor gives windows with a shadow.
void drawShadow(QPainter& p, const QImage& window, QPointF at)
{
    QImage shadow(window.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    QPainter s(&shadow);
    s.drawImage(0, 0, window);
    s.setCompositionMode(QPainter::CompositionMode_SourceIn);
    s.fillRect(shadow.rect(), QColor(0, 0, 0, 50));
    s.end();
    for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{{0, 2}, {0, 4}, {1, 3}, {-1, 3}})
        p.drawImage(at + QPointF(dx, dy), shadow);
}

void drawWindows(QPainter& p, const std::vector<QWidget*>& windows)
{
    for (FloatingWindow* window : stacked(windows)) {
        const QImage image = window->grab().toImage();
        const QPointF at = window->geometry().topLeft();
        if (window->hasShadow())
            drawShadow(p, image, at);
        p.drawImage(at, image);
    }
}

const QColor ink(0x1f, 0x23, 0x2b);
const QColor mutedInk(0x45, 0x4a, 0x55);

QFont font(int pixelSize, bool bold = false)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// A band at the bottom with the slide's title, the tool's hot key and a line on what it shows.
void drawCaption(QPainter& p, const QString& icon, const QString& title, const QString& hotKey, const QString& text)
{
    const QRectF band(16, slideHeight - 70, slideWidth - 32, 56);
    p.setRenderHint(QPainter::Antialiasing);
    roundedRect(p, band.translated(0, 2), 10, QColor(0, 0, 0, 50));
    roundedRect(p, band, 10, QColor(255, 255, 255, 240));
    double x = band.left() + 14;
    if (!icon.isEmpty()) {
        const QImage image = Icons::templateImage(icon, ink, 1, QSizeF(28, 28));
        p.drawImage(QPointF(x, band.center().y() - 14), image);
        x += 40;
    }
    const QRectF titleRow(x, band.top() + 8, band.right() - 14 - x, 20);
    p.setFont(font(15, true));
    p.setPen(ink);
    p.drawText(titleRow, Qt::AlignLeft | Qt::AlignVCenter, title);
    if (!hotKey.isEmpty()) {
        p.setFont(font(11));
        p.setPen(mutedInk);
        p.drawText(titleRow, Qt::AlignRight | Qt::AlignVCenter, hotKey);
    }
    p.setFont(font(12));
    p.setPen(mutedInk);
    p.drawText(QRectF(x, band.top() + 28, band.right() - 14 - x, 20), Qt::AlignLeft | Qt::AlignVCenter, text);
}

QImage slide(const QImage& scene, const std::vector<QWidget*>& windows, const QString& icon, const QString& title,
             const QString& hotKey, const QString& text)
{
    QImage image = scene.copy();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawWindows(p, windows);
    drawCaption(p, icon, title, hotKey, text);
    return image;
}

// The store of the open tool of a type.
template <class Tool> auto& store(ToolBox& box, ToolType type)
{
    return *static_cast<Tool&>(*box.instances().at(type).front()).store;
}

std::vector<QWidget*> toolWindows(ToolBox& box, ToolType type)
{
    std::vector<QWidget*> windows;
    for (const auto& window : box.windows(type))
        windows.push_back(window.get());
    return windows;
}

// Runs the loop until `done`, then a little longer for the last redraw. A slide whose tool never
// gets there would show something untrue: the build stops with the reason instead.
void runUntil(const std::function<bool()>& done, const char* what)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 30000) {
            std::fprintf(stderr, "render-tour: %s did not happen within 30 seconds\n", what);
            std::exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    runFor(150);
}

// Opens one tool as the hot key does, arranges it, waits until it shows what it measured or
// magnified, and closes it again after the picture.
QImage toolSlide(ToolBox& box, RestingPointer& pointer, const QImage& scene, ToolType type, Point pointerAt,
                 const QString& text, const std::function<void()>& arrange = {},
                 const std::function<bool()>& ready = {})
{
    pointer.location = pointerAt;
    box.store.openTool(type);
    runUntil([&] { return !box.instances().at(type).empty(); }, "opening a tool");
    if (arrange)
        arrange();
    runUntil(
        ready ? ready : [] { return true; }, "the tool's first capture or measurement");
    const ToolMetadata& metadata = ToolMetadata::of(type);
    const auto hotKey = hotkeyCombo(type);
    QImage image = slide(scene, toolWindows(box, type), metadata.icon, metadata.title,
                         hotKey ? hotKey->displayText() + " opens and closes it" : QString(), text);
    box.store.closeTool(type);
    runFor(100);
    return image;
}

// The palette as the application shows it at start-up.
QImage paletteSlide(ToolBox& box, const QImage& scene)
{
    box.store.isPaletteOpen = true;
    runUntil([&] { return box.paletteWindow() && box.paletteWindow()->isVisible(); }, "showing the palette");
    QImage image = slide(scene, {box.paletteWindow()}, "status-item", "Tool Palette", "A right click shows the menu",
                         "Opens and closes every tool; the tray icon and the hot keys do too.");
    box.store.isPaletteOpen = false;
    runFor(100);
    return image;
}

// A window larger than the slide, made smaller to fit whole above the caption band, in the middle.
QImage fittedWindowSlide(const QImage& scene, QWidget* window, const QString& icon, const QString& title,
                         const QString& text)
{
    constexpr double margin = 16;
    const QRectF area(margin, margin, slideWidth - 2 * margin, slideHeight - 70 - 2 * margin);
    const QImage shot = window->grab().toImage();
    const double scale = std::min({1.0, area.width() / shot.width(), area.height() / shot.height()});
    const QImage fitted =
        shot.scaled((QSizeF(shot.size()) * scale).toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage image = scene.copy();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF at = area.center() - QPointF(fitted.width() / 2.0, fitted.height() / 2.0);
    drawShadow(p, fitted, at);
    p.drawImage(at, fitted);
    drawCaption(p, icon, title, {}, text);
    return image;
}

// The shortcut viewer as its menu item opens it; it is wider than the slide, so it is shown whole
// and a little smaller rather than cut at the slide's edges.
QImage shortcutsSlide(ToolBox& box, const QImage& scene)
{
    box.store.isShortcutViewerOpen = true;
    runUntil([&] { return box.shortcutsWindow() && box.shortcutsWindow()->isVisible(); },
             "showing the shortcut viewer");
    QImage image = fittedWindowSlide(scene, box.shortcutsWindow(), "hotkeys", "Shortcuts Viewer",
                                     "Lists every tool's keyboard shortcuts and exports them as a cheat sheet.");
    box.store.isShortcutViewerOpen = false;
    runFor(100);
    return image;
}

// The palette in four of the colour themes, light and dark, with the Ruler open so that its
// button shows the theme's colour.
QImage themeSlide(ToolBox& box, const QImage& scene)
{
    box.store.openTool(ToolType::ruler);
    QImage image = scene.copy();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Theme& theme = Theme::shared();
    const std::pair<ColorType, InterfaceMode> looks[] = {{ColorType::orange, InterfaceMode::light},
                                                         {ColorType::blue, InterfaceMode::dark},
                                                         {ColorType::green, InterfaceMode::light},
                                                         {ColorType::pink, InterfaceMode::dark}};
    box.store.isPaletteOpen = true;
    runUntil(
        [&] {
            return box.paletteWindow() && box.paletteWindow()->isVisible()
                && !box.instances().at(ToolType::ruler).empty();
        },
        "showing the palette with the Ruler");
    const int rows = static_cast<int>(std::size(looks));
    for (int row = 0; row < rows; ++row) {
        theme.setColorType(looks[row].first);
        theme.setMode(looks[row].second);
        runFor(150);
        QWidget* palette = box.paletteWindow();
        const QImage look = palette->grab().toImage();
        const QSizeF size = QSizeF(look.size()) / look.devicePixelRatio();
        // Down the slide, each a little further right.
        const QPointF at((slideWidth - size.width()) / 2 + (row - 1.5) * 40, 30 + row * (380.0 - 30) / rows);
        drawShadow(p, look, at);
        p.drawImage(at, look);
    }
    box.store.isPaletteOpen = false;
    box.store.closeTool(ToolType::ruler);
    theme.setColorType(ColorType::orange);
    theme.setMode(InterfaceMode::light);
    runFor(100);
    drawCaption(p, "appearance", "Color themes, light and dark modes", {},
                "Seven color themes, each light or dark, for every window of the application.");
    return image;
}

// A light page behind the first and the last slide, which draw the icon and controls on it.
QImage page()
{
    QImage image(slideWidth, slideHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient light(0, 0, 0, slideHeight);
    light.setColorAt(0, QColor(0xfd, 0xfd, 0xfe));
    light.setColorAt(1, QColor(0xea, 0xee, 0xf5));
    p.fillRect(image.rect(), light);
    return image;
}

// The first slide's picture: the greeting between the icon (above) and the tool buttons (below).
QImage startPicture()
{
    QImage image = page();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(ink);
    p.setFont(font(30, true));
    p.drawText(QRectF(0, 180, slideWidth, 44), Qt::AlignCenter, "Welcome to " + AppInfo::name());
    p.setPen(mutedInk);
    p.setFont(font(15));
    p.drawText(QRectF(60, 232, slideWidth - 120, 48), Qt::AlignCenter | Qt::TextWordWrap,
               "Six tools that float over everything on your screen, to measure, magnify and pick colors.");
    p.setFont(font(13));
    p.drawText(QRectF(0, 330, slideWidth, 24), Qt::AlignCenter, "Pick a tool to see what it does, or press Next.");
    return image;
}

// The last slide's picture: a farewell below the icon.
QImage endPicture()
{
    QImage image = page();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(ink);
    p.setFont(font(26, true));
    p.drawText(QRectF(0, 352, slideWidth, 36), Qt::AlignCenter, "You are all set");
    p.setPen(mutedInk);
    p.setFont(font(13));
    p.drawText(QRectF(60, 392, slideWidth - 120, 60), Qt::AlignCenter | Qt::TextWordWrap,
               "Open the tools from the palette, the tray icon or their hot keys. "
               "This tour stays in the Help menu.");
    return image;
}

bool save(const QImage& image, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        std::fprintf(stderr, "%s: cannot be written\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s output-folder\n", argv[0]);
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    // The build's log shows only failures: the tools' diagnostics and Qt's notes on what the
    // offscreen platform lacks stay out of it.
    std::fflush(stdout);
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });

    // A private home, settings file and screen: the user's own settings and display take no part.
    QTemporaryDir home;
    const QString screens = home.path() + "/screens.json";
    {
        QFile config(screens);
        if (!config.open(QIODevice::WriteOnly))
            return 1;
        config.write(R"({"screens": [{"name": "Tour", "x": 0, "y": 0, "width": 640, "height": 480,
                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).toLocal8Bit());
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    qputenv("OCL_ICD_VENDORS", (home.path() + "/no-opencl").toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    UserDefaults::standard().usePath(home.path() + "/settings.conf");
    ToolBoxStore::Keys::open().write(false);
    ToolBoxStore::Keys::openTools().write({});
    ToolBoxStore::Keys::showWelcome().write(false);
    Theme::shared().load();

    const QImage scene = makeScene();
    SceneCapture capture(scene);
    WindowCapture::setShared(&capture);
    RestingPointer pointer;
    PointerSource::setShared(&pointer);

    ToolBox box;
    box.start();
    runFor(50);

    std::map<TourSlide, QImage> slides;
    slides[TourSlide::start] = startPicture();
    slides[TourSlide::palette] = paletteSlide(box, scene);
    slides[TourSlide::lens] = toolSlide(
        box, pointer, scene, ToolType::lens, {236, 316},
        "Magnifies the screen under the pointer and reads the color of any pixel.",
        [&] {
            auto& lens = store<LensTool>(box, ToolType::lens);
            lens.zoom = 6;
        },
        [&] { return store<LensTool>(box, ToolType::lens).image()->has_value(); });
    slides[TourSlide::ruler] = toolSlide(box, pointer, scene, ToolType::ruler, {300, 300},
                                         "Measures anything on screen in pixels, inches or centimeters, at any angle.");
    slides[TourSlide::frame] =
        toolSlide(box, pointer, scene, ToolType::frame, {320, 240},
                  "Frames an area with a grid, takes snapshots of it and records it as a movie.", [&] {
                      auto& frame = store<FrameTool>(box, ToolType::frame);
                      frame.rows = 2;
                      frame.columns = 3;
                      frame.gutter = 12;
                  });
    slides[TourSlide::guide] =
        toolSlide(box, pointer, scene, ToolType::guide, {320, 240},
                  "Lays guides over every screen, snaps them to edges and shows the distances.", [&] {
                      auto& group = *store<GuideTool>(box, ToolType::guide).activeGroup.get();
                      for (double x : {180.0, 306.0, 461.0})
                          group.appendGuide(GuideType::vertical, x);
                      for (double y : {140.0, 226.0})
                          group.appendGuide(GuideType::horizontal, y);
                      group.setShowDistances(true);
                  });
    slides[TourSlide::monocle] = toolSlide(
        box, pointer, scene, ToolType::monocle, {400, 170},
        "A small magnifier that follows the pointer wherever it goes.",
        [&] {
            auto& monocle = store<MonocleTool>(box, ToolType::monocle);
            monocle.zoom = 3;
            monocle.hasShade = true;
        },
        [&] { return store<MonocleTool>(box, ToolType::monocle).image()->has_value(); });
    slides[TourSlide::crosshair] = toolSlide(
        box, pointer, scene, ToolType::crosshair, {420, 300},
        "Measures from the pointer to the nearest edges, or around a dragged area.",
        [&] { store<CrosshairTool>(box, ToolType::crosshair).mode = CrosshairMode::distance; },
        [&] { return store<CrosshairTool>(box, ToolType::crosshair).distanceInfo->has_value(); });
    slides[TourSlide::shortcuts] = shortcutsSlide(box, scene);
    slides[TourSlide::theme] = themeSlide(box, scene);
    slides[TourSlide::end] = endPicture();

    bool ok = QDir().mkpath(output);
    for (const auto& [which, image] : slides)
        ok = ok && save(image, output + "/" + imageName(which) + ".png");
    WindowCapture::setShared(nullptr);
    PointerSource::setShared(nullptr);
    return ok ? 0 : 1;
}
