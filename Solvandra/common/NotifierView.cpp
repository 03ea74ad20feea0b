/*
 * Builds the widgets of a notice. make() chooses the snapshot view when the content holds an
 * image, and otherwise iconNotice(), which stacks a tinted icon above the view from message().
 * message() turns each alternative of the message into its own view: a plain label, a title over a
 * badge, a swatch row, a shadowed mode badge, or the caller's view. ContainerView then centres
 * that content between two stretches over a VisualEffectView that it keeps at its own full size
 * and beneath the content.
 */
#include "common/NotifierView.h"

#include "common/Icons.h"
#include "common/ImageSnapshotNotification.h"
#include "common/Theme.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace solvandra {

namespace {

constexpr int defaultSpacing = 8;

QLabel* label(const QString& text, QWidget* parent)
{
    // message() passes a null parent here; the label gets its parent when the caller's layout
    // adopts it.
    auto* view = new QLabel(text, parent);
    // Several lines show in full, aligned to the leading edge.
    view->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Plain text, so titles and values containing markup characters show as typed instead of being
    // read as rich text.
    view->setTextFormat(Qt::PlainText);
    return view;
}

// A text on a filled rounded rectangle.
class Badge : public QLabel {
public:
    Badge(const QString& text, QColor fill, QColor textColor, double radius, QMargins inset, QWidget* parent)
        : QLabel(text, parent), fill_(fill), radius_(radius)
    {
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
        // The margins inset the text from the edge of the fill, which covers the whole rect: an
        // inset of 6, 3 makes the badge 12 wider and 6 taller than its text.
        setContentsMargins(inset);
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, textColor);
        setPalette(palette);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The painter is scoped so it ends before QLabel::paintEvent opens its own on the same
            // widget; the fill is drawn first so the text lies on top.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill_);
            painter.drawRoundedRect(QRectF(rect()), radius_, radius_);
        }
        QLabel::paintEvent(event);
    }

private:
    QColor fill_;
    double radius_;
};

// A square of the theme's primary colour outlined in its grid-line colour.
class Swatch : public QWidget {
public:
    Swatch(QColor fill, QColor outline, QWidget* parent) : QWidget(parent), fill_(fill), outline_(outline)
    {
        setFixedSize(24, 24);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), fill_);
        painter.setPen(QPen(outline_, 1));
        // Moving the 1-wide pen in by half a pixel puts the outline on the pixel centres inside
        // the 24 x 24 square, so it stays whole and sharp.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QColor fill_;
    QColor outline_;
};

QVBoxLayout* centredStack(QWidget* owner, int spacing)
{
    auto* stack = new QVBoxLayout(owner);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    return stack;
}

QWidget* labelledValueView(const LabelledValue& value, const Theme& theme)
{
    const BaseColorTheme& colors = theme.color().get();
    auto* view = new QWidget;
    // A tighter spacing than the default 8 keeps the title close to its badge.
    auto* stack = centredStack(view, 4);
    stack->addWidget(label(value.title, view), 0, Qt::AlignHCenter);
    stack->addWidget(
        new Badge(value.value, colors.control, colors.controlText, Theme::cornerRadius, QMargins(6, 3, 6, 3), view), 0,
        Qt::AlignHCenter);
    return view;
}

QWidget* colorThemeView(const ColorThemeValue& value)
{
    auto* view = new QWidget;
    auto* stack = centredStack(view, defaultSpacing);
    stack->addWidget(label(value.title, view), 0, Qt::AlignHCenter);
    auto* row = new QWidget(view);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(defaultSpacing);
    line->addWidget(new Swatch(value.theme.primary, value.theme.gridLine, row));
    line->addWidget(label(value.theme.name, row));
    stack->addWidget(row, 0, Qt::AlignHCenter);
    return view;
}

QWidget* modeView(const ModeValue& value)
{
    auto* view = new QWidget;
    auto* stack = centredStack(view, defaultSpacing);
    stack->addWidget(label(value.title, view), 0, Qt::AlignHCenter);
    stack->addSpacing(8);
    // A corner radius of 0 gives square corners; the colours come from the mode's own theme, not
    // from the current one.
    auto* badge = new Badge(value.value, value.theme.background, value.theme.text, 0, QMargins(8, 8, 8, 8), view);
    auto* shadow = new QGraphicsDropShadowEffect(badge);
    shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.33f));
    shadow->setBlurRadius(2);
    shadow->setOffset(2, 2);
    badge->setGraphicsEffect(shadow);
    stack->addWidget(badge, 0, Qt::AlignHCenter);
    return view;
}

} // namespace

VisualEffectView::VisualEffectView(bool isDark, QWidget* parent) : QWidget(parent), isDark_(isDark)
{
    // Mouse events pass through to the container below, so the fill never takes clicks away from
    // it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VisualEffectView::setCornerRadius(double radius)
{
    cornerRadius_ = radius;
    update();
}

QColor VisualEffectView::materialColor(bool isDark)
{
    return isDark ? QColor::fromRgbF(0.16f, 0.16f, 0.17f, 0.9f) : QColor::fromRgbF(0.93f, 0.93f, 0.93f, 0.9f);
}

void VisualEffectView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(materialColor(isDark_));
    painter.drawRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
}

ContainerView::ContainerView(const Theme& theme, QWidget* content, QWidget* parent)
    : QWidget(parent), background_(new VisualEffectView(theme.mode().get() == InterfaceMode::dark, this))
{
    background_->setCornerRadius(Theme::cornerRadius);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, theme.color().get().text);
    palette.setColor(QPalette::Text, theme.color().get().text);
    setPalette(palette);
    setMinimumSize(minimumSide, minimumSide);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(defaultSpacing);
    // The stretches above and below centre the content vertically, and AlignHCenter centres it
    // horizontally; with null content only the stretches remain.
    stack->addStretch();
    if (content)
        stack->addWidget(content, 0, Qt::AlignHCenter);
    stack->addStretch();
}

void ContainerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The background has no layout of its own, so it follows the container's rect on each resize;
    // lower() keeps it beneath the content.
    background_->setGeometry(rect());
    background_->lower();
}

QWidget* NotifierView::make(const NoticeContent& content, const Theme& theme)
{
    // A non-null image alone selects the snapshot view, and the message is then not shown.
    QWidget* inner = content.image.isNull() ? iconNotice(content.icon, content.message, theme)
                                            : new ImageSnapshotNotification(content.icon, content.image, theme);
    return new ContainerView(theme, inner);
}

QWidget* NotifierView::iconNotice(const QString& icon, const NoticeMessage& message, const Theme& theme)
{
    auto* view = new QWidget;
    auto* stack = centredStack(view, defaultSpacing);
    auto* image = new QLabel(view);
    // The object name lets the icon label be looked up with findChild.
    image->setObjectName(QStringLiteral("icon"));
    image->setPixmap(
        QPixmap::fromImage(Icons::templateImage(icon, theme.color().get().icon, view->devicePixelRatioF())));
    stack->addWidget(image, 0, Qt::AlignHCenter);
    QWidget* text = NotifierView::message(message, theme);
    // Set on the message view as a whole, so labels inside it that have no font of their own take
    // the caption font too.
    text->setFont(theme.font().get().caption2Font);
    stack->addWidget(text, 0, Qt::AlignHCenter);
    return view;
}

QWidget* NotifierView::message(const NoticeMessage& message, const Theme& theme)
{
    if (const auto* text = std::get_if<QString>(&message))
        return label(*text, nullptr);
    if (const auto* value = std::get_if<LabelledValue>(&message))
        return labelledValueView(*value, theme);
    if (const auto* value = std::get_if<ColorThemeValue>(&message))
        return colorThemeView(*value);
    if (const auto* value = std::get_if<ModeValue>(&message))
        return modeView(*value);
    // CustomMessage is the only alternative left at this point; an empty makeView, or one that
    // returns null, falls back to a label with the message's text.
    const auto& custom = std::get<CustomMessage>(message);
    QWidget* view = custom.makeView ? custom.makeView(theme) : nullptr;
    return view ? view : label(custom.text, nullptr);
}

} // namespace solvandra
