#pragma once

// Document operations over the host's document and action suites. Each
// returns the host's result, 0 on success; hostErrCommandUnavailable
// (-25922) means the host could not do it just now.

#include "hostutils/UtilsApi.h"

#include <hostsdk/PluginTypes.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vel::photoshop {

class PhotoshopSuites;

namespace functions {

struct LayerDimensions {
    std::int32_t h = 0; // width
    std::int32_t v = 0; // height
};

// One text per open document: "file:<id>::<path>" for a saved one,
// "title:<id>::<title>" for one never saved.
HOSTUTILS_API int GetOpenDocumentsExt(PhotoshopSuites& suites, std::vector<std::string>& documents);
HOSTUTILS_API int GetDocumentCount(PhotoshopSuites& suites, int& count);
HOSTUTILS_API int SelectImage(PhotoshopSuites& suites, int documentId);
// A flattened copy of the current document; the copy becomes current.
HOSTUTILS_API int DuplicateImage(PhotoshopSuites& suites, const std::string& name);
// format 0: an exposure of a merge, 1: a merged result.
HOSTUTILS_API int OpenFileUTF8(PhotoshopSuites& suites, const std::string& path, int format);
HOSTUTILS_API int FlattenImage(PhotoshopSuites& suites);
HOSTUTILS_API bool IsDocumentColorRGB(PhotoshopSuites& suites);
// Bits per sample of the document at index (1 is the oldest, the document
// count the newest); 0 when unknown.
HOSTUTILS_API int GetDocumentInfoBitDepth(PhotoshopSuites& suites, int index, int& depth);
// mode 1: 8 bits per sample, 2: 16, 3: 32.
HOSTUTILS_API int ChangeMode(PhotoshopSuites& suites, int mode);
HOSTUTILS_API int SaveAsTiffFileUTF8(PhotoshopSuites& suites, const std::string& path);
HOSTUTILS_API int CloseFile(PhotoshopSuites& suites);
HOSTUTILS_API int SelectFormerImage(PhotoshopSuites& suites);
HOSTUTILS_API int SelectSnapshot(PhotoshopSuites& suites, const std::string& name);
HOSTUTILS_API int GetBackgroundLayerDimensions(PhotoshopSuites& suites, LayerDimensions& dimensions);
// kind 4: a 32-bit RGB document; 1: 8-bit RGB, 2: 16-bit RGB.
HOSTUTILS_API int MakeNewImage(PhotoshopSuites& suites, int width, int height, const std::string& name, int kind);
// Plays the filter of that event scope silently with the picture file under 'pRAW'.
HOSTUTILS_API int CallFilterWithImagePath(PhotoshopSuites& suites, const std::string& eventString,
                                          const std::string& path);
// Plays the filter of that event scope with the corrections under 'conf'
// (and 'pars'); applyOnly asks for a parameters-only apply ('pApl' 1),
// silent plays it without a dialog.
HOSTUTILS_API int CallFilterWithParameters(PhotoshopSuites& suites, const std::string& eventString,
                                           const std::string& parameters, bool applyOnly, bool silent);
HOSTUTILS_API int ConvertToPlacedLayer(PhotoshopSuites& suites);
// Logs a host result of the named operation (error when non-zero).
HOSTUTILS_API void logPsErr(int result, const std::string& name);

} // namespace functions
} // namespace vel::photoshop
