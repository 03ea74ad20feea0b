#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <vector>

namespace solvandra {

// One category of a version's release notes: its heading and its notes, in file order. The
// identifier is made afresh for every record decoded; it is never part of the file.
struct CategoryDetail {
    QUuid id = QUuid::createUuid();
    QString category;
    std::vector<QString> items;
};

// One version's release notes, grouped by category.
struct VersionDetail {
    QUuid id = QUuid::createUuid();
    QString version;
    std::vector<CategoryDetail> items;
};

// The release notes of the application's versions, from the bundle's "whats-new.json": an array
// of {"version", "items": [{"category", "items": [note]}]}, shown in file order. Every one of the
// four keys is required; others are ignored.
class WhatsNew {
public:
    WhatsNew() = delete;

    // Read on first use and kept for the rest of the run. Empty, silently, when the file is
    // missing, unreadable or anything in it does not decode.
    static const std::vector<VersionDetail>& versions();

    // The records of a release-notes file's contents; empty when anything in it does not decode.
    static std::vector<VersionDetail> decode(const QByteArray& json);
    // The file's form of the records (identifiers left out).
    static QByteArray encode(const std::vector<VersionDetail>& versions);
};

} // namespace solvandra
