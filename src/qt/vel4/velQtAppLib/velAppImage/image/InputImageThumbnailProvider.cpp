/*
 * Turns image requests from QML into engine renders that run one after another. The image provider
 * reads row and input from the id, creates the response and passes the request to Data on the
 * thread Data lives on. Data queues the rows, sends the one nearest the middle, and on the
 * matching result frees that row and sends the next. The connection to the engine lasts only while
 * there is work, and a reset empties the queue for a new series.
 */
#include "image/InputImageThumbnailProvider.h"

#include "IHdrProcessingEngine.h"
#include "image/AsyncImageResponse.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QStringList>
#include <cstdlib>
#include <limits>
#include <string>

namespace ui::image {

namespace {

using vel::plugin::logic::ImageType;
using vel::plugin::logic::ProcessingResults;

// A part that is not a number reads as 0.
std::int32_t numberOf(const QString& text)
{
    bool ok = false;
    const uint value = text.toUInt(&ok);
    // Numbers above 2147483647 give 0 as well, so the cast can't produce a negative row.
    return ok && value <= static_cast<uint>(std::numeric_limits<std::int32_t>::max()) ? static_cast<std::int32_t>(value)
                                                                                      : 0;
}

} // namespace

InputImageThumbnailProvider::Data::Data(std::shared_ptr<vel::plugin::logic::IHdrProcessingEngine> engine)
    : engine(std::move(engine))
{
}

void InputImageThumbnailProvider::Data::addRequest(QSize size, std::int32_t row, std::int32_t inputIndex,
                                                   std::int64_t requestTime)
{
    // One size serves the whole queue: rows still waiting are rendered at the size asked for last.
    requestedSize = size;
    // A row already queued keeps its entry, so several requests for it can share one render.
    queue.emplace(row, inputIndex);
    // A render sent at 100 is too old for a request made at 150, so the row is marked. A request
    // made at 90 but delivered later is served by that render and needs no mark.
    if (inFlight && inFlight->first == row && inFlight->second < requestTime)
        askedAgain.insert(row);
    // Requests only pile up until one finds the middle row in the queue. Rows from numberOf are 0
    // or more, so a middle of -1 matches none of them.
    if (!started && queue.count(middle))
        started = true;
    processQueue();
}

void InputImageThumbnailProvider::Data::processQueue()
{
    // A live connection doubles as the busy mark: a render is under way then, and its result sends
    // the next one.
    if (queue.empty() || resultConnection.connected() || middle == -1 || !started)
        return;
    // Connected before the first request goes out, so even a result raised during that call is
    // heard.
    resultConnection = engine->resultReady.connect(
        [this](const ProcessingResults& result) { onProcessingResult(result); }, boost::signals2::at_back);
    sendNextRequest();
}

void InputImageThumbnailProvider::Data::sendNextRequest()
{
    // Starts at the highest row and moves only to a strictly nearer one, so a tie goes to the
    // higher row: with middle 5 and rows 3, 4, 6 and 8 it picks 6. The 64-bit difference can't
    // overflow.
    auto chosen = queue.rbegin();
    for (auto entry = queue.rbegin(); entry != queue.rend(); ++entry)
        if (std::abs(static_cast<std::int64_t>(middle) - entry->first) <
            std::abs(static_cast<std::int64_t>(middle) - chosen->first))
            chosen = entry;
    const std::int64_t version = steadyNanoseconds();
    // Set before the engine is called, since onProcessingResult drops results that don't match it.
    // The row itself stays queued until its result arrives.
    inFlight = {chosen->first, version};
    askedAgain.erase(chosen->first);
    engine->requestInputThumbnail(std::to_string(chosen->first), chosen->second,
                                  Orv::Size{requestedSize.width(), requestedSize.height()},
                                  static_cast<std::uint64_t>(version));
}

void InputImageThumbnailProvider::Data::onProcessingResult(const ProcessingResults& result)
{
    // Only the render in flight frees its row and sends the next. A render
    // sent before a reset (a new series) may still be on its way: taken, it
    // would free a row asked for since, whose picture then never comes.
    if (result.type != ImageType::HdrInputImageThumbnail || !inFlight || result.id != std::to_string(inFlight->first) ||
        result.sequenceNumber != static_cast<std::uint64_t>(inFlight->second))
        return;
    // A row asked for again stays queued and competes for the next render like the others.
    if (!askedAgain.count(inFlight->first))
        queue.erase(inFlight->first);
    inFlight.reset();
    if (!queue.empty())
        sendNextRequest();
    else
        resultConnection.disconnect();
}

void InputImageThumbnailProvider::Data::reset()
{
    // The middle row is left alone here; the provider's own reset sets it to -1 and signals the
    // change.
    resultConnection.disconnect();
    queue.clear();
    askedAgain.clear();
    inFlight.reset();
    started = false;
}

bool InputImageThumbnailProvider::Data::setMiddleVisibleIndex(std::int32_t value)
{
    if (value == middle)
        return false;
    middle = value;
    // A known middle may let a waiting queue start. During a render this does nothing, and the new
    // middle counts when the next row is chosen.
    processQueue();
    return true;
}

InputImageThumbnailProvider::ImageProvider::ImageProvider(std::shared_ptr<Data> data) : data(std::move(data)) {}

InputImageThumbnailProvider::ImageProvider::~ImageProvider() = default;

QQuickImageResponse* InputImageThumbnailProvider::ImageProvider::requestImageResponse(const QString& id,
                                                                                      const QSize& requestedSize)
{
    // The id "7/2" means row 7, input 2.
    const QStringList parts = id.split(QLatin1Char('/'));
    const std::int32_t row = numberOf(parts.value(0));
    // Without a second part the first input.
    const std::int32_t inputIndex = numberOf(parts.value(1));
    // Taken before the request may have to wait for the other thread, so addRequest compares the
    // moment of asking, not of delivery.
    const std::int64_t requestTime = steadyNanoseconds();
    auto* response = new AsyncImageResponse(std::to_string(row), requestedSize, *data->engine, requestTime);
    // Runs at once on Data's own thread and is queued from any other. The lambda's shared_ptr
    // keeps Data alive until then.
    QMetaObject::invokeMethod(
        data.get(), [data = data, requestedSize, row, inputIndex, requestTime] {
            data->addRequest(requestedSize, row, inputIndex, requestTime);
        },
        Qt::AutoConnection);
    return response;
}

InputImageThumbnailProvider::InputImageThumbnailProvider(
    std::shared_ptr<vel::plugin::logic::IHdrProcessingEngine> engine)
    : data(std::make_shared<Data>(std::move(engine)))
{
}

void InputImageThumbnailProvider::registerProvider(QQmlEngine& engine, const QString& name)
{
    engine.rootContext()->setContextProperty(name + QStringLiteral("Provider"), this);
    // The QML engine takes ownership of the image provider, which shares Data and so may outlive
    // this object.
    engine.addImageProvider(name, new ImageProvider(data));
}

void InputImageThumbnailProvider::setMiddleVisibleIndex(int value)
{
    if (data->setMiddleVisibleIndex(value))
        Q_EMIT middleVisibleIndexChanged(value);
}

void InputImageThumbnailProvider::reset()
{
    // Emptying the queue first means the change of the middle below has nothing to send.
    data->reset();
    if (data->middleVisibleIndex() != -1) {
        data->setMiddleVisibleIndex(-1);
        Q_EMIT middleVisibleIndexChanged(-1);
    }
}

} // namespace ui::image
