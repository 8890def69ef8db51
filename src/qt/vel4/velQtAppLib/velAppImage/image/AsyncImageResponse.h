#pragma once

// A pending image of an asynchronous image provider: it finishes with the
// first engine result that carries its id and is not older than itself.

#include "ProcessingResults.h"

#include <QImage>
#include <QQuickImageResponse>
#include <QSize>
#include <atomic>
#include <boost/signals2/connection.hpp>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class QQuickTextureFactory;

namespace vel::plugin::logic {
class IProcessingEngine;
}

namespace ui::image {

// The steady clock in nanoseconds: request times and render versions.
std::int64_t steadyNanoseconds();

class AsyncImageResponse : public QQuickImageResponse {
    Q_OBJECT

public:
    // Lives on the thread that creates it; the engine announces on the GUI thread.
    AsyncImageResponse(std::string id, QSize requestedSize, vel::plugin::logic::IProcessingEngine& engine,
                       std::int64_t requestTime);
    ~AsyncImageResponse() override;

    // A new factory of the received image for the caller; null while
    // pending or when finished without an image.
    QQuickTextureFactory* textureFactory() const override;
    // Stops waiting and finishes without an image, as QML requires of a
    // cancelled response.
    void cancel() override;

    std::int64_t requestTime() const { return requestTimeNs; }
    // The responses not yet deleted. Qt Quick's image reader deletes a
    // finished response on its own thread later, and drops those it still
    // holds when its engine goes: an engine is safely ended once this is 0.
    static int alive() { return aliveCount.load(); }
    // Finishes without an image, once; from any thread.
    void finishEmpty();

private:
    // What the engine's handler reads on the GUI thread; the response may
    // end meanwhile on its own thread, so the handler reaches it only here.
    struct Link {
        std::mutex mutex;
        AsyncImageResponse* response = nullptr;
        std::string id;
        std::int64_t requestTime = 0;
    };
    static void onResult(const std::shared_ptr<Link>& link, const vel::plugin::logic::ProcessingResults& result);
    void finishWith(const std::shared_ptr<const Orv::PixelData>& pixelData);
    void emitFinishedOnce();

    const QSize requestedSize;
    QImage image;
    const std::int64_t requestTimeNs;
    std::shared_ptr<Link> link;
    boost::signals2::scoped_connection resultConnection;
    std::atomic<bool> done{false};
    static inline std::atomic<int> aliveCount{0};
};

} // namespace ui::image
