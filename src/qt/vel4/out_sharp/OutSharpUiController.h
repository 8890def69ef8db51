#pragma once

#include <ui/UiController.h>

#include <QSizeF>

namespace ui::out_sharp {

// The output-sharpening application's controller: the shared one over the
// sharpening plug-in and controllers; each image opened sets the print size
// the sharpening starts from, and opening images resets the display mode.
class UiController : public ui::UiController {
    Q_OBJECT

public:
    class UiControllerFactory : public ui::UiController::UiControllerFactory {
    public:
        std::shared_ptr<vel::plugin::logic::IVelPlugin> createPlugin(vel::plugin::logic::IContext& context) override;
        std::shared_ptr<VelCorrectionController> createCorrectionController(const QJsonDocument& correctionModel,
                                                                             const UiServices& services) override;
        std::shared_ptr<preset::PresetsController> createPresetsController(const UiServices& services) override;
        std::shared_ptr<image::ExifController> createExifController() override;
    };

    UiController(QSettings& qSettings, const ::common::db::Controller& database);
    ~UiController() override;

    Q_INVOKABLE void openImages(QList<QUrl> filesList) override;
    // The print size in millimetres the sharpening starts from for the
    // current image, its longer side at most 4572 mm.
    QSizeF getImageSize();

protected:
    void registerQmlTypes(QQmlApplicationEngine& engine) const override;
    void onInputImageChanged(const std::string& path,
                             const vel::plugin::logic::IImageContainer::LoadParams& params) override;

private:
    // The host's resolution in a Photoshop run, else the image's.
    int resolutionOf(const Orv::Metadata::Metadata& metadata);
};

} // namespace ui::out_sharp
