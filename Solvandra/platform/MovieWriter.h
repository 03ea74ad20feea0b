#pragma once

#include "platform/CaptureSessionPreset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace solvandra {

struct MovieSettings {
    int width = 0;  // of the frames handed in; the movie drops a last odd column or row
    int height = 0;
    int framesPerSecond = 15;
    CaptureSessionPreset quality = CaptureSessionPreset::high;
    // Encoders to try, in order, by FFmpeg name; empty names the codec's default H.264 encoder.
    std::vector<std::string> encoders = {"libx264", "libopenh264", "", "mpeg4"};
};

// A QuickTime movie written with FFmpeg's libraries as the frames arrive.
//
// The movie is fragmented (an empty header, then a self-contained fragment about every second), so
// whatever was flushed before a crash or a full disk still plays. The file is created new: an
// existing file is never replaced. A movie that ends without a single frame on disk is removed, so
// no empty file is ever left behind. Not thread-safe: one thread at a time.
class MovieWriter {
public:
    // Creates the file and writes the movie's header; nothing (and no file) on failure, with the
    // reason in *error.
    static std::unique_ptr<MovieWriter> create(const std::string& path, const MovieSettings& settings,
                                               std::string* error);
    ~MovieWriter(); // without finish(): the fragments written so far stay, the file stays playable
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    // One frame of 32-bit pixels, blue green red and an ignored fourth byte, settings' width x
    // height, shown from `microseconds` after the start. Times must grow; a frame no later than the
    // previous one is dropped. False once writing has failed (see error()).
    bool write(const std::uint8_t* pixels, int bytesPerLine, std::int64_t microseconds);

    // Ends the movie (the last frame lasts one frame period): flushes the encoder, writes the
    // trailer, closes the file. False when anything failed on the way (see error()), or when the
    // movie got no frame at all; the file is then gone unless it holds fragments that play.
    bool finish();

    const std::string& error() const;
    const std::string& path() const;
    std::int64_t framesWritten() const;
    std::string encoderName() const;
    int width() const;  // of the movie (even)
    int height() const;

private:
    struct State;
    explicit MovieWriter(std::unique_ptr<State> state);
    std::unique_ptr<State> d_;
};

} // namespace solvandra
