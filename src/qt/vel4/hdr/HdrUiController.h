#pragma once

#include <ui/UiController.h>

#include <QPointer>
#include <QString>
#include <QUrl>
#include <memory>

namespace ui {

class FileDialogController;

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

    // ---- Host runs (HdrUiControllerHost.cpp) ---------------------------------

    // The source file window first when the host asks for a merge.
    QUrl mainQmlUrl(const CommandLineParser& commandLine, bool showUI, QQmlApplicationEngine& engine) override;
    // Logs the message and ends the event loop with -1.
    void terminate(const QString& message);

Q_SIGNALS:
    void closeHDRFileDialog();

protected:
    void processCmdLineArgs(const CommandLineParser& commandLine, bool showUI) override;
    void runPhotoshopClient(const std::string& address, bool showUI) override;
    bool loadPhotoshopImage(const orv::vel4::rpc::PhotoshopImageInfo& info, const boost::filesystem::path& colorProfile,
                            std::shared_ptr<Orv::Progress> progress) override;

    // Null except in host merges.
    QPointer<FileDialogController> fileDialogController;
    // Set once the main window has replaced the source file window.
    bool mainWindowLoaded = false;

private:
    Q_INVOKABLE void showSmartLayerPopupOnCloseHDRFileDialog();
    bool setupHostMergeDialog(const CommandLineParser& commandLine, bool showUI, QQmlApplicationEngine& engine);
    void loadMainWindowOnce(const QUrl& url, QPointer<QQmlApplicationEngine> engine, bool single);
};

} // namespace ui
