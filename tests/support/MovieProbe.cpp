/*
 * Reads a movie file back with libavformat and libavcodec: it opens the container, counts its
 * streams, decodes every packet of the first video stream, and turns the decoded frames into RGB
 * images to sample their centre pixels. Each step fills more of the returned MovieInfo, and any
 * failure returns what was found so far. Fields that were not reached keep their defaults, so
 * `opened` false means the file could not be opened or read.
 */
#include "support/MovieProbe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace solvandra::test {

namespace {

// Each deleter passes a pointer to its own copy of the pointer to the FFmpeg free function, which
// takes a pointer-to-pointer, so unique_ptr can own these objects.
struct InputCloser {
    void operator()(AVFormatContext* p) const { avformat_close_input(&p); }
};
struct CodecCloser {
    void operator()(AVCodecContext* p) const { avcodec_free_context(&p); }
};
struct FrameFree {
    void operator()(AVFrame* p) const { av_frame_free(&p); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};

// Converts whatever pixel format the decoder produced to packed RGB24 at the same size. Point
// sampling is used, and the result is written straight into the QImage's buffer. A null image
// comes back when no scaler or image can be made.
QImage imageOf(const AVFrame& frame)
{
    std::unique_ptr<SwsContext, void (*)(SwsContext*)> scaler(
        sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width, frame.height,
                       AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr),
        sws_freeContext);
    QImage image(frame.width, frame.height, QImage::Format_RGB888);
    if (!scaler || image.isNull())
        return {};
    // RGB24 has a single plane, so one pointer and one stride are enough. The stride is the
    // image's bytesPerLine because QImage may pad its rows.
    std::uint8_t* planes[1] = {image.bits()};
    int strides[1] = {static_cast<int>(image.bytesPerLine())};
    sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
    return image;
}

} // namespace

MovieInfo probeMovie(const QString& path)
{
    MovieInfo info;
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.toLocal8Bit().constData(), nullptr, nullptr) < 0)
        return info;
    std::unique_ptr<AVFormatContext, InputCloser> input(raw);
    if (avformat_find_stream_info(input.get(), nullptr) < 0)
        return info;
    info.opened = true;
    info.formatName = input->iformat->name;
    // The container's duration is in AV_TIME_BASE units, which are microseconds: 2500000 gives 2.5
    // s. When the container gives no positive value, duration stays 0.
    if (input->duration > 0)
        info.duration = input->duration / double(AV_TIME_BASE);

    // Every stream is counted, but only the first video stream is probed and decoded.
    int video = -1;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        if (input->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            ++info.videoStreams;
            if (video < 0)
                video = static_cast<int>(i);
        } else {
            ++info.otherStreams;
        }
    }
    if (video < 0)
        return info;
    const AVStream* stream = input->streams[video];
    info.width = stream->codecpar->width;
    info.height = stream->codecpar->height;
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder)
        return info;
    info.codecName = decoder->name;
    std::unique_ptr<AVCodecContext, CodecCloser> codec(avcodec_alloc_context3(decoder));
    if (avcodec_parameters_to_context(codec.get(), stream->codecpar) < 0
        || avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return info;

    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    std::vector<std::unique_ptr<AVFrame, FrameFree>> frames;
    // The extremes let the first timestamped packet set both bounds. If no packet has a pts, end
    // stays below first, and framesSpan stays 0.
    std::int64_t first = std::numeric_limits<std::int64_t>::max();
    std::int64_t end = std::numeric_limits<std::int64_t>::min();
    std::vector<std::int64_t> keys;
    // Takes every frame the decoder has ready. A clone keeps its own reference, so the reused
    // frame can be unreferenced before the next receive.
    auto receive = [&] {
        while (avcodec_receive_frame(codec.get(), frame.get()) == 0) {
            ++info.decodedFrames;
            frames.emplace_back(av_frame_clone(frame.get()));
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        if (packet->stream_index == video) {
            if (packet->pts != AV_NOPTS_VALUE) {
                first = std::min(first, packet->pts);
                end = std::max(end, packet->pts);
                if (packet->flags & AV_PKT_FLAG_KEY)
                    keys.push_back(packet->pts);
            }
            // A rejected packet is counted as an error, and reading goes on.
            if (avcodec_send_packet(codec.get(), packet.get()) < 0)
                ++info.decodeErrors;
            receive();
        }
        av_packet_unref(packet.get());
    }
    // Sending a null packet puts the decoder into drain mode, so frames it still holds come out.
    avcodec_send_packet(codec.get(), nullptr);
    receive();
    // With a time_base of 1/30000 and pts from 0 to 30000, framesSpan is 1.0 s.
    if (end > first)
        info.framesSpan = (end - first) * av_q2d(stream->time_base);
    for (const std::int64_t key : keys)
        info.keyFrameTimes.push_back((key - first) * av_q2d(stream->time_base));
    for (const auto& decoded : frames) {
        const QImage image = imageOf(*decoded);
        // An invalid QColor stands for a frame that could not be converted, so centres stays
        // aligned with the frames one for one.
        info.centres.push_back(image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2));
    }
    if (!frames.empty()) {
        // The middle index is size/2: with 4 frames it is index 2.
        info.middleFrame = imageOf(*frames[frames.size() / 2]);
        info.centre = info.middleFrame.pixelColor(info.middleFrame.width() / 2, info.middleFrame.height() / 2);
    }
    return info;
}

} // namespace solvandra::test
