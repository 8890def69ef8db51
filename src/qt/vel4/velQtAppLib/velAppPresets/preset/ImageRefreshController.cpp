/*
 * Remembers, for each thumbnail item, the correction it last showed, and compares it with the one
 * its image source stands for now. updateCorrection gets the current value from
 * getCurrentImageCorrection, stores it when it is new or different and tells the caller to reload.
 * Entries go away on request or when the item is destroyed.
 */
#include "preset/ImageRefreshController.h"

#include "SimpleFilter.h"
#include "interfaces/IVelCorrectionController.h"
#include "interfaces/IPresetsController.h"
#include "preset/ProviderRequestId.h"

#include <QDebug>
#include <QMetaEnum>

namespace ui::image {

using ui::preset::Preset;

std::optional<Orv::Dictionary> getCurrentImageCorrection(const QString& imageSource,
                                                         preset::IPresetsController& presets,
                                                         IVelCorrectionController& corrections)
{
    const ProviderRequestId request = parseProviderRequestId(imageSource);
    Orv::Dictionary correction;
    switch (request.type) {
    case Preset::CUSTOM:
        correction = presets.presetParameters(request.name);
        break;
    case Preset::FILTER: {
        CorrectionsRequest refresh{2, 0};
        correction = corrections.getCorrections(refresh, request.name, true);
        break;
    }
    case Preset::INVALID:
        qWarning().noquote().nospace() << "Invalid preset type: "
                             << QMetaEnum::fromType<Preset::Type>().valueToKey(request.type);
        return std::nullopt;
    default:
        // Other types, DEFAULT among them, yield an empty dictionary. Such an item reloads on its
        // first call, and later calls find equal dictionaries and return false.
        return Orv::Dictionary();
    }
    return vel::plugin::common::createSimpleFilter()->Apply(correction);
}

ImageRefreshController::ImageRefreshController(std::shared_ptr<preset::IPresetsController> presetsController,
                                               std::shared_ptr<IVelCorrectionController> correctionController)
    : presetsController(std::move(presetsController)), correctionController(std::move(correctionController))
{
}

ImageRefreshController::~ImageRefreshController() = default;

bool ImageRefreshController::updateCorrection(QObject* imageItem, const QString& imageSource)
{
    qDebug() << "Image to Correction map size:" << corrections.size();
    const auto current = getCurrentImageCorrection(imageSource, *presetsController, *correctionController);
    const auto known = corrections.find(imageItem);
    if (known == corrections.end()) {
        if (!current)
            return false;
        corrections.emplace(imageItem, *current);
        // Once per item, however often it comes back after a removal.
        connect(imageItem, &QObject::destroyed, this, &ImageRefreshController::removeCorrectionInfo,
                Qt::UniqueConnection);
        return true;
    }
    // When the source no longer gives a correction, the remembered one stays, so a later valid
    // source is compared with the last one shown.
    if (!current || *current == known->second)
        return false;
    known->second = *current;
    return true;
}

// The pointer serves only as a key and is not dereferenced, which matters because destroyed
// arrives while the item is being torn down. Dropping the entry also keeps a new item at the same
// address from inheriting it. Erasing an unknown item does nothing.
void ImageRefreshController::removeCorrectionInfo(QObject* imageItem) { corrections.erase(imageItem); }

} // namespace ui::image
