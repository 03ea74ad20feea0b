/*
 * Tests typed settings keys and the shared settings database behind them, each test on its own
 * file from test::ScopedSettings. Values go in through DefaultsKey or UserDefaults::standard().
 * Reads then come either from memory or, after relaunch, from the reloaded INI file, so every
 * value must survive a real round trip through the file. Bool, string, integer, double, date-time
 * and byte-array keys are checked to round trip, while other types are checked to be stored as
 * their dumped JSON text. The last test holds the file's lock elsewhere, so changes stay in memory
 * and never reach the file.
 */
#include "base/DefaultsJson.h"
#include "support/TestSettings.h"

#include <QFile>
#include <QLockFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace solvandra;

namespace {

// A type with no conversion of its own in the settings file, so DefaultsKey<Layout> stores it
// through to_json and from_json, e.g. vertical becomes the quoted JSON string "vertical".
enum class Layout { horizontal, vertical };

// Found by nlohmann::json through argument-dependent lookup, since it sits in the same namespace
// as Layout; writes the enumerator as a JSON string.
void to_json(nlohmann::json& j, const Layout& l) { j = l == Layout::horizontal ? "horizontal" : "vertical"; }
// Accepts only the two spellings to_json writes; any other text throws type_error, which is how
// the stored "diagonal" in UndecodableStoredValuesReadAsTheDefault ends up as the default.
void from_json(const nlohmann::json& j, Layout& l)
{
    // get<std::string> itself throws when the stored JSON is not a string, such as a number or an
    // array.
    const auto text = j.get<std::string>();
    if (text == "horizontal")
        l = Layout::horizontal;
    else if (text == "vertical")
        l = Layout::vertical;
    else
        throw nlohmann::json::type_error::create(302, "unknown layout " + text, &j);
}

// Makes the database forget its in-memory state and read the file again, as a new launch does.
void relaunch(const test::ScopedSettings& settings)
{
    // Flushing first matters: usePath drops the in-memory state, so writes not yet in the file
    // would be forgotten and the reads after the reload would give defaults.
    UserDefaults::standard().synchronize();
    UserDefaults::standard().usePath(settings.path());
}

// Returns the text as it sits in the file for key, read through a separate QSettings so no
// DefaultsKey decoding applies; synchronize flushes pending writes first so the file is current.
QString rawStored(const test::ScopedSettings& settings, const QString& key)
{
    UserDefaults::standard().synchronize();
    return QSettings(settings.path(), QSettings::IniFormat).value(key).toString();
}

} // namespace

// The default comes from the key object itself; reading must not copy it into the database, so
// contains stays false afterwards.
TEST(DefaultsKey, ReadsTheDefaultWithoutWritingIt)
{
    test::ScopedSettings settings;
    DefaultsKey<bool> key{"toolbox.open", true};
    EXPECT_TRUE(key.read());
    EXPECT_FALSE(UserDefaults::standard().contains("toolbox.open"));
}

// Each kind is written, reloaded from the file and compared, so the INI encoding must keep the
// sign, the fraction, the milliseconds and arbitrary bytes.
TEST(DefaultsKey, NativeKindsRoundTripThroughTheSettingsFile)
{
    test::ScopedSettings settings;
    DefaultsKey<bool> flag{"a.flag", true};
    DefaultsKey<QString> text{"a.text", "2.1"};
    DefaultsKey<int> count{"a.count", 3};
    DefaultsKey<double> ratio{"a.ratio", 0.5};
    DefaultsKey<QDateTime> when{"a.when", QDateTime()};
    DefaultsKey<QByteArray> blob{"a.blob", {}};
    DefaultsKey<std::optional<QByteArray>> maybeBlob{"a.maybeBlob", std::nullopt};

    // Parsed with milliseconds so the round trip also checks that sub-second precision is kept.
    const QDateTime moment = QDateTime::fromString("2026-12-14T10:20:30.123Z", Qt::ISODateWithMs);
    // The literal has 23 characters, including a leading NUL, commas, an equals sign, a semicolon
    // and the byte 0xff; 24 also takes in its terminating NUL, and the explicit length stops the
    // first NUL from ending the array.
    const QByteArray bytes("\x00\x01/path,with=odd;chars\xff", 24);
    flag.write(false);
    text.write("with, comma and \"quotes\"");
    count.write(-42);
    ratio.write(1.25);
    when.write(moment);
    blob.write(bytes);
    maybeBlob.write(bytes);
    // From here on, reads come from the file rather than from what was written in memory.
    relaunch(settings);

    EXPECT_FALSE(flag.read());
    EXPECT_EQ(text.read(), "with, comma and \"quotes\"");
    EXPECT_EQ(count.read(), -42);
    EXPECT_DOUBLE_EQ(ratio.read(), 1.25);
    EXPECT_EQ(when.read(), moment);
    EXPECT_EQ(blob.read(), bytes);
    EXPECT_EQ(maybeBlob.read(), bytes);
}

// Writing nullopt deletes the entry instead of storing an empty value, the deletion survives a
// reload, and reading then gives the key's default nullopt.
TEST(DefaultsKey, EmptyOptionalRemovesTheEntry)
{
    test::ScopedSettings settings;
    DefaultsKey<std::optional<QByteArray>> bookmark{"preferences.captureDirectory", std::nullopt};
    bookmark.write(QByteArray("/tmp"));
    EXPECT_TRUE(UserDefaults::standard().contains("preferences.captureDirectory"));
    bookmark.write(std::nullopt);
    relaunch(settings);
    EXPECT_FALSE(UserDefaults::standard().contains("preferences.captureDirectory"));
    EXPECT_EQ(bookmark.read(), std::nullopt);
}

// Values without a native kind are stored as their JSON dump, e.g. the vector as ["lens"], the
// enum as "vertical" and the array as [400,300]. Writing {"lens"}, equal to the default, still
// stores it.
TEST(DefaultsKey, OtherValuesAreStoredAsTheInnerJsonText)
{
    test::ScopedSettings settings;
    DefaultsKey<std::vector<std::string>> openTools{"toolbox.openTools", {"lens"}};
    DefaultsKey<Layout> layout{"toolbox.layout", Layout::horizontal};
    DefaultsKey<std::array<int, 2>> size{"frame.size", {100, 100}};

    openTools.write({"lens"});
    layout.write(Layout::vertical);
    size.write({400, 300});

    EXPECT_EQ(rawStored(settings, "toolbox.openTools"), R"(["lens"])");
    EXPECT_EQ(rawStored(settings, "toolbox.layout"), R"("vertical")");
    EXPECT_EQ(rawStored(settings, "frame.size"), "[400,300]");

    relaunch(settings);
    EXPECT_EQ(openTools.read(), (std::vector<std::string>{"lens"}));
    EXPECT_EQ(layout.read(), Layout::vertical);
    EXPECT_EQ(size.read(), (std::array<int, 2>{400, 300}));

    // The longer vector replaces the earlier text as a whole, which the reload shows.
    openTools.write({"lens", "ruler"});
    relaunch(settings);
    EXPECT_EQ(openTools.read(), (std::vector<std::string>{"lens", "ruler"}));
}

// No entry below decodes for its key type: a word that is not a bool, text that is not a number,
// an unknown enum spelling, unclosed JSON, an array with a string where an int belongs, an
// unparsable time, and 300, which lies outside int8_t's -128..127. Each read must give the key's
// default.
TEST(DefaultsKey, UndecodableStoredValuesReadAsTheDefault)
{
    test::ScopedSettings settings;
    {
        // What a hand-edited or damaged settings file can hold.
        QFile file(settings.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Written directly rather than through QSettings, so the entries reach the file exactly as
        // typed.
        file.write("[General]\n"
                   "toolbox.open=maybe\n"
                   "lens.zoom=twelve\n"
                   "lens.ratio=abc\n"
                   "toolbox.layout=\"diagonal\"\n"
                   "toolbox.openTools=[\"lens\"\n"
                   "frame.size=\"[\\\"a\\\",2]\"\n"
                   "a.when=yesterday\n"
                   "a.small=300\n");
    }
    // Reloads the database from the hand-written file so the reads below see its entries.
    UserDefaults::standard().usePath(settings.path());

    EXPECT_TRUE((DefaultsKey<bool>{"toolbox.open", true}.read()));
    EXPECT_EQ((DefaultsKey<int>{"lens.zoom", 4}.read()), 4);
    EXPECT_DOUBLE_EQ((DefaultsKey<double>{"lens.ratio", 0.5}.read()), 0.5);
    EXPECT_EQ((DefaultsKey<Layout>{"toolbox.layout", Layout::horizontal}.read()), Layout::horizontal);
    EXPECT_EQ((DefaultsKey<std::vector<std::string>>{"toolbox.openTools", {"ruler"}}.read()),
              (std::vector<std::string>{"ruler"}));
    EXPECT_EQ((DefaultsKey<std::array<int, 2>>{"frame.size", {7, 8}}.read()), (std::array<int, 2>{7, 8}));
    // The default here is a null QDateTime, so an undecodable time reads back as invalid.
    EXPECT_FALSE((DefaultsKey<QDateTime>{"a.when", QDateTime()}.read().isValid()));
    EXPECT_EQ((DefaultsKey<std::int8_t>{"a.small", 5}.read()), 5); // out of range for the type
}

// While another lock holds the file's .owner lock, claimFile fails and warns on stderr. Stored
// values still load and can be changed in memory, but synchronize leaves the file's bytes as they
// were. After the other lock is let go and the database reloads, the file can be claimed again.
TEST(UserDefaults, ASettingsFileHeldByAnotherProcessIsReadButNeverWritten)
{
    test::ScopedSettings settings;
    auto& defaults = UserDefaults::standard();
    defaults.set("kept", "before");
    // Puts kept=before into the file, so its bytes can be compared at the end.
    ASSERT_TRUE(defaults.synchronize());
    QFile file(settings.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // Another Solvandra (here: a lock this test holds) owns the file.
    QLockFile other(settings.path() + ".owner");
    // A timeout of 0 tries once without waiting.
    ASSERT_TRUE(other.tryLock(0));
    testing::internal::CaptureStderr();
    // stderr is captured around the call so the warning text can be searched.
    EXPECT_FALSE(defaults.claimFile());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("will not be saved"), std::string::npos);
    EXPECT_TRUE(defaults.isReadOnly());

    // Values already in the file still read while the database is read-only.
    EXPECT_EQ(defaults.object("kept")->toString(), "before");
    defaults.set("kept", "after");
    defaults.set("added", 1);
    // Changes still apply in memory: the removal and the added value show in the checks below.
    defaults.remove("kept");
    EXPECT_FALSE(defaults.contains("kept"));
    EXPECT_EQ(defaults.object("added")->toInt(), 1);
    defaults.synchronize();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Nothing reached the file: its bytes equal those read before the lock was taken.
    EXPECT_EQ(file.readAll(), before);
    file.close();

    // Once the other process is gone, the next one owns the file.
    other.unlock();
    // Reloads before claiming again, as a newly started process would.
    defaults.usePath(settings.path());
    EXPECT_TRUE(defaults.claimFile());
    EXPECT_FALSE(defaults.isReadOnly());
}
