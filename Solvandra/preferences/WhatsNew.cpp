/*
 * Converts the release-notes JSON to and from VersionDetail records and keeps the bundle's copy
 * for the run. decode walks the top-level array through decodeVersion and decodeCategory, and any
 * json::exception raised on the way empties the whole result. encode writes the same shape back,
 * and versions() decodes the bundled file into a static on its first call.
 */
#include "preferences/WhatsNew.h"

#include "platform/Bundle.h"

#include <nlohmann/json.hpp>

#include <string>

namespace solvandra {

namespace {

using nlohmann::json;

// A required text member; a missing key or another type throws, and the whole file is refused.
QString text(const json& object, const char* key) { return QString::fromStdString(object.at(key).get<std::string>()); }

// A missing "category" or "items", an "items" that is not an array, or a note that is not a string
// throws, and the exception goes on up to decode.
CategoryDetail decodeCategory(const json& object)
{
    CategoryDetail category;
    category.category = text(object, "category");
    for (const json& note : object.at("items").get_ref<const json::array_t&>())
        category.items.push_back(QString::fromStdString(note.get<std::string>()));
    return category;
}

VersionDetail decodeVersion(const json& object)
{
    VersionDetail version;
    version.version = text(object, "version");
    for (const json& category : object.at("items").get_ref<const json::array_t&>())
        version.items.push_back(decodeCategory(category));
    return version;
}

} // namespace

// All or nothing: parse errors, a top level that is not an array and every helper's errors are
// json::exception subtypes, all caught here, so a partial list is never returned. Every record
// gets a freshly generated id, so decoding the same bytes twice gives unequal ids.
std::vector<VersionDetail> WhatsNew::decode(const QByteArray& bytes)
{
    try {
        const json document = json::parse(bytes.constBegin(), bytes.constEnd());
        std::vector<VersionDetail> versions;
        for (const json& version : document.get_ref<const json::array_t&>())
            versions.push_back(decodeVersion(version));
        return versions;
    } catch (const json::exception&) {
        return {};
    }
}

// The ids are dropped, so decode(encode(v)) gives back the text but new ids. dump(2) indents by
// two spaces.
QByteArray WhatsNew::encode(const std::vector<VersionDetail>& versions)
{
    json document = json::array();
    for (const auto& version : versions) {
        json categories = json::array();
        for (const auto& category : version.items) {
            json notes = json::array();
            for (const auto& note : category.items)
                notes.push_back(note.toStdString());
            categories.push_back({{"category", category.category.toStdString()}, {"items", notes}});
        }
        document.push_back({{"version", version.version.toStdString()}, {"items", categories}});
    }
    return QByteArray::fromStdString(document.dump(2));
}

// A function-local static is initialised exactly once, even under concurrent first calls. Bytes
// that fail to parse leave it empty for the rest of the run.
const std::vector<VersionDetail>& WhatsNew::versions()
{
    // Read once, on the main thread that first draws the notes; a changed file shows at the next
    // launch.
    static const std::vector<VersionDetail> versions = decode(Bundle::main().data("whats-new", "json"));
    return versions;
}

} // namespace solvandra
