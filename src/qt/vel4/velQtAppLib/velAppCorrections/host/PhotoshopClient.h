#pragma once

#include "PhotoshopFilterPlugin.grpc.pb.h"

#include <grpcpp/channel.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orv::vel4::rpc {

// How the client reaches the host plug-in's server beyond its address.
struct PhotoshopClientSettings {
    // The run's secret; by default the one the host put in our environment.
    std::string peerSecret = peerSecretFromEnvironment();
    // A server that accepts a call and never answers must not block us for good.
    std::chrono::milliseconds callDeadline{10'000};
    // Exporting documents takes the host a while per document.
    std::chrono::milliseconds conversionDeadline{std::chrono::minutes(30)};

    static std::string peerSecretFromEnvironment();
};

// The application's end of the host plug-in protocol: every remote call is one
// blocking method. A failed call never throws and never logs; it yields the
// default message, an empty optional, false or an empty string. A setter
// tells whether the host took the value; callers that ignore it may.
class PhotoshopClient {
public:
    explicit PhotoshopClient(const std::string& address, PhotoshopClientSettings settings = {});
    PhotoshopClient(const PhotoshopClient&) = delete;
    PhotoshopClient& operator=(const PhotoshopClient&) = delete;

    PhotoshopImageInfo getImageInfo();
    PhotoshopColorProfileInfo getColorProfileInfo();
    MergeInfo getMergeInfo();
    std::optional<RunOptions> getRunOptions();

    // Each of these asks for the run options anew.
    bool isCalledByKestrel();
    bool isSmartLayer();
    std::string filterName();
    std::string presetName();

    bool setFilterParameters(const std::string& data, const std::string& name);
    bool setLayerOption(int layerMode, bool useSmartObject, const std::string& documentName, int width, int height,
                        const std::string& nextPluginName);
    bool setReturnStatus(bool brushMode);
    TIFFConversionReply convertToTIFF(const std::vector<std::string>& paths);
    // Ends the conversions under way at once, as if their deadline had
    // passed, and fails any later one: for the end of the run.
    void stopConversions();
    // The connection to the host, for a watch on it.
    std::shared_ptr<grpc::Channel> channel() const { return channel_; }

private:
    std::unique_ptr<grpc::ClientContext> context(std::chrono::milliseconds deadline) const;

    std::shared_ptr<grpc::Channel> channel_;
    std::unique_ptr<PhotoshopFilterPluginServer::Stub> stub_;
    PhotoshopClientSettings settings_;
    std::mutex conversionsMutex_;
    std::set<grpc::ClientContext*> conversions_;
    bool conversionsStopped_ = false;
};

} // namespace orv::vel4::rpc
