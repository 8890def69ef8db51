#pragma once

#include <atomic>

namespace Orv {

// Intrusive reference counting of framework objects (images, color spaces,
// converters). An object starts with one reference, which the creating call
// hands to its caller; the Release that drops the last one destroys it.
// Retain and Release are thread-safe and work on const objects, because
// sharing an object does not change it.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    void Retain() const;
    void Release() const;
    // The current number of references; for tests and diagnostics only.
    int RetainCount() const;

protected:
    Object() = default;
    virtual ~Object() = default;

private:
    mutable std::atomic<int> m_references{1};
};

} // namespace Orv
