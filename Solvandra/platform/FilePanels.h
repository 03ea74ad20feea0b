#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace solvandra {

struct PanelOptions {
    QString title;
    QString message;
    QString directory;          // where the panel starts; empty for the panel's own choice
    QString nameFieldStringValue; // the proposed file name of a save panel
    QStringList allowedExtensions; // without dots, e.g. "json"; empty allows any file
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
};

} // namespace solvandra
