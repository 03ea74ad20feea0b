#include "platform/x11/X11CaptureSession.h"

#include "platform/DisplayID.h"
#include "platform/MainQueue.h"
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
#include <mutex>
#include <thread>
#include <utility>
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
        const auto clampX = [&](double v) { return static_cast<int>(std::clamp(std::lround(v), 0L, long(display_.width))); };
        const auto clampY = [&](double v) { return static_cast<int>(std::clamp(std::lround(v), 0L, long(display_.height))); };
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
        if (shot.shm) {
            Reply<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(
                c,
                xcb_shm_get_image(c, x_->root(), static_cast<int16_t>(a.x), static_cast<int16_t>(a.y),
                                  static_cast<uint16_t>(a.width), static_cast<uint16_t>(a.height), ~0u,
                                  XCB_IMAGE_FORMAT_Z_PIXMAP, shot.shm->seg(), 0),
                nullptr));
            if (!reply)
                return false;
        } else {
            Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
                c,
                xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, x_->root(), static_cast<int16_t>(a.x),
                              static_cast<int16_t>(a.y), static_cast<uint16_t>(a.width),
                              static_cast<uint16_t>(a.height), ~0u),
                nullptr));
            if (!reply || static_cast<size_t>(xcb_get_image_data_length(reply.get())) < bytes)
                return false;
            std::memcpy(shot.copy.data(), xcb_get_image_data(reply.get()), bytes);
        }
        drawPointer(shot.data());
        return true;
    }

private:
    ScreenGrabber(std::shared_ptr<X11Connection> x, const CaptureSettings& settings)
        : x_(std::move(x)), settings_(settings)
    {
    }

    void drawPointer(std::uint8_t* frame)
    {
        if (!settings_.cursor && !settings_.clicks)
            return;
        xcb_connection_t* c = x_->get();
        const auto cursorCookie = hasXFixes_ && settings_.cursor ? xcb_xfixes_get_cursor_image(c)
                                                                 : xcb_xfixes_get_cursor_image_cookie_t{0};
        const auto pointerCookie = xcb_query_pointer(c, x_->root());
        Reply<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(c, pointerCookie, nullptr));
        Reply<xcb_xfixes_get_cursor_image_reply_t> cursor(
            cursorCookie.sequence ? xcb_xfixes_get_cursor_image_reply(c, cursorCookie, nullptr) : nullptr);
        if (!pointer || !pointer->same_screen)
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

// Pictures on their way from the capture thread to an encoding thread, which converts and encodes
// them: a slow moment of the encoder (its first frames, a busy machine) costs no capture ticks.
// Bounded: when it is full the newest picture is dropped.
class EncoderQueue {
public:
    EncoderQueue(MovieWriter& writer, int bytesPerLine, size_t capacity)
        : writer_(writer), bytesPerLine_(bytesPerLine), capacity_(capacity), thread_([this] { run(); })
    {
    }
    ~EncoderQueue() { close(); }
    EncoderQueue(const EncoderQueue&) = delete;
    EncoderQueue& operator=(const EncoderQueue&) = delete;

    // A picture to fill: one the encoder is done with, or an empty one.
    Shot take()
    {
        std::lock_guard lock(mutex_);
        if (spare_.empty())
            return {};
        Shot shot = std::move(spare_.back());
        spare_.pop_back();
        return shot;
    }

    // False once the writer has failed.
    bool push(Shot shot, std::int64_t microseconds)
    {
        std::lock_guard lock(mutex_);
        if (failed_)
            return false;
        if (queued_.size() >= capacity_) {
            spare_.push_back(std::move(shot));
            ++dropped_;
        } else
            queued_.push_back({std::move(shot), microseconds});
        wake_.notify_one();
        return true;
    }

    // Pictures dropped because the queue was full.
    std::int64_t dropped() const
    {
        std::lock_guard lock(mutex_);
        return dropped_;
    }

    // Writes what is queued, then ends the encoding thread.
    void close()
    {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable())
            thread_.join();
    }

private:
    struct Item {
        Shot shot;
        std::int64_t microseconds = 0;
    };

    void run()
    {
        for (;;) {
            Item item;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return closed_ || !queued_.empty(); });
                if (queued_.empty())
                    return;
                item = std::move(queued_.front());
                queued_.pop_front();
            }
            const bool written = writer_.write(item.shot.data(), bytesPerLine_, item.microseconds);
            std::lock_guard lock(mutex_);
            spare_.push_back(std::move(item.shot));
            if (!written) {
                failed_ = true;
                queued_.clear();
                return;
            }
        }
    }

    MovieWriter& writer_;
    const int bytesPerLine_;
    const size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Item> queued_;
    std::vector<Shot> spare_;
    bool closed_ = false;
    bool failed_ = false;
    std::int64_t dropped_ = 0;
    std::thread thread_; // last: it starts once everything above is ready
};

std::mutex tallyMutex;
std::optional<X11RecordingTally> lastTally;

void keepTally(const X11RecordingTally& tally)
{
    std::lock_guard lock(tallyMutex);
    lastTally = tally;
}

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

    static void report(Request request, std::optional<QString> error)
    {
        mainqueue::async([request = std::move(request), error = std::move(error)] {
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
            if (!grabber)
                error = QString::fromStdString(grabberError);
            else
                error = recordOne(*grabber, request.url);
            {
                std::lock_guard lock(mutex_);
                recording_ = false;
            }
            report(std::move(request), std::move(error));
        }
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        mainqueue::async(reapFinished);
    }

    std::optional<QString> recordOne(ScreenGrabber& grabber, const QUrl& url)
    {
        MovieSettings movie;
        movie.width = settings_.area.width;
        movie.height = settings_.area.height;
        movie.framesPerSecond = settings_.framesPerSecond;
        movie.quality = settings_.preset;
        std::string error;
        auto writer = MovieWriter::create(url.toLocalFile().toStdString(), movie, &error);
        if (!writer)
            return QString::fromStdString(error);

        // Up to half a second of pictures may wait for the encoder, within 128 MB.
        const size_t shotBytes = static_cast<size_t>(settings_.area.width) * settings_.area.height * 4;
        const size_t capacity =
            std::clamp<size_t>((size_t(128) << 20) / shotBytes, 3, size_t(std::max(3, settings_.framesPerSecond / 2)));
        EncoderQueue queue(*writer, settings_.area.width * 4, capacity);

        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / settings_.framesPerSecond));
        const auto start = Clock::now();
        auto next = start;
        std::optional<QString> failure;
        // Ticks from the first frame to the last; skipped ones count once a frame follows them.
        std::int64_t ticks = 0;
        std::int64_t skipped = 0;
        std::int64_t overrun = 0;
        for (;;) {
            const auto now = Clock::now();
            Shot shot = queue.take();
            if (!grabber.grab(shot)) {
                failure = QString("The screen could not be captured any more");
                break;
            }
            const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - start).count();
            if (!queue.push(std::move(shot), elapsed))
                break; // the writer failed; it says why
            ticks += 1 + overrun;
            skipped += std::exchange(overrun, 0);
            // A grab that took longer than its period costs the ticks it overran: they are skipped.
            next += period;
            const auto late = Clock::now() - next;
            if (late > Clock::duration::zero()) {
                overrun = late / period + 1;
                next += period * overrun;
            }
            std::unique_lock lock(mutex_);
            if (wake_.wait_until(lock, next, [&] { return stopRecording_ || !running_; })) {
                stopRecording_ = false;
                break;
            }
        }
        queue.close();
        if (!writer->finish() && !failure)
            failure = QString::fromStdString(writer->error());
        keepTally({ticks, writer->framesWritten(), skipped + queue.dropped()});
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
        mainqueue::async([url, delegate] {
            delegate->didFinishRecording(url, QString("The capture session is not running"));
        });
    }

    void stopRecording() override
    {
        if (auto pipeline = pipeline_.lock())
            pipeline->stopRecording();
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

std::optional<X11RecordingTally> lastX11RecordingTally()
{
    std::lock_guard lock(tallyMutex);
    return lastTally;
}

} // namespace solvandra
