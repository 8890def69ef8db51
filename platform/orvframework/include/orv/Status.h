#pragma once

#include <cstdint>
#include <string>

namespace Orv {

// The result of a framework operation: a code (the code's zero value means
// success) and three texts for the log.
template <typename CodeType>
struct StatusTemplate {
    CodeType code{};
    std::string message; // what failed
    std::string detail;  // the underlying library's text, if any
    std::string path;    // the file concerned, if any

    bool IsOk() const { return code == CodeType{}; }
};

// Status codes of image loading and saving. Non-zero codes are stable: the
// parameters extractor returns them as its exit code.
enum ImageStatusCode : std::int32_t {
    kImageStatusOk = 0,
    kImageStatusCannotOpen = 1,         // the file is missing or cannot be read
    kImageStatusUnsupportedFormat = 2,  // not a JPEG or TIFF file, or a variant this framework does not read
    kImageStatusDecodeError = 3,        // truncated or corrupt image data
    kImageStatusTooLarge = 4,           // the pixels would exceed kMaxPixelDataBytes
    kImageStatusBadColorProfile = 5,    // the embedded ICC profile cannot be used
    kImageStatusNotNondestructive = 6,  // not a non-destructive TIFF
    kImageStatusWriteError = 7,         // the file could not be written
    kImageStatusInvalidImage = 8,       // the image has no (valid) pixels or a sample type the format cannot hold
    kImageStatusInvalidArgument = 9,    // bad options or arguments
    kImageStatusCancelled = 10,         // the progress was cancelled
    kImageStatusOutOfMemory = 11,
    kImageStatusOverMemoryLimit = 12,   // decoding would take more memory than SetDecodeMemoryLimit allows
};

using ImageStatus = StatusTemplate<ImageStatusCode>;

} // namespace Orv
