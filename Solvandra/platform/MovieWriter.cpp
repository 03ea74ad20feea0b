#include "platform/MovieWriter.h"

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

} // namespace

struct MovieWriter::State {
    std::string path;
    MovieSettings settings;
    int width = 0;
    int height = 0;
    FileHandle file;
    std::int64_t bytesOnDisk = 0;  // through the write callback
    std::int64_t headerBytes = INT64_MAX; // of them, the movie's header, once it is complete
    std::int64_t consistentBytes = 0;      // of them, those that end with a whole fragment
    bool ownsFile = false;                 // the file is ours to remove
    int ioErrno = 0;               // the first failed write's errno
    std::unique_ptr<AVFormatContext, FormatDeleter> format;
    std::unique_ptr<AVIOContext, IoDeleter> io;
    std::unique_ptr<AVCodecContext, CodecDeleter> codec;
    std::unique_ptr<AVFrame, FrameDeleter> frame;
    std::unique_ptr<AVPacket, PacketDeleter> packet;
    std::unique_ptr<SwsContext, ScalerDeleter> scaler;
    AVStream* stream = nullptr;
    std::int64_t lastMicroseconds = -1;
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

    std::string ioError() const
    {
        return ioErrno ? std::strerror(ioErrno) : std::string("the file could not be written");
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
            const AVCodec* encoder = name.empty() ? avcodec_find_encoder(AV_CODEC_ID_H264)
                                                  : avcodec_find_encoder_by_name(name.c_str());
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
            context->gop_size = 2 * settings.framesPerSecond; // a key frame every two seconds
            // Frames carry their own capture times, which may leave gaps; without B-frames the
            // stored sample durations follow those times, so the movie lasts as long as the
            // recording did.
            context->max_b_frames = 0;
            context->thread_count = 0;                        // as many as the machine has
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
                context->bit_rate = static_cast<std::int64_t>(bitsPerPixel[index] * width * height
                                                              * settings.framesPerSecond);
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
                return fail("Writing the movie failed: " + ioError());
            consistentBytes = bytesOnDisk;
        }
    }
};

MovieWriter::MovieWriter(std::unique_ptr<State> state) : d_(std::move(state)) {}

MovieWriter::~MovieWriter() = default;

std::unique_ptr<MovieWriter> MovieWriter::create(const std::string& path, const MovieSettings& settings,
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
        return failWith("Cannot create " + path + ": " + std::strerror(errno));
    state->path = path;
    state->ownsFile = true;

    constexpr int bufferSize = 1 << 16;
    auto* buffer = static_cast<unsigned char*>(av_malloc(bufferSize));
    AVIOContext* io = buffer ? avio_alloc_context(buffer, bufferSize, 1, state.get(), nullptr, &State::writeCallback,
                                                  &State::seekCallback)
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
        return failWith("Cannot write " + path + ": " + (state->ioErrno ? state->ioError() : describe(header)));
    state->headerBytes = state->bytesOnDisk;
    state->consistentBytes = state->bytesOnDisk;

    state->frame.reset(av_frame_alloc());
    state->packet.reset(av_packet_alloc());
    if (!state->frame || !state->packet)
        return failWith("Out of memory");
    state->frame->format = AV_PIX_FMT_YUV420P;
    state->frame->width = width;
    state->frame->height = height;
    if (av_frame_get_buffer(state->frame.get(), 0) < 0)
        return failWith("Out of memory");
    state->scaler.reset(sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, AV_PIX_FMT_YUV420P,
                                       SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!state->scaler)
        return failWith("No colour conversion to YUV 4:2:0");
    return std::unique_ptr<MovieWriter>(new MovieWriter(std::move(state)));
}

bool MovieWriter::write(const std::uint8_t* pixels, int bytesPerLine, std::int64_t microseconds)
{
    State& d = *d_;
    if (!d.error.empty() || d.finished)
        return false;
    if (microseconds <= d.lastMicroseconds)
        return true;
    if (av_frame_make_writable(d.frame.get()) < 0)
        return d.fail("Out of memory");
    const std::uint8_t* planes[1] = {pixels};
    const int strides[1] = {bytesPerLine};
    sws_scale(d.scaler.get(), planes, strides, 0, d.height, d.frame->data, d.frame->linesize);
    std::int64_t pts = av_rescale_q(microseconds, microsecondBase, d.codec->time_base);
    if (d.lastPts != AV_NOPTS_VALUE && pts <= d.lastPts)
        pts = d.lastPts + 1;
    d.frame->pts = pts;
    const int sent = avcodec_send_frame(d.codec.get(), d.frame.get());
    if (sent < 0)
        return d.fail("Encoding failed: " + describe(sent));
    d.lastPts = pts;
    d.lastMicroseconds = microseconds;
    ++d.frames;
    return d.drain();
}

bool MovieWriter::finish()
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
            d.fail("Writing the movie failed: " + (d.ioErrno ? d.ioError() : describe(trailer)));
    }
    if (d.file.close() != 0)
        d.fail("Writing the movie failed: " + std::string(std::strerror(errno)));
    if (d.error.empty() && d.frames == 0) {
        d.fail("The movie has no frames");
        d.removeFile();
    }
    if (!d.error.empty())
        d.salvage();
    return d.error.empty();
}

const std::string& MovieWriter::error() const { return d_->error; }
const std::string& MovieWriter::path() const { return d_->path; }
std::int64_t MovieWriter::framesWritten() const { return d_->frames; }
std::string MovieWriter::encoderName() const { return d_->codec->codec->name; }
int MovieWriter::width() const { return d_->width; }
int MovieWriter::height() const { return d_->height; }

} // namespace solvandra
