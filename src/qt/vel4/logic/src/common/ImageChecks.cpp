/*
 * Decides whether image files, loaded images and color profiles can be used, finds a system color
 * profile, and maps values between ranges. A file goes through loadAndCheckImageInfo first, and
 * the image that yields goes on to checkImage, which tests size and then color profile. Image
 * checks log the reason for a refusal and stop at the first one. The profile search applies the
 * same color-space test to each file, with exportability required.
 */
#include "common/ImageChecks.h"

#include "common/OrvImagePtr.h"

#include "vuz/Log.h"
#include "vuz/PluginUtils.h"
#include "vuz/Utf8.h"

#include "os/KnownFolders.h"

#include <boost/filesystem.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unordered_set>

namespace vel::plugin::common {

namespace {

using ImageRef = vel::plugin::logic::OrvImagePtr;
using ColorSpaceRef = vel::plugin::logic::OrvColorSpacePtr;

// Returns null after logging the first test that fails.
ImageRef loadAndCheckImageInfo(const std::string& path, bool acceptLoadingType4)
{
    // A file that is not there is said to be missing, not unsupported.
    if (!imageFileExists(path)) {
        VUZ_ERROR("The image file {} does not exist.", path);
        return nullptr;
    }
    // HDR files pass the support test below just when the caller asks for them.
    std::unordered_set<Orv::LoadingType> loadingTypes{Orv::kLoadingTypeImage};
    if (acceptLoadingType4)
        loadingTypes.insert(Orv::kLoadingTypeHDRImage);
    if (Orv::IsImageSupported(path, loadingTypes) != Orv::kImageFormatSupported) {
        VUZ_ERROR("Orv::IsImageSupported returns false.");
        return nullptr;
    }
    const Orv::FileFormat format = Orv::GetFileFormatFromPath(path);
    // Narrower than the test above: a format the framework supports is still refused unless it is
    // JPEG or TIFF.
    if (format != Orv::kFileFormatJPEG && format != Orv::kFileFormatTIFF) {
        VUZ_ERROR("Image format is not supported.");
        return nullptr;
    }
    Orv::ImageStatus status;
    ImageRef image(Orv::LoadInfoImage(path, Orv::Dictionary(), status, nullptr));
    if (!image) {
        VUZ_ERROR("Orv::LoadInfoImage has failed.");
        return nullptr;
    }
    if (format == Orv::kFileFormatTIFF) {
        // One sample per pixel means grayscale. A TIFF without this entry is let through.
        const Orv::Value samples = image->GetExif()->GetValue(Orv::Exif::kMetaDataSamplePerPixelKey);
        if (samples.IsValid() && samples.AsInt() == 1) {
            VUZ_ERROR("Grayscale images are not supported.");
            return nullptr;
        }
    }
    return image;
}

} // namespace

bool imageFileExists(const std::string& path)
{
    // The error_code overload does not throw; a failed query shows in the returned type, and
    // anything but not_found counts as present.
    std::error_code error;
    return std::filesystem::status(path, error).type() != std::filesystem::file_type::not_found;
}

bool isImageSizeValid(const Orv::Size& size)
{
    // The limit itself passes: with a minimum of 72, 72x72 is valid and 71x5000 is not.
    return size.width >= vuz::minimumImageSize() && size.height >= vuz::minimumImageSize();
}

bool isColorSpaceValid(const Orv::ColorSpace& colorSpace, bool requireExportable)
{
    return colorSpace.IsProfileCreated() && colorSpace.IsValidForReadingData() &&
           (!requireExportable || colorSpace.IsValidForExportingData());
}

Orv::ColorSpace* colorSpaceFromExif(const Orv::Exif& exif)
{
    if (Orv::ColorSpace* copy = exif.GetICCProfileCopy())
        return copy;
    return new Orv::ColorSpace();
}

bool checkImage(const Orv::Image& image, bool requireExportable)
{
    if (!isImageSizeValid(image.Size())) {
        VUZ_ERROR("The image is {}x{} pixels; images under {} pixels on a side are not supported.",
                  image.Size().width, image.Size().height, vuz::minimumImageSize());
        return false;
    }
    // The framework never hands out an image without EXIF; one without a
    // profile is read as sRGB.
    const ColorSpaceRef colorSpace(colorSpaceFromExif(*image.GetExif()));
    if (!isColorSpaceValid(*colorSpace, requireExportable)) {
        VUZ_ERROR("The image's color profile cannot be used.");
        return false;
    }
    return true;
}

bool checkImageFile(const std::string& path, bool requireExportable, bool acceptLoadingType4)
{
    const ImageRef image = loadAndCheckImageInfo(path, acceptLoadingType4);
    return image && checkImage(*image, requireExportable);
}

bool isColorProfileFileValid(const std::wstring& path)
{
    const ColorSpaceRef colorSpace(new Orv::ColorSpace(vuz::toUtf8(path)));
    return isColorSpaceValid(*colorSpace, true);
}

std::wstring systemColorDirectory()
{
    const std::filesystem::path userFolder = os::localAppDataFolder() / "icc";
    std::error_code error;
    // Without the empty test, an unknown data folder would leave the relative path "icc", looked
    // up in the working directory.
    if (!os::localAppDataFolder().empty() && std::filesystem::is_directory(userFolder, error))
        return userFolder.wstring();
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    // An unset and an empty variable both fall back to the standard directories.
    std::istringstream dirs((dataDirs && *dataDirs) ? dataDirs : "/usr/local/share:/usr/share");
    std::filesystem::path candidate;
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // An empty part, as in "/a::/b", would otherwise give the relative path "color/icc".
        if (dir.empty())
            continue;
        candidate = std::filesystem::path(dir) / "color" / "icc";
        if (std::filesystem::is_directory(candidate, error))
            return candidate.wstring();
    }
    // None exists: the last candidate, so that the failure names a folder.
    return candidate.wstring();
}

std::wstring getValidSystemColorProfile()
{
    const std::wstring directory = systemColorDirectory();
    try {
        // Subfolders are not entered, and the iteration order is unspecified, so which usable
        // profile comes first can differ between systems. A missing directory throws, is logged
        // and gives an empty result.
        for (const auto& entry : boost::filesystem::directory_iterator(boost::filesystem::path(directory))) {
            if (isColorProfileFileValid(entry.path().wstring()))
                return entry.path().wstring();
        }
    } catch (const std::exception& e) {
        VUZ_ERROR("error iterating profiles dir {}: {}", vuz::toUtf8(directory), e.what());
    }
    return {};
}

// From [0, 100] with middle 50 to [-1, 3] with middle 0, the value 75 maps to 0 + 25 * 3 / 50 =
// 1.5, and 25 maps to -1 + 25 * 1 / 50 = -0.5.
double Interval::mapTo(const Interval& target, double value) const
{
    // A side of no width (the neutral value at an end) has no slope: the
    // neutral value maps to the target's, anything beyond it to the target's end.
    if (value > middle) {
        if (max == middle)
            return target.max;
        return target.middle + (value - middle) * (target.max - target.middle) / (max - middle);
    }
    // The middle itself is handled on this lower side, so a range whose middle equals its minimum
    // needs the extra comparison.
    if (middle == min)
        return value < middle ? target.min : target.middle;
    return target.min + (value - min) * (target.middle - target.min) / (middle - min);
}

bool Interval::operator==(const Interval& other) const
{
    // Absorbs rounding from computed limits. Equality is therefore not transitive, which rules the
    // type out as a key that needs exact equality.
    constexpr double kTolerance = 1e-6;
    return std::abs(min - other.min) < kTolerance && std::abs(max - other.max) < kTolerance &&
           std::abs(middle - other.middle) < kTolerance;
}

std::ostream& operator<<(std::ostream& stream, const Interval& interval)
{
    return stream << "[" << interval.min << ", " << interval.max << "]; middle: " << interval.middle;
}

} // namespace vel::plugin::common
