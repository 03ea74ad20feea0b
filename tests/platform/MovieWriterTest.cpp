// Movies written from synthetic frames and read back with FFmpeg, as a player would read them.
#include "platform/MovieWriter.h"

#include "support/FileSizeLimit.h"
#include "support/MovieProbe.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace solvandra;
using solvandra::test::FileSizeLimit;
using solvandra::test::probeMovie;

namespace {

// 32-bit blue-green-red-x pixels of one colour.
std::vector<std::uint8_t> solid(int width, int height, QColor colour)
{
    // The size is computed in size_t, four bytes a pixel, blue first.
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<std::uint8_t>(colour.blue());
        pixels[i + 1] = static_cast<std::uint8_t>(colour.green());
        pixels[i + 2] = static_cast<std::uint8_t>(colour.red());
        // The fourth byte is unused and is set to opaque.
        pixels[i + 3] = 255;
    }
    return pixels;
}

// Pixels no encoder can squeeze much, so a movie grows fast.
std::vector<std::uint8_t> noise(int width, int height, unsigned seed)
{
    // A fixed seed makes each frame reproducible, and a different seed per frame keeps the frames
    // from predicting each other.
    std::mt19937 random(seed);
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (auto& byte : pixels)
        byte = static_cast<std::uint8_t>(random());
    return pixels;
}

MovieSettings settings(int width, int height, int fps = 15)
{
    MovieSettings s;
    s.width = width;
    s.height = height;
    s.framesPerSecond = fps;
    return s;
}

// The largest single-channel difference, which allows for the small colour shifts of lossy coding.
int distance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

class MovieWriterTest : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, so names such as "movie.mov" never collide between
    // tests.
    QString path(const char* name = "movie.mov") const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(MovieWriterTest, writesAPlayableQuickTimeMovieWithTheFramesTimesAndColour)
{
    std::string error;
    // An odd size: the movie drops the last column and row (4:2:0 needs even sides).
    auto writer = MovieWriter::create(path().toStdString(), settings(321, 241), &error);
    ASSERT_TRUE(writer) << error;
    EXPECT_EQ(writer->encoderName(), "libx264");
    const QColor colour(200, 40, 90);
    const auto pixels = solid(321, 241, colour);
    for (int i = 0; i < 30; ++i) // two seconds at 15 frames a second
        ASSERT_TRUE(writer->write(pixels.data(), 321 * 4, i * 1000000LL / 15));
    ASSERT_TRUE(writer->finish()) << writer->error();

    const auto movie = probeMovie(path());
    ASSERT_TRUE(movie.opened);
    EXPECT_NE(movie.formatName.find("mov"), std::string::npos);
    EXPECT_EQ(movie.videoStreams, 1);
    EXPECT_EQ(movie.otherStreams, 0);
    EXPECT_EQ(movie.codecName, "h264");
    EXPECT_EQ(movie.width, 320);
    EXPECT_EQ(movie.height, 240);
    EXPECT_EQ(movie.decodedFrames, 30);
    EXPECT_EQ(movie.decodeErrors, 0);
    // Duration 2.0 s is 30 frames of 1/15 s each, while the span from the first to the last frame
    // is 29/15 s.
    EXPECT_NEAR(movie.duration, 2.0, 0.05);
    EXPECT_NEAR(movie.framesSpan, 29 / 15.0, 0.01);
    EXPECT_LE(distance(movie.centre, colour), 10) << movie.centre.name().toStdString();
}

TEST_F(MovieWriterTest, framesKeepTheirWallClockTimesWhenSomeAreMissing)
{
    std::string error;
    auto writer = MovieWriter::create(path().toStdString(), settings(64, 64, 10), &error);
    ASSERT_TRUE(writer) << error;
    const auto pixels = solid(64, 64, Qt::white);
    // Times 0, 0.1, 0.2, 0.9 and 1.0 s are kept; the second 1.0 s and the later 0.95 s are not
    // after the last frame kept, so five frames remain, spanning 1.0 s, plus one 0.1 s period
    // gives 1.1 s.
    for (std::int64_t t : {0LL, 100000LL, 200000LL, 900000LL, 1000000LL, 1000000LL, 950000LL})
        ASSERT_TRUE(writer->write(pixels.data(), 64 * 4, t));
    ASSERT_TRUE(writer->finish());
    const auto movie = probeMovie(path());
    EXPECT_EQ(movie.decodedFrames, 5); // the repeated and the earlier time are dropped
    EXPECT_NEAR(movie.framesSpan, 1.0, 0.01);
    EXPECT_NEAR(movie.duration, 1.1, 0.01); // the last frame lasts one frame period
}

TEST_F(MovieWriterTest, aKeyFrameStartsEverySecondOfMovieTimeEvenAcrossMissingFrames)
{
    std::string error;
    auto writer = MovieWriter::create(path().toStdString(), settings(64, 48, 15), &error);
    ASSERT_TRUE(writer) << error;
    const auto pixels = solid(64, 48, Qt::gray);
    // Four seconds at 15 frames a second, without the frames from 1.2 s to 2.5 s.
    for (int i = 0; i < 60; ++i)
        if (i < 18 || i > 37)
            ASSERT_TRUE(writer->write(pixels.data(), 64 * 4, i * 1000000LL / 15));
    ASSERT_TRUE(writer->finish());
    const auto movie = probeMovie(path());
    const std::vector<double> expected = {0, 1.0, 38 / 15.0, 53 / 15.0}; // the first frame a second after the last key
    ASSERT_EQ(movie.keyFrameTimes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(movie.keyFrameTimes[i], expected[i], 0.002) << i;
}

TEST_F(MovieWriterTest, aPictureConvertedAgainAfterEachEncodeGivesEachFrameItsOwnPixels)
{
    // As the recorder does: one thread converts into pictures that another encodes, then they are
    // filled again. Every encoder must be done with a picture when encode() returns.
    for (const char* encoder : {"libx264", "mpeg4"}) {
        SCOPED_TRACE(encoder);
        auto s = settings(64, 48);
        s.encoders = {encoder};
        std::string error;
        const QString file = path(encoder);
        auto writer = MovieWriter::create(file.toStdString(), s, &error);
        ASSERT_TRUE(writer) << error;
        auto picture = writer->makePicture();
        ASSERT_TRUE(picture);
        // At least one 4:2:0 picture: 64×48 luma plus two quarter-size chroma planes, 4608 bytes.
        EXPECT_GE(writer->pictureBytes(), 64u * 48u * 3 / 2);
        const QColor colours[] = {QColor(220, 30, 30), QColor(30, 30, 220), QColor(30, 200, 30)};
        // The colours cycle, so a picture still held by the encoder after refilling would show a
        // neighbour's colour in the decoded centre.
        for (int i = 0; i < 12; ++i) {
            const auto pixels = solid(64, 48, colours[i % 3]);
            ASSERT_TRUE(writer->convert(pixels.data(), 64 * 4, *picture));
            ASSERT_TRUE(writer->encode(*picture, i * 66667LL));
        }
        ASSERT_TRUE(writer->finish()) << writer->error();
        const auto movie = probeMovie(file);
        ASSERT_EQ(movie.centres.size(), 12u);
        for (int i = 0; i < 12; ++i)
            EXPECT_LE(distance(movie.centres[std::size_t(i)], colours[i % 3]), 12) << i;
    }
}

TEST(MovieWriterModule, AModuleThatCannotBeLoadedSaysWhereAndWhy)
{
    // load returns a message on failure and std::nullopt on success, as the last check relies on.
    const auto missing = MovieWriter::load("/nonexistent/solvandra/movie-writer.so");
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("/nonexistent/solvandra/movie-writer.so"), std::string::npos) << *missing;
    EXPECT_NE(missing->find("No such file"), std::string::npos) << *missing;

    // A module of another build is refused, not called.
    const auto stale = MovieWriter::load(SOLVANDRA_STALE_MOVIE_WRITER);
    ASSERT_TRUE(stale);
    EXPECT_NE(stale->find("not the movie writer of this version of Solvandra"), std::string::npos) << *stale;

    // The real one still loads and writes.
    EXPECT_EQ(MovieWriter::load(), std::nullopt);
}

TEST_F(MovieWriterTest, qualityPresetsOrderTheFileSizes)
{
    std::vector<qint64> sizes;
    // Noise frames keep the encoder from shrinking them much, so the file size follows the quality
    // setting.
    for (auto quality : {CaptureSessionPreset::high, CaptureSessionPreset::medium, CaptureSessionPreset::low}) {
        const QString file = path(quality == CaptureSessionPreset::high         ? "h.mov"
                                      : quality == CaptureSessionPreset::medium ? "m.mov"
                                                                                : "l.mov");
        auto s = settings(160, 120);
        s.quality = quality;
        std::string error;
        auto writer = MovieWriter::create(file.toStdString(), s, &error);
        ASSERT_TRUE(writer) << error;
        for (int i = 0; i < 10; ++i) {
            const auto pixels = noise(160, 120, static_cast<unsigned>(i));
            writer->write(pixels.data(), 160 * 4, i * 66666LL);
        }
        ASSERT_TRUE(writer->finish());
        sizes.push_back(QFileInfo(file).size());
    }
    EXPECT_GT(sizes[0], sizes[1]);
    EXPECT_GT(sizes[1], sizes[2]);
}

TEST_F(MovieWriterTest, fallsBackToTheNextEncoderThatOpens)
{
    auto s = settings(64, 48);
    // The unknown name fails to open, and the writer goes on to mpeg4 instead of failing.
    s.encoders = {"no-such-encoder", "mpeg4"};
    std::string error;
    auto writer = MovieWriter::create(path().toStdString(), s, &error);
    ASSERT_TRUE(writer) << error;
    EXPECT_EQ(writer->encoderName(), "mpeg4");
    const QColor colour(30, 160, 220);
    const auto pixels = solid(64, 48, colour);
    for (int i = 0; i < 15; ++i)
        writer->write(pixels.data(), 64 * 4, i * 66667LL);
    ASSERT_TRUE(writer->finish());
    const auto movie = probeMovie(path());
    EXPECT_EQ(movie.codecName, "mpeg4");
    EXPECT_EQ(movie.decodedFrames, 15);
    EXPECT_LE(distance(movie.centre, colour), 10);
}

TEST_F(MovieWriterTest, refusesWhatItCannotWriteAndLeavesNoFile)
{
    struct Case {
        const char* what;
        MovieSettings settings;
        QString path;
    };
    auto noEncoder = settings(64, 48);
    noEncoder.encoders = {"no-such-encoder"};
    const std::vector<Case> cases = {
        {"an area under two pixels", settings(1, 100), path("a.mov")},
        {"no encoder", noEncoder, path("b.mov")},
        {"a missing folder", settings(64, 48), dir.filePath("missing/c.mov")},
    };
    for (const auto& c : cases) {
        std::string error;
        // Every case must fail at create with a message and leave nothing at its path.
        EXPECT_FALSE(MovieWriter::create(c.path.toStdString(), c.settings, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_FALSE(QFile::exists(c.path)) << c.what;
    }
}

TEST_F(MovieWriterTest, neverReplacesAnExistingFile)
{
    QFile existing(path());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("an earlier recording");
    existing.close();
    std::string error;
    EXPECT_FALSE(MovieWriter::create(path().toStdString(), settings(64, 48), &error));
    // The name is quoted with curly quotes, U+201C and U+201D.
    EXPECT_EQ(error, "A file named \u201C" + QFileInfo(path()).fileName().toStdString() + "\u201D exists already.");
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "an earlier recording");
}

TEST_F(MovieWriterTest, aMovieWithoutFramesLeavesNoFile)
{
    std::string error;
    auto writer = MovieWriter::create(path().toStdString(), settings(64, 48), &error);
    ASSERT_TRUE(writer);
    // create writes the file at once, and finish without any frame removes it again.
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_FALSE(writer->finish());
    EXPECT_EQ(writer->error(), "The movie has no frames");
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(MovieWriterTest, aMovieCutShortStillPlaysWhatWasFlushed)
{
    {
        std::string error;
        auto writer = MovieWriter::create(path().toStdString(), settings(96, 64), &error);
        ASSERT_TRUE(writer);
        const auto pixels = solid(96, 64, Qt::darkGreen);
        // The writer is destroyed without finish. The fragments already flushed must still decode
        // without error: at least 30 frames, two seconds' worth.
        for (int i = 0; i < 75; ++i) // five seconds, never finished: as if the process died
            writer->write(pixels.data(), 96 * 4, i * 66667LL);
    }
    const auto movie = probeMovie(path());
    ASSERT_TRUE(movie.opened);
    EXPECT_EQ(movie.videoStreams, 1);
    EXPECT_EQ(movie.decodeErrors, 0);
    EXPECT_GE(movie.decodedFrames, 30); // at least the first fragments
    EXPECT_LE(movie.decodedFrames, 75);
}

TEST_F(MovieWriterTest, aFullDiskIsReportedAndAnEmptyMovieRemoved)
{
    std::string error;
    auto writer = MovieWriter::create(path().toStdString(), settings(320, 240), &error);
    ASSERT_TRUE(writer) << error;
    const qint64 header = QFileInfo(path()).size();
    ASSERT_GT(header, 0);
    {
        // The limit allows the header and 1000 bytes more, so the first fragment of noise cannot
        // fit.
        FileSizeLimit limit(static_cast<rlim_t>(header + 1000)); // the first fragment does not fit
        bool failed = false;
        // The loop stops at the first failed write; if every frame was only buffered, finish is
        // where the failure shows.
        for (int i = 0; i < 60 && !failed; ++i) {
            const auto pixels = noise(320, 240, static_cast<unsigned>(i));
            failed = !writer->write(pixels.data(), 320 * 4, i * 66667LL);
        }
        if (!failed)
            failed = !writer->finish();
        EXPECT_TRUE(failed);
    }
    // RLIMIT_FSIZE stands in for the disk: EFBIG rather than ENOSPC, told in words for the user.
    EXPECT_EQ(writer->error(), "The file is larger than the disk or the system allows.");
    // Once failed, finish keeps failing, and the file is removed because no fragment was written.
    EXPECT_FALSE(writer->finish());
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(MovieWriterTest, aDiskThatFillsLaterKeepsThePlayableFragments)
{
    std::string error;
    auto writer = MovieWriter::create(path().toStdString(), settings(160, 120), &error);
    ASSERT_TRUE(writer) << error;
    {
        // A 2 MiB limit that 600 noise frames at 160×120 exceed partway, after some fragments have
        // been written.
        FileSizeLimit limit(2 * 1024 * 1024);
        bool failed = false;
        for (int i = 0; i < 600 && !failed; ++i) {
            const auto pixels = noise(160, 120, static_cast<unsigned>(i));
            failed = !writer->write(pixels.data(), 160 * 4, i * 66667LL);
        }
        EXPECT_TRUE(failed);
        EXPECT_FALSE(writer->finish());
    }
    // The file stays within the limit, and the fragments kept hold at least a second of frames.
    EXPECT_LE(QFileInfo(path()).size(), 2 * 1024 * 1024);
    const auto movie = probeMovie(path());
    ASSERT_TRUE(movie.opened);
    EXPECT_GE(movie.decodedFrames, 15);
    EXPECT_EQ(movie.decodeErrors, 0); // the torn last fragment is cut off
}
