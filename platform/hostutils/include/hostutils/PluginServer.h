#pragma once

#include "hostutils/UtilsApi.h"

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv::vel4::rpc {

// How the host editor's run was started, as the host plug-in reads it.
struct PluginRunOptions {
    bool paletteCall = false;      // the palette started the filter
    bool smartLayer = false;       // the filter runs on a smart-object layer
    bool paletteAvailable = false; // the palette's process runs beside the host
    std::string presetName;
    std::string filterName;
    int paletteMode = 0; // the protocol's palette mode (RunOptions.KE_mode), 0 undefined
    bool loadDirectly = false;
    bool operator==(const PluginRunOptions&) const = default;
};

// One line for the log: every field by name.
HOSTUTILS_API std::string toString(const PluginRunOptions& options);

// What the application reported at its end; never sent reads as both false.
struct PluginReturnStatus {
    bool brushMode = false;
    bool successful = false;
};

// The camera data of the document's XMP that the application shows.
struct PluginXMPInfo {
    int iso = 0;
    std::string modelName;
    bool operator==(const PluginXMPInfo&) const = default;
};

// One open document offered to the merge application.
struct PluginDocumentInfo {
    std::uint32_t index = 0;
    std::string path; // a document text of the listing
};

// How the application asked for its result to be applied.
struct PluginApplyOptions {
    int layerMode = 0; // 0 separate layer, 1 current layer
    bool useSmartObject = false;
    std::string documentName;
    int width = 0;
    int height = 0;
    std::string nextPluginName;
    bool operator==(const PluginApplyOptions&) const = default;
};

// One document the host exported on the application's request.
struct TIFFConvertedImage {
    std::uint32_t error = 0;
    std::string originalFilePath;
    std::string convertedFilePath;
};

using TIFFConverterCallback = std::function<std::vector<TIFFConvertedImage>(std::vector<std::string>)>;

// The host side of the host plug-in protocol. It listens on the loopback
// address at a free port from construction to destruction; its own threads
// answer the application while the host thread waits for the child. The host
// fills it before starting the application and reads what the application
// sent after the child has ended.
class HOSTUTILS_API PluginServer {
public:
    PluginServer();
    ~PluginServer();
    PluginServer(const PluginServer&) = delete;
    PluginServer& operator=(const PluginServer&) = delete;

    // 0 when the server could not start listening.
    int getPort() const;
    // The secret that the started application must send with every call;
    // hand it to the child in the environment variable of rpc/PeerSecret.h.
    const std::string& peerSecret() const;

    // Keeps a running server for a later run of this process, which takes it
    // over by its port. A parked server forgets the finished run and answers
    // not ready until the next run has filled it.
    static void parkServer(std::unique_ptr<PluginServer> server);
    // The parked server on that port, or none.
    static std::unique_ptr<PluginServer> retrieveServer(int port);

    void setImageInfo(const std::string& imagePath, int width, int height, int depth,
                      const std::string& documentName, const std::string& documentPath,
                      const std::optional<PluginXMPInfo>& xmp, int dpiResolution, const std::string& filterParameters,
                      bool legacyParamsFormat);
    void setColorProfileInfo(const std::string& profilePath);
    // The last of the fill calls: from here on the run reads as ready.
    void setRunOptions(const PluginRunOptions& options, bool automationSupported, bool smartLayer);

    // What the application sent; a status never sent reads as not successful.
    PluginReturnStatus returnStatus() const;
    std::string getFilterParameters() const;
    std::string getFilterName() const;
    PluginApplyOptions getApplyOptions() const;

    void addPsDocument(const PluginDocumentInfo& document);
    void setHdrOutputDir(const std::string& outputDir);
    // Called on a server thread, one request at a time. It must return once
    // its owner stops, or the server's destruction waits for it.
    void setTIFFConverterCallback(TIFFConverterCallback callback);

    // Test control: hold every reply until released (or the server stops),
    // fail the next call of a name (UNAVAILABLE, nothing changed), and the
    // names of the calls answered so far, in order.
    void testHoldReplies(bool hold);
    void testFailNext(const std::string& call);
    std::vector<std::string> testAnsweredCalls() const;

    class Service;

private:
    std::unique_ptr<Service> service_;
};

} // namespace orv::vel4::rpc

template <>
struct fmt::formatter<orv::vel4::rpc::PluginRunOptions> : fmt::formatter<std::string> {
    template <typename Context>
    auto format(const orv::vel4::rpc::PluginRunOptions& options, Context& context) const
    {
        return fmt::formatter<std::string>::format(orv::vel4::rpc::toString(options), context);
    }
};
