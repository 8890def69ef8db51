#include "host/HostConnectionWatch.h"

#include <QDebug>

#include <chrono>

namespace orv::vel4::rpc {

namespace {

// How often the watch looks whether it is to end.
constexpr std::chrono::milliseconds kStopCheck{200};

} // namespace

HostConnectionWatch::HostConnectionWatch(std::shared_ptr<grpc::Channel> channel, std::function<void()> lost)
    : channel_(std::move(channel)), lost_(std::move(lost)), thread_([this] { watch(); })
{
}

HostConnectionWatch::~HostConnectionWatch()
{
    stopped_ = true;
    thread_.join();
}

void HostConnectionWatch::watch()
{
    bool wasUp = false;
    // After the connection dropped: asked to connect again, and trying.
    bool reconnectAsked = false;
    bool reconnecting = false;
    grpc_connectivity_state state = channel_->GetState(false);
    while (!stopped_) {
        if (state == GRPC_CHANNEL_READY) {
            wasUp = true;
            reconnectAsked = reconnecting = false;
        }
        if (reconnectAsked && state == GRPC_CHANNEL_CONNECTING)
            reconnecting = true;
        const bool failed = state == GRPC_CHANNEL_TRANSIENT_FAILURE || state == GRPC_CHANNEL_SHUTDOWN;
        if (wasUp && (failed || (reconnecting && state == GRPC_CHANNEL_IDLE))) {
            qInfo() << "The connection to the host dropped and cannot be made again";
            lost_();
            return;
        }
        // A connection that went idle (the host closed it, or nothing was
        // asked for a long time) is made again: a running host accepts it.
        if (wasUp && state == GRPC_CHANNEL_IDLE && !reconnectAsked) {
            state = channel_->GetState(true);
            reconnectAsked = true;
            continue;
        }
        channel_->WaitForStateChange(state, std::chrono::system_clock::now() + kStopCheck);
        const grpc_connectivity_state now = channel_->GetState(false);
        if (now != state)
            qDebug() << "Host connection state" << int(state) << "->" << int(now);
        state = now;
    }
}

} // namespace orv::vel4::rpc
