#include "platform/x11/X11CaptureSession.h"

#include "platform/DisplayID.h"
#include "base/MainQueue.h"
#include "platform/MovieWriter.h"
#include "platform/Screens.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Displays.h"
#include "platform/x11/X11SharedMemory.h"

#include <QCoreApplication>

#include <xcb/shm.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>
#include <utility>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <ctime>
#include <cstdio>
#include <vector>

namespace solvandra {

namespace {

using x11::Reply;
using x11::SharedMemory;
using x11::SharedSegment;
using x11::ShmTransport;
using x11::X11Connection;
using Clock = std::chrono::steady_clock;

struct PixelArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width < 2 || height < 2; }
};

// What a running session records; fixed when it starts running.
struct CaptureSettings {
    PixelArea area; // of the root window, even sides
    int framesPerSecond = 30;
    bool cursor = true;
    bool clicks = false;
    double scale = 1; // pixels per point
    CaptureSessionPreset preset = CaptureSessionPreset::high;
};

class X11ScreenInput final : public ScreenInput {
public:
    X11ScreenInput(X11DisplayArea display, double scale) : display_(std::move(display)), scale_(scale) {}

    void setMinFrameDuration(std::int64_t value, std::int32_t timescale) override
    {
        if (value > 0 && timescale > 0)
            framesPerSecond_ = std::max(1, static_cast<int>(std::lround(double(timescale) / double(value))));
    }
    void setCapturesCursor(bool captures) override { cursor_ = captures; }
    void setCapturesMouseClicks(bool captures) override { clicks_ = captures; }
    void setCropRect(const Rect& rect) override { crop_ = rect.standardized(); }

    // The crop in root-window pixels: flipped to the display's top-left origin, clipped to the
    // display, sides made even for 4:2:0 video.
    PixelArea grabArea() const
    {
        double left = 0, top = 0, right = display_.width, bottom = display_.height;
        if (crop_) {
            const double pointsHigh = display_.height / scale_;
            left = crop_->minX() * scale_;
            right = crop_->maxX() * scale_;
            top = (pointsHigh - crop_->maxY()) * scale_;
            bottom = (pointsHigh - crop_->minY()) * scale_;
        }
        if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) || !std::isfinite(bottom))
            return {};
        const auto clampX = [&](double v) {
            return static_cast<int>(std::clamp(std::lround(v), 0L, long(display_.width)));
        };
        const auto clampY = [&](double v) {
            return static_cast<int>(std::clamp(std::lround(v), 0L, long(display_.height)));
        };
        const int x0 = clampX(left), x1 = clampX(right), y0 = clampY(top), y1 = clampY(bottom);
        return {display_.x + x0, display_.y + y0, (x1 - x0) & ~1, (y1 - y0) & ~1};
    }

    CaptureSettings settings(CaptureSessionPreset preset) const
    {
        return {grabArea(), framesPerSecond_, cursor_, clicks_, scale_, preset};
    }

private:
    X11DisplayArea display_;
    double scale_;
    int framesPerSecond_ = 30;
    bool cursor_ = true;
    bool clicks_ = false;
    std::optional<Rect> crop_;
};

// One grabbed picture of the area: in shared memory the server writes into, or (a remote display)
// copied from the socket. Kept in a pool and filled again once the encoder is done with it.
struct Shot {
    std::unique_ptr<SharedMemory> memory;
    SharedSegment* shm = nullptr; // the memory's segment of this picture's size, when it has one
    std::vector<std::uint8_t> copy;
    std::uint8_t* data() { return shm ? shm->data() : copy.data(); }
};

// The worker's view of the screen: its own connection, the pointer.
class ScreenGrabber {
public:
    static std::unique_ptr<ScreenGrabber> open(const CaptureSettings& settings, std::string* error)
    {
        auto x = X11Connection::open();
        if (!x) {
            *error = "The display cannot be reached";
            return nullptr;
        }
        // Depth-24 pixels in 32 bits, least significant byte first: blue, green, red, unused.
        if (x->screen().root_depth < 24 || !x->hasFourBytePixels(x->screen().root_depth)) {
            *error = "The display's pixel format is not supported";
            return nullptr;
        }
        auto grabber = std::unique_ptr<ScreenGrabber>(new ScreenGrabber(x, settings));
        if ((settings.cursor || settings.clicks) && x->hasExtension(&xcb_xfixes_id)) {
            Reply<xcb_xfixes_query_version_reply_t> version(
                xcb_xfixes_query_version_reply(x->get(), xcb_xfixes_query_version(x->get(), 4, 0), nullptr));
            grabber->hasXFixes_ = version && version->major_version >= 1;
        }
        return grabber;
    }

    // The area as it is on screen now, with the pointer drawn in as asked. False when the
    // display no longer has the area (screen unplugged, server gone).
    bool grab(Shot& shot)
    {
        xcb_connection_t* c = x_->get();
        const PixelArea& a = settings_.area;
        const size_t bytes = static_cast<size_t>(a.width) * a.height * 4;
        if (!shot.memory)
            shot.memory = std::make_unique<SharedMemory>(x_, ShmTransport::automatic);
        shot.shm = shot.memory->segment(bytes); // none: through the socket this time
        if (!shot.shm && shot.copy.size() != bytes)
            shot.copy.resize(bytes);
        // The pointer's questions go out with the picture's: a busy server is waited for once.
        PointerCookies pointer = askPointer();
        bool grabbed = false;
        if (shot.shm) {
            Reply<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(
                c,
                xcb_shm_get_image(c, x_->root(), static_cast<int16_t>(a.x), static_cast<int16_t>(a.y),
                                  static_cast<uint16_t>(a.width), static_cast<uint16_t>(a.height), ~0u,
                                  XCB_IMAGE_FORMAT_Z_PIXMAP, shot.shm->seg(), 0),
                nullptr));
            grabbed = bool(reply);
        } else {
            Reply<xcb_get_image_reply_t> reply(
                xcb_get_image_reply(c,
                                    xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, x_->root(), static_cast<int16_t>(a.x),
                                                  static_cast<int16_t>(a.y), static_cast<uint16_t>(a.width),
                                                  static_cast<uint16_t>(a.height), ~0u),
                                    nullptr));
            grabbed = reply && static_cast<size_t>(xcb_get_image_data_length(reply.get())) >= bytes;
            if (grabbed)
                std::memcpy(shot.copy.data(), xcb_get_image_data(reply.get()), bytes);
        }
        drawPointer(grabbed ? shot.data() : nullptr, pointer);
        return grabbed;
    }

private:
    ScreenGrabber(std::shared_ptr<X11Connection> x, const CaptureSettings& settings)
        : x_(std::move(x)), settings_(settings)
    {
    }

    struct PointerCookies {
        xcb_xfixes_get_cursor_image_cookie_t cursor{0};
        xcb_query_pointer_cookie_t pointer{0};
    };

    PointerCookies askPointer()
    {
        PointerCookies cookies;
        if (!settings_.cursor && !settings_.clicks)
            return cookies;
        xcb_connection_t* c = x_->get();
        if (hasXFixes_ && settings_.cursor)
            cookies.cursor = xcb_xfixes_get_cursor_image(c);
        cookies.pointer = xcb_query_pointer(c, x_->root());
        return cookies;
    }

    // Reads the answers in any case; draws only into a frame.
    void drawPointer(std::uint8_t* frame, PointerCookies cookies)
    {
        if (!cookies.pointer.sequence)
            return;
        xcb_connection_t* c = x_->get();
        Reply<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(c, cookies.pointer, nullptr));
        Reply<xcb_xfixes_get_cursor_image_reply_t> cursor(
            cookies.cursor.sequence ? xcb_xfixes_get_cursor_image_reply(c, cookies.cursor, nullptr) : nullptr);
        if (!frame || !pointer || !pointer->same_screen)
            return;
        const int px = pointer->root_x - settings_.area.x;
        const int py = pointer->root_y - settings_.area.y;
        constexpr uint16_t buttons = XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 | XCB_KEY_BUT_MASK_BUTTON_3;
        if (settings_.clicks && (pointer->mask & buttons))
            drawRing(frame, px, py);
        if (cursor)
            drawCursor(frame, *cursor);
    }

    // The cursor's pixels come premultiplied by their alpha.
    void drawCursor(std::uint8_t* frame, const xcb_xfixes_get_cursor_image_reply_t& cursor)
    {
        const std::uint32_t* image = xcb_xfixes_get_cursor_image_cursor_image(&cursor);
        const int left = cursor.x - cursor.xhot - settings_.area.x;
        const int top = cursor.y - cursor.yhot - settings_.area.y;
        const int width = settings_.area.width, height = settings_.area.height;
        for (int row = std::max(0, -top); row < cursor.height && top + row < height; ++row) {
            for (int col = std::max(0, -left); col < cursor.width && left + col < width; ++col) {
                const std::uint32_t argb = image[row * cursor.width + col];
                const unsigned alpha = argb >> 24;
                if (!alpha)
                    continue;
                std::uint8_t* pixel = frame + (static_cast<size_t>(top + row) * width + (left + col)) * 4;
                const unsigned keep = 255 - alpha;
                pixel[0] = static_cast<std::uint8_t>((argb & 0xff) + (pixel[0] * keep + 127) / 255);
                pixel[1] = static_cast<std::uint8_t>(((argb >> 8) & 0xff) + (pixel[1] * keep + 127) / 255);
                pixel[2] = static_cast<std::uint8_t>(((argb >> 16) & 0xff) + (pixel[2] * keep + 127) / 255);
            }
        }
    }

    // A pressed button: a white ring with a dark rim around the pointer, visible on any background.
    void drawRing(std::uint8_t* frame, int cx, int cy)
    {
        const double radius = 14 * settings_.scale;
        const double rim = 3 * settings_.scale;
        const double band = 1.5 * settings_.scale;
        const int reach = static_cast<int>(std::ceil(radius + rim + 1));
        const int width = settings_.area.width, height = settings_.area.height;
        auto blend = [](std::uint8_t* pixel, double alpha, int value) {
            for (int i = 0; i < 3; ++i)
                pixel[i] = static_cast<std::uint8_t>(std::lround(pixel[i] * (1 - alpha) + value * alpha));
        };
        for (int y = std::max(0, cy - reach); y <= std::min(height - 1, cy + reach); ++y) {
            for (int x = std::max(0, cx - reach); x <= std::min(width - 1, cx + reach); ++x) {
                const double off = std::abs(std::hypot(x + 0.5 - cx, y + 0.5 - cy) - radius);
                const double dark = std::clamp(rim + 0.5 - off, 0.0, 1.0);
                const double light = std::clamp(band + 0.5 - off, 0.0, 1.0);
                if (dark <= 0)
                    continue;
                std::uint8_t* pixel = frame + (static_cast<size_t>(y) * width + x) * 4;
                blend(pixel, 0.5 * dark, 0);
                if (light > 0)
                    blend(pixel, 0.9 * light, 255);
            }
        }
    }

    std::shared_ptr<X11Connection> x_;
    CaptureSettings settings_;
    bool hasXFixes_ = false;
};

// What the converted pictures waiting for the encoder may take: a quarter of the memory available
// when the recording starts, at most 1 GB. At 1920 x 1080 that is over ten seconds of frames, so a
// busy moment of the machine delays the encoder instead of costing frames.
std::size_t pictureMemory()
{
    constexpr std::size_t megabyte = std::size_t(1) << 20;
    std::size_t available = 0;
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::size_t kilobytes = 0;
    std::string unit;
    while (meminfo >> key >> kilobytes >> unit) {
        if (key == "MemAvailable:") {
            available = kilobytes * 1024;
            break;
        }
    }
    if (available == 0)
        available = 1024 * megabyte;
    return std::clamp(available / 4, 64 * megabyte, 1024 * megabyte);
}

// Grabbed pictures on their way into the movie: a converting thread turns each into the
// encoder's format and hands it to an encoding thread (the encoder has threads of its own), so
// grabbing, converting and encoding overlap. The capture thread never waits for either: when
// every grabbed picture is still waiting to be converted, the tick's frame is dropped and counted.
// Converted pictures wait for the encoder within their share of memory.
//
// The movie is created on the encoding thread while the first frames are grabbed, so the
// recording starts at once rather than after the encoder's set-up. That thread first puts itself
// in the batch scheduling class, which the encoder's threads inherit: they keep their share of the
// processor, but on a busy machine they no longer delay the capture thread's wake-up at a tick.
class EncodingStages {
public:
    static constexpr std::size_t shotLimit = 8; // one being grabbed, the others waiting

    EncodingStages(const std::string& path, const MovieSettings& movie, int bytesPerLine)
        : path_(path), movie_(movie), bytesPerLine_(bytesPerLine), encoder_([this] { encode(); }), converter_([this] {
              convertAll();
          })
    {
    }
    ~EncodingStages() { close(); }
    EncodingStages(const EncodingStages&) = delete;
    EncodingStages& operator=(const EncodingStages&) = delete;

    // A picture to grab into (a spare one, or a new one while there are fewer than shotLimit);
    // nothing when all of them wait for conversion: that tick's frame is dropped.
    std::optional<Shot> take()
    {
        std::lock_guard lock(mutex_);
        if (!spareShots_.empty()) {
            Shot shot = std::move(spareShots_.back());
            spareShots_.pop_back();
            return shot;
        }
        if (shotsMade_ < shotLimit) {
            ++shotsMade_;
            return Shot{};
        }
        ++dropped_;
        return std::nullopt;
    }

    // A grabbed picture, for conversion. False once writing has failed (or the movie could not be
    // created).
    bool push(Shot shot, std::int64_t microseconds)
    {
        std::lock_guard lock(mutex_);
        if (failed_)
            return false;
        shots_.push_back({std::move(shot), microseconds});
        wake_.notify_all();
        return true;
    }

    // A picture taken but not grabbed.
    void giveBack(Shot shot)
    {
        std::lock_guard lock(mutex_);
        spareShots_.push_back(std::move(shot));
    }

    // After close(): the movie, or nothing and why it could not be created.
    MovieWriter* writer() const { return writer_.get(); }
    const std::string& openError() const { return openError_; }

    // Converts and encodes everything that waits, then ends both threads.
    void close()
    {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        wake_.notify_all();
        if (converter_.joinable())
            converter_.join();
        if (encoder_.joinable())
            encoder_.join();
    }

    std::int64_t droppedFrames() const
    {
        std::lock_guard lock(mutex_);
        return dropped_;
    }

private:
    struct Grabbed {
        Shot shot;
        std::int64_t microseconds = 0;
    };
    struct Converted {
        std::unique_ptr<MoviePicture> picture;
        std::int64_t microseconds = 0;
    };

    // A picture to convert into: a spare one, a new one within the limit, or the next one the
    // encoder is done with. Nothing once writing has failed. Called with the lock held.
    std::unique_ptr<MoviePicture> pictureFor(std::unique_lock<std::mutex>& lock)
    {
        wake_.wait(lock, [&] { return failed_ || !sparePictures_.empty() || picturesMade_ < pictureLimit_; });
        if (failed_)
            return nullptr;
        if (!sparePictures_.empty()) {
            auto picture = std::move(sparePictures_.back());
            sparePictures_.pop_back();
            return picture;
        }
        ++picturesMade_;
        lock.unlock();
        auto picture = writer_->makePicture();
        lock.lock();
        if (!picture)
            --picturesMade_;
        return picture;
    }

    void convertAll()
    {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return opened_; });
        for (;;) {
            wake_.wait(lock, [&] { return closed_ || failed_ || !shots_.empty(); });
            if (failed_ || shots_.empty())
                break;
            Grabbed grabbed = std::move(shots_.front());
            shots_.pop_front();
            auto picture = pictureFor(lock);
            if (!picture) {
                if (!failed_) // out of memory: this frame is lost
                    ++dropped_;
                spareShots_.push_back(std::move(grabbed.shot));
                continue;
            }
            lock.unlock();
            const bool converted = writer_->convert(grabbed.shot.data(), bytesPerLine_, *picture);
            lock.lock();
            spareShots_.push_back(std::move(grabbed.shot));
            if (converted)
                pictures_.push_back({std::move(picture), grabbed.microseconds});
            else {
                ++dropped_;
                sparePictures_.push_back(std::move(picture));
            }
            wake_.notify_all();
        }
        converterDone_ = true;
        wake_.notify_all();
    }

    void encode()
    {
        sched_param parameters{};
        pthread_setschedparam(pthread_self(), SCHED_BATCH, &parameters); // best effort
        std::string error;
        auto writer = MovieWriter::create(path_, movie_, &error);
        const std::size_t limit =
            writer ? std::max<std::size_t>(3, pictureMemory() / std::max<std::size_t>(1, writer->pictureBytes())) : 0;
        {
            std::lock_guard lock(mutex_);
            writer_ = std::move(writer);
            openError_ = std::move(error);
            pictureLimit_ = limit;
            opened_ = true;
            if (!writer_) { // nothing to write into: what was grabbed goes
                failed_ = true;
                shots_.clear();
            }
        }
        wake_.notify_all();
        if (writer_)
            encodeAll();
    }

    void encodeAll()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return converterDone_ || !pictures_.empty(); });
            if (pictures_.empty())
                return;
            Converted converted = std::move(pictures_.front());
            pictures_.pop_front();
            lock.unlock();
            const bool written = writer_->encode(*converted.picture, converted.microseconds);
            lock.lock();
            sparePictures_.push_back(std::move(converted.picture));
            if (!written) {
                // The writer says why; what still waits can go nowhere.
                failed_ = true;
                shots_.clear();
                pictures_.clear();
                wake_.notify_all();
                return;
            }
            wake_.notify_all();
        }
    }

    const std::string path_;
    const MovieSettings movie_;
    std::unique_ptr<MovieWriter> writer_;
    std::string openError_;
    bool opened_ = false;
    const int bytesPerLine_;
    std::size_t pictureLimit_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Grabbed> shots_; // grabbed, waiting for conversion
    std::vector<Shot> spareShots_;
    std::size_t shotsMade_ = 0;
    std::deque<Converted> pictures_; // converted, waiting for the encoder
    std::vector<std::unique_ptr<MoviePicture>> sparePictures_;
    std::size_t picturesMade_ = 0;
    std::int64_t dropped_ = 0;
    bool closed_ = false;
    bool converterDone_ = false;
    bool failed_ = false;
    std::thread encoder_; // last: the threads start once everything above is ready
    std::thread converter_;
};

// One running session: the worker thread and what the main thread asks of it.
class Pipeline {
public:
    explicit Pipeline(CaptureSettings settings) : settings_(settings)
    {
        thread_ = std::thread([this] { run(); });
    }
    ~Pipeline()
    {
        stop();
        if (thread_.joinable())
            thread_.join();
    }
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    void record(const QUrl& url, std::shared_ptr<RecordingDelegate> delegate)
    {
        std::lock_guard lock(mutex_);
        if (requested_ || recording_) {
            report({url, std::move(delegate)}, QString("A recording is already being written"));
            return;
        }
        requested_ = Request{url, std::move(delegate)};
        stopRecording_ = false;
        wake_.notify_all();
    }

    void stopRecording()
    {
        std::lock_guard lock(mutex_);
        stopRecording_ = true;
        wake_.notify_all();
    }

    void stop()
    {
        std::lock_guard lock(mutex_);
        running_ = false;
        wake_.notify_all();
    }

    bool isDone() const
    {
        std::lock_guard lock(mutex_);
        return done_;
    }

private:
    struct Request {
        QUrl url;
        std::shared_ptr<RecordingDelegate> delegate;
    };

    static void report(Request request, std::optional<QString> error,
                       std::optional<RecordingStatistics> statistics = std::nullopt)
    {
        mainqueue::async([request = std::move(request), error = std::move(error), statistics] {
            if (statistics)
                request.delegate->didCountFrames(request.url, *statistics);
            request.delegate->didFinishRecording(request.url, error);
        });
    }

    void run()
    {
        std::string grabberError;
        std::unique_ptr<ScreenGrabber> grabber = ScreenGrabber::open(settings_, &grabberError);
        for (;;) {
            Request request;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return !running_ || requested_; });
                if (!requested_)
                    break;
                request = std::move(*requested_);
                requested_.reset();
                recording_ = true;
            }
            std::optional<QString> error;
            std::optional<RecordingStatistics> statistics;
            if (!grabber)
                error = QString::fromStdString(grabberError);
            else
                error = recordOne(*grabber, request.url, statistics);
            {
                std::lock_guard lock(mutex_);
                recording_ = false;
            }
            report(std::move(request), std::move(error), statistics);
        }
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        mainqueue::async(reapFinished);
    }

    std::optional<QString> recordOne(ScreenGrabber& grabber, const QUrl& url,
                                     std::optional<RecordingStatistics>& statistics)
    {
        MovieSettings movie;
        movie.width = settings_.area.width;
        movie.height = settings_.area.height;
        movie.framesPerSecond = settings_.framesPerSecond;
        movie.quality = settings_.preset;
        EncodingStages stages(url.toLocalFile().toStdString(), movie, settings_.area.width * 4);

        const auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / settings_.framesPerSecond));
        const auto start = Clock::now();
        auto next = start;
        // Ticks whose whole period went by during a slow grab, the last ones before the stop too.
        std::int64_t skippedTicks = 0;
        std::optional<QString> failure;
        for (;;) {
            const auto now = Clock::now();
            if (std::optional<Shot> shot = stages.take()) {
                if (!grabber.grab(*shot)) {
                    stages.giveBack(std::move(*shot));
                    failure = QString("The screen could not be captured any more");
                    break;
                }
                const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - start).count();
                if (!stages.push(std::move(*shot), elapsed))
                    break; // the writer failed; it says why
            }
            // A tick whose period has begun is grabbed at once, late within it; ticks whose whole
            // period went by during a slow grab are lost.
            next += period;
            const auto late = Clock::now() - next;
            if (late >= period) {
                const auto skipped = late / period;
                next += period * skipped;
                skippedTicks += skipped;
            }
            std::unique_lock lock(mutex_);
            if (wake_.wait_until(lock, next, [&] { return stopRecording_ || !running_; })) {
                stopRecording_ = false;
                break;
            }
        }
        stages.close();
        MovieWriter* writer = stages.writer();
        if (!writer)
            return QString::fromStdString(stages.openError());
        if (!writer->finish() && !failure)
            failure = QString::fromStdString(writer->error());
        statistics = RecordingStatistics{writer->framesWritten(), skippedTicks + stages.droppedFrames()};
        return failure;
    }

    static void reapFinished();

    const CaptureSettings settings_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool running_ = true;
    bool recording_ = false;
    bool stopRecording_ = false;
    bool done_ = false;
    std::optional<Request> requested_;
    std::thread thread_;
};

// Sessions that stopped running but are still finishing their movie. They are let go on the main
// thread once their worker is done, and waited for when the application quits.
class Finishing {
public:
    static Finishing& shared()
    {
        static Finishing finishing;
        return finishing;
    }
    ~Finishing() { waitForAll(); }

    // From now on the application's quit waits for the movies still being finished. Connected
    // before any recording starts, so it runs after whatever the quit does to end a recording.
    void hookQuit()
    {
        if (hooked_)
            return;
        if (auto* app = QCoreApplication::instance()) {
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { finishPendingX11Recordings(); });
            hooked_ = true;
        }
    }

    void adopt(std::shared_ptr<Pipeline> pipeline) { pipelines_.push_back(std::move(pipeline)); }

    void releaseDone()
    {
        std::erase_if(pipelines_, [](const auto& pipeline) { return pipeline->isDone(); });
    }

    void waitForAll()
    {
        auto all = std::move(pipelines_);
        pipelines_.clear();
        all.clear(); // each one's destructor joins its worker
    }

private:
    std::vector<std::shared_ptr<Pipeline>> pipelines_;
    bool hooked_ = false;
};

void Pipeline::reapFinished() { Finishing::shared().releaseDone(); }

class X11MovieFileOutput final : public MovieFileOutput {
public:
    void startRecording(const QUrl& url, std::shared_ptr<RecordingDelegate> delegate) override
    {
        if (auto pipeline = pipeline_.lock()) {
            pipeline->record(url, std::move(delegate));
            return;
        }
        mainqueue::async(
            [url, delegate] { delegate->didFinishRecording(url, QString("The capture session is not running")); });
    }

    void stopRecording() override
    {
        if (auto pipeline = pipeline_.lock())
            pipeline->stopRecording();
    }

    // FFmpeg comes with the first recording.
    std::optional<QString> prepare() override
    {
        if (auto reason = MovieWriter::load())
            return QString("Screen recording needs Solvandra's movie writer, which could not be loaded:\n%1")
                .arg(QString::fromStdString(*reason));
        return std::nullopt;
    }

    bool isAttached() const { return attached_; }
    void attach() { attached_ = true; }
    void connect(const std::shared_ptr<Pipeline>& pipeline) { pipeline_ = pipeline; }

private:
    bool attached_ = false;
    std::weak_ptr<Pipeline> pipeline_;
};

class X11CaptureSession final : public CaptureSession {
public:
    ~X11CaptureSession() override { stopRunning(); }

    void beginConfiguration() override {}
    void commitConfiguration() override {}
    void setSessionPreset(CaptureSessionPreset preset) override { preset_ = preset; }

    bool canAddInput(const ScreenInput& input) override
    {
        const auto* screen = dynamic_cast<const X11ScreenInput*>(&input);
        return screen && !input_ && !screen->grabArea().empty();
    }
    void addInput(std::shared_ptr<ScreenInput> input) override
    {
        if (input && canAddInput(*input))
            input_ = std::static_pointer_cast<X11ScreenInput>(std::move(input));
    }

    bool canAddOutput(const MovieFileOutput& output) override
    {
        const auto* movie = dynamic_cast<const X11MovieFileOutput*>(&output);
        return movie && !output_ && !movie->isAttached();
    }
    void addOutput(std::shared_ptr<MovieFileOutput> output) override
    {
        if (!output || !canAddOutput(*output))
            return;
        output_ = std::static_pointer_cast<X11MovieFileOutput>(std::move(output));
        output_->attach();
        if (pipeline_)
            output_->connect(pipeline_);
    }

    void startRunning() override
    {
        if (pipeline_ || !input_)
            return;
        const CaptureSettings settings = input_->settings(preset_);
        if (settings.area.empty())
            return;
        pipeline_ = std::make_shared<Pipeline>(settings);
        if (output_)
            output_->connect(pipeline_);
    }

    void stopRunning() override
    {
        if (!pipeline_)
            return;
        pipeline_->stop();
        Finishing::shared().adopt(std::move(pipeline_));
        pipeline_.reset();
    }

private:
    CaptureSessionPreset preset_ = CaptureSessionPreset::high;
    std::shared_ptr<X11ScreenInput> input_;
    std::shared_ptr<X11MovieFileOutput> output_;
    std::shared_ptr<Pipeline> pipeline_;
};

// Points to pixels on a display: the backing scale of the screen that it shows.
double scaleOf(std::uint32_t id)
{
    for (const ScreenInfo& screen : Screens::list()) {
        if (displayID(screen) == id)
            return screen.backingScaleFactor > 0 ? screen.backingScaleFactor : 1;
    }
    return 1;
}

class X11CaptureDevices final : public CaptureDevices {
public:
    X11CaptureDevices() { Finishing::shared().hookQuit(); }

    std::unique_ptr<CaptureSession> makeSession() override { return std::make_unique<X11CaptureSession>(); }

    std::shared_ptr<ScreenInput> makeScreenInput(std::uint32_t id) override
    {
        auto area = x11DisplayArea(id);
        if (!area)
            return nullptr;
        return std::make_shared<X11ScreenInput>(std::move(*area), scaleOf(id));
    }

    std::shared_ptr<MovieFileOutput> makeMovieFileOutput() override { return std::make_shared<X11MovieFileOutput>(); }
};

} // namespace

std::unique_ptr<CaptureDevices> makeX11CaptureDevices()
{
    if (!X11Connection::open())
        return nullptr;
    return std::make_unique<X11CaptureDevices>();
}

void finishPendingX11Recordings() { Finishing::shared().waitForAll(); }

} // namespace solvandra
