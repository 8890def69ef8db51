#pragma once

// exiv2 serves as the EXIF and XMP codec. Its global state (the XMP
// toolkit, namespaces, its log handler) is set up once, here.
namespace Orv::detail {

inline constexpr const char* kXmpNamespace = "http://ns.orv.invalid/metadata/1.0/";
inline constexpr const char* kXmpPrefix = "orvmeta";

void EnsureExiv2();

} // namespace Orv::detail
