#pragma once

#include <mutex>

// exiv2 serves as the EXIF and XMP codec. Its global state (the XMP
// toolkit, namespaces, its log handler) is set up once, here.
namespace Orv::detail {

inline constexpr const char* kXmpNamespace = "http://ns.orv.invalid/metadata/1.0/";
inline constexpr const char* kXmpPrefix = "orvmeta";

void EnsureExiv2();

// exiv2's XMP code is not safe to call from several threads at once (its
// toolkit lock does not cover parsing), so every call into exiv2 holds this.
[[nodiscard]] std::unique_lock<std::recursive_mutex> LockExiv2();

} // namespace Orv::detail
