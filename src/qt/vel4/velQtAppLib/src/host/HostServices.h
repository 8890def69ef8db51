#pragma once

// What the host application control needs of the image and statistics
// controllers: only the calls it makes. The controllers derive from these
// when they come; until then tests and callers supply their own.

#include "IImageContainer.h"
#include "filter/VelCorrectionController.h"
#include "image/FilesNavigator.h"
#include "image/ImageContainerUIController.h"
#include "image/ImageOptions.h"

#include <orv/Value.h>

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <nlohmann/json.hpp>
#include <string>

namespace ui::history {
class HistoryCommandController;
}

namespace ui::common {

// The usage-statistics sender. Without a sender of events nothing is sent.
class MixpanelEventSender {
public:
    virtual ~MixpanelEventSender() = default;
    virtual void sendImageExportedMixpanelEvent(const ui::history::HistoryCommandController& history,
                                                const std::string& filePath, bool nonDestructive,
                                                const nlohmann::json& corrections, int count)
    {
        (void)history, (void)filePath, (void)nonDestructive, (void)corrections, (void)count;
    }
    // Stops the sender's queue once the queued events are handled.
    virtual void stopQueue() {}
};

} // namespace ui::common
