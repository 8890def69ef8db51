#include "hostutils/FilterRecordQueries.h"

#include "hostutils/Descriptors.h"
#include "hostutils/PhotoshopSuites.h"
#include "hostutils/TemporaryFile.h"

#include "DescriptorKeys.h"
#include "UtilsLog.h"

#include <os/KnownFolders.h>
#include <os/Log.h>
#include <os/Processes.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace vel::photoshop {
namespace {

constexpr const char* kPaletteProcessName = "Vel Zuradezudi 7 Rezover Ivu";

// Whether the palette that this host started runs; a process list that
// cannot be taken counts as none.
bool ownPaletteRunning()
{
    if (const auto running = os::isOwnProcessRunning(kPaletteProcessName))
        return *running;
    OS_ERROR("isOwnProcessRunning can't create shapshot, erc: {}", errno);
    return false;
}

const HostDocumentSuite* documentSuite(const FilterRecord* record, PhotoshopSuites& suites)
{
    return record && record->sSPBasic ? suites.documentSuite() : nullptr;
}

// The current document as the host's document suite describes it.
template <typename Use>
auto withCurrentDocument(const FilterRecord* record, Use use) -> decltype(use(HostDocumentInfo{}))
{
    PhotoshopSuites suites(record ? record->sSPBasic : nullptr);
    HostDocumentInfo info{};
    const HostDocumentSuite* suite = documentSuite(record, suites);
    if (!suite || suite->CurrentDocument(&info) != hostNoErr)
        return {};
    return use(info);
}

HostRect32 wholeImage(const ImageSize& size)
{
    return HostRect32{0, 0, size.height, size.width};
}

HostRect toRect16(const HostRect32& r)
{
    return HostRect{static_cast<int16_t>(r.top), static_cast<int16_t>(r.left), static_cast<int16_t>(r.bottom),
                    static_cast<int16_t>(r.right)};
}

void setRequest(FilterRecord* record, const HostRect32& in, const HostRect32& out)
{
    if (BigDocumentData* big = record->bigDocumentData) {
        big->PluginUsing32BitCoordinates = 1;
        big->inRect32 = in;
        big->outRect32 = out;
        big->maskRect32 = HostRect32{};
    }
    record->inRect = toRect16(in);
    record->outRect = toRect16(out);
    record->maskRect = HostRect{};
}

std::string xmpValue(const std::string& xmp, const std::string& name)
{
    // Attribute form (name="value") or element form (<name>value</name> or a list item).
    const std::regex attribute(name + "=\"([^\"]*)\"");
    const std::regex element("<" + name + ">(?:\\s*<rdf:Seq>\\s*<rdf:li>)?([^<]*)<");
    std::smatch match;
    if (std::regex_search(xmp, match, attribute) || std::regex_search(xmp, match, element))
        return match[1].str();
    return {};
}

} // namespace

ImageSize getImageSize(const FilterRecord* record)
{
    if (const BigDocumentData* big = record->bigDocumentData)
        return ImageSize{big->imageSize32.h, big->imageSize32.v};
    return ImageSize{record->imageSize.h, record->imageSize.v};
}

HostErr requestFullImage(FilterRecord* record)
{
    const HostRect32 whole = wholeImage(getImageSize(record));
    setRequest(record, whole, whole);
    record->inLoPlane = record->outLoPlane = 0;
    // The picture holds the three colour planes (no transparency).
    record->inHiPlane = record->outHiPlane = static_cast<int16_t>(std::min<int>(record->planes, 3) - 1);
    record->inputRate = record->maskRate = 1 << 16;
    record->inputPadding = record->outputPadding = record->maskPadding = 0;
    // The picture file holds 16-bit samples over their whole range.
    record->fullRange16 = 1;
    if (!record->advanceState)
        return hostErrBadParameters;
    return logHostResult(record->advanceState(), "advanceState for the whole image");
}

std::uint64_t calculatePictureSize(std::int32_t width, std::int32_t height, std::int32_t depth)
{
    if (width <= 0 || height <= 0 || depth <= 0)
        return 0;
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 3u *
           (static_cast<std::uint64_t>(depth) / 8u);
}

bool checkAvailableDiskSpace(const FilterRecord* record)
{
    const ImageSize size = getImageSize(record);
    const std::uint64_t picture = calculatePictureSize(size.width, size.height, record->depth);
    struct statvfs info {};
    const fs::path folder = os::privateTempFolder();
    if (folder.empty() || ::statvfs(folder.c_str(), &info) != 0)
        return true;
    const std::uint64_t free = static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
    // The picture file and the profile beside it, with the same again to spare.
    return free < 2 * picture;
}

bool checkAvailableMemoryAmount(const FilterRecord* record)
{
    const ImageSize size = getImageSize(record);
    const std::uint64_t picture = calculatePictureSize(size.width, size.height, record->depth);
    return record->availableMemory >= 0 && static_cast<std::uint64_t>(record->availableMemory) < picture;
}

bool checkAutomationPlugInsSupport(const FilterRecord* record)
{
    PhotoshopSuites suites(record ? record->sSPBasic : nullptr);
    return suites.actionControlSuite() != nullptr;
}

bool isUIRequested(const FilterRecord* record)
{
    const DescriptorParameters* params = record->descriptorParameters;
    // Without scripting support the host always shows the dialog.
    return !params || params->playInfo == hostDialogDisplay;
}

bool isDumyCall(const FilterRecord* record, int& exitCode)
{
    const auto descriptor = createReadDescriptor(record);
    if (!descriptor || !descriptor->hasParamImpl(keys::kDummyCall))
        return false;
    if (const auto answer = descriptor->getInt(keys::kDummyCall))
        exitCode = *answer;
    return true;
}

bool isDescriptorCleanupRequested(const FilterRecord* record)
{
    const auto descriptor = createReadDescriptor(record);
    return descriptor && descriptor->getInt(keys::kResult) == keys::kCleanupRequest;
}

void cleanupDescriptor(FilterRecord* record)
{
    if (record && record->descriptorParameters)
        record->descriptorParameters->descriptor = nullptr;
}

bool isOnlyApplyParametersAndImageRequired(const FilterRecord* record)
{
    const auto descriptor = createReadDescriptor(record);
    return descriptor && descriptor->getIntParamImpl(keys::kApplyOnly) != 0;
}

orv::vel4::rpc::PluginRunOptions getPluginRunOptions(const FilterRecord* record)
{
    orv::vel4::rpc::PluginRunOptions options;
    options.smartLayer = record->smartLayer != 0;
    if (const auto descriptor = createReadDescriptor(record)) {
        const auto mode = descriptor->getInt(keys::kPaletteMode);
        options.paletteCall = mode && *mode != keys::kNoPaletteCall;
        if (options.paletteCall) {
            options.paletteMode = *mode;
            options.presetName = descriptor->getStringParamImpl(keys::kPalettePreset);
            options.filterName = descriptor->getStringParamImpl(keys::kPaletteFilter);
            options.loadDirectly = descriptor->getIntParamImpl(keys::kPaletteLoadDirectly) != 0;
        }
    }
    // The palette runs only inside a host with automation plug-ins, and only
    // such a host takes a result from it later: a palette process of some
    // other host on the machine must not keep this one's result from being
    // written into its image.
    options.paletteAvailable =
        options.paletteCall || (checkAutomationPlugInsSupport(record) && ownPaletteRunning());
    return options;
}

std::string fetchFilterParameters(const FilterRecord* record, bool smartLayer, bool& legacy)
{
    legacy = false;
    const auto descriptor = createReadDescriptor(record);
    if (!descriptor)
        return {};
    legacy = descriptor->getIntParamImpl(keys::kLegacyCorrections) != 0;
    // A smart filter's step carries its corrections under their own key.
    if (smartLayer && descriptor->hasParamImpl(keys::kSmartCorrections))
        return descriptor->getStringParamImpl(keys::kSmartCorrections);
    return descriptor->getStringParamImpl(keys::kCorrections);
}

std::optional<orv::vel4::rpc::PluginXMPInfo> getXMPData(const FilterRecord* record)
{
    return withCurrentDocument(record, [](const HostDocumentInfo& info) -> std::optional<orv::vel4::rpc::PluginXMPInfo> {
        const std::string xmp = info.xmp ? info.xmp : "";
        if (xmp.empty())
            return std::nullopt;
        orv::vel4::rpc::PluginXMPInfo data;
        const std::string iso = xmpValue(xmp, "exif:ISOSpeedRatings");
        data.iso = iso.empty() ? 0 : std::atoi(iso.c_str());
        data.modelName = xmpValue(xmp, "tiff:Model");
        return data;
    });
}

std::string getCurrentDocumentName(const FilterRecord* record)
{
    return withCurrentDocument(record, [](const HostDocumentInfo& info) { return std::string(info.title ? info.title : ""); });
}

std::string getCurrentDocumentPath(const FilterRecord* record)
{
    return withCurrentDocument(record, [](const HostDocumentInfo& info) { return std::string(info.path ? info.path : ""); });
}

bool storeTemporaryColorProfile(const FilterRecord* record, TemporaryColorProfileFile& profileFile)
{
    return withCurrentDocument(record, [&](const HostDocumentInfo& info) {
        if (!info.iccProfile || info.iccProfileSize <= 0)
            return false;
        std::ofstream out(profileFile.fullpath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(info.iccProfile), info.iccProfileSize);
        return static_cast<bool>(out);
    });
}

namespace {

// A merged result of the HDR merge run: a regular file of ours directly in
// the run's folder inside the private temporary folder.
bool isMergeResultFile(const fs::path& path)
{
    const fs::path temp = os::privateTempFolder();
    struct stat info {};
    return !temp.empty() && path.parent_path() == temp / "HDRLumoPro3_Tmp" && ::lstat(path.c_str(), &info) == 0 &&
           S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

} // namespace

std::string getRawImageFilePath(const FilterRecord* record)
{
    const auto descriptor = createReadDescriptor(record);
    if (!descriptor)
        return {};
    const fs::path path = fs::path(descriptor->getStringParamImpl(keys::kRawImage)).lexically_normal();
    if (path.empty())
        return {};
    // A recorded step names the file: only our own picture file of this image is taken.
    std::error_code ec;
    const ImageSize size = getImageSize(record);
    if (!(TemporaryFile::isOwnFile(path) || isMergeResultFile(path)) ||
        fs::file_size(path, ec) != calculatePictureSize(size.width, size.height, record->depth) || ec) {
        utilsLog().warn("refused picture file {}", path.string());
        return {};
    }
    return path.string();
}

HostErr applyRawImageData(FilterRecord* record)
{
    const std::string path = getRawImageFilePath(record);
    if (path.empty())
        return hostErrBadParameters;
    if (const HostErr result = requestFullImage(record); result != hostNoErr)
        return result;
    if (!record->outData)
        return hostErrMemory;
    const ImageSize size = getImageSize(record);
    const std::size_t rowBytes = static_cast<std::size_t>(calculatePictureSize(size.width, 1, record->depth));
    std::ifstream in(path, std::ios::binary);
    auto* out = static_cast<char*>(record->outData);
    for (std::int32_t y = 0; y < size.height && in; ++y)
        in.read(out + static_cast<std::ptrdiff_t>(y) * record->outRowBytes, static_cast<std::streamsize>(rowBytes));
    return in ? hostNoErr : logHostResult(hostErrBadParameters, "reading the picture file " + path);
}

void cleanFilterRecordAndCopyFilterParameters(FilterRecord* record)
{
    const auto recorded = createReadDescriptor(record);
    setRequest(record, HostRect32{}, HostRect32{});
    auto writer = createWriteDescriptor(record);
    if (!writer)
        return;
    if (recorded) {
        // The step records its corrections again; the request keys are not kept.
        for (const HostKey key : {keys::kCorrections, keys::kSmartCorrections})
            if (recorded->hasParamImpl(key))
                writer->writeStringParamImpl(key, recorded->getStringParamImpl(key), "copy filter parameters");
    }
    writer->release();
}

} // namespace vel::photoshop
