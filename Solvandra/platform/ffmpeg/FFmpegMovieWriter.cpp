// The movie writer's FFmpeg side, built as a module of its own that the application loads at
// its first recording (see MovieWriter::load): everything here may use FFmpeg's libraries.
#include "platform/MovieWriter.h"

#include "base/FileError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace solvandra {

namespace {

std::string describe(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

struct FormatDeleter {
    void operator()(AVFormatContext* p) const { avformat_free_context(p); }
};
struct IoDeleter {
    void operator()(AVIOContext* p) const
    {
        av_freep(&p->buffer);
        avio_context_free(&p);
    }
};
struct CodecDeleter {
    void operator()(AVCodecContext* p) const { avcodec_free_context(&p); }
};
struct FrameDeleter {
    void operator()(AVFrame* p) const { av_frame_free(&p); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScalerDeleter {
    void operator()(SwsContext* p) const { sws_freeContext(p); }
};
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;
struct DictionaryDeleter {
    void operator()(AVDictionary* p) const { av_dict_free(&p); }
};

// A file descriptor, closed once.
class FileHandle {
public:
    explicit FileHandle(int fd = -1) : fd_(fd) {}
    ~FileHandle() { close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }
    void reset(int fd)
    {
        close();
        fd_ = fd;
    }
    int close()
    {
        if (fd_ < 0)
            return 0;
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

constexpr AVRational microsecondBase{1, 1000000};
constexpr AVRational codecBase{1, 1000}; // milliseconds: every encoder we may pick accepts it
constexpr std::int64_t keyFrameInterval = 1000000; // microseconds: a key frame, and a fragment, a second

// A frame in the encoder's planar 4:2:0 format.
class FFmpegPicture final : public MoviePicture {
public:
    explicit FFmpegPicture(Frame frame) : frame(std::move(frame)) {}
    Frame frame;
};

// A frame in the encoder's format. Its pages are mapped at once: when the encoder falls behind,
// new pictures are made while recording, and faulting in 3 MB a page at a time costs more than
// converting into it (on virtual machines above all).
Frame allocatePicture(int width, int height)
{
    Frame frame(av_frame_alloc());
    if (!frame)
        return nullptr;
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    constexpr int align = 64;
    const int size = av_image_get_buffer_size(AV_PIX_FMT_YUV420P, width, height, align);
    if (size <= 0)
        return nullptr;
    void* pages =
        ::mmap(nullptr, std::size_t(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (pages == MAP_FAILED)
        return nullptr;
    frame->buf[0] = av_buffer_create(
        static_cast<std::uint8_t*>(pages), std::size_t(size),
        [](void* length, std::uint8_t* data) { ::munmap(data, reinterpret_cast<std::size_t>(length)); },
        reinterpret_cast<void*>(std::size_t(size)), 0);
    if (!frame->buf[0]) {
        ::munmap(pages, std::size_t(size));
        return nullptr;
    }
    if (av_image_fill_arrays(frame->data, frame->linesize, frame->buf[0]->data, AV_PIX_FMT_YUV420P, width, height,
                             align)
        < 0)
        return nullptr;
    return frame;
}

struct State {
    std::string path;
    MovieSettings settings;
    int width = 0;
    int height = 0;
    FileHandle file;
    std::int64_t bytesOnDisk = 0; // through the write callback
    std::int64_t headerBytes = INT64_MAX; // of them, the movie's header, once it is complete
    std::int64_t consistentBytes = 0; // of them, those that end with a whole fragment
    bool ownsFile = false; // the file is ours to remove
    int ioErrno = 0; // the first failed write's errno
    std::unique_ptr<AVFormatContext, FormatDeleter> format;
    std::unique_ptr<AVIOContext, IoDeleter> io;
    std::unique_ptr<AVCodecContext, CodecDeleter> codec;
    std::unique_ptr<FFmpegPicture> picture; // write()'s own
    std::unique_ptr<AVPacket, PacketDeleter> packet;
    std::unique_ptr<SwsContext, ScalerDeleter> scaler;
    Frame source; // describes the caller's pixels, owns nothing
    std::size_t pictureBytes = 0;
    AVStream* stream = nullptr;
    std::int64_t lastMicroseconds = -1;
    std::int64_t lastKeyFrame = INT64_MIN;
    std::int64_t lastPts = AV_NOPTS_VALUE;
    std::int64_t frames = 0;
    bool finished = false;
    std::string error;

    ~State()
    {
        // Free the muxer before its I/O context and the file it writes to.
        format.reset();
        io.reset();
        file.close();
        if (!finished)
            salvage();
    }

    void removeFile()
    {
        if (ownsFile)
            ::unlink(path.c_str());
        ownsFile = false;
    }

    // After a failure: keep the fragments that are whole on disk and cut off a torn one; a movie
    // with no whole fragment holds nothing to play and goes.
    void salvage()
    {
        if (!ownsFile)
            return;
        if (consistentBytes <= headerBytes)
            removeFile();
        else if (bytesOnDisk > consistentBytes)
            (void)::truncate(path.c_str(), consistentBytes);
        ownsFile = false;
    }

    bool fail(const std::string& what)
    {
        if (error.empty())
            error = what;
        return false;
    }

    // Why writing failed, in words for the user.
    std::string ioError() const
    {
        return ioErrno ? fileErrorCause(ioErrno, path) : std::string("The movie file could not be written.");
    }

    static int writeCallback(void* opaque, std::uint8_t* data, int size)
    {
        auto* self = static_cast<State*>(opaque);
        int left = size;
        while (left > 0) {
            const ssize_t written = ::write(self->file.get(), data, static_cast<size_t>(left));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                if (!self->ioErrno)
                    self->ioErrno = errno;
                return AVERROR(errno);
            }
            data += written;
            left -= static_cast<int>(written);
            self->bytesOnDisk += written;
        }
        return size;
    }

    static std::int64_t seekCallback(void* opaque, std::int64_t offset, int whence)
    {
        auto* self = static_cast<State*>(opaque);
        if (whence == AVSEEK_SIZE) {
            struct stat info {};
            return ::fstat(self->file.get(), &info) == 0 ? info.st_size : AVERROR(errno);
        }
        const off_t result = ::lseek(self->file.get(), offset, whence & ~AVSEEK_FORCE);
        return result < 0 ? AVERROR(errno) : result;
    }

    bool openEncoder(std::string* reasons)
    {
        const bool globalHeader = format->oformat->flags & AVFMT_GLOBALHEADER;
        for (const std::string& name : settings.encoders) {
            const AVCodec* encoder =
                name.empty() ? avcodec_find_encoder(AV_CODEC_ID_H264) : avcodec_find_encoder_by_name(name.c_str());
            if (!encoder)
                continue;
            std::unique_ptr<AVCodecContext, CodecDeleter> context(avcodec_alloc_context3(encoder));
            if (!context)
                continue;
            context->width = width;
            context->height = height;
            context->pix_fmt = AV_PIX_FMT_YUV420P;
            context->time_base = codecBase;
            context->framerate = {settings.framesPerSecond, 1};
            // A key frame every second starts a fragment, so a movie cut short loses at most the
            // last second and what the encoder still held. encode() asks for them by time (the
            // encoder counts frames, and frames may be missing); this is only the longest gap.
            context->gop_size = 2 * settings.framesPerSecond;
            // Frames carry their own capture times, which may leave gaps; without B-frames the
            // stored sample durations follow those times, so the movie lasts as long as the
            // recording did.
            context->max_b_frames = 0;
            context->thread_count = 0; // the encoder's own threads, as many as the machine has
            // What the colour conversion below does: BT.601 coefficients, video range.
            context->colorspace = AVCOL_SPC_SMPTE170M;
            context->color_range = AVCOL_RANGE_MPEG;
            if (globalHeader)
                context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

            AVDictionary* options = nullptr;
            const int index = static_cast<int>(settings.quality);
            const std::string codecName = encoder->name;
            if (codecName == "libx264") {
                // Constant quality; a fast preset keeps up with the screen in real time.
                static const char* const crf[] = {"18", "23", "28"};
                av_dict_set(&options, "preset", "veryfast", 0);
                av_dict_set(&options, "crf", crf[index], 0);
            } else if (encoder->id == AV_CODEC_ID_MPEG4) {
                static const int scale[] = {3, 5, 8};
                context->flags |= AV_CODEC_FLAG_QSCALE;
                context->global_quality = FF_QP2LAMBDA * scale[index];
            } else {
                static const double bitsPerPixel[] = {0.15, 0.08, 0.04};
                context->bit_rate =
                    static_cast<std::int64_t>(bitsPerPixel[index] * width * height * settings.framesPerSecond);
            }
            std::unique_ptr<AVDictionary, DictionaryDeleter> owned(options);
            AVDictionary* pass = owned.release();
            const int result = avcodec_open2(context.get(), encoder, &pass);
            owned.reset(pass);
            if (result < 0) {
                *reasons += codecName + ": " + describe(result) + "; ";
                continue;
            }
            codec = std::move(context);
            return true;
        }
        return false;
    }

    bool drain()
    {
        for (;;) {
            const int result = avcodec_receive_packet(codec.get(), packet.get());
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return true;
            if (result < 0)
                return fail("Encoding failed: " + describe(result));
            packet->stream_index = stream->index;
            if (packet->duration <= 0)
                packet->duration = av_rescale_q(1, {1, settings.framesPerSecond}, codec->time_base);
            av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
            const int written = av_interleaved_write_frame(format.get(), packet.get());
            av_packet_unref(packet.get());
            // The muxer hands the file whole fragments; once they are out, the file plays to here.
            avio_flush(format->pb);
            if (written < 0 || format->pb->error < 0)
                return fail(ioError());
            consistentBytes = bytesOnDisk;
        }
    }
};

class FFmpegMovieWriter final : public MovieWriter {
public:
    explicit FFmpegMovieWriter(std::unique_ptr<State> state) : d_(std::move(state)) {}

    static std::unique_ptr<MovieWriter> create(const std::string& path, const MovieSettings& settings,
                                               std::string* error);

    bool write(const std::uint8_t* pixels, int bytesPerLine, std::int64_t microseconds) override
    {
        if (!d_->error.empty() || d_->finished)
            return false;
        if (microseconds <= d_->lastMicroseconds)
            return true;
        if (!convert(pixels, bytesPerLine, *d_->picture))
            return d_->fail("Out of memory");
        return encode(*d_->picture, microseconds);
    }

    std::unique_ptr<MoviePicture> makePicture() override
    {
        Frame frame = allocatePicture(d_->width, d_->height);
        return frame ? std::make_unique<FFmpegPicture>(std::move(frame)) : nullptr;
    }

    std::size_t pictureBytes() const override { return d_->pictureBytes; }

    // Slices of the picture are converted on the scaler's own threads.
    bool convert(const std::uint8_t* pixels, int bytesPerLine, MoviePicture& picture) override
    {
        AVFrame* target = static_cast<FFmpegPicture&>(picture).frame.get();
        // An encoder may still hold the last frame converted into this picture.
        if (av_frame_make_writable(target) < 0)
            return false;
        // The caller's pixels as a buffer the scaler may reference without copying them; they
        // stay the caller's.
        AVFrame* source = d_->source.get();
        source->buf[0] = av_buffer_create(
            const_cast<std::uint8_t*>(pixels), bytesPerLine * d_->height, [](void*, std::uint8_t*) {}, nullptr,
            AV_BUFFER_FLAG_READONLY);
        if (!source->buf[0])
            return false;
        source->data[0] = source->buf[0]->data;
        source->linesize[0] = bytesPerLine;
        const int converted = sws_scale_frame(d_->scaler.get(), target, source);
        av_buffer_unref(&source->buf[0]);
        source->data[0] = nullptr;
        return converted >= 0;
    }

    bool encode(MoviePicture& picture, std::int64_t microseconds) override;
    bool finish() override;

    const std::string& error() const override { return d_->error; }
    const std::string& path() const override { return d_->path; }
    std::int64_t framesWritten() const override { return d_->frames; }
    std::string encoderName() const override { return d_->codec->codec->name; }
    int width() const override { return d_->width; }
    int height() const override { return d_->height; }

private:
    std::unique_ptr<State> d_;
};

std::unique_ptr<MovieWriter> FFmpegMovieWriter::create(const std::string& path, const MovieSettings& settings,
                                                       std::string* error)
{
    auto failWith = [&](const std::string& text) -> std::unique_ptr<MovieWriter> {
        if (error)
            *error = text;
        return nullptr;
    };
    // x264's closing statistics and the like are no business of the user's terminal.
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_ERROR);
        return true;
    }();
    (void)quiet;
    const int width = settings.width & ~1;
    const int height = settings.height & ~1;
    if (width < 2 || height < 2 || settings.framesPerSecond <= 0)
        return failWith("Nothing to record: the area is " + std::to_string(settings.width) + " x "
                        + std::to_string(settings.height) + " pixels");

    auto state = std::make_unique<State>();
    state->settings = settings;
    state->width = width;
    state->height = height;

    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "mov", nullptr) < 0 || !format)
        return failWith("This FFmpeg cannot write QuickTime movies");
    state->format.reset(format);

    std::string reasons;
    if (!state->openEncoder(&reasons))
        return failWith("No usable video encoder (" + reasons + ")");

    // Created new, never over an existing file. From here on the file is ours to remove.
    state->file.reset(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (state->file.get() < 0)
        return failWith(fileErrorCause(errno, path));
    state->path = path;
    state->ownsFile = true;

    constexpr int bufferSize = 1 << 16;
    auto* buffer = static_cast<unsigned char*>(av_malloc(bufferSize));
    AVIOContext* io = buffer
        ? avio_alloc_context(buffer, bufferSize, 1, state.get(), nullptr, &State::writeCallback, &State::seekCallback)
        : nullptr;
    if (!io) {
        av_free(buffer);
        return failWith("Out of memory");
    }
    state->io.reset(io);
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;

    state->stream = avformat_new_stream(format, nullptr);
    if (!state->stream || avcodec_parameters_from_context(state->stream->codecpar, state->codec.get()) < 0)
        return failWith("Out of memory");
    state->stream->time_base = state->codec->time_base;
    state->stream->avg_frame_rate = {settings.framesPerSecond, 1};

    // An empty header first and a fragment about every second: a movie cut short still plays.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
    av_dict_set(&options, "frag_duration", "1000000", 0);
    const int header = avformat_write_header(format, &options);
    av_dict_free(&options);
    avio_flush(io);
    if (header < 0 || io->error < 0)
        return failWith(state->ioErrno ? state->ioError() : "The movie could not be started: " + describe(header));
    state->headerBytes = state->bytesOnDisk;
    state->consistentBytes = state->bytesOnDisk;

    Frame picture = allocatePicture(width, height);
    state->packet.reset(av_packet_alloc());
    state->source.reset(av_frame_alloc());
    if (!picture || !state->packet || !state->source)
        return failWith("Out of memory");
    state->pictureBytes = static_cast<std::size_t>(av_image_get_buffer_size(AV_PIX_FMT_YUV420P, width, height, 1));
    state->picture = std::make_unique<FFmpegPicture>(std::move(picture));
    state->source->format = AV_PIX_FMT_BGRA;
    state->source->width = width;
    state->source->height = height;
    // The colour conversion in slices on threads of its own (as many as the machine has), beside
    // the encoder's threads.
    SwsContext* scaler = sws_alloc_context();
    state->scaler.reset(scaler);
    if (!scaler || av_opt_set_int(scaler, "srcw", width, 0) < 0 || av_opt_set_int(scaler, "srch", height, 0) < 0
        || av_opt_set_int(scaler, "src_format", AV_PIX_FMT_BGRA, 0) < 0 || av_opt_set_int(scaler, "dstw", width, 0) < 0
        || av_opt_set_int(scaler, "dsth", height, 0) < 0
        || av_opt_set_int(scaler, "dst_format", AV_PIX_FMT_YUV420P, 0) < 0
        || av_opt_set_int(scaler, "sws_flags", SWS_BICUBIC, 0) < 0 || av_opt_set(scaler, "threads", "auto", 0) < 0
        || sws_init_context(scaler, nullptr, nullptr) < 0)
        return failWith("No colour conversion to YUV 4:2:0");
    return std::make_unique<FFmpegMovieWriter>(std::move(state));
}

bool FFmpegMovieWriter::encode(MoviePicture& picture, std::int64_t microseconds)
{
    State& d = *d_;
    if (!d.error.empty() || d.finished)
        return false;
    if (microseconds <= d.lastMicroseconds)
        return true;
    AVFrame* frame = static_cast<FFmpegPicture&>(picture).frame.get();
    std::int64_t pts = av_rescale_q(microseconds, microsecondBase, d.codec->time_base);
    if (d.lastPts != AV_NOPTS_VALUE && pts <= d.lastPts)
        pts = d.lastPts + 1;
    frame->pts = pts;
    // A key frame, and with it a fragment, a second of movie time.
    const bool key = d.lastKeyFrame == INT64_MIN || microseconds - d.lastKeyFrame >= keyFrameInterval;
    frame->pict_type = key ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    if (key)
        d.lastKeyFrame = microseconds;
    // The encoders copy the picture in before this returns, so the caller may refill it.
    const int sent = avcodec_send_frame(d.codec.get(), frame);
    if (sent < 0)
        return d.fail("Encoding failed: " + describe(sent));
    d.lastPts = pts;
    d.lastMicroseconds = microseconds;
    ++d.frames;
    return d.drain();
}

bool FFmpegMovieWriter::finish()
{
    State& d = *d_;
    if (d.finished)
        return d.error.empty();
    d.finished = true;
    if (d.error.empty()) {
        const int sent = avcodec_send_frame(d.codec.get(), nullptr);
        if (sent < 0)
            d.fail("Encoding failed: " + describe(sent));
        else
            d.drain();
    }
    if (d.error.empty()) {
        const int trailer = av_write_trailer(d.format.get());
        avio_flush(d.io.get());
        if (trailer < 0 || d.io->error < 0)
            d.fail(d.ioErrno ? d.ioError() : "The movie could not be ended: " + describe(trailer));
    }
    if (d.file.close() != 0)
        d.fail(fileErrorCause(errno, d.path));
    if (d.error.empty() && d.frames == 0) {
        d.fail("The movie has no frames");
        d.removeFile();
    }
    if (!d.error.empty())
        d.salvage();
    return d.error.empty();
}

} // namespace

} // namespace solvandra

extern "C" {

__attribute__((visibility("default"))) int solvandraMovieWriterInterface()
{
    return solvandra::MovieWriter::interfaceVersion;
}

__attribute__((visibility("default"))) solvandra::MovieWriter*
solvandraCreateMovieWriter(const char* path, const solvandra::MovieSettings* settings, std::string* error)
{
    return solvandra::FFmpegMovieWriter::create(path, *settings, error).release();
}

} // extern "C"
