/*
 * Checks a recording configuration's default values, that each edit of its published fields is
 * announced as a change, and the mapping of each quality to its raw string, display title and
 * capture-session preset.
 */
#include "tools/frame/RecordingConfiguration.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(RecordingConfiguration, aNewConfigurationRecordsFifteenFramesAtHighQualityWithPointerAndClicksAndOpensTheMovie)
{
    RecordingConfiguration config;
    EXPECT_EQ(config.directoryUrl, std::nullopt);
    EXPECT_EQ(config.url.get(), std::nullopt);
    EXPECT_EQ(config.framesPerSecond.get(), 15.0);
    EXPECT_TRUE(config.captureMouseClicks);
    EXPECT_TRUE(config.captureMouse);
    EXPECT_TRUE(config.openRecording);
    EXPECT_EQ(config.quality.get(), RecordingQuality::high);
}

TEST(RecordingConfiguration, everyEditIsAnnouncedAsAChangeOfTheConfiguration)
{
    RecordingConfiguration config;
    int changes = 0;
    // The subscription lasts only while `watch` is alive. Each of the three assignments announces
    // one change.
    Cancellable watch = config.objectWillChange.sink([&](Void) { ++changes; });
    config.framesPerSecond = 30.0;
    config.quality = RecordingQuality::low;
    config.captureMouse = false;
    EXPECT_EQ(changes, 3);
}

TEST(RecordingQuality, casesInOrderWithTheirRawValuesTitlesAndPresets)
{
    EXPECT_EQ(allCases<RecordingQuality>(),
              (std::vector<RecordingQuality>{RecordingQuality::high, RecordingQuality::medium, RecordingQuality::low}));
    const std::vector<std::tuple<RecordingQuality, std::string, QString, CaptureSessionPreset>> table = {
        {RecordingQuality::high, "high", "High", CaptureSessionPreset::high},
        {RecordingQuality::medium, "medium", "Medium", CaptureSessionPreset::medium},
        {RecordingQuality::low, "low", "Low", CaptureSessionPreset::low},
    };
    for (const auto& [quality, raw, name, session] : table) {
        EXPECT_EQ(rawValue(quality), raw);
        EXPECT_EQ(fromRawValue<RecordingQuality>(raw), quality);
        EXPECT_EQ(title(quality), name);
        EXPECT_EQ(preset(quality), session);
    }
    // Raw values are matched exactly, so the title "High" is not accepted as a raw value.
    EXPECT_EQ(fromRawValue<RecordingQuality>("High"), std::nullopt);
}
