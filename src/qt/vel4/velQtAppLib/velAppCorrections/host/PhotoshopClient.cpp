/*
 * Wraps the generated gRPC stub so that each remote procedure becomes one blocking call with its
 * own deadline and the run's secret attached. Ordinary calls build a context, send and turn a
 * failed status into a fallback value, sharing nothing that changes. Conversions run far longer,
 * so their contexts are also listed under a mutex where another thread can cancel them. Once
 * conversions have been stopped they stay stopped for the life of the object.
 */
#include "host/PhotoshopClient.h"

#include "rpc/PeerSecret.h"

#include <grpcpp/grpcpp.h>

#include <cstdlib>

namespace orv::vel4::rpc {

std::string PhotoshopClientSettings::peerSecretFromEnvironment()
{
    // getenv gives null for an unset variable, and building a std::string from null is undefined,
    // hence the explicit fallback.
    const char* secret = std::getenv(kPeerSecretEnvironmentVariable);
    return secret ? secret : "";
}

// The stub is made from the channel, which works because channel_ is declared before stub_. gRPC
// connects lazily, so an unreachable host shows up as failing calls, not as a failure here.
PhotoshopClient::PhotoshopClient(const std::string& address, PhotoshopClientSettings settings)
    : channel_(grpc::CreateChannel(address, grpc::InsecureChannelCredentials()))
    , stub_(PhotoshopFilterPluginServer::NewStub(channel_))
    , settings_(std::move(settings))
{
}

// A gRPC client context serves a single call, so each call needs a fresh one. The deadline is
// absolute: with 10,000 ms it lies ten seconds after this moment, so create the context right
// before the call.
std::unique_ptr<grpc::ClientContext> PhotoshopClient::context(std::chrono::milliseconds deadline) const
{
    auto context = std::make_unique<grpc::ClientContext>();
    context->set_deadline(std::chrono::system_clock::now() + deadline);
    context->AddMetadata(kPeerSecretMetadataKey, settings_.peerSecret);
    return context;
}

PhotoshopImageInfo PhotoshopClient::getImageInfo()
{
    PhotoshopImageInfo reply;
    // The temporary context lives until the end of the full expression, which covers the whole
    // blocking call.
    if (!stub_->getImageInfo(context(settings_.callDeadline).get(), Empty(), &reply).ok())
        return {};
    return reply;
}

PhotoshopColorProfileInfo PhotoshopClient::getColorProfileInfo()
{
    PhotoshopColorProfileInfo reply;
    if (!stub_->getColorProfileInfo(context(settings_.callDeadline).get(), Empty(), &reply).ok())
        return {};
    return reply;
}

MergeInfo PhotoshopClient::getMergeInfo()
{
    MergeInfo reply;
    if (!stub_->getMergeInfo(context(settings_.callDeadline).get(), Empty(), &reply).ok())
        return {};
    return reply;
}

// Unlike the other getters this one tells a failed call from a default reply, which the four
// helpers below rely on.
std::optional<RunOptions> PhotoshopClient::getRunOptions()
{
    RunOptions reply;
    if (!stub_->getRunOptions(context(settings_.callDeadline).get(), Empty(), &reply).ok())
        return std::nullopt;
    return reply;
}

bool PhotoshopClient::isCalledByKestrel()
{
    const auto options = getRunOptions();
    return options && options->is_called_by_kestrel();
}

bool PhotoshopClient::isSmartLayer()
{
    const auto options = getRunOptions();
    return options && options->is_smart_layer();
}

std::string PhotoshopClient::filterName()
{
    const auto options = getRunOptions();
    return options ? options->filter_name() : std::string();
}

std::string PhotoshopClient::presetName()
{
    const auto options = getRunOptions();
    return options ? options->preset_name() : std::string();
}

bool PhotoshopClient::setFilterParameters(const std::string& data, const std::string& name)
{
    FilterParameters request;
    request.set_data(data);
    // An empty name leaves the field unset.
    if (!name.empty())
        request.set_name(name);
    request.set_legacy_params_format(false);
    Empty reply;
    return stub_->setFilterParameters(context(settings_.callDeadline).get(), request, &reply).ok();
}

bool PhotoshopClient::setLayerOption(int layerMode, bool useSmartObject, const std::string& documentName, int width,
                                     int height, const std::string& nextPluginName)
{
    ApplyOptions request;
    // The number is cast without a range check, so callers must pass a value of the protocol's
    // enum.
    request.set_layer_to_apply(static_cast<ApplyOptions_Apply_mode>(layerMode));
    request.set_use_smart_object(useSmartObject);
    request.set_document_name(documentName);
    request.set_width(width);
    request.set_height(height);
    request.set_next_plugin_name(nextPluginName);
    Empty reply;
    return stub_->setLayerOption(context(settings_.callDeadline).get(), request, &reply).ok();
}

bool PhotoshopClient::setReturnStatus(bool brushMode)
{
    PhotoshopPluginReturnStatus request;
    request.set_brush_mode(brushMode);
    request.set_successfull(true);
    Empty reply;
    return stub_->setReturnStatus(context(settings_.callDeadline).get(), request, &reply).ok();
}

TIFFConversionReply PhotoshopClient::convertToTIFF(const std::vector<std::string>& paths)
{
    TIFFConversionRequest request;
    for (const auto& path : paths)
        request.add_pathes(path);
    TIFFConversionReply reply;
    const auto call = context(settings_.conversionDeadline);
    {
        // Checking the flag and listing the call happen under one lock. A conversion is therefore
        // either listed in time for stopConversions to cancel it, or sees the flag and is never
        // sent.
        std::lock_guard lock(conversionsMutex_);
        if (conversionsStopped_)
            return {};
        conversions_.insert(call.get());
    }
    // The lock is not held during the call; otherwise stopConversions would wait for the very
    // conversion it has to cancel.
    const bool answered = stub_->convertToTIFF(call.get(), request, &reply).ok();
    {
        // The pointer must leave the set before the context is destroyed at the end of this
        // method, or stopConversions could cancel a dead object.
        std::lock_guard lock(conversionsMutex_);
        conversions_.erase(call.get());
    }
    return answered ? reply : TIFFConversionReply();
}

void PhotoshopClient::stopConversions()
{
    // Has to come from another thread than the blocked conversion. TryCancel only asks for the
    // cancellation; each convertToTIFF then returns by itself and unlists its call.
    std::lock_guard lock(conversionsMutex_);
    conversionsStopped_ = true;
    for (grpc::ClientContext* call : conversions_)
        call->TryCancel();
}

} // namespace orv::vel4::rpc
