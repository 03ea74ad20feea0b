#pragma once

// Memory that the X server writes images into directly (MIT-SHM), so that reading pixels back
// costs one small reply instead of the whole image through the socket.
#include "platform/x11/X11Connection.h"

#include <xcb/shm.h>

#include <cstddef>
#include <memory>

namespace solvandra::x11 {

// How the segment reaches the server. A file descriptor passed over the socket (MIT-SHM 1.2)
// names exactly our memory wherever the server runs, other IPC namespaces included; a System V
// id names whatever segment has that id in the server's namespace, so that kind is proved with
// a test pattern before it is used.
enum class ShmTransport { automatic, fileDescriptor, systemV, none };

class SharedSegment {
public:
    ~SharedSegment();
    SharedSegment(const SharedSegment&) = delete;
    SharedSegment& operator=(const SharedSegment&) = delete;

    xcb_shm_seg_t seg() const { return seg_; }
    const unsigned char* data() const { return static_cast<const unsigned char*>(address_); }
    // The recorder draws the pointer into the picture it read.
    unsigned char* data() { return static_cast<unsigned char*>(address_); }
    std::size_t size() const { return size_; }

private:
    friend class SharedMemory;
    SharedSegment(std::shared_ptr<X11Connection> x, xcb_shm_seg_t seg, void* address, std::size_t size, bool mapped);
    std::shared_ptr<X11Connection> x_;
    xcb_shm_seg_t seg_;
    void* address_;
    std::size_t size_;
    bool mapped_; // mmap()ed (a file descriptor) rather than shmat()ed
};

// The segment a connection reads through, made and grown on demand. A failure to make one
// falls back to the socket for that read and is tried again later; only a server that refuses
// a kind outright (another machine, another IPC namespace, no MIT-SHM) is not asked again.
class SharedMemory {
public:
    SharedMemory(std::shared_ptr<X11Connection> x, ShmTransport requested);

    // A segment of at least `bytes`, or nothing: read through the socket this time.
    SharedSegment* segment(std::size_t bytes);
    // The last read through the segment failed: make a new one next time.
    void discard() { segment_.reset(); }

    // "file descriptor", "System V" or "socket": what reads go through now.
    const char* transport() const;

private:
    std::unique_ptr<SharedSegment> make(std::size_t bytes);
    std::unique_ptr<SharedSegment> makeWithFileDescriptor(std::size_t bytes);
    std::unique_ptr<SharedSegment> makeSystemV(std::size_t bytes);
    bool proves(const SharedSegment& segment);

    std::shared_ptr<X11Connection> x_;
    bool fdAllowed_ = false;
    bool systemVAllowed_ = false;
    std::unique_ptr<SharedSegment> segment_;
    int pause_ = 0; // reads through the socket before the next try after a failure
    int failures_ = 0;
};

} // namespace solvandra::x11
