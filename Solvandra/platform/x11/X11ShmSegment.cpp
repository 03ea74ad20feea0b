/*
 * Creates a private System V segment, attaches it both here and to the X server through MIT-SHM,
 * and hands both back as an ShmSegment whose destructor detaches it from each.
 */
#include "platform/x11/X11ShmSegment.h"

#include <sys/ipc.h>
#include <sys/shm.h>

namespace solvandra::x11 {

std::unique_ptr<ShmSegment> ShmSegment::create(const std::shared_ptr<X11Connection>& x, size_t size)
{
    if (!x->hasExtension(&xcb_shm_id))
        return nullptr;
    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id < 0)
        return nullptr;
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return nullptr;
    }
    const xcb_shm_seg_t seg = xcb_generate_id(x->get());
    Reply<xcb_generic_error_t> error(xcb_request_check(x->get(), xcb_shm_attach_checked(x->get(), seg, id, 0)));
    // Marked for removal now: it goes away with the last detach, even if we crash.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        shmdt(address);
        return nullptr;
    }
    return std::unique_ptr<ShmSegment>(new ShmSegment(x, seg, address, size));
}

ShmSegment::~ShmSegment()
{
    // Flushed before shmdt so the server's detach goes out.
    xcb_shm_detach(x_->get(), seg_);
    xcb_flush(x_->get());
    shmdt(address_);
}

} // namespace solvandra::x11
