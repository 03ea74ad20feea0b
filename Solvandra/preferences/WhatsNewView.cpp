/*
 * Builds the What's New tab as a column of Qt widgets inside a scroll area, from a list of
 * VersionDetail records (WhatsNew::versions() by default). Each version adds one heading widget,
 * kept in headings_ so that headings() can read its labels back, followed by category titles and
 * note rows, each row kept in notes_. Colours come from the view environment: bullets take the
 * primary colour at every paint, and environmentDidChange sets the text colour through the
 * palette.
 */
#include "preferences/WhatsNewView.h"

#include "common/Divider.h"
#include "common/Theme.h"
#include "services/AppInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace solvandra {

namespace {

constexpr int spacing = 8;

// Plain text format, so a note holding markup characters is shown literally rather than as rich
// text. The font is copied so that bold applies to this label only.
QLabel* text(const QString& value, const QFont& font, bool bold = false)
{
    auto* label = new QLabel(value);
    label->setTextFormat(Qt::PlainText);
    QFont shown = font;
    shown.setBold(bold);
    label->setFont(shown);
    return label;
}

// The bullet of a note: a circle whose lower edge sits on the baseline of the note's first line.
class Bullet final : public EnvironmentView {
public:
    Bullet(const ViewEnvironment& environment, const QFont& font) : EnvironmentView(environment)
    {
        // The height is the font's ascent, at least the diameter. With both widgets top-aligned in
        // the row, the circle's bottom then meets the first line's baseline. For example, an
        // ascent of 9 gives a 6 x 9 widget with the circle from y 3 to 9.
        setFixedSize(WhatsNewView::bulletDiameter, std::max(WhatsNewView::bulletDiameter, QFontMetrics(font).ascent()));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors().primary);
        const double d = WhatsNewView::bulletDiameter;
        painter.drawEllipse(QRectF(0, height() - d, d, d));
    }
};

} // namespace

// The other constructor reads the list only while building the labels and keeps none of it, so
// passing any list is enough.
WhatsNewView::WhatsNewView(const ViewEnvironment& environment) : WhatsNewView(environment, WhatsNew::versions()) {}

WhatsNewView::WhatsNewView(const ViewEnvironment& environment, const std::vector<VersionDetail>& versions,
                           QWidget* parent)
    : EnvironmentView(environment, parent), scroll_(new QScrollArea(this))
{
    const QFont titleFont = fonts().titleFont;
    const QFont noteFont = fonts().caption2Font;
    const QString running = AppInfo::version();

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);
    for (const VersionDetail& version : versions) {
        auto* heading = new QWidget;
        auto* block = new QVBoxLayout(heading);
        block->setContentsMargins(0, 0, 0, 0);
        block->setSpacing(spacing);
        // Exact string equality: only a version equal to AppInfo::version() gets the starred
        // heading, so "2.1" and "2.1.0" do not match.
        if (version.version == running) {
            auto* row = new QHBoxLayout;
            row->setSpacing(spacing);
            // Three separate labels. headings() joins them with spaces, and the trailing stretch
            // keeps them packed to the left.
            row->addWidget(text("🌟 New in", titleFont));
            row->addWidget(text(running, titleFont, true));
            row->addWidget(text("🌟", titleFont));
            row->addStretch(1);
            block->addLayout(row);
        } else {
            block->addWidget(text(version.version, titleFont, true));
        }
        // The divider and the gap below it sit inside the heading widget. headings() collects only
        // QLabel children, so they add nothing to its text.
        block->addWidget(new Divider(environment));
        block->addSpacing(20);
        column->addWidget(heading);
        headings_.push_back(heading);

        // Category titles and notes go straight into the column, not into the heading widget, so
        // headings() never includes them.
        for (const CategoryDetail& category : version.items) {
            column->addSpacing(10);
            column->addWidget(text(category.category, titleFont, true), 0, Qt::AlignLeft);
            column->addSpacing(10);
            for (const QString& note : category.items) {
                auto* row = new QWidget;
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(0, 0, 0, 5);
                line->setSpacing(spacing);
                line->addWidget(new Bullet(environment, noteFont), 0, Qt::AlignTop);
                auto* wrapped = text(note, noteFont);
                wrapped->setWordWrap(true);
                // The fixed width makes word wrap break at noteWidth. The stretch after the label
                // takes any extra row width, so the text stays beside its bullet.
                wrapped->setFixedWidth(noteWidth);
                wrapped->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                line->addWidget(wrapped, 0, Qt::AlignTop);
                line->addStretch(1);
                column->addWidget(row);
                notes_.push_back(row);
            }
        }
        // Between one version and the next.
        column->addSpacing(20);
    }
    column->addStretch(1);

    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus); // the keys stay with the window
    // With a resizable widget the content follows the viewport's width, and with the horizontal
    // bar off, only vertical scrolling remains.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setWidget(content);
    // On the window's background, in both modes (setWidget fills the content's background).
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Called once here so the text colour is set before the first paint, not only on later
    // environment changes.
    environmentDidChange();
}

QStringList WhatsNewView::headings() const
{
    QStringList result;
    for (const QWidget* heading : headings_) {
        QStringList words;
        for (const QLabel* label : heading->findChildren<QLabel*>())
            words << label->text();
        // Each heading's labels are joined with single spaces in the order findChildren returns
        // them. For the running version this gives the starred "🌟 New in", the version and "🌟".
        result << words.join(' ');
    }
    return result;
}

void WhatsNewView::environmentDidChange()
{
    // QLabel draws its text in the WindowText role, and the child labels inherit this widget's
    // palette, so every label is recoloured at once.
    QPalette text = palette();
    text.setColor(QPalette::WindowText, colors().text);
    setPalette(text);
    EnvironmentView::environmentDidChange();
}

} // namespace solvandra
