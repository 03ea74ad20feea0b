// The window-owned panels of the file services, over the desktop's panels (or a test's).
#include "platform/FilePanels.h"

#include "base/DefaultsKey.h"
#include "base/MainQueue.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

namespace solvandra {

namespace {

// The setting that remembers the last chosen folder, shared by every panel kind; empty until a
// choice is made.
const DefaultsKey<QString>& lastFolderKey()
{
    static const DefaultsKey<QString> key("panels.lastFolder", {});
    return key;
}

// Runs the panel on a later pass of the run loop, so the caller returns at once. A window that
// was given but closed meanwhile gets no panel: that counts as a cancel. A choice makes its
// folder (the chosen one, or the one holding the chosen file) where the next panel starts.
void begin(PanelOptions options, std::function<void(std::optional<QString>)> finished,
           std::optional<QString> (FilePanels::*run)(const PanelOptions&), bool choosesFolder)
{
    // The QPointer turns null if the widget is destroyed before the queued pass, while hadWindow
    // records that a window was given at all.
    QPointer<QWidget> window = options.window;
    const bool hadWindow = options.window != nullptr;
    mainqueue::async([options, window, hadWindow, finished = std::move(finished), run, choosesFolder]() mutable {
        // Only a window that was given and is gone counts as a cancel; a call made with no window
        // still runs its panel.
        if (hadWindow && !window) {
            finished(std::nullopt);
            return;
        }
        options.window = window.data();
        if (options.directory.isEmpty())
            options.directory = FilePanels::startFolder();
        // The member runs on whichever FilePanels is shared when the queued pass runs, not when
        // the panel was asked for.
        const std::optional<QString> chosen = (FilePanels::shared().*run)(options);
        if (chosen && !chosen->isEmpty()) {
            const QFileInfo info(*chosen);
            // A directory panel remembers the chosen folder itself, the others the folder holding
            // the chosen file: choosing /a/b.json stores /a.
            lastFolderKey().write(choosesFolder ? info.absoluteFilePath() : info.absolutePath());
        }
        finished(chosen);
    });
}

} // namespace

void FilePanels::showSavePanel(const QString& name, const QStringList& allowedFileTypes, QWidget* window,
                               std::function<void(std::optional<QString>)> completion)
{
    PanelOptions options;
    options.nameFieldStringValue = name;
    options.allowedExtensions = allowedFileTypes;
    options.window = window;
    begin(
        options,
        [completion = std::move(completion), allowedFileTypes](std::optional<QString> path) {
            if (!completion)
                return;
            // The extension is added only after begin has remembered the folder, which is the same
            // with or without it.
            if (!path || path->isEmpty())
                completion(std::nullopt);
            else
                completion(FilePanels::withAllowedExtension(*path, allowedFileTypes));
        },
        &FilePanels::save, false);
}

void FilePanels::showOpenPanel(const QStringList& allowedFileTypes, QWidget* window,
                               std::function<void(QString)> completion)
{
    PanelOptions options;
    options.allowedExtensions = allowedFileTypes;
    options.window = window;
    begin(
        options,
        [completion = std::move(completion)](std::optional<QString> path) {
            if (completion && path && !path->isEmpty())
                completion(*path);
        },
        &FilePanels::open, false);
}

void FilePanels::showDirectoryPanel(QWidget* window, std::function<void(QString)> completion,
                                    std::function<void()> onCancel)
{
    PanelOptions options;
    options.window = window;
    begin(
        options,
        [completion = std::move(completion), onCancel = std::move(onCancel)](std::optional<QString> path) {
            // An empty path is taken as a cancel, so onCancel runs for it too.
            if (path && !path->isEmpty()) {
                if (completion)
                    completion(*path);
            } else if (onCancel) {
                onCancel();
            }
        },
        &FilePanels::chooseDirectory, true);
}

QString FilePanels::startFolder()
{
    const QString last = lastFolderKey().read();
    // A remembered folder that no longer exists, or is now a file, falls back to home.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return QDir::homePath();
}

QString FilePanels::withAllowedExtension(const QString& path, const QStringList& allowedExtensions)
{
    if (allowedExtensions.isEmpty() || path.isEmpty())
        return path;
    const QString suffix = QFileInfo(path).suffix();
    for (const QString& allowed : allowedExtensions) {
        // A path without a suffix never matches; "report.JSON" with allowed "json" is returned as
        // it is.
        if (!suffix.isEmpty() && suffix.compare(allowed, Qt::CaseInsensitive) == 0)
            return path;
    }
    // "x." is "x", not "x..json".
    QString stem = path;
    // Trailing dots go before the extension is added: with "json" allowed, "x." and "x.." both
    // become "x.json".
    while (stem.endsWith('.'))
        stem.chop(1);
    // The early return guarantees the list is not empty here, so front() always has a value.
    return stem + "." + allowedExtensions.front();
}

} // namespace solvandra
