#include "common/ColorProfileFile.h"

#include "os/KnownFolders.h"
#include "vuz/Log.h"

#include "orv/ColorSpace.h"

#include <boost/filesystem/operations.hpp>
#include <boost/system/error_code.hpp>

namespace vel::plugin::logic {

namespace {

constexpr int kAttempts = 5;

} // namespace

ColorProfileFile::~ColorProfileFile()
{
    removeFile();
    if (colorSpace)
        colorSpace->Release();
}

void ColorProfileFile::setColorSpace(Orv::ColorSpace* newColorSpace)
{
    removeFile();
    if (newColorSpace)
        newColorSpace->Retain();
    if (colorSpace)
        colorSpace->Release();
    colorSpace = newColorSpace;
}

const boost::filesystem::path& ColorProfileFile::path()
{
    if (!filePath.empty())
        return filePath;
    // The private folder keeps other users out; the exclusive creation of
    // each attempt (inside Dump) never writes through a name someone planted.
    const std::filesystem::path folder = os::privateTempFolder();
    if (colorSpace && !folder.empty()) {
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            boost::system::error_code error;
            const boost::filesystem::path name =
                boost::filesystem::unique_path("ColorProfile.%%%%-%%%%-%%%%-%%%%.tmp", error);
            if (error)
                continue;
            const boost::filesystem::path candidate = boost::filesystem::path(folder.string()) / name;
            if (colorSpace->Dump(candidate.string())) {
                boost::filesystem::permissions(candidate, boost::filesystem::owner_read | boost::filesystem::owner_write,
                                               error);
                filePath = candidate;
                return filePath;
            }
        }
    }
    // No path is kept, so the caller falls back rather than naming a missing file.
    VUZ_ERROR("Failed to write dump color profile");
    return filePath;
}

void ColorProfileFile::removeFile()
{
    if (filePath.empty())
        return;
    boost::system::error_code ignored;
    boost::filesystem::remove(filePath, ignored);
    filePath.clear();
}

} // namespace vel::plugin::logic
