#pragma once

// What the host plug-ins ask of the filter record and its descriptor. Every
// function takes the record the host handed to the current call.

#include "hostutils/PluginServer.h"
#include "hostutils/UtilsApi.h"

#include <hostsdk/FilterRecord.h>

#include <cstdint>
#include <optional>
#include <string>

namespace vel::photoshop {

class TemporaryColorProfileFile;

struct ImageSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The document's size in pixels (from the 32-bit geometry when the host has it).
HOSTUTILS_API ImageSize getImageSize(const FilterRecord* record);
// Asks the host for the whole image, all planes, in inData and outData
// before it returns; the host's result (0 when the buffers are there).
HOSTUTILS_API HostErr requestFullImage(FilterRecord* record);
// Bytes of the picture file: width x height pixels of three interleaved
// samples of depth bits, rows without padding.
HOSTUTILS_API std::uint64_t calculatePictureSize(std::int32_t width, std::int32_t height, std::int32_t depth);
// True when the temporary folder cannot take the picture twice over.
HOSTUTILS_API bool checkAvailableDiskSpace(const FilterRecord* record);
// True when the host cannot lend the memory of the picture.
HOSTUTILS_API bool checkAvailableMemoryAmount(const FilterRecord* record);
// True when the host runs automation plug-ins (it offers the action suites).
HOSTUTILS_API bool checkAutomationPlugInsSupport(const FilterRecord* record);
// True when the host shows the filter's dialog for this call.
HOSTUTILS_API bool isUIRequested(const FilterRecord* record);
// True for a call made only to learn an answer; exitCode (preset by the
// caller) becomes the answer the call must return when the descriptor names one.
HOSTUTILS_API bool isDumyCall(const FilterRecord* record, int& exitCode);
// A recorded step asks to clean up the descriptor ('dRes' 4).
HOSTUTILS_API bool isDescriptorCleanupRequested(const FilterRecord* record);
// Drops the descriptor the host handed in: the step records nothing.
HOSTUTILS_API void cleanupDescriptor(FilterRecord* record);
// The step only applies stored parameters and a detached picture file.
HOSTUTILS_API bool isOnlyApplyParametersAndImageRequired(const FilterRecord* record);
// How this call was started (palette call, smart layer, ...).
HOSTUTILS_API orv::vel4::rpc::PluginRunOptions getPluginRunOptions(const FilterRecord* record);
// The corrections text the recorded step holds; legacy is set when it is in
// the older format.
HOSTUTILS_API std::string fetchFilterParameters(const FilterRecord* record, bool smartLayer, bool& legacy);
HOSTUTILS_API std::optional<orv::vel4::rpc::PluginXMPInfo> getXMPData(const FilterRecord* record);
HOSTUTILS_API std::string getCurrentDocumentName(const FilterRecord* record);
HOSTUTILS_API std::string getCurrentDocumentPath(const FilterRecord* record);
// Writes the document's colour profile into the file; false when it has none.
HOSTUTILS_API bool storeTemporaryColorProfile(const FilterRecord* record, TemporaryColorProfileFile& profileFile);
// The picture file the descriptor names ('pRAW'), UTF-8; empty unless it is
// one of our own temporary files of exactly the picture size.
HOSTUTILS_API std::string getRawImageFilePath(const FilterRecord* record);
// Copies that picture file into the image; the host's result, or
// hostErrBadParameters when there is no acceptable file.
HOSTUTILS_API HostErr applyRawImageData(FilterRecord* record);
// Ends the host's image loop and records the stored parameters again as this
// step's descriptor.
HOSTUTILS_API void cleanFilterRecordAndCopyFilterParameters(FilterRecord* record);

} // namespace vel::photoshop
