/*
 * Runs a gRPC server on the loopback address through which the host side of a plug-in run and its
 * peer process exchange data. The host side stores image, profile, options and merge data with the
 * setters; the peer fetches them and sends back filter parameters, apply options and a status,
 * which the getters then read. Both sides meet in the state of Service, guarded by one mutex, and
 * each call must carry the peer secret. Between runs a server can be parked under its port and
 * retrieved later, with its port and secret unchanged.
 */
#include "hostutils/PluginServer.h"

#include "RefusalLog.h"

#include "PhotoshopFilterPlugin.grpc.pb.h"
#include "rpc/PeerSecret.h"

#include <os/Log.h>

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

namespace orv::vel4::rpc {
namespace {

// Guards parkedServers, which owns the servers waiting for another run, keyed by their listening
// port.
std::mutex parkedMutex;
std::map<int, std::unique_ptr<PluginServer>> parkedServers;

} // namespace

// Doubled braces in the format string print as single ones, so the text is wrapped in one pair.
// The names are inserted as they are, without escaping quotes inside them.
std::string toString(const PluginRunOptions& options)
{
    return fmt::format("{{paletteCall: {}, smartLayer: {}, paletteAvailable: {}, presetName: \"{}\", "
                       "filterName: \"{}\", paletteMode: {}, loadDirectly: {}}}",
                       options.paletteCall, options.smartLayer, options.paletteAvailable, options.presetName,
                       options.filterName, options.paletteMode, options.loadDirectly);
}

// Handlers run on gRPC's own threads while the host side calls the setters and getters, so the
// run's messages, the converter and the test switches are touched only under mutex_. The port and
// the secret are fixed during construction and are read without it.
class PluginServer::Service final : public PhotoshopFilterPluginServer::Service {
public:
    Service() : secret_(orv::rpc::makePeerSecret())
    {
        // Port 0 lets the system pick a free port, and BuildAndStart writes the chosen one to
        // port_. Calls can arrive as soon as it returns, so whatever a handler uses must be
        // initialized before this point.
        grpc::ServerBuilder builder;
        // Loopback only: the peer is always a process on this machine.
        builder.AddListeningPort("[::1]:0", grpc::InsecureServerCredentials(), &port_);
        builder.RegisterService(this);
        server_ = builder.BuildAndStart();
        if (!server_) {
            // Port 0 marks a server that is not listening; parkServer relies on it.
            port_ = 0;
            OS_ERROR("Plugin server could not listen on the loopback address");
        }
    }

    ~Service() override { stop(); }

    // Can be called repeatedly: PluginServer's destructor calls it and ~Service calls it again,
    // when server_ is already null. It has to finish before the members are destroyed, since
    // running handlers use them.
    void stop()
    {
        {
            // Setting the flag under the mutex keeps a handler that has just tested its wait
            // condition from missing the wake-up below.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        // Held handlers must be woken before Shutdown, which would otherwise wait for them until
        // its deadline two seconds away and then cancel them.
        released_.notify_all();
        if (server_) {
            server_->Shutdown(std::chrono::system_clock::now() + std::chrono::seconds(2));
            server_.reset();
        }
    }

    int port() const { return port_; }
    const std::string& secret() const { return secret_; }

    // Forgets the finished run; the listening port and the secret stay.
    void resetRun()
    {
        // Taking the lock lets a handler that is copying state finish first. The hold switch, the
        // pending failures and the list of answered calls are not touched.
        std::lock_guard lock(mutex_);
        imageInfo_.Clear();
        colorProfile_.Clear();
        runOptions_.Clear();
        returnStatus_.Clear();
        filterParameters_.Clear();
        applyOptions_.Clear();
        mergeInfo_.Clear();
        converter_ = {};
    }

    // Runs f under the state mutex and returns its result by value, so no reference to guarded
    // data leaves through it. The mutex is not recursive: f must not call another member that
    // locks it.
    template <class F> auto withState(F&& f)
    {
        std::lock_guard lock(mutex_);
        return f();
    }

    void setConverter(TIFFConverterCallback callback)
    {
        std::lock_guard lock(mutex_);
        converter_ = std::move(callback);
    }

    void holdReplies(bool hold)
    {
        {
            std::lock_guard lock(mutex_);
            hold_ = hold;
        }
        released_.notify_all();
    }

    // The name must match the string the handler passes to answer, such as "getImageInfo". Names
    // are kept in a set, so asking twice before the call arrives still fails it only once.
    void failNext(const std::string& call)
    {
        std::lock_guard lock(mutex_);
        failNext_.insert(call);
    }

    std::vector<std::string> answeredCalls() const
    {
        std::lock_guard lock(mutex_);
        return answered_;
    }

    grpc::Status getImageInfo(grpc::ServerContext* context, const Empty*, PhotoshopImageInfo* reply) override
    {
        return answer(context, "getImageInfo", [&] { *reply = imageInfo_; });
    }

    grpc::Status getColorProfileInfo(grpc::ServerContext* context, const Empty*,
                                     PhotoshopColorProfileInfo* reply) override
    {
        return answer(context, "getColorProfileInfo", [&] { *reply = colorProfile_; });
    }

    grpc::Status setFilterParameters(grpc::ServerContext* context, const FilterParameters* request, Empty*) override
    {
        return answer(context, "setFilterParameters", [&] { filterParameters_ = *request; });
    }

    grpc::Status setReturnStatus(grpc::ServerContext* context, const PhotoshopPluginReturnStatus* request,
                                 Empty*) override
    {
        return answer(context, "setReturnStatus", [&] { returnStatus_ = *request; });
    }

    grpc::Status getRunOptions(grpc::ServerContext* context, const Empty*, RunOptions* reply) override
    {
        return answer(context, "getRunOptions", [&] { *reply = runOptions_; });
    }

    grpc::Status setLayerOption(grpc::ServerContext* context, const ApplyOptions* request, Empty*) override
    {
        return answer(context, "setLayerOption", [&] { applyOptions_ = *request; });
    }

    grpc::Status getMergeInfo(grpc::ServerContext* context, const Empty*, MergeInfo* reply) override
    {
        return answer(context, "getMergeInfo", [&] { *reply = mergeInfo_; });
    }

    grpc::Status convertToTIFF(grpc::ServerContext* context, const TIFFConversionRequest* request,
                               TIFFConversionReply* reply) override
    {
        // The callback is copied under the lock but runs after answer has released it. A long
        // export therefore does not block other calls, and the callback may itself use the
        // server's setters and getters.
        TIFFConverterCallback converter;
        grpc::Status status = answer(context, "convertToTIFF", [&] { converter = converter_; });
        if (!status.ok())
            return status;
        // By now the call is already listed as answered, although the peer gets an error.
        if (!converter)
            return {grpc::StatusCode::FAILED_PRECONDITION, "no document export in this run"};

        std::vector<std::string> paths(request->pathes().begin(), request->pathes().end());
        std::vector<TIFFConvertedImage> converted;
        {
            // Requests are answered one at a time.
            std::lock_guard conversion(conversionMutex_);
            try {
                converted = converter(paths);
            } catch (const std::exception& e) {
                // Every requested document still gets its answer, as not saved.
                OS_ERROR("Document export failed: {}", e.what());
                converted.clear();
                for (const auto& path : paths)
                    converted.push_back({5, path, {}});
            }
        }
        for (const auto& image : converted) {
            auto* entry = reply->add_convertedimages();
            entry->set_error(image.error);
            entry->set_convertedfilepath(image.convertedFilePath);
            entry->set_originalfilepath(image.originalFilePath);
        }
        return grpc::Status::OK;
    }

private:
    // The common path of the handlers: check the secret, wait while replies are held, then run f
    // under the state mutex. As f runs after the wait, a held call sees the state at its release,
    // not at its arrival.
    template <class F> grpc::Status answer(grpc::ServerContext* context, const char* call, F&& f)
    {
        const auto& metadata = context->client_metadata();
        const auto given = metadata.find(kPeerSecretMetadataKey);
        // Checked before any waiting, so a refused call neither takes the state mutex nor uses up
        // a requested failure. The metadata value need not end in a null character, hence the view
        // with an explicit length.
        if (given == metadata.end() ||
            !orv::rpc::samePeerSecret(secret_, std::string_view(given->second.data(), given->second.size()))) {
            refusals_.refused(call);
            return {grpc::StatusCode::UNAUTHENTICATED, "unknown peer"};
        }
        std::unique_lock lock(mutex_);
        // The wait gives up the mutex, so setters keep working while replies are held. Stopping
        // ends the wait even if hold_ is still true.
        released_.wait(lock, [&] { return !hold_ || stopping_; });
        if (stopping_)
            return {grpc::StatusCode::UNAVAILABLE, "server stopping"};
        // Erasing the name makes the failure happen once: after failNext("getMergeInfo") the next
        // such call gets UNAVAILABLE and the one after it succeeds.
        if (failNext_.erase(call) > 0)
            return {grpc::StatusCode::UNAVAILABLE, "failed on request"};
        f();
        // Refused, stopped and deliberately failed calls return earlier and are not listed.
        answered_.push_back(call);
        return grpc::Status::OK;
    }

    friend class PluginServer;

    const std::string secret_;
    RefusalLog refusals_;
    int port_ = 0;
    std::unique_ptr<grpc::Server> server_;

    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool hold_ = false;
    bool stopping_ = false;
    std::set<std::string> failNext_;
    std::vector<std::string> answered_;

    PhotoshopImageInfo imageInfo_;
    PhotoshopColorProfileInfo colorProfile_;
    RunOptions runOptions_;
    PhotoshopPluginReturnStatus returnStatus_;
    FilterParameters filterParameters_;
    ApplyOptions applyOptions_;
    MergeInfo mergeInfo_;
    TIFFConverterCallback converter_;
    // Held for the whole export, apart from mutex_, so that exports queue up behind each other
    // without stopping the other calls.
    std::mutex conversionMutex_;
};

PluginServer::PluginServer() : service_(std::make_unique<Service>()) {}

PluginServer::~PluginServer()
{
    service_->stop();
}

int PluginServer::getPort() const
{
    return service_->port();
}

const std::string& PluginServer::peerSecret() const
{
    return service_->secret();
}

// Takes ownership. A null server or one without a port is destroyed on return. The reset comes
// before the server enters the map, so whoever retrieves it finds no data of the finished run.
void PluginServer::parkServer(std::unique_ptr<PluginServer> server)
{
    if (!server || server->getPort() == 0)
        return; // nothing that could be taken over
    server->service_->resetRun();
    // Read before the move below, which leaves server empty.
    const int port = server->getPort();
    std::lock_guard lock(parkedMutex);
    parkedServers[port] = std::move(server);
}

// Hands ownership to the caller and removes the entry, so a second request for the same port gets
// null until the server is parked again.
std::unique_ptr<PluginServer> PluginServer::retrieveServer(int port)
{
    std::lock_guard lock(parkedMutex);
    auto it = parkedServers.find(port);
    if (it == parkedServers.end())
        return nullptr;
    auto server = std::move(it->second);
    parkedServers.erase(it);
    return server;
}

void PluginServer::setImageInfo(const std::string& imagePath, int width, int height, int depth,
                                const std::string& documentName, const std::string& documentPath,
                                const std::optional<PluginXMPInfo>& xmp, int dpiResolution,
                                const std::string& filterParameters, bool legacyParamsFormat)
{
    service_->withState([&] {
        auto& info = service_->imageInfo_;
        // Clearing first matters for the optional part: without it, an image with no XMP data
        // would keep the ISO and model name of the one before.
        info.Clear();
        info.set_input_image_path(imagePath);
        info.set_width(width);
        info.set_height(height);
        // The host's bits per channel, 32 included, pass through unchanged.
        info.set_depth(static_cast<PhotoshopImageInfo_ImageDepth>(depth));
        info.set_ps_document_name(documentName);
        info.set_ps_document_path(documentPath);
        if (xmp) {
            info.mutable_xmp_info()->set_iso(xmp->iso);
            info.mutable_xmp_info()->set_model_name(xmp->modelName);
        }
        info.set_dpi_resolution(dpiResolution);
        info.mutable_params()->set_data(filterParameters);
        info.mutable_params()->set_legacy_params_format(legacyParamsFormat);
    });
}

void PluginServer::setColorProfileInfo(const std::string& profilePath)
{
    service_->withState([&] { service_->colorProfile_.set_filepath(profilePath); });
}

// The smart-layer flag sent to the peer comes from the smartLayer argument; options.smartLayer is
// not read here.
void PluginServer::setRunOptions(const PluginRunOptions& options, bool automationSupported, bool smartLayer)
{
    service_->withState([&] {
        auto& run = service_->runOptions_;
        run.set_is_smart_layer(smartLayer);
        run.set_is_called_by_kestrel(options.paletteCall);
        run.set_kestrel_available(options.paletteAvailable);
        run.set_preset_name(options.presetName);
        run.set_filter_name(options.filterName);
        // A number outside the enum is sent as INVALID instead of being cast blindly.
        run.set_kestrel_mode(RunOptions::KE_mode_IsValid(options.paletteMode)
                                 ? static_cast<RunOptions::KE_mode>(options.paletteMode)
                                 : RunOptions::INVALID);
        // Without automation support the host cannot make the new layer.
        run.set_no_new_layer(!automationSupported);
        run.set_load_directly(options.loadDirectly);
        // Set in the same locked step as the options, so a peer that sees ready also sees all of
        // them.
        run.set_ready(true);
    });
}

PluginReturnStatus PluginServer::returnStatus() const
{
    return service_->withState([&] {
        return PluginReturnStatus{service_->returnStatus_.brush_mode(), service_->returnStatus_.successfull()};
    });
}

// The string is copied while the lock is held, so a later setFilterParameters call cannot change
// what the caller got.
std::string PluginServer::getFilterParameters() const
{
    return service_->withState([&] { return service_->filterParameters_.data(); });
}

std::string PluginServer::getFilterName() const
{
    return service_->withState([&] { return service_->filterParameters_.name(); });
}

PluginApplyOptions PluginServer::getApplyOptions() const
{
    return service_->withState([&] {
        const auto& a = service_->applyOptions_;
        return PluginApplyOptions{static_cast<int>(a.layer_to_apply()), a.use_smart_object(), a.document_name(),
                                  a.width(), a.height(), a.next_plugin_name()};
    });
}

// Appends without looking for duplicates; the list grows until resetRun clears it, and the output
// directory with it.
void PluginServer::addPsDocument(const PluginDocumentInfo& document)
{
    service_->withState([&] {
        auto* entry = service_->mergeInfo_.add_ps_documents();
        entry->set_index(document.index);
        entry->set_path(document.path);
    });
}

void PluginServer::setHdrOutputDir(const std::string& outputDir)
{
    service_->withState([&] { service_->mergeInfo_.set_outputdir(outputDir); });
}

void PluginServer::setTIFFConverterCallback(TIFFConverterCallback callback)
{
    service_->setConverter(std::move(callback));
}

void PluginServer::testHoldReplies(bool hold)
{
    service_->holdReplies(hold);
}

void PluginServer::testFailNext(const std::string& call)
{
    service_->failNext(call);
}

std::vector<std::string> PluginServer::testAnsweredCalls() const
{
    return service_->answeredCalls();
}

} // namespace orv::vel4::rpc
