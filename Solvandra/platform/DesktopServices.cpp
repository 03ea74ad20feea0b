// The Qt implementations of the small desktop services: clipboard, opening URLs, alerts,
// file panels and the update check.
#include "platform/Alert.h"
#include "platform/AppActivation.h"
#include "platform/Bundle.h"
#include "platform/DialogAbove.h"
#include "platform/DialogAppearance.h"
#include "platform/FilePanels.h"
#include "platform/Pasteboard.h"
#include "platform/SoftwareUpdater.h"
#include "platform/WindowSystem.h"
#include "platform/Workspace.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include <vector>

namespace solvandra {

namespace {

bool haveGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

class QtPasteboard final : public Pasteboard {
public:
    bool writeString(const QString& text) override
    {
        if (!haveGuiApplication())
            return false;
        QGuiApplication::clipboard()->setText(text);
        return true;
    }
    bool writePng(const QByteArray& png) override
    {
        if (!haveGuiApplication() || png.isEmpty())
            return false;
        auto* mime = new QMimeData;
        mime->setData("image/png", png);
        QGuiApplication::clipboard()->setMimeData(mime);
        return true;
    }
    QString string() const override { return haveGuiApplication() ? QGuiApplication::clipboard()->text() : QString(); }
    QImage image() const override
    {
        if (!haveGuiApplication())
            return {};
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        if (mime && mime->hasFormat("image/png"))
            return QImage::fromData(mime->data("image/png"), "PNG");
        return QGuiApplication::clipboard()->image();
    }
};

class QtWorkspace final : public Workspace {
public:
    bool open(const QUrl& url) override { return url.isValid() && QDesktopServices::openUrl(url); }
};

// The window a dialog belongs to: the one that asked for it, or else the window of ours that has
// the keyboard, or else our topmost shown window (none when nothing of ours is shown).
QWidget* dialogOwner(QWidget* asked)
{
    if (asked)
        return asked->window();
    if (QWidget* active = QApplication::activeWindow())
        return active;
    std::vector<QWidget*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowType() != Qt::Popup && widget->windowType() != Qt::ToolTip
            && !widget->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
            shown.push_back(widget);
    }
    if (const auto order = windowsystem::stackingOrder(shown); order && !order->empty())
        return order->back();
    return shown.empty() ? nullptr : shown.back();
}

class QtAlert final : public Alert {
public:
    int runModal(const AlertContent& content) override
    {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return 0;
        QMessageBox box(dialogOwner(content.window));
        DialogAppearance::apply(box);
        if (content.window)
            box.setWindowModality(Qt::WindowModal);
        DialogAbove above(box);
        box.setWindowTitle(Bundle::main().info("CFBundleName"));
        box.setText(content.messageText);
        box.setInformativeText(content.informativeText);
        box.setIcon(content.style == AlertStyle::critical      ? QMessageBox::Critical
                        : content.style == AlertStyle::warning ? QMessageBox::Warning
                                                               : QMessageBox::Information);
        const QStringList titles = content.buttons.isEmpty() ? QStringList{"OK"} : content.buttons;
        std::vector<QAbstractButton*> buttons;
        for (int i = 0; i < titles.size(); ++i) {
            auto role = i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
            buttons.push_back(box.addButton(titles[i], role));
        }
        box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
        // The message takes the keyboard, and gives it back where it was when it ends.
        AppActivation::activateWindow(box.windowHandle());
        box.exec();
        AppActivation::focusReturnFrom(box.windowHandle())();
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (box.clickedButton() == buttons[i])
                return static_cast<int>(i);
        }
        return static_cast<int>(buttons.size()) - 1; // closed without a choice: the last (cancel-like) button
    }
};

QString filterFor(const QStringList& extensions)
{
    if (extensions.isEmpty())
        return {};
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << "*." + extension;
    return patterns.join(' ');
}

// A save panel for files of given extensions: a name typed without one of them gets the first
// before the panel looks for a file to replace, so it asks about the file that will be written.
class SavePanel final : public QFileDialog {
public:
    SavePanel(QWidget* parent, const QString& caption, const QString& start, const QStringList& allowedExtensions)
        : QFileDialog(parent, caption, start, filterFor(allowedExtensions)), allowed_(allowedExtensions)
    {
    }

    void accept() override
    {
        // The typed name itself (it may name a subfolder too). A folder's name opens the folder:
        // the panel itself would give it the default suffix and save "sub.json".
        if (auto* name = findChild<QLineEdit*>("fileNameEdit")) {
            const QString typed = name->text();
            const QFileInfo typedPath(directory().absoluteFilePath(typed));
            if (!typed.isEmpty() && typedPath.isDir()) {
                setDirectory(typedPath.absoluteFilePath());
                name->clear();
                return;
            }
            const QString named = FilePanels::withAllowedExtension(typed, allowed_);
            if (named != typed)
                name->setText(named);
        }
        QFileDialog::accept();
    }

private:
    QStringList allowed_;
};

class QtFilePanels final : public FilePanels {
public:
    std::optional<QString> save(const PanelOptions& options) override
    {
        QString start = options.directory;
        if (!options.nameFieldStringValue.isEmpty())
            start = start.isEmpty() ? options.nameFieldStringValue : start + "/" + options.nameFieldStringValue;
        SavePanel dialog(dialogOwner(options.window), options.title.isEmpty() ? options.message : options.title, start,
                         options.allowedExtensions);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!options.allowedExtensions.isEmpty())
            dialog.setDefaultSuffix(options.allowedExtensions.front());
        return run(dialog);
    }
    std::optional<QString> open(const PanelOptions& options) override
    {
        QFileDialog dialog(dialogOwner(options.window), options.title, options.directory,
                           filterFor(options.allowedExtensions));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return run(dialog);
    }
    std::optional<QString> chooseDirectory(const PanelOptions& options) override
    {
        QFileDialog dialog(dialogOwner(options.window), options.title, options.directory);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        return run(dialog);
    }

private:
    static std::optional<QString> run(QFileDialog& dialog)
    {
        DialogAppearance::apply(dialog);
        // A panel that belongs to a window blocks that window only, as a sheet would.
        if (dialog.parentWidget())
            dialog.setWindowModality(Qt::WindowModal);
        bool accepted = false;
        {
            DialogAbove above(dialog);
            // The panel takes the keyboard as it opens (a window manager may not give it one
            // that a click into a window without the keyboard asked for).
            AppActivation::activateWindow(dialog.windowHandle());
            accepted = dialog.exec() == QDialog::Accepted;
        }
        // The keyboard goes back where it was when the panel opened; else to the window the panel
        // belonged to, as after a sheet. Without a window manager nothing else would give it back.
        if (!AppActivation::focusReturnFrom(dialog.windowHandle())()) {
            if (QWidget* owner = dialog.parentWidget())
                AppActivation::activateWindow(owner->window()->windowHandle());
        }
        if (!accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().front();
    }
};

class PackageManagerUpdater final : public SoftwareUpdater {
public:
    void checkForUpdates() override
    {
        Alert::shared().runModal({
            "Updates come from your package manager",
            QString("This copy of %1 (version %2) is updated with the rest of your system. "
                    "Use your distribution's package manager to look for a newer version.")
                .arg(Bundle::main().info("CFBundleName"), Bundle::main().info("CFBundleShortVersionString")),
            {"OK"},
            AlertStyle::informational,
        });
    }
};

template <class Interface, class Real> struct Slot {
    static Interface*& current()
    {
        static Interface* override = nullptr;
        return override;
    }
    static Interface& get()
    {
        static Real real;
        return current() ? *current() : real;
    }
};

} // namespace

Pasteboard& Pasteboard::general() { return Slot<Pasteboard, QtPasteboard>::get(); }
void Pasteboard::setGeneral(Pasteboard* pasteboard) { Slot<Pasteboard, QtPasteboard>::current() = pasteboard; }

Workspace& Workspace::shared() { return Slot<Workspace, QtWorkspace>::get(); }
void Workspace::setShared(Workspace* workspace) { Slot<Workspace, QtWorkspace>::current() = workspace; }

Alert& Alert::shared() { return Slot<Alert, QtAlert>::get(); }
void Alert::setShared(Alert* alert) { Slot<Alert, QtAlert>::current() = alert; }

FilePanels& FilePanels::shared() { return Slot<FilePanels, QtFilePanels>::get(); }
void FilePanels::setShared(FilePanels* panels) { Slot<FilePanels, QtFilePanels>::current() = panels; }

SoftwareUpdater& SoftwareUpdater::shared() { return Slot<SoftwareUpdater, PackageManagerUpdater>::get(); }
void SoftwareUpdater::setShared(SoftwareUpdater* updater)
{
    Slot<SoftwareUpdater, PackageManagerUpdater>::current() = updater;
}

} // namespace solvandra
