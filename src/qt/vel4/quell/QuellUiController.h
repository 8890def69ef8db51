#pragma once

#include <ui/UiController.h>

namespace ui {

// The noise-reduction application's controller: the shared one over the
// noise-reduction history and correction controller. An opened image brings
// its stored noise profile unless one is held; a paste brings the pasted one.
class QuellUiController : public UiController {
    Q_OBJECT

public:
    class QuellUiControllerFactory : public UiController::UiControllerFactory {
    public:
        ~QuellUiControllerFactory() override;
        std::shared_ptr<history::HistoryCommandController>
        createHistoryController(std::shared_ptr<vel::plugin::logic::IVelPlugin> plugin) override;
        std::shared_ptr<VelCorrectionController> createCorrectionController(const QJsonDocument& correctionModel,
                                                                             const UiServices& services) override;
    };

    QuellUiController(QSettings& qSettings, const ::common::db::Controller& database);

    Q_INVOKABLE void openImages(QList<QUrl> filesList) override;

protected:
    // For tests: another factory, whose correction controller may not be this application's.
    QuellUiController(QSettings& qSettings, const ::common::db::Controller& database,
                      std::shared_ptr<UiControllerFactory> factory);

    void registerQmlTypes(QQmlApplicationEngine& engine) const override;
    void onInputImageChanged(const std::string& parameters,
                             const vel::plugin::logic::IImageContainer::LoadParams& params) override;
    void applyCorrectionsForPasteCommand(const Orv::Dictionary& corrections) override;
    // After the noise estimations the paste started, whichever way they end.
    void whenPastedCorrectionsAreComplete(std::function<void()> renderAndSave) override;
};

} // namespace ui
