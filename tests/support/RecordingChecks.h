#pragma once

// What a screen recording on the test's X server must hold, whatever the load of the machine: a
// busy machine may skip frames, but the recorder counts each one it skips.
#include "platform/x11/X11CaptureSession.h"
#include "support/MovieProbe.h"
#include "support/RunLoop.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

namespace solvandra::test {

// The two spans of a recording that the test can see: from the start of the recording to the
// stop, and from the moment its movie file exists (the first frame is grabbed right after) to
// the stop.
struct RecordedTime {
    double startToStop = 0;
    double fileToStop = 0;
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
    RecordedTime stopped() const { return {sinceStart_.elapsed() / 1000.0, sinceFile_.elapsed() / 1000.0}; }

private:
    QElapsedTimer sinceStart_;
    QElapsedTimer sinceFile_;
};

// Every tick of the frame rate from the movie's first frame to its last gave a frame or is in the
// recorder's own drop count; the movie holds every frame the recorder wrote, spans the time it
// was recorded, and its last frame lasts one frame period.
inline void expectFramesMatchTheTime(const MovieInfo& movie, int framesPerSecond, const RecordedTime& time)
{
    const auto tally = lastX11RecordingTally();
    ASSERT_TRUE(tally) << "the recorder kept no tally";
    SCOPED_TRACE("ticks " + std::to_string(tally->ticks) + ", written " + std::to_string(tally->written)
                 + ", dropped " + std::to_string(tally->dropped));
    EXPECT_EQ(movie.decodedFrames, tally->written);
    EXPECT_EQ(tally->written + tally->dropped, tally->ticks);
    // Frames are stamped when their grab starts, which a busy machine may delay a little.
    EXPECT_NEAR(movie.framesSpan * framesPerSecond + 1, double(tally->ticks), 1.0);
    EXPECT_NEAR(movie.duration, movie.framesSpan + 1.0 / framesPerSecond, 0.01);
    // From the first frame, grabbed once the file exists, to the stop; the start of a busy
    // worker may come late, never early.
    EXPECT_LE(movie.framesSpan, time.startToStop);
    EXPECT_GE(movie.framesSpan, time.fileToStop - 0.5);
}

} // namespace solvandra::test
