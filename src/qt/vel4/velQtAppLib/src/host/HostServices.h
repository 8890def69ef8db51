#pragma once

// What the host application control needs of the image and statistics
// controllers: only the calls it makes. The controllers derive from these
// when they come; until then tests and callers supply their own.

#include "IImageContainer.h"
#include "filter/VelCorrectionController.h"
#include "image/FilesNavigator.h"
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

namespace ui::image {

// The open/save controller of the user interface.
class ImageContainerUIController : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QUrl currentFilePath() const = 0;
    // Neither a load nor a save is running.
    virtual bool isIdle() const = 0;
    // Saves every open file while the controller is not idle; imagesSaved
    // follows when all are written, before it turns idle again.
    virtual void saveAll() = 0;
    virtual FilesNavigator& filesNavigator() = 0;

Q_SIGNALS:
    void imagesSaved();
    void cancelableStateChanged();
};

} // namespace ui::image
