#pragma once

#include "RepeatDelayed.h"

#include <hostsdk/Automation.h>
#include <hostutils/PhotoshopSuites.h>
#include <hostutils/PluginServer.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vel::photoshop {

// What one merge run needs on the host's side: the host's suites, the merge
// application, the run's temporary folder and the documents offered to the
// application. Every method runs on the host's thread.
class PhotoshopHDRAction {
public:
    using ConvertedImages = std::vector<orv::vel4::rpc::TIFFConvertedImage>;

    PhotoshopHDRAction(PSActionsPlugInMessage* message, std::filesystem::path tmpDir);
    // Removes the temporary folder with everything in it.
    ~PhotoshopHDRAction();
    PhotoshopHDRAction(const PhotoshopHDRAction&) = delete;
    PhotoshopHDRAction& operator=(const PhotoshopHDRAction&) = delete;

    const std::filesystem::path& pluginPath() const { return pluginPath_; }
    const std::filesystem::path& tmpDir() const { return tmpDir_; }
    int importStatus() const { return importStatus_; }

    // The open documents' texts in the host's order; these are the only
    // texts a conversion request may name.
    std::vector<std::string> getOpenDocuments();
    // Writes the requested documents as flat TIFF files into the temporary
    // folder, all at one depth. Throws when the folder cannot be made or an
    // earlier file of the request cannot be deleted.
    ConvertedImages convertToTIFFs(const std::vector<std::string>& requestTexts);

    // Brings the merged result into the host: a new document holding a copy
    // of it, or a 32-bit document turned into a smart object with the HDR
    // filter's corrections. Failures are only logged.
    void openResultFileInPS(const std::wstring& resultName, bool asSmartObject, const std::string& parameters,
                            int width, int height);
    void writeNextPluginName(HostDescriptor descriptor, const std::string& nextPluginName);
    // Asks the HDR filter entry to forget its stored descriptor.
    void callHDRFilterClrDesc();

private:
    void importPlain(const std::string& resultPath, const std::string& name);
    void importSmartObject(const std::string& resultPath, const std::string& name, const std::string& parameters,
                           int width, int height);
    void addHistoryStep();

    PhotoshopSuites suites_;
    std::filesystem::path pluginPath_;
    int importStatus_ = 0;
    std::filesystem::path tmpDir_;
    std::vector<std::string> offered_;
    hdr::Sleeper sleeper_ = hdr::sleepFor;
};

} // namespace vel::photoshop
