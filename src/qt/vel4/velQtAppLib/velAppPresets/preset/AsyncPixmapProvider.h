#pragma once

// The thumbnails of presets, filters and last edits: the current image
// rendered by the engine with the entry's corrections.

#include <orv/Value.h>

#include <QObject>
#include <QQuickAsyncImageProvider>
#include <functional>
#include <memory>

class CorrectionController;

namespace vel::plugin::logic {
class IGeneralProcessingEngine;
}
namespace ui::preset {
class IPresetsController;
}

namespace ui::image {

class AsyncPixmapProvider : public QQuickAsyncImageProvider {
    Q_OBJECT

public:
    // The corrections of the last edit with that id; empty when there is none.
    using LastEditDictionary = std::function<Orv::Dictionary(int id)>;

    // Made on the GUI thread, where the renders are asked for.
    AsyncPixmapProvider(std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine,
                        std::shared_ptr<preset::IPresetsController> presets, LastEditDictionary lastEdits,
                        std::shared_ptr<CorrectionController> corrections);
    ~AsyncPixmapProvider() override;

    // On QML's loading thread.
    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

private:
    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine;
    std::shared_ptr<preset::IPresetsController> presets;
    LastEditDictionary lastEdits;
    std::shared_ptr<CorrectionController> corrections;
};

} // namespace ui::image
