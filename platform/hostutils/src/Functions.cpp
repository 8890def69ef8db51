#include "hostutils/Functions.h"

#include "hostutils/PhotoshopSuites.h"

#include "DescriptorKeys.h"
#include "UtilsLog.h"

#include <fmt/format.h>

namespace vel::photoshop::functions {
namespace {

// Runs op with the document suite, hostErrSuiteMissing without one.
template <typename Op>
int withDocuments(PhotoshopSuites& suites, Op op)
{
    const HostDocumentSuite* suite = suites.documentSuite();
    return suite ? op(*suite) : hostErrSuiteMissing;
}

// Plays the filter of an event scope with a descriptor filled by fill.
template <typename Fill>
int playFilter(PhotoshopSuites& suites, const std::string& eventString, int dialogOption, Fill fill)
{
    const HostActionControlSuite* actions = suites.actionControlSuite();
    const HostDescriptorSuite* descriptors = suites.descriptorSuite();
    if (!actions || !descriptors)
        return hostErrSuiteMissing;
    HostDescriptor descriptor = nullptr;
    if (const int made = descriptors->Make(&descriptor); made != hostNoErr)
        return made;
    int result = fill(*descriptors, descriptor);
    HostTypeID event = 0;
    if (result == hostNoErr)
        result = actions->StringIDToTypeID(eventString.c_str(), &event);
    HostDescriptor reply = nullptr;
    if (result == hostNoErr)
        result = actions->Play(&reply, event, descriptor, dialogOption);
    if (reply)
        descriptors->Free(reply);
    descriptors->Free(descriptor);
    return result;
}

} // namespace

int GetOpenDocumentsExt(PhotoshopSuites& suites, std::vector<std::string>& documents)
{
    documents.clear();
    return withDocuments(suites, [&](const HostDocumentSuite& suite) {
        int32_t count = 0;
        if (const int result = suite.CountDocuments(&count); result != hostNoErr)
            return result;
        for (int32_t i = 0; i < count; ++i) {
            HostDocumentInfo info{};
            if (const int result = suite.DocumentAt(i, &info); result != hostNoErr)
                return result;
            const std::string path = info.path ? info.path : "";
            documents.push_back(path.empty() ? fmt::format("title:{}::{}", info.id, info.title ? info.title : "")
                                             : fmt::format("file:{}::{}", info.id, path));
        }
        return static_cast<int>(hostNoErr);
    });
}

int GetDocumentCount(PhotoshopSuites& suites, int& count)
{
    return withDocuments(suites, [&](const HostDocumentSuite& suite) {
        int32_t n = 0;
        const int result = suite.CountDocuments(&n);
        count = n;
        return result;
    });
}

int SelectImage(PhotoshopSuites& suites, int documentId)
{
    return withDocuments(suites, [&](const HostDocumentSuite& suite) { return suite.SelectDocument(documentId); });
}

int DuplicateImage(PhotoshopSuites& suites, const std::string& name)
{
    return withDocuments(suites, [&](const HostDocumentSuite& suite) { return suite.DuplicateDocument(name.c_str()); });
}

int OpenFileUTF8(PhotoshopSuites& suites, const std::string& path, int format)
{
    return withDocuments(suites, [&](const HostDocumentSuite& suite) { return suite.OpenFile(path.c_str(), format); });
}

int FlattenImage(PhotoshopSuites& suites)
{
    return withDocuments(suites, [](const HostDocumentSuite& suite) { return suite.FlattenDocument(); });
}

bool IsDocumentColorRGB(PhotoshopSuites& suites)
{
    HostDocumentInfo info{};
    const int result =
        withDocuments(suites, [&](const HostDocumentSuite& suite) { return suite.CurrentDocument(&info); });
    return result == hostNoErr && (info.imageMode == hostModeRGBColor || info.imageMode == hostModeRGB48 ||
                                   info.imageMode == hostModeRGB96);
}

int GetDocumentInfoBitDepth(PhotoshopSuites& suites, int index, int& depth)
{
    depth = 0;
    return withDocuments(suites, [&](const HostDocumentSuite& suite) {
        HostDocumentInfo info{};
        const int result = suite.DocumentAt(index - 1, &info);
        if (result == hostNoErr)
            depth = info.depth;
        return result;
    });
}

int ChangeMode(PhotoshopSuites& suites, int mode)
{
    const int depth = mode == 1 ? 8 : mode == 2 ? 16 : mode == 3 ? 32 : 0;
    if (depth == 0)
        return hostErrBadParameters;
    return withDocuments(suites, [&](const HostDocumentSuite& suite) { return suite.ChangeDepth(depth); });
}

int SaveAsTiffFileUTF8(PhotoshopSuites& suites, const std::string& path)
{
    return withDocuments(suites, [&](const HostDocumentSuite& suite) { return suite.SaveAsTiff(path.c_str()); });
}

int CloseFile(PhotoshopSuites& suites)
{
    return withDocuments(suites, [](const HostDocumentSuite& suite) { return suite.CloseDocument(); });
}

int SelectFormerImage(PhotoshopSuites& suites)
{
    return withDocuments(suites, [](const HostDocumentSuite& suite) { return suite.SelectFormerDocument(); });
}

int SelectSnapshot(PhotoshopSuites& suites, const std::string& name)
{
    return withDocuments(suites, [&](const HostDocumentSuite& suite) { return suite.SelectSnapshot(name.c_str()); });
}

int GetBackgroundLayerDimensions(PhotoshopSuites& suites, LayerDimensions& dimensions)
{
    return withDocuments(suites, [&](const HostDocumentSuite& suite) {
        HostDocumentInfo info{};
        const int result = suite.CurrentDocument(&info);
        if (result == hostNoErr)
            dimensions = LayerDimensions{info.width, info.height};
        return result;
    });
}

int MakeNewImage(PhotoshopSuites& suites, int width, int height, const std::string& name, int kind)
{
    int mode = hostModeRGBColor;
    int depth = 8;
    switch (kind) {
    case 1:
        break;
    case 2:
        mode = hostModeRGB48;
        depth = 16;
        break;
    case 4:
        mode = hostModeRGB96;
        depth = 32;
        break;
    default:
        return hostErrBadParameters;
    }
    return withDocuments(suites, [&](const HostDocumentSuite& suite) {
        return suite.MakeNewDocument(width, height, name.c_str(), mode, depth);
    });
}

int CallFilterWithImagePath(PhotoshopSuites& suites, const std::string& eventString, const std::string& path)
{
    return playFilter(suites, eventString, hostDialogSilent, [&](const HostDescriptorSuite& d, HostDescriptor desc) {
        return d.PutString(desc, keys::kRawImage, path.c_str());
    });
}

int CallFilterWithParameters(PhotoshopSuites& suites, const std::string& eventString, const std::string& parameters,
                             bool applyOnly, bool silent)
{
    return playFilter(suites, eventString, silent ? hostDialogSilent : hostDialogDisplay,
                      [&](const HostDescriptorSuite& d, HostDescriptor desc) {
                          int result = d.PutString(desc, keys::kCorrections, parameters.c_str());
                          if (result == hostNoErr)
                              result = d.PutString(desc, keys::kSmartCorrections, parameters.c_str());
                          if (result == hostNoErr && applyOnly)
                              result = d.PutInteger(desc, keys::kApplyOnly, 1);
                          return result;
                      });
}

int ConvertToPlacedLayer(PhotoshopSuites& suites)
{
    return withDocuments(suites, [](const HostDocumentSuite& suite) { return suite.ConvertToPlacedLayer(); });
}

void logPsErr(int result, const std::string& name)
{
    if (result == hostNoErr)
        utilsLog().info("{} done", name);
    else
        utilsLog().error("{} failed with host error {}", name, result);
}

} // namespace vel::photoshop::functions
