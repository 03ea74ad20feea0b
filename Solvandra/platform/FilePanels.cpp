// The window-owned panels of the file services, over the desktop's panels (or a test's).
#include "platform/FilePanels.h"

#include "platform/MainQueue.h"

#include <QPointer>
#include <QWidget>

namespace solvandra {

namespace {

// Runs the panel on a later pass of the run loop, so the caller returns at once. A window that
// was given but closed meanwhile gets no panel: that counts as a cancel.
void begin(PanelOptions options, std::function<void(std::optional<QString>)> finished,
           std::optional<QString> (FilePanels::*run)(const PanelOptions&))
{
    QPointer<QWidget> window = options.window;
    const bool hadWindow = options.window != nullptr;
    mainqueue::async([options, window, hadWindow, finished = std::move(finished), run]() mutable {
        if (hadWindow && !window) {
            finished(std::nullopt);
            return;
        }
        options.window = window.data();
        finished((FilePanels::shared().*run)(options));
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
    begin(options, [completion = std::move(completion)](std::optional<QString> path) {
        if (completion)
            completion(path && !path->isEmpty() ? path : std::nullopt);
    }, &FilePanels::save);
}

void FilePanels::showOpenPanel(const QStringList& allowedFileTypes, QWidget* window, std::function<void(QString)> completion)
{
    PanelOptions options;
    options.allowedExtensions = allowedFileTypes;
    options.window = window;
    begin(options, [completion = std::move(completion)](std::optional<QString> path) {
        if (completion && path && !path->isEmpty())
            completion(*path);
    }, &FilePanels::open);
}

void FilePanels::showDirectoryPanel(QWidget* window, std::function<void(QString)> completion,
                                    std::function<void()> onCancel)
{
    PanelOptions options;
    options.window = window;
    begin(options, [completion = std::move(completion), onCancel = std::move(onCancel)](std::optional<QString> path) {
        if (path && !path->isEmpty()) {
            if (completion)
                completion(*path);
        } else if (onCancel) {
            onCancel();
        }
    }, &FilePanels::chooseDirectory);
}

} // namespace solvandra
