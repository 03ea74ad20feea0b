#pragma once

// What a movie file holds, read back with FFmpeg's libraries the way a player would.
#include <QColor>
#include <QImage>
#include <QString>

#include <string>
#include <vector>

namespace solvandra::test {

struct MovieInfo {
    bool opened = false;
    std::string formatName; // the demuxer's name list ("mov,mp4,...")
    std::string codecName;
    int videoStreams = 0;
    int otherStreams = 0;
    int width = 0;
    int height = 0;
    int decodedFrames = 0; // frames that decoded without an error
    int decodeErrors = 0;
    double duration = 0; // seconds, as the container states it (0 when it does not)
    double framesSpan = 0; // seconds from the first frame to the last
    QImage middleFrame; // the middle decoded frame, as RGB
    QColor centre; // its centre pixel
    std::vector<QColor> centres; // the centre pixel of every decoded frame, in order
    std::vector<double> keyFrameTimes; // seconds from the first frame, of the key frames
};

MovieInfo probeMovie(const QString& path);

} // namespace solvandra::test
