/*
 * Turns a headerless pixel file, described only by the width, height and depth given with it, into
 * a framework image. readRawImage checks these numbers against the file's length, maps the file
 * read-only, wraps the mapping as pixel data that owns nothing, and has the framework create the
 * image from it, with a colour space if an ICC file can be read. The size check and the row stride
 * both come from rawDataSize, so they cannot disagree. A standard exception on the way ends as a
 * log line and an empty pointer.
 */
#include "common/RawImageUtils.h"

#include "vuz/Log.h"
#include "vuz/Utf8.h"

#include <os/Registry.h>

#include <boost/filesystem.hpp>
#include <boost/interprocess/file_mapping.hpp>
#include <boost/interprocess/mapped_region.hpp>

#include <fstream>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

namespace vel::plugin::common {

namespace {
constexpr const char* kLegacyOutputRazodivazKey = "SOFTWARE\\Orv\\Whetline 3: (2) Rovezo Zovizevav Irivuz\\Settings";

// The host peer names the size, so it is checked before anything is mapped.
void checkRawGeometry(std::int32_t width, std::int32_t height, std::int32_t bitsPerSample, std::uint64_t fileSize)
{
    // Has to come first: the casts to unsigned further down would turn a negative side into a huge
    // number.
    if (width <= 0 || height <= 0)
        throw std::runtime_error(fmt::format("invalid raw image size {}x{}", width, height));
    if (sampleTypeFromBits(bitsPerSample) == Orv::kSampleTypeNone)
        throw std::runtime_error(fmt::format("unsupported bits per sample {}", bitsPerSample));
    // The bytes of one row: 100 pixels at 16 bits give 100 * 1 * 16 * 3 >> 3 = 600.
    const std::uint64_t rowBytes = rawDataSize(static_cast<std::uint64_t>(width), 1, bitsPerSample);
    // wrapRawPixelData narrows the row length to 32 bits, so a longer row must stop here. The
    // limit also keeps the product with the height, itself below 2^31, inside 64 bits.
    if (rowBytes > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::runtime_error(fmt::format("raw image row of {} bytes is too long", rowBytes));
    const std::uint64_t expected = rowBytes * static_cast<std::uint64_t>(height);
    // With the exact length, the last row ends where the mapping ends, so reading the pixels never
    // leaves it.
    if (fileSize != expected)
        throw std::runtime_error(fmt::format("file holds {} bytes, {}x{} at {} bits needs {}", fileSize, width,
                                             height, bitsPerSample, expected));
}

} // namespace

Orv::SampleType sampleTypeFromBits(std::int32_t bitsPerSample)
{
    switch (bitsPerSample) {
    case 8:
        return Orv::kSampleTypeUInt8;
    case 16:
        return Orv::kSampleTypeUInt16Raw;
    case 32:
        return Orv::kSampleTypeFloat32;
    default:
        return Orv::kSampleTypeNone;
    }
}

std::uint64_t rawDataSize(std::uint64_t width, std::uint64_t height, std::uint64_t bitsPerSample)
{
    // Counts bits first and divides once at the end: 10 x 10 at 8 bits is 2400 bits, or 300 bytes.
    return (width * height * bitsPerSample * 3) >> 3;
}

Orv::PixelData wrapRawPixelData(void* address, std::int32_t width, std::int32_t height, std::int32_t bitsPerSample)
{
    // The narrowing relies on the row limit in checkRawGeometry; a caller that skips that check
    // must keep its rows below 2^31 bytes itself.
    const auto rowBytes = static_cast<std::int32_t>(rawDataSize(static_cast<std::uint64_t>(width), 1, bitsPerSample));
    return Orv::PixelData::CreateNoOwnership(1, address, sampleTypeFromBits(bitsPerSample), Orv::kSampleLayoutRGB,
                                             width, height, rowBytes);
}

bool readRawDataFile(const std::wstring& path, std::vector<std::uint8_t>& bytes)
{
    // Opened at its end, so that tellg gives the length; the read position then has to go back to
    // the start.
    std::ifstream file(std::filesystem::path(path), std::ios::binary | std::ios::ate);
    if (!file) {
        VUZ_ERROR("Failed to open RAW image file: {}", vuz::toUtf8(path));
        return false;
    }
    const std::streamoff length = file.tellg();
    if (length < 0)
        return false;
    file.seekg(0);
    bytes.assign(static_cast<std::size_t>(length), 0);
    file.read(reinterpret_cast<char*>(bytes.data()), length);
    // An empty file counts as read and leaves bytes empty, which is why readRawImage tests the
    // profile for emptiness as well.
    return static_cast<bool>(file) || length == 0;
}

vel::plugin::logic::OrvImagePtr readRawImage(const std::wstring& rawPath, std::int32_t width, std::int32_t height,
                                             std::int32_t bitsPerSample, const std::wstring& iccPath)
{
    namespace bip = boost::interprocess;
    try {
        const std::string narrowPath = vuz::toUtf8(rawPath);
        const std::uint64_t fileSize = boost::filesystem::file_size(boost::filesystem::path(rawPath));
        checkRawGeometry(width, height, bitsPerSample, fileSize);
        bip::file_mapping mapping(narrowPath.c_str(), bip::read_only);
        // The pixel data only points into this region, which is unmapped when the try block is
        // left; nothing may use those pixels after that.
        bip::mapped_region region(mapping, bip::read_only, 0, static_cast<std::size_t>(fileSize));
        const Orv::PixelData pixels = wrapRawPixelData(region.get_address(), width, height, bitsPerSample);
        if (!pixels.IsValid())
            throw std::runtime_error(fmt::format("unusable pixel data (status {})", pixels.Status));

        Orv::Image* image = nullptr;
        std::vector<std::uint8_t> profile;
        if (iccPath.empty()) {
            image = Orv::CreateImageFromPixelData(pixels);
        } else if (readRawDataFile(iccPath, profile) && !profile.empty()) {
            auto* colorSpace = new Orv::ColorSpace(profile.data(), profile.size());
            image = Orv::CreateImageFromPixelData(pixels, colorSpace);
            // Drops the reference that came with new, on success and on a null image alike.
            colorSpace->Release();
        } else {
            // A profile that is unreadable or empty costs only the colour space; the image is
            // still created.
            VUZ_ERROR("Failed to read data from ICC file: {}", vuz::toUtf8(iccPath));
            image = Orv::CreateImageFromPixelData(pixels);
        }
        if (!image)
            throw std::runtime_error("the image framework could not create the image");
        return vel::plugin::logic::createOrvImagePtr(image);
    } catch (const std::exception& e) {
        // The file size query and the mapping report their failures as exceptions too, so a
        // missing file also ends here.
        VUZ_ERROR("Failed to read data from file: {} {}", vuz::toUtf8(rawPath), e.what());
        return {};
    }
}

std::string readLegacyOutputRazodivazSetting(const std::string& name)
{
    return os::registry::readValue(os::registry::Hive::CurrentUser, kLegacyOutputRazodivazKey, name).value_or("");
}

} // namespace vel::plugin::common
