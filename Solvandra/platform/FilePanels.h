#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace solvandra {

struct PanelOptions {
    QString title;
    QString message;
    QString directory; // where the panel starts; empty for the panel's own choice
    QString nameFieldStringValue; // the proposed file name of a save panel
    QStringList allowedExtensions; // without dots, e.g. "json"; empty allows any file
    QWidget* window = nullptr; // the window the panel belongs to, when it has one
};

// Open, save and choose-folder panels. Each returns the chosen absolute path, or nothing when
// the user cancels.
class FilePanels {
public:
    virtual ~FilePanels() = default;
    static FilePanels& shared();
    static void setShared(FilePanels* panels); // nullptr: real dialogs
    virtual std::optional<QString> save(const PanelOptions& options) = 0;
    virtual std::optional<QString> open(const PanelOptions& options) = 0;
    virtual std::optional<QString> chooseDirectory(const PanelOptions& options) = 0;

    // Panels that belong to a window: each returns at once and reports later, on the main
    // thread. The save panel's completion always runs (nothing on cancel); the open and
    // directory panels call theirs only with a chosen path; the directory panel's onCancel, when
    // given, runs instead when nothing was chosen.
    static void showSavePanel(const QString& name, const QStringList& allowedFileTypes, QWidget* window,
                              std::function<void(std::optional<QString>)> completion);
    static void showOpenPanel(const QStringList& allowedFileTypes, QWidget* window,
                              std::function<void(QString)> completion);
    static void showDirectoryPanel(QWidget* window, std::function<void(QString)> completion,
                                   std::function<void()> onCancel = nullptr);

    // Where a panel that names no folder starts: the folder of the last choice made in one (kept
    // with the settings), else the user's home folder; never the process's working folder.
    static QString startFolder();

    // The path with an allowed extension: kept when it has one (in any letter case), else given
    // the first one after what was typed ("x.txt" becomes "x.txt.json", so nothing typed is lost).
    static QString withAllowedExtension(const QString& path, const QStringList& allowedExtensions);
};

} // namespace solvandra
