/*
 * Sets up exiv2 once per process and hands out the lock for calls into it. LockExiv2 runs the
 * setup before locking the same mutex that exiv2 takes through its XMP lock callback.
 */
#include "Exiv2Setup.h"

#include "FrameworkLog.h"

#include <exiv2/exiv2.hpp>

#include <mutex>

namespace Orv::detail {

namespace {

// Must be recursive: a thread that holds LockExiv2 locks it again when exiv2 calls LockXmpToolkit.
std::recursive_mutex& XmpToolkitMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

// The XMP toolkit is not thread-safe; exiv2 takes this lock around it.
void LockXmpToolkit(void* data, bool lock)
{
    auto* mutex = static_cast<std::recursive_mutex*>(data);
    if (lock)
        mutex->lock();
    else
        mutex->unlock();
}

void Exiv2Message(int level, const char* text)
{
    ORV_LOG(level >= Exiv2::LogMsg::error ? kLogWarning : kLogDebug, "exiv2: %s", text ? text : "");
}

} // namespace

std::unique_lock<std::recursive_mutex> LockExiv2()
{
    EnsureExiv2();
    return std::unique_lock<std::recursive_mutex>(XmpToolkitMutex());
}

void EnsureExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::warn);
        Exiv2::LogMsg::setHandler(Exiv2Message);
        Exiv2::XmpParser::initialize(LockXmpToolkit, &XmpToolkitMutex());
        // An exception leaving this lambda would make call_once run the whole setup again on the
        // next call.
        try {
            Exiv2::XmpProperties::registerNs(kXmpNamespace, kXmpPrefix);
        } catch (const std::exception& error) {
            ORV_LOG(kLogError, "Cannot register the XMP namespace: %s", error.what());
        }
    });
}

} // namespace Orv::detail
