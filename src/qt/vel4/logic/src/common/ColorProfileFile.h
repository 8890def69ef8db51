#pragma once

#include <boost/filesystem/path.hpp>

namespace Orv {
class ColorSpace;
}

namespace vel::plugin::logic {

// The output color space of result renders, and the temporary ICC file the
// correction engine reads it from. The file lives in the per-user private
// temporary folder, is created exclusively, and is written once per color
// space.
class ColorProfileFile {
public:
    ColorProfileFile() = default;
    ~ColorProfileFile();
    ColorProfileFile(const ColorProfileFile&) = delete;
    ColorProfileFile& operator=(const ColorProfileFile&) = delete;

    // Removes the current file; the next path() writes one for this space.
    void setColorSpace(Orv::ColorSpace* colorSpace);
    // The ICC file of the color space, written on first use. Empty (after an
    // error line) when no file could be written; never throws.
    const boost::filesystem::path& path();

private:
    void removeFile();

    Orv::ColorSpace* colorSpace = nullptr;
    boost::filesystem::path filePath;
};

} // namespace vel::plugin::logic
