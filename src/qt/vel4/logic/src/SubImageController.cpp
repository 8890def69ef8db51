#include "SubImageController.h"

#include "vuz/Log.h"

namespace vel::plugin::logic {

void SubImageController::loadRect(const Orv::Rect& newRect, bool halfScale,
                                  const std::shared_ptr<Orv::Progress>& progress)
{
    // Kept also while hidden, so that showing the loupe can reload it.
    rect = newRect;
    forgetCropsOnTheirWay();
    // An empty rectangle shows nothing; the engine would take it for the
    // whole image and render all of it at the loupe's resolution.
    if (enabled && !rect.Empty()) {
        noteRequest(!rectLoadRequested.empty(), halfScale);
        rectLoadRequested(halfScale, progress);
        return;
    }
    if (progress)
        progress->Complete();
    if (!enabled)
        VUZ_INFO("Load new rect is requested in disabled state. Skipping");
}

} // namespace vel::plugin::logic
