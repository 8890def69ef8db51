#pragma once

// The filmstrip thumbnails of the HDR merge inputs: one engine render at a
// time, the row nearest to the middle of the visible filmstrip first.

#include <orv/Geometry.h>

#include <QObject>
#include <QQuickAsyncImageProvider>
#include <QSize>
#include <boost/signals2/connection.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>

class QQmlEngine;

namespace vel::plugin::logic {
class IHdrProcessingEngine;
struct ProcessingResults;
} // namespace vel::plugin::logic

namespace ui::image {

class InputImageThumbnailProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(int middleVisibleIndex READ middleVisibleIndex WRITE setMiddleVisibleIndex NOTIFY
                   middleVisibleIndexChanged)

public:
    // The queue; GUI thread only.
    class Data : public QObject {
    public:
        explicit Data(std::shared_ptr<vel::plugin::logic::IHdrProcessingEngine> engine);

        void addRequest(QSize requestedSize, std::int32_t row, std::int32_t inputIndex, std::int64_t requestTime);
        void processQueue();
        void sendNextRequest();
        void onProcessingResult(const vel::plugin::logic::ProcessingResults& result);
        void reset();
        // True when the value changed.
        bool setMiddleVisibleIndex(std::int32_t value);

        std::int32_t middleVisibleIndex() const { return middle; }
        std::shared_ptr<vel::plugin::logic::IHdrProcessingEngine> engine;

    private:
        boost::signals2::scoped_connection resultConnection;
        std::map<std::int32_t, std::int32_t> queue;
        std::int32_t middle = -1;
        QSize requestedSize;
        bool started = false;
        // The row sent to the engine and the version it was sent with.
        std::optional<std::pair<std::int32_t, std::int64_t>> inFlight;
        // Rows asked for again after their render was sent: that render is
        // older than the new request, so the row goes once more.
        std::set<std::int32_t> askedAgain;
    };

    class ImageProvider : public QQuickAsyncImageProvider {
    public:
        explicit ImageProvider(std::shared_ptr<Data> data);
        ~ImageProvider() override;
        QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

    private:
        std::shared_ptr<Data> data;
    };

    explicit InputImageThumbnailProvider(std::shared_ptr<vel::plugin::logic::IHdrProcessingEngine> engine);

    // name + "Provider" in the root context, and the images under name.
    void registerProvider(QQmlEngine& engine, const QString& name);

    int middleVisibleIndex() const { return data->middleVisibleIndex(); }
    void setMiddleVisibleIndex(int value);
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void middleVisibleIndexChanged(int middleVisibleIndex);

private:
    std::shared_ptr<Data> data;
};

} // namespace ui::image
