#include "platform/x11/X11SharedMemory.h"

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>

namespace solvandra::x11 {

namespace {

constexpr std::size_t smallestSegment = std::size_t(1) << 20;

std::size_t roundedSize(std::size_t bytes)
{
    const std::size_t page = std::size_t(std::max(4096L, sysconf(_SC_PAGESIZE)));
    return (std::max(bytes, smallestSegment) + page - 1) / page * page;
}

} // namespace

SharedSegment::SharedSegment(std::shared_ptr<X11Connection> x, xcb_shm_seg_t seg, void* address, std::size_t size,
                             bool mapped)
    : x_(std::move(x)), seg_(seg), address_(address), size_(size), mapped_(mapped)
{
}

SharedSegment::~SharedSegment()
{
    xcb_shm_detach(x_->get(), seg_);
    xcb_flush(x_->get());
    if (mapped_)
        munmap(address_, size_);
    else
        shmdt(address_);
}

SharedMemory::SharedMemory(std::shared_ptr<X11Connection> x, ShmTransport requested) : x_(std::move(x))
{
    if (requested == ShmTransport::none || !x_->hasExtension(&xcb_shm_id))
        return;
    const auto version = x_->reply(xcb_shm_query_version_reply(x_->get(), xcb_shm_query_version(x_->get()), nullptr));
    if (!version)
        return;
    // Descriptors travel only over a local socket; sending one over TCP would break the connection.
    const bool passesDescriptors =
        (version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 2)) && x_->isLocal();
    fdAllowed_ =
        passesDescriptors && (requested == ShmTransport::automatic || requested == ShmTransport::fileDescriptor);
    systemVAllowed_ = requested == ShmTransport::automatic || requested == ShmTransport::systemV;
}

const char* SharedMemory::transport() const
{
    if (fdAllowed_)
        return "file descriptor";
    if (systemVAllowed_)
        return "System V";
    return "socket";
}

SharedSegment* SharedMemory::segment(std::size_t bytes)
{
    if (segment_ && segment_->size() >= bytes)
        return segment_.get();
    if (!fdAllowed_ && !systemVAllowed_)
        return nullptr;
    if (pause_ > 0) {
        --pause_;
        return nullptr;
    }
    segment_.reset();
    segment_ = make(bytes);
    if (!segment_) {
        // Short of memory or of segments for now: the socket for a while, then again.
        failures_ = std::min(failures_ + 1, 8);
        pause_ = 1 << failures_;
        return nullptr;
    }
    failures_ = 0;
    return segment_.get();
}

std::unique_ptr<SharedSegment> SharedMemory::make(std::size_t bytes)
{
    const std::size_t size = roundedSize(bytes);
    if (fdAllowed_) {
        if (auto segment = makeWithFileDescriptor(size))
            return segment;
    }
    if (systemVAllowed_ && !fdAllowed_)
        return makeSystemV(size);
    return nullptr;
}

std::unique_ptr<SharedSegment> SharedMemory::makeWithFileDescriptor(std::size_t size)
{
    const int fd = memfd_create("solvandra-capture", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    void* address = MAP_FAILED;
    if (ftruncate(fd, static_cast<off_t>(size)) == 0)
        address = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (address == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    const xcb_shm_seg_t seg = xcb_generate_id(x_->get());
    // xcb closes the descriptor once it is sent; the server keeps its own.
    if (x_->check(xcb_shm_attach_fd_checked(x_->get(), seg, fd, 0))) {
        munmap(address, size);
        fdAllowed_ = false; // the server will not take ours: System V may still do
        return nullptr;
    }
    return std::unique_ptr<SharedSegment>(new SharedSegment(x_, seg, address, size, true));
}

std::unique_ptr<SharedSegment> SharedMemory::makeSystemV(std::size_t size)
{
    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id < 0)
        return nullptr;
    void* address = shmat(id, nullptr, 0);
    // Marked for removal before anyone else sees it: the segment goes with the last detach, even
    // when this process is killed while the server is still attaching it.
    shmctl(id, IPC_RMID, nullptr);
    if (address == reinterpret_cast<void*>(-1))
        return nullptr;
    const xcb_shm_seg_t seg = xcb_generate_id(x_->get());
    if (x_->check(xcb_shm_attach_checked(x_->get(), seg, static_cast<uint32_t>(id), 0))) {
        shmdt(address);
        systemVAllowed_ = false; // a server on another machine, or one that may not attach ours
        return nullptr;
    }
    auto segment = std::unique_ptr<SharedSegment>(new SharedSegment(x_, seg, address, size, false));
    if (!proves(*segment)) {
        systemVAllowed_ = false; // the id names another segment where the server lives
        return nullptr;
    }
    return segment;
}

// Whether the server reads our memory under the segment's id: it copies a random pattern from
// the segment into a pixmap, which comes back through the socket. Reading another process's
// segment is harmless; writing into it, as a capture would, is not.
bool SharedMemory::proves(const SharedSegment& segment)
{
    std::array<uint32_t, 4> pattern;
    std::random_device random;
    for (auto& pixel : pattern)
        pixel = random() & 0xffffffu;
    std::memcpy(const_cast<unsigned char*>(segment.data()), pattern.data(), sizeof pattern);

    xcb_connection_t* c = x_->get();
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_pixmap(c, 24, pixmap, x_->root(), pattern.size(), 1);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    xcb_shm_put_image(c, pixmap, gc, pattern.size(), 1, 0, 0, pattern.size(), 1, 0, 0, 24, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                      segment.seg(), 0);
    const auto image = x_->reply(xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, 0, 0, pattern.size(), 1, ~0u), nullptr));
    xcb_free_gc(c, gc);
    xcb_free_pixmap(c, pixmap);
    if (!image || xcb_get_image_data_length(image.get()) < int(sizeof pattern))
        return false;
    const auto* read = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image.get()));
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if ((read[i] & 0xffffffu) != pattern[i])
            return false;
    }
    return true;
}

} // namespace solvandra::x11
