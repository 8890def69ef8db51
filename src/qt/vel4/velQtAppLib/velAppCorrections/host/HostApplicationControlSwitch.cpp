// Sending the current image on to another application of the suite.
#include "host/HostApplicationControl.h"

#include "common/ApplicationConfiguration.h"
#include "common/CommandLineOptions.h"
#include "window/ProgressBarPopupController.h"

#include <orv/Image.h>
#include <velControls/PopupContent.h>
#include <velControls/PopupController.h>
#include <vuz/PluginUtils.h>

#include <QDebug>
#include <QProcess>

namespace ui::common {

using hostDetector::HostInfo;

namespace {

void showNotStarted(const QString& text)
{
    velControls::PopupController::instance().showPopup(
        new velControls::PopupContent(HostApplicationControl::tr("Warning"), text, {HostApplicationControl::tr("OK")},
                                      {}, QStringLiteral("switchToAppNotStarted")));
}

} // namespace

QString HostApplicationControl::applicationProgram(const QString& appName)
{
    return QString::fromStdWString(vuz::findPluginProgram(appName.toStdString()));
}

void HostApplicationControl::switchToApp(QString nextPluginName)
{
    const auto host = ApplicationConfiguration::instance().host();
    // Without a host plug-in this application starts the next one itself:
    // nothing is written for one that cannot be started.
    if (isHostWithoutPlugin(host.type()) && applicationProgram(nextPluginName).isEmpty()) {
        qWarning().noquote() << "Empty path for app " + nextPluginName;
        showNotStarted(tr("%1 cannot be started: its program was not found. Your image was not changed.")
                           .arg(velControls::PopupContent::richTextOf(nextPluginName)));
        return;
    }
    const std::string file = currentFilePath();
    if (isNonDestructive(file)) {
        showSwitchPopup(QStringLiteral("showSwitchToWarnPopup"),
                        tr("When you switch to another plugin all changes made in the current would be saved as "
                           "non-destructive, but after you save changes in other plugin, you won`t be able to return "
                           "and modify current changes. Do you want to continue?"),
                        nextPluginName);
        return;
    }
    if (file.empty() || !isHostWithoutPlugin(host.type())) {
        apply(true, true, nextPluginName);
        return;
    }
    showSwitchPopup(QStringLiteral("switchToChangeOriginImageWarnPopup"),
                    tr("Your image will be saved with the current edit before being sent to a new plugin. Do you "
                       "want to proceed?"),
                    nextPluginName);
}

void HostApplicationControl::showSwitchPopup(const QString& identifier, const QString& text,
                                             const QString& nextPluginName)
{
    velControls::PopupController::instance().showPopup(new velControls::PopupContent(
        velControls::PopupContent::DoNotShowAgainPopup, tr("Warning"), QString(), text, identifier, {tr("OK"), tr("Cancel")},
        {[this, nextPluginName](const velControls::PopupContent*) { apply(true, true, nextPluginName); }, {}},
        QString(), false));
}

bool HostApplicationControl::switchToAppImpl(const QString& appName)
{
    if (appName.isEmpty())
        return true;
    const QString program = applicationProgram(appName);
    if (program.isEmpty()) {
        qWarning().noquote() << "Empty path for app " + appName;
        return false;
    }
    const auto host = ApplicationConfiguration::instance().host();
    QStringList arguments{cmdline::kArgumentFormat.arg(cmdline::kHostType, QString::number(host.type())),
                          cmdline::kArgumentFormat.arg(cmdline::kHostName, host.name())};
    if (!m_outputFileUrl.isEmpty()) {
        arguments << m_outputFileUrl.toLocalFile();
    } else if (m_imageContainerController) {
        for (const QUrl& file : m_imageContainerController->filesNavigator().files())
            arguments << file.toLocalFile();
    }
    qDebug() << program << arguments;
    if (QProcess::startDetached(program, arguments, QString()))
        return true;
    qWarning().noquote() << "The application" << appName << "could not be started:" << program;
    return false;
}

void HostApplicationControl::keepRunningAfterFailedSwitch(const QString& appName)
{
    m_buttonInvoked.store(false);
    updateButtonsEnabled();
    if (m_progressPopup)
        m_progressPopup->requestHide();
    showNotStarted(tr("%1 could not be started. Your image was saved with the current edit.")
                       .arg(velControls::PopupContent::richTextOf(appName)));
}

void HostApplicationControl::possibleSwitchToApp(SwitchToAppPossibility possibility)
{
    onGuiThread([this, possibility] {
        if (m_switchPossibility == NotPossible || m_switchPossibility == possibility)
            return;
        m_switchPossibility = possibility;
        qDebug() << "SwitchToAppPossibility" << possibility;
        switch (possibility) {
        case NotPossible:
            setSwitchToAppAvailable(false);
            setSwitchToAppVisible(false);
            break;
        case Possible:
            setSwitchToAppAvailable(true);
            setSwitchToAppVisible(true);
            break;
        case PossibleWithoutSmartObject:
            setSwitchToAppAvailable(!m_usePSSmartObject);
            setSwitchToAppVisible(true);
            break;
        }
    });
}

void HostApplicationControl::updateSwitchToAppAvailable(const orv::vel4::rpc::PhotoshopImageInfo& info)
{
    bool available = false;
    if (!ApplicationConfiguration::instance().isHostAffinity()) {
        if (isCalledByKestrel())
            available = true;
        else
            available = !(isSmartLayer() && info.has_params() && !info.params().data().empty());
    }
    qDebug() << "switchToAppAvailable" << available;
    if (!available && m_switchPossibility != NotPossible)
        possibleSwitchToApp(NotPossible);
}

} // namespace ui::common
