#pragma once

#include "platform/CaptureSessionPreset.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace solvandra {

struct MovieSettings {
    int width = 0; // of the frames handed in; the movie drops a last odd column or row
    int height = 0;
    int framesPerSecond = 15;
    CaptureSessionPreset quality = CaptureSessionPreset::high;
    // Encoders to try, in order, by FFmpeg name; empty names the codec's default H.264 encoder.
    std::vector<std::string> encoders = {"libx264", "libopenh264", "", "mpeg4"};
};

// A frame converted to the movie's own pixel format, waiting to be encoded. Made by its writer.
class MoviePicture {
public:
    virtual ~MoviePicture() = default;
};

// A QuickTime movie written with FFmpeg's libraries as the frames arrive.
//
// The movie is fragmented (an empty header, then a self-contained fragment from every key frame,
// one a second), so whatever was flushed before a crash or a full disk still plays. The file is
// created new: an existing file is never replaced. A movie that ends without a single frame on
// disk is removed, so no empty file is ever left behind.
//
// FFmpeg lives in a module of its own, loaded by the first create() (or load()): a session that
// never records never maps it. Not thread-safe, except that convert() may run on one thread while
// encode() runs on another.
class MovieWriter {
public:
    // Changes whenever this interface does, so a module of another build is refused.
    static constexpr int interfaceVersion = 1;

    // Loads the module unless it is loaded: nothing once it is, else why it cannot be (its path
    // and the loader's reason). A failure is not remembered: a later call tries again.
    static std::optional<std::string> load();
    // Opens the module at a given path (tests): nothing when it is a movie writer of this build,
    // else why not. The first module that loads is the one used.
    static std::optional<std::string> load(const std::string& modulePath);

    // Creates the file and writes the movie's header; nothing (and no file) on failure, with the
    // reason in *error.
    static std::unique_ptr<MovieWriter> create(const std::string& path, const MovieSettings& settings,
                                               std::string* error);

    // Every writer create() makes from now on is handed to `wrap`, and the writer it gives back is
    // the one used (tests: a writer whose converting can be held up). Nothing: writers as made.
    using Wrap = std::function<std::unique_ptr<MovieWriter>(std::unique_ptr<MovieWriter>)>;
    static void setWrap(Wrap wrap);

    // Without finish(): the fragments written so far stay, the file stays playable.
    virtual ~MovieWriter() = default;

    // One frame of 32-bit pixels, blue green red and an ignored fourth byte, settings' width x
    // height, shown from `microseconds` after the start: convert() then encode(). Times must grow;
    // a frame no later than the previous one is dropped. False once writing has failed (see error()).
    virtual bool write(const std::uint8_t* pixels, int bytesPerLine, std::int64_t microseconds) = 0;

    // The same in two steps for callers that convert and encode on two threads. A picture may be
    // converted again once encode() has returned. makePicture() gives nothing and convert() false
    // when memory is out.
    virtual std::unique_ptr<MoviePicture> makePicture() = 0;
    virtual std::size_t pictureBytes() const = 0;
    virtual bool convert(const std::uint8_t* pixels, int bytesPerLine, MoviePicture& picture) = 0;
    virtual bool encode(MoviePicture& picture, std::int64_t microseconds) = 0;

    // Ends the movie (the last frame lasts one frame period): flushes the encoder, writes the
    // trailer, closes the file. False when anything failed on the way (see error()), or when the
    // movie got no frame at all; the file is then gone unless it holds fragments that play.
    virtual bool finish() = 0;

    virtual const std::string& error() const = 0;
    virtual const std::string& path() const = 0;
    virtual std::int64_t framesWritten() const = 0;
    virtual std::string encoderName() const = 0;
    virtual int width() const = 0; // of the movie (even)
    virtual int height() const = 0;

protected:
    MovieWriter() = default;
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;
};

} // namespace solvandra

// What the module exports, by these names, with C linkage.
extern "C" {
using SolvandraMovieWriterInterface = int();
using SolvandraCreateMovieWriter = solvandra::MovieWriter*(const char* path, const solvandra::MovieSettings* settings,
                                                           std::string* error);
}
