/*
 * Answers a thumbnail request in two steps: the response object is made at once on the calling
 * thread, while looking up the corrections and starting the render are passed to the thread the
 * provider lives in. The engine and the correction controller are used without a check and must be
 * set; the presets and the last-edit function may be empty.
 */
#include "preset/AsyncPixmapProvider.h"

#include "IGeneralProcessingEngine.h"
#include "filter/CorrectionController.h"
#include "interfaces/IPresetsController.h"
#include "image/AsyncImageResponse.h"
#include "preset/ProviderRequestId.h"

#include <QDebug>
#include <QMetaObject>

namespace ui::image {

using ui::preset::Preset;

AsyncPixmapProvider::AsyncPixmapProvider(std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine,
                                         std::shared_ptr<preset::IPresetsController> presets,
                                         LastEditDictionary lastEdits,
                                         std::shared_ptr<CorrectionController> corrections)
    : engine(std::move(engine)), presets(std::move(presets)), lastEdits(std::move(lastEdits)),
      corrections(std::move(corrections))
{
}

AsyncPixmapProvider::~AsyncPixmapProvider() = default;

QQuickImageResponse* AsyncPixmapProvider::requestImageResponse(const QString& id, const QSize& requestedSize)
{
    const ProviderRequestId request = parseProviderRequestId(id);
    const std::int64_t requestTime = steadyNanoseconds();
    const std::string rawId = id.toStdString();
    // The response and the later render call carry the same id and request time.
    auto* response = new AsyncImageResponse(rawId, requestedSize, *engine, requestTime);
    // An id that does not parse starts no render, but QML still gets a response object.
    if (request.type == Preset::INVALID) {
        response->finishEmpty();
        return response;
    }
    // From the loading thread this is queued; on the provider's own thread it runs at once. The
    // lambda keeps its own shared pointers and copies, and does not touch the response, which QML
    // may have deleted by then.
    QMetaObject::invokeMethod(
        this,
        [engine = engine, presets = presets, lastEdits = lastEdits, corrections = corrections, request, rawId,
         requestTime] {
            Orv::Dictionary entry;
            switch (request.type) {
            case Preset::FILTER: {
                qDebug() << "Requesting thumbnail processing for" << QString::fromStdString(rawId);
                CorrectionsRequest defaults;
                entry = corrections->getCorrections(defaults, request.name, true);
                break;
            }
            case Preset::LAST_EDIT:
                qDebug() << "Requesting thumbnail processing for" << QString::fromStdString(rawId);
                // For a last edit the name is its id in decimal; text that is no number becomes 0.
                if (lastEdits)
                    entry = lastEdits(request.name.toInt());
                break;
            default:
                // The remaining types are looked up by name. If no presets controller is set, the
                // entry stays empty and the render is still requested.
                if (presets)
                    entry = presets->presetParameters(request.name);
                break;
            }
            engine->processTemporaryImage(rawId, corrections->convertToEngineParameters(std::move(entry)),
                                          static_cast<std::uint64_t>(requestTime));
        },
        Qt::AutoConnection);
    return response;
}

} // namespace ui::image
