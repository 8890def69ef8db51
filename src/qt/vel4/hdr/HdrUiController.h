#pragma once

#include <ui/UiController.h>

#include <QUrl>

namespace ui {

// The HDR application's controller.
class HdrUiController : public UiController {
    Q_OBJECT

public:
    // The root view in which the user picks which of the host's documents to merge.
    static const QUrl kDialogMainUrl;

    // The HDR plug-in (toning over a merge engine) and its history.
    class HdrUiControllerFactory : public UiControllerFactory {
    public:
        std::shared_ptr<vel::plugin::logic::IVelPlugin> createPlugin(vel::plugin::logic::IContext& context) override;
        std::shared_ptr<history::HistoryCommandController>
        createHistoryController(std::shared_ptr<vel::plugin::logic::IVelPlugin> plugin) override;
    };

    HdrUiController(QSettings& qSettings, const ::common::db::Controller& database,
                    std::shared_ptr<HdrUiControllerFactory> factory);
};

} // namespace ui
