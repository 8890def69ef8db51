/*
 * Reads the display corrections through a weak pointer, locked for the whole call; a controller
 * already gone gives an empty dictionary.
 */
#include "filter/CorrectionsSnapshot.h"

#include "filter/VelCorrectionController.h"

Orv::Dictionary correctionsSnapshot(const std::weak_ptr<VelCorrectionController>& correctionController)
{
    const std::shared_ptr<VelCorrectionController> owner = correctionController.lock();
    if (!owner)
        return {};
    CorrectionsRequest request = CorrectionsRequest::display();
    return owner->getCorrections(request, QString(), true);
}
