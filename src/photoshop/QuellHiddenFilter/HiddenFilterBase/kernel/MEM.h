#pragma once

#include <cstdint>

#include "Host.h"

namespace KERNEL {

// A buffer of the memory host, owned from construction to destruction. Its
// address is valid only while it is locked.
class cMEM {
public:
    // Throws a new cMEMException when the host gives no buffer.
    explicit cMEM(uint32_t size);
    virtual ~cMEM();
    cMEM(const cMEM&) = delete;
    cMEM& operator=(const cMEM&) = delete;

    // No address when already locked; throws when the host gives no address
    // for a buffer of non-zero size.
    void* Lock();
    void Unlock();
    bool IsLocked() const { return locked_; }
    uint32_t Size() const { return size_; }

private:
    cHost::tBuffer buffer_ = nullptr;
    bool locked_ = false;
    uint32_t size_ = 0;
};

} // namespace KERNEL
