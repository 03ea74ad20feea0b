/*
 * Builds the About tab: the application icon, name and version labels, links to the web pages,
 * community entries, and the rights notice. LinkButton opens its address through Workspace, either
 * on a left-button click released inside it or through activate. A QVariantAnimation feeds its
 * values to LogoView::setScale, which repaints the icon at the new size. environmentDidChange sets
 * the label fonts and then hands over to EnvironmentView.
 */
#include "preferences/AboutView.h"

#include "common/Divider.h"
#include "common/Icons.h"
#include "common/TemplateImageView.h"
#include "common/Theme.h"
#include "platform/Workspace.h"
#include "services/AppInfo.h"
#include "services/WebAddresses.h"

#include <QEasingCurve>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <tuple>

namespace solvandra {

// The application's icon at 128 points, drawn at a scale about its centre, with a soft shadow.
class LogoView final : public QWidget {
public:
    explicit LogoView(double scale, QWidget* parent = nullptr) : QWidget(parent), scale_(scale)
    {
        // The widget keeps the full 128-point size at every scale, so the animation redraws the
        // icon inside it and never relays out the tab.
        setFixedSize(AboutView::logoSize, AboutView::logoSize);
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.33));
        shadow->setBlurRadius(20);
        // A zero offset spreads the shadow evenly around the icon rather than below it.
        shadow->setOffset(0, 0);
        setGraphicsEffect(shadow);
    }

    double scale() const { return scale_; }
    void setScale(double scale)
    {
        scale_ = scale;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // At the hidden scale 0.75 the side is 96, so the icon is drawn at (16, 16) inside the
        // 128×128 widget.
        const double side = AboutView::logoSize * scale_;
        // The image is fetched on each paint at the widget's device pixel ratio, so it stays sharp
        // at every scale and on every screen. A null image draws nothing.
        const QImage image = Icons::image(Icons::applicationIconName, devicePixelRatioF(), QSizeF(side, side));
        if (image.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF((width() - side) / 2, (height() - side) / 2, side, side), image);
    }

private:
    double scale_;
};

namespace {

QLabel* plainText(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QColor iconTint(const ViewEnvironment& environment) { return environment.theme->color()->icon; }

// A filled 6-point circle in the theme's primary colour, between two links.
class LinkDot final : public EnvironmentView {
public:
    using EnvironmentView::EnvironmentView;
    QSize sizeHint() const override { return {6, 6}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors().primary);
        painter.drawEllipse(QRectF(0, 0, 6, 6));
    }
};

} // namespace

// MARK: - Link

LinkButton::LinkButton(const ViewEnvironment& environment, const QString& title, std::optional<QUrl> url,
                       QWidget* parent)
    : FocusableView(environment, parent), title_(title), url_(std::move(url))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The widget's own cursor is the pushed pointing hand: set on entering, the previous one back
    // on leaving.
    if (url_)
        setCursor(Qt::PointingHandCursor);
    // A button without an address is disabled, so it receives neither mouse nor focus activation,
    // and textColor draws it in the inactive colour.
    setEnabled(url_.has_value());
}

QFont LinkButton::titleFont() const
{
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

QColor LinkButton::textColor() const { return url_ ? colors().link : colors().inactiveText; }

QSize LinkButton::sizeHint() const
{
    const QFontMetrics metrics(titleFont());
    // The size is measured with the bold font the title is painted in, plus 4 px of width and 2 px
    // of height around the text.
    return {metrics.horizontalAdvance(title_) + 4, metrics.height() + 2};
}

void LinkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(titleFont());
    painter.setPen(textColor());
    painter.drawText(rect(), Qt::AlignCenter, title_);
    paintFocusRing(painter, QRectF(rect()), 3);
}

void LinkButton::mousePressEvent(QMouseEvent* event)
{
    // Other buttons, and every press on a button without an address, are left unaccepted, so they
    // pass on to the parent widget.
    isPressed_ = url_ && event->button() == Qt::LeftButton;
    event->setAccepted(isPressed_);
}

void LinkButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs a left press on this button and a left release inside it. Releasing after
    // dragging out of the button opens nothing.
    const bool clicked =
        isPressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    isPressed_ = false;
    if (clicked && url_)
        Workspace::shared().open(*url_);
}

// The path a FocusableView takes when it is activated other than by the mouse. It opens the same
// address a click would.
void LinkButton::activate()
{
    if (url_)
        Workspace::shared().open(*url_);
}

// MARK: - About

AboutView::AboutView(const ViewEnvironment& environment, bool isLogoVisible, QWidget* parent)
    : EnvironmentView(environment, parent),
      isLogoVisible_(isLogoVisible),
      logo_(new LogoView(isLogoVisible ? 1.0 : hiddenLogoScale)),
      animation_(new QVariantAnimation(this))
{
    // The platform's ease-out: a cubic curve through (0.58, 1).
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    // Control points (0,0) and (0.58,1) give the curve a fast start and a slow finish. The
    // animation's value runs from its start scale to its end scale along this curve.
    easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    animation_->setEasingCurve(easeOut);
    animation_->setDuration(logoAnimationMs);
    // logo_ is the context object, so the connection ends if the logo is destroyed before the
    // animation.
    QObject::connect(animation_, &QVariantAnimation::valueChanged, logo_,
                     [this](const QVariant& value) { logo_->setScale(value.toDouble()); });

    // Records each button in links_ in creation order: Website, the social account, the
    // documentation, then Discord.
    const auto link = [this](const QString& title, URLType type) {
        auto* button = new LinkButton(this->environment(), title, WebAddresses::url(type));
        links_.push_back(button);
        return button;
    };

    auto* layout = new QVBoxLayout(this);
    // Room for the icon's shadow.
    layout->setContentsMargins(0, 10, 0, 0);
    // logo_ was created without a parent; the layout makes this view its parent.
    layout->addWidget(logo_, 0, Qt::AlignHCenter);

    name_ = plainText(AppInfo::name());
    name_->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(name_, 0, Qt::AlignHCenter);
    version_ = plainText("version " + AppInfo::fullVersion());
    layout->addWidget(version_, 0, Qt::AlignHCenter);

    auto* pages = new QWidget;
    auto* pagesLayout = new QHBoxLayout(pages);
    pagesLayout->setContentsMargins(0, 0, 0, 0);
    pagesLayout->addWidget(link("Website", URLType::website), 0, Qt::AlignVCenter);
    pagesLayout->addWidget(new LinkDot(this->environment()), 0, Qt::AlignVCenter);
    pagesLayout->addWidget(link(accountLabel(WebAddresses::url(URLType::twitter)), URLType::twitter), 0,
                           Qt::AlignVCenter);
    layout->addWidget(pages, 0, Qt::AlignHCenter);

    layout->addWidget(new Divider(this->environment()));

    auto* community = new QWidget;
    auto* communityLayout = new QVBoxLayout(community);
    communityLayout->setContentsMargins(0, 0, 0, 0);
    // Each tuple holds an icon name, a link title and an address type. The icon is tinted with the
    // theme's icon colour.
    for (const auto& [image, title, type] : {std::tuple{"bookmarks", "Online Documentation", URLType::docs},
                                             std::tuple{"chat", "Chat on Discord", URLType::discord}}) {
        auto* entry = new QWidget;
        auto* entryLayout = new QHBoxLayout(entry);
        entryLayout->setContentsMargins(0, 0, 0, 0);
        entryLayout->addWidget(new TemplateImageView(this->environment(), image, iconTint), 0, Qt::AlignVCenter);
        entryLayout->addWidget(link(title, type), 0, Qt::AlignVCenter);
        entryLayout->addStretch(1);
        communityLayout->addWidget(entry);
    }
    layout->addWidget(community, 0, Qt::AlignHCenter);

    // A 100-point gap sets the rights notice apart at the bottom of the tab.
    layout->addSpacing(100);
    layout->addWidget(new Divider(this->environment()));
    for (const QString& line : AppInfo::rightsNotice()) {
        auto* label = plainText(line);
        rights_.push_back(label);
        layout->addWidget(label, 0, Qt::AlignHCenter);
    }
    // Applies the theme fonts once all the labels exist. Later theme changes call this again.
    environmentDidChange();
}

QString AboutView::accountLabel(const std::optional<QUrl>& address)
{
    // For "/@name/status" the path splits to ["@name", "status"]: the leading "@" is dropped and
    // added back, giving "@name". A path "/" or "/@" gives no name, so the label falls back to
    // "Twitter".
    if (address) {
        const QStringList path = address->path().split('/', Qt::SkipEmptyParts);
        if (!path.isEmpty()) {
            const QString name = path.front().startsWith('@') ? path.front().mid(1) : path.front();
            if (!name.isEmpty())
                return "@" + name;
        }
    }
    return QStringLiteral("Twitter");
}

double AboutView::logoScale() const { return logo_->scale(); }

QWidget* AboutView::logo() const { return logo_; }

QString AboutView::nameText() const { return name_->text(); }

QString AboutView::versionText() const { return version_->text(); }

QStringList AboutView::rightsText() const
{
    QStringList lines;
    for (auto* label : rights_)
        lines << label->text();
    return lines;
}

void AboutView::showEvent(QShowEvent* event)
{
    EnvironmentView::showEvent(event);
    // Only shows that the application starts count. Spontaneous shows that come from the window
    // system, such as restoring a minimised window, leave the logo alone.
    if (!event->spontaneous())
        setLogoVisible(!isLogoVisible_);
}

void AboutView::setLogoVisible(bool visible)
{
    isLogoVisible_ = visible;
    // Starting from the current scale lets a reversal mid-way run on from where the icon is,
    // without a jump. For example, a logo stopped at 0.9 while growing shrinks from 0.9 to 0.75
    // over the full 350 ms.
    animation_->stop();
    animation_->setStartValue(logo_->scale());
    animation_->setEndValue(visible ? 1.0 : hiddenLogoScale);
    animation_->start();
}

void AboutView::environmentDidChange()
{
    QFont name = fonts().caption2Font;
    // The application name is drawn at twice the pixel size of caption2.
    name.setPixelSize(name.pixelSize() * 2);
    name_->setFont(name);
    version_->setFont(fonts().caption2Font);
    for (auto* label : rights_)
        label->setFont(fonts().caption1Font);
    // The base class is called after the fonts are set, so whatever it updates sees the new fonts.
    EnvironmentView::environmentDidChange();
}

} // namespace solvandra
