#pragma once

#include "rpc/GuiThread.h"

#include "logicServer.grpc.pb.h"

#include <string>

namespace wrappers {
class KestrelController;
}

namespace orv::vel3::rpc {

// The palette's service for the host side. Every handler logs its call,
// hands the request to the controller (at once, or posted to the GUI
// thread) and answers OK. Only the process that started the palette is
// answered: a call without its secret is refused and changes nothing.
class Kestrel2LogicServerImpl final : public Kestrel2LogicServer::Service {
public:
    // The controller outlives the service.
    Kestrel2LogicServerImpl(wrappers::KestrelController* controller, std::string peerSecret);


    // From here on no handler waits for the GUI thread.
    void beginShutdown() { m_gui.beginShutdown(); }

    grpc::Status setVisible(grpc::ServerContext* context, const BooleanMessage* request,
                            ErrorCodeReply* reply) override;
    grpc::Status getKestrelMode(grpc::ServerContext* context, const Empty* request,
                                KestrelStateMessage* reply) override;
    grpc::Status requestStateChange(grpc::ServerContext* context, const KestrelStateMessage* request,
                                    KestrelStateMessage* reply) override;
    grpc::Status getSetting(grpc::ServerContext* context, const RequestWithID* request, SettingsData* reply) override;
    grpc::Status findFilterObject(grpc::ServerContext* context, const RequestWithID* request,
                                  ErrorCodeReply* reply) override;
    grpc::Status UpdateFavoritesTab(grpc::ServerContext* context, const RequestWithID* request,
                                    ErrorCodeReply* reply) override;
    grpc::Status FilterHandler(grpc::ServerContext* context, const RequestWithID* request,
                               FilterHandleReply* reply) override;
    grpc::Status SaveLastEdit(grpc::ServerContext* context, const StoreLastEditRequest* request,
                              Empty* reply) override;
    grpc::Status Ping(grpc::ServerContext* context, const Empty* request, Empty* reply) override;
    grpc::Status ShowSplashScreen(grpc::ServerContext* context, const Empty* request, Empty* reply) override;
    grpc::Status ShowProgressBar(grpc::ServerContext* context, const ProgressBarInitData* request,
                                 Empty* reply) override;
    grpc::Status HideProgressBar(grpc::ServerContext* context, const Empty* request, Empty* reply) override;
    grpc::Status UpdateProgressBar(grpc::ServerContext* context, const ProgressBarUpdateData* request,
                                   Empty* reply) override;
    grpc::Status setVisibleIfOpened(grpc::ServerContext* context, const BooleanMessage* request,
                                    ErrorCodeReply* reply) override;
    grpc::Status LocalizeString(grpc::ServerContext* context, const StringMessage* request,
                                StringMessage* reply) override;
    grpc::Status closeKestrel(grpc::ServerContext* context, const Empty* request, Empty* reply) override;

private:
    bool fromHost(grpc::ServerContext* context, const char* call) const;
    void showOrHide(bool visible);

    wrappers::KestrelController* m_controller;
    const std::string m_secret;
    GuiThread m_gui;
};

} // namespace orv::vel3::rpc
