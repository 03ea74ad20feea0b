#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace solvandra {

// Files the application hands to the user's other programs (pages opened in the browser). They
// live in a folder of the user's cache directory ($XDG_CACHE_HOME, else ~/.cache) that only the
// user may enter, never in the shared temporary directory, where another user could plant a file
// or a link under the same name.
class PrivateFiles {
public:
    // The folder "solvandra/<name>" of the cache directory, made if needed, as a real folder
    // (not a link) owned by the user with mode 0700, its "solvandra" parent likewise. None when
    // it cannot be made so.
    static std::optional<QString> directory(const QString& name);

    // Writes the file `name` of a private folder (see directory()), readable by the user alone. The
    // folder is checked again to be ours; a link or file already at the name is replaced, never
    // followed. Otherwise as writeAtomically().
    static bool writePrivate(const QString& folder, const QString& name, const QByteArray& bytes,
                             QString* error = nullptr);

    // Writes the bytes to a new file beside `path` and renames it over `path`, so that a reader
    // never sees half a file and a failed write leaves the old one as it was. A link at `path`
    // that the user made stays, and its target gets the bytes. Says whether it worked and, when
    // it did not and `error` is given, why, in words for the user ("The disk is full.").
    static bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);
};

} // namespace solvandra
