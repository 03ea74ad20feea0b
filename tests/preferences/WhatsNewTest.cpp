/*
 * Tests the release-notes reader: decoding a JSON array of versions, each holding categories of
 * note strings, into records in file order; dropping the whole file on any fault; encoding records
 * back to the same keys; and reading the bundled notes once per run. categoryTexts flattens one
 * decoded version into a single string, so one expectation checks category names, notes and their
 * order together.
 */
#include "preferences/WhatsNew.h"

#include "platform/Bundle.h"
#include "services/AppInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace solvandra;

namespace {

// Joins each category as "name: note | note" and the categories with "; ". For example, New with
// One and Two, then Fixed with no notes, gives "New: One | Two; Fixed: ", where the empty category
// leaves only its name and the separator.
QString categoryTexts(const VersionDetail& version)
{
    QStringList parts;
    for (const auto& category : version.items)
        parts << category.category + ": " + QStringList(category.items.begin(), category.items.end()).join(" | ");
    return parts.join("; ");
}

} // namespace

TEST(WhatsNew, DecodesVersionsAndCategoriesInFileOrderIgnoringOtherKeys)
{
    // The first version carries extra keys in both the version and a category, which decode is
    // expected to skip; the third repeats "2.2" and holds a non-ASCII note.
    const auto versions = WhatsNew::decode(R"([
        {"version": "2.2", "date": "2024-05-01", "items": [
            {"category": "New", "items": ["One", "Two"], "icon": "star"},
            {"category": "Fixed", "items": []}]},
        {"version": "2.1", "items": []},
        {"version": "2.2", "items": [{"category": "Again", "items": ["Ünïcode ✓"]}]}
    ])");
    ASSERT_EQ(versions.size(), 3u);
    EXPECT_EQ(versions[0].version, "2.2");
    EXPECT_EQ(categoryTexts(versions[0]), "New: One | Two; Fixed: ");
    EXPECT_EQ(versions[1].version, "2.1");
    EXPECT_TRUE(versions[1].items.empty());
    EXPECT_EQ(categoryTexts(versions[2]), "Again: Ünïcode ✓"); // repeated versions stay
    // Every record has an identity of its own, made when it was read.
    EXPECT_NE(versions[0].id, versions[2].id);
    // Categories inside one version also get distinct identities, not only the versions.
    EXPECT_NE(versions[0].items[0].id, versions[0].items[1].id);
    EXPECT_FALSE(versions[0].id.isNull());
}

TEST(WhatsNew, AnyErrorAnywhereGivesAnEmptyList)
{
    // Each entry breaks a different level: the bytes, the top-level shape, a nested record missing
    // a key, a wrong type, or bytes that are not UTF-8. Several have a valid first version before
    // the fault, and still nothing of it may come back.
    const std::vector<std::pair<const char*, QByteArray>> files{
        {"empty file", ""},
        {"not JSON", "release notes"},
        {"cut short", R"([{"version": "2.1", "items": [)"},
        {"object at the top", R"({"version": "2.1", "items": []})"},
        {"version without items", R"([{"version": "2.2", "items": []}, {"version": "2.1"}])"},
        {"category without items", R"([{"version": "2.1", "items": [{"category": "New"}]}])"},
        {"category without name", R"([{"version": "2.1", "items": [{"items": ["One"]}]}])"},
        {"a note that is a number",
         R"([{"version": "2.2", "items": []}, {"version": "2.1", "items": [{"category": "New", "items": ["One", 2]}]}])"},
        {"a version that is a number", R"([{"version": 2.1, "items": []}])"},
        {"items that are an object", R"([{"version": "2.1", "items": {}}])"},
        {"a version that is null", R"([{"version": null, "items": []}])"},
        {"not UTF-8", QByteArray("[{\"version\": \"2.1\xff\", \"items\": []}]")},
    };
    for (const auto& [name, json] : files)
        EXPECT_TRUE(WhatsNew::decode(json).empty()) << name;
    // A valid but empty array also gives an empty list, so from the result alone an empty file and
    // a faulty one look the same.
    EXPECT_TRUE(WhatsNew::decode("[]").empty());
}

TEST(WhatsNew, EncodesTheFilesKeysWithoutIdentifiers)
{
    // The expected text is compact and puts "items" before "version", so the comparison also
    // checks the key order encode writes.
    const QByteArray file = R"([{"items":[{"category":"New","items":["One"]}],"version":"2.1"}])";
    const QByteArray encoded = WhatsNew::encode(WhatsNew::decode(file));
    // simplified() and removing spaces drop whatever layout encode uses; this works only because
    // no note or name here contains a space.
    EXPECT_EQ(QString(encoded).simplified().remove(' '), QString(file));
}

TEST(WhatsNew, TheBundlesNotesDecodeAndCoverTheRunningVersion)
{
    // Reads the bundle's whats-new.json; the check needs a version whose text equals the running
    // version exactly and that has at least one category.
    const auto versions = WhatsNew::decode(Bundle::main().data("whats-new", "json"));
    ASSERT_FALSE(versions.empty());
    const bool covered = std::any_of(versions.begin(), versions.end(), [](const VersionDetail& v) {
        return v.version == AppInfo::version() && !v.items.empty();
    });
    EXPECT_TRUE(covered) << "no notes for " << AppInfo::version().toStdString();
}

TEST(WhatsNew, TheNotesAreReadOnceForTheWholeRun)
{
    // Keeps the first result, then points the bundle at a file with three other versions; the
    // second call must give the very same object and size, so the file is not read again.
    const std::vector<VersionDetail>& first = WhatsNew::versions();
    const std::size_t count = first.size();
    QTemporaryDir other;
    QFile file(other.path() + "/whats-new.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        R"([{"version": "9.9", "items": []}, {"version": "9.8", "items": []}, {"version": "9.7", "items": []}])");
    file.close();
    const QStringList directories = Bundle::main().resourceDirectories();
    Bundle::main().useResourceDirectory(other.path());
    const std::vector<VersionDetail>& second = WhatsNew::versions();
    // Restores the first earlier resource directory before the expectations and before the
    // temporary directory goes away at the end of the scope.
    Bundle::main().useResourceDirectory(directories.value(0));
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(second.size(), count);
}
