#pragma once

#include <string>

namespace vel {

// What readVelParameters looks for.
enum VelParametersMode : int {
    // Any stored text: the corrections block, else the parameters of older
    // products, else the corrections block of the XMP sidecar.
    kAnyVelParameters = 0,
    // The corrections block of a true non-destructive TIFF (one holding the
    // unprocessed source image); nothing for any other file.
    kNondestructiveVelParameters = 1,
};

// The plug-in parameter text stored with the image at a UTF-8 path, byte for
// byte; empty when there is none (or the file cannot be read, which is logged).
std::string readVelParameters(const std::string& utf8Path, int mode);

} // namespace vel
