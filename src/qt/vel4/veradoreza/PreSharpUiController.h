#pragma once

#include <ui/UiController.h>

#include <QList>
#include <QUrl>
#include <memory>

namespace ui::sharp {

// The raw pre-sharpening application's controller: the general one over the
// sharpening plug-in and the pre-sharpening correction controller; every
// newly opened image starts as the sharpened image.
class PreSharpUiController : public UiController {
    Q_OBJECT

public:
    class PreSharpUiControllerFactory : public UiControllerFactory {
    public:
        ~PreSharpUiControllerFactory() override;
        std::shared_ptr<vel::plugin::logic::IVelPlugin> createPlugin(vel::plugin::logic::IContext& context) override;
        std::shared_ptr<VelCorrectionController> createCorrectionController(const QJsonDocument& correctionModel,
                                                                             const UiServices& services) override;
    };

    PreSharpUiController(QSettings& qSettings, const ::common::db::Controller& database);
    ~PreSharpUiController() override;

    Q_INVOKABLE void openImages(QList<QUrl> filesList) override;

    // "DisplayModeModel" for QML, whose views only read its properties.
    static void registerDisplayModeModelType();

protected:
    // The general types, then "DisplayModeModel" for its properties only.
    void registerQmlTypes(QQmlApplicationEngine& engine) const override;
};

} // namespace ui::sharp
