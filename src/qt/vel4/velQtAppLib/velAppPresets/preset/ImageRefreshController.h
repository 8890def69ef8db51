#pragma once

// Tells a thumbnail item whether the correction it shows has changed since
// it last loaded, so that only changed thumbnails cost an engine render.

#include <orv/Value.h>

#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <optional>

class IVelCorrectionController;

namespace ui::preset {
class IPresetsController;
}

namespace ui::image {

// The correction a thumbnail of that source shows now; none for a source
// that names no preset or filter.
std::optional<Orv::Dictionary> getCurrentImageCorrection(const QString& imageSource,
                                                         preset::IPresetsController& presets,
                                                         IVelCorrectionController& corrections);

class ImageRefreshController : public QObject {
    Q_OBJECT

public:
    ImageRefreshController(std::shared_ptr<preset::IPresetsController> presetsController,
                           std::shared_ptr<IVelCorrectionController> correctionController);
    ~ImageRefreshController() override;

    // True when the item must (re)load its thumbnail.
    Q_INVOKABLE bool updateCorrection(QObject* imageItem, const QString& imageSource);
    Q_INVOKABLE void removeCorrectionInfo(QObject* imageItem);

    std::size_t rememberedItems() const { return corrections.size(); }

private:
    std::shared_ptr<preset::IPresetsController> presetsController;
    std::shared_ptr<IVelCorrectionController> correctionController;
    std::map<QObject*, Orv::Dictionary> corrections;
};

} // namespace ui::image
