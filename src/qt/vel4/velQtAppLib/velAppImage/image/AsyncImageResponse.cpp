#include "image/AsyncImageResponse.h"

#include "IProcessingEngine.h"
#include "image/PixelDataImage.h"

#include <orv/PixelData.h>

#include <QDebug>
#include <QMetaObject>
#include <QQuickTextureFactory>
#include <chrono>

namespace ui::image {

std::int64_t steadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

AsyncImageResponse::AsyncImageResponse(std::string id, QSize requestedSize,
                                       vel::plugin::logic::IProcessingEngine& engine, std::int64_t requestTime)
    : requestedSize(requestedSize), requestTimeNs(requestTime), link(std::make_shared<Link>())
{
    ++aliveCount;
    link->response = this;
    link->id = std::move(id);
    link->requestTime = requestTime;
    resultConnection = engine.resultReady.connect(
        [link = link](const vel::plugin::logic::ProcessingResults& result) { onResult(link, result); },
        boost::signals2::at_back);
}

AsyncImageResponse::~AsyncImageResponse()
{
    {
        const std::lock_guard lock(link->mutex);
        link->response = nullptr;
    }
    resultConnection.disconnect();
    --aliveCount;
}

QQuickTextureFactory* AsyncImageResponse::textureFactory() const
{
    return image.isNull() ? nullptr : QQuickTextureFactory::textureFactoryForImage(image);
}

void AsyncImageResponse::cancel()
{
    resultConnection.disconnect();
    // At once: the pixmap reader cancels what is still loading as it ends,
    // and deletes a response only once it has finished; a queued emit would
    // come after its thread's last event and the response would stay behind.
    emitFinishedOnce();
}

void AsyncImageResponse::finishEmpty()
{
    // Queued: a response is handed to QML before QML connects to it.
    QMetaObject::invokeMethod(this, [this] { emitFinishedOnce(); }, Qt::QueuedConnection);
}

void AsyncImageResponse::emitFinishedOnce()
{
    if (!done.exchange(true))
        Q_EMIT finished();
}

void AsyncImageResponse::onResult(const std::shared_ptr<Link>& link,
                                  const vel::plugin::logic::ProcessingResults& result)
{
    if (result.id != link->id || static_cast<std::int64_t>(result.sequenceNumber) < link->requestTime)
        return;
    qDebug().noquote() << "AsyncImageResponse got result from ProcessingEngine:"
                       << QString::fromStdString("ProcessingResult [ id:" + result.id + " type: " +
                                                 std::to_string(static_cast<int>(result.type)) +
                                                 " options: " + result.options.StringRepr() + " ]");
    if (!result.pixelData || result.pixelData->Status != Orv::kPixelDataStatusOk)
        return;
    const std::lock_guard lock(link->mutex);
    AsyncImageResponse* response = link->response;
    if (!response)
        return;
    response->resultConnection.disconnect();
    std::shared_ptr<const Orv::PixelData> pixels = result.pixelData;
    // Runs on the response's thread; dropped with the response if it ends first.
    QMetaObject::invokeMethod(
        response, [response, pixels] { response->finishWith(pixels); }, Qt::QueuedConnection);
}

void AsyncImageResponse::finishWith(const std::shared_ptr<const Orv::PixelData>& pixelData)
{
    if (done)
        return;
    QImage wrapped = wrapPixelData(pixelData);
    if (requestedSize.isValid() && !wrapped.isNull())
        wrapped = wrapped.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image = std::move(wrapped);
    emitFinishedOnce();
}

} // namespace ui::image
