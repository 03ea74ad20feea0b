#pragma once

// What a screen recording on the test's X server must hold, whatever the load of the machine: a
// busy machine may skip frames, but the recorder counts each one it skips.
#include "platform/CaptureSession.h"
#include "support/MovieProbe.h"
#include "support/RunLoop.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace solvandra::test {

// The spans of a recording that the test can see: from the start of the recording to the stop,
// from the moment its movie file exists (the first frame is grabbed right after) to the stop, and
// from the start until the recorder said the movie was finished.
struct RecordedTime {
    double startToStop = 0;
    double fileToStop = 0;
    double startToFinished = 0;
};

// Measures a recording that the test starts before and stops after: waits for the movie file to
// appear, lets the recording run for `milliseconds` more, and says how long it ran.
class RecordingClock {
public:
    RecordingClock() { sinceStart_.start(); }

    bool waitForFile(const QString& path)
    {
        const bool found = runUntil([&] { return QFileInfo::exists(path); }, 10000);
        sinceFile_.start();
        return found;
    }
    // The recording's own length, the scenario of the test: nothing here waits for something.
    void recordFor(int milliseconds)
    {
        runUntil([&] { return sinceFile_.elapsed() >= milliseconds; }, milliseconds + 1000);
    }
    // Called just before the stop.
    RecordedTime stopped() const { return {sinceStart_.elapsed() / 1000.0, sinceFile_.elapsed() / 1000.0, 0}; }
    // Called once the recorder has said the movie is finished.
    void finished(RecordedTime& time) const { time.startToFinished = sinceStart_.elapsed() / 1000.0; }

private:
    QElapsedTimer sinceStart_;
    QElapsedTimer sinceFile_;
};

// What the recorder counted (frames in the movie and ticks of the frame rate that gave none) holds
// every tick from the movie's first frame to the stop, and no tick that had not begun by the time
// the movie was finished; the movie holds every frame the recorder wrote, spans the time it was
// recorded, and its last frame lasts one frame period.
inline void expectFramesMatchTheTime(const MovieInfo& movie, const std::optional<RecordingStatistics>& counted,
                                     int framesPerSecond, const RecordedTime& time)
{
    ASSERT_TRUE(counted) << "the recorder counted no frames";
    const std::int64_t ticks = counted->frames + counted->droppedFrames;
    SCOPED_TRACE("frames " + std::to_string(counted->frames) + ", dropped " + std::to_string(counted->droppedFrames));
    EXPECT_EQ(movie.decodedFrames, counted->frames);
    // Frames are stamped when their grab starts, which a busy machine may delay a little. Between
    // the first frame and the last every tick gave a frame or is a drop; after the last one only
    // drops.
    const double spanTicks = movie.framesSpan * framesPerSecond + 1;
    EXPECT_GE(double(ticks), spanTicks - 1.0);
    EXPECT_LE(double(ticks), spanTicks + double(counted->droppedFrames) + 1.0);
    EXPECT_LE(double(ticks - 1) / framesPerSecond, time.startToFinished);
    EXPECT_NEAR(movie.duration, movie.framesSpan + 1.0 / framesPerSecond, 0.01);
    // From the first frame, grabbed once the file exists, to the stop; the start of a busy
    // worker may come late, never early.
    EXPECT_LE(movie.framesSpan, time.startToStop);
    EXPECT_GE(movie.framesSpan, time.fileToStop - 0.5);
}

} // namespace solvandra::test
