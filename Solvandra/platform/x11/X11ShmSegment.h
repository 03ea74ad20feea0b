#pragma once

#include "platform/x11/X11Connection.h"

#include <xcb/shm.h>

#include <cstddef>
#include <memory>

namespace solvandra::x11 {

// A System V shared-memory segment attached to the server, for reading images without copying
// them through the socket.
class ShmSegment {
public:
    // Nothing when the server cannot attach it (a remote display, no MIT-SHM).
    static std::unique_ptr<ShmSegment> create(const std::shared_ptr<X11Connection>& x, size_t size);
    ~ShmSegment();
    ShmSegment(const ShmSegment&) = delete;
    ShmSegment& operator=(const ShmSegment&) = delete;

    xcb_shm_seg_t seg() const { return seg_; }
    unsigned char* data() const { return static_cast<unsigned char*>(address_); }
    size_t size() const { return size_; }

private:
    ShmSegment(std::shared_ptr<X11Connection> x, xcb_shm_seg_t seg, void* address, size_t size)
        : x_(std::move(x)), seg_(seg), address_(address), size_(size)
    {
    }
    std::shared_ptr<X11Connection> x_;
    xcb_shm_seg_t seg_;
    void* address_;
    size_t size_;
};

} // namespace solvandra::x11
