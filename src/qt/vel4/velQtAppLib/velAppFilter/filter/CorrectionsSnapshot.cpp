/*
 * Reads the current corrections through a weak handle, keeping the controller alive with a strong
 * reference while it is asked.
 */
#include "filter/CorrectionsSnapshot.h"

#include "interfaces/IVelCorrectionController.h"

Orv::Dictionary correctionsSnapshot(const std::weak_ptr<IVelCorrectionController>& correctionController)
{
    const std::shared_ptr<IVelCorrectionController> owner = correctionController.lock();
    if (!owner)
        return {};
    CorrectionsRequest request = CorrectionsRequest::display();
    return owner->getCorrections(request, QString(), true);
}
