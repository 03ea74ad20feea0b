#pragma once

#include "common/EnvironmentView.h"
#include "common/FocusableView.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

class QLabel;
class QVariantAnimation;

namespace solvandra {

class LogoView;

// A link of the About tab: its title in bold in the theme's link colour; a click opens the
// address with the desktop's default application, and the pointer turns into a pointing hand
// over it. Without an address (the build names none) it is drawn disabled and does nothing.
class LinkButton : public FocusableView {
public:
    LinkButton(const ViewEnvironment& environment, const QString& title, std::optional<QUrl> url,
               QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    const std::optional<QUrl>& url() const { return url_; }
    QColor textColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void activate() override;

private:
    QFont titleFont() const;

    QString title_;
    std::optional<QUrl> url_;
    bool isPressed_ = false;
};

// The About tab: the application's icon, which grows from three quarters of its size when the tab
// appears, its name and full version, links to its pages and the rights notice.
class AboutView : public EnvironmentView {
public:
    static constexpr int logoSize = 128;
    static constexpr double hiddenLogoScale = 0.75;
    static constexpr int logoAnimationMs = 350;

    AboutView(const ViewEnvironment& environment, bool isLogoVisible = false, QWidget* parent = nullptr);

    bool isLogoVisible() const { return isLogoVisible_; }
    // The scale the icon is drawn at now: on its way to 1.0 (visible) or 0.75 (hidden).
    double logoScale() const;
    QWidget* logo() const;
    QString nameText() const;
    QString versionText() const;
    QStringList rightsText() const;
    const std::vector<LinkButton*>& links() const { return links_; }

    // The social-media link's label: the account's handle ("@name") from its address, or the
    // service's name when the build gives no address.
    static QString accountLabel(const std::optional<QUrl>& address);

protected:
    void showEvent(QShowEvent* event) override;
    void environmentDidChange() override;

private:
    void setLogoVisible(bool visible);

    bool isLogoVisible_;
    LogoView* logo_;
    QVariantAnimation* animation_;
    QLabel* name_ = nullptr;
    QLabel* version_ = nullptr;
    std::vector<QLabel*> rights_;
    std::vector<LinkButton*> links_;
};

} // namespace solvandra
