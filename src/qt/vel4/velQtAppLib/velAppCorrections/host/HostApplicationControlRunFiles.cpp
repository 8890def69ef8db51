// The run-configuration and run-results files of a Lightroom-type host.
#include "host/HostApplicationControl.h"

#include "common/ApplicationConfiguration.h"
#include "common/Utils.h"

#include <common/FileSystemUtils.h>
#include <settings/LegacyConfigFormat.h>

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QTextStream>

namespace ui::common {

namespace {

// A run-configuration file names one series of images and two paths: a few
// kilobytes. Anything far larger is no such file.
constexpr std::size_t kMaxRunConfigurationBytes = std::size_t{4} << 20;

} // namespace

using hostDetector::HostInfo;

namespace {

// A path entry of the file: only a string names a path ("true" of a bool
// entry would name a file in the working folder).
QString pathEntry(const QSettings::SettingsMap& values, const QString& key)
{
    const QVariant value = values.value(key);
    if (value.isValid() && value.typeId() != QMetaType::QString) {
        qCritical().noquote() << QStringLiteral("The entry \"%1\" of the config file is not a path").arg(key);
        return {};
    }
    return value.toString();
}

} // namespace

bool HostApplicationControl::readHdrLightroomConfig(const QString& configPath, QList<QUrl>& inputImages)
{
    QString error;
    std::optional<QByteArray> content =
        ::common::FileSystemUtils::readWholeFile(configPath, kMaxRunConfigurationBytes, error);
    if (!content) {
        qCritical().noquote() << "Unable to open the config file" << configPath + ":" << error;
        return false;
    }
    QBuffer file(&*content);
    file.open(QIODevice::ReadOnly);
    QSettings::SettingsMap values;
    if (!::settings::legacy::readXmlFile(file, values)) {
        qCritical() << "Config file reading error";
        return false;
    }
    const QStringList inputs = values.value(QStringLiteral("general/input-images")).toStringList();
    if (inputs.isEmpty()) {
        qCritical() << "No input images";
        return false;
    }
    if (!QFileInfo(inputs.first()).isFile()) {
        qCritical() << "The input image doesn't exist";
        return false;
    }
    const QString outputPath = pathEntry(values, QStringLiteral("general/output-path"));
    m_ligtroomOutputDir = QDir(outputPath);
    // An empty path would name the working folder.
    if (outputPath.isEmpty() || !m_ligtroomOutputDir.exists()) {
        qCritical() << "The output directory doesn't exist";
        return false;
    }
    m_runResultsFileUrl = QUrl::fromLocalFile(pathEntry(values, QStringLiteral("general/run-results-file")));
    if (!m_runResultsFileUrl.isValid() || m_runResultsFileUrl.isEmpty()) {
        qCritical() << "Incorrect run-results-file";
        return false;
    }
    auto& configuration = ApplicationConfiguration::instance();
    configuration.resetHost(
        HostInfo(QStringLiteral("Lightroom"), QStringLiteral("Lightroom"), HostInfo::Lightroom, false));
    configuration.setCurrentFile(QString(), QString(), false);
    for (const QString& input : inputs)
        inputImages.append(QUrl::fromLocalFile(input));
    return true;
}

QUrl HostApplicationControl::initHdrOutputFileUrl(QFileInfo proposed)
{
    switch (ApplicationConfiguration::instance().host().type()) {
    case HostInfo::Photoshop:
        m_documentName = proposed.fileName().toStdString();
        break;
    case HostInfo::Lightroom:
        qInfo().noquote() << "initHdrOutputFileUrl , m_ligtroomOutputDir = " + m_ligtroomOutputDir.path();
        proposed = uniqueFileInfo(QFileInfo(m_ligtroomOutputDir, proposed.fileName()));
        break;
    default:
        proposed = uniqueFileInfo(proposed);
        break;
    }
    // Every numbered name taken: no file rather than one that replaces another.
    const QUrl url = proposed.filePath().isEmpty() ? QUrl() : QUrl::fromLocalFile(proposed.absoluteFilePath());
    setOutputFileUrl(url);
    qDebug() << "output file:" << url;
    return url;
}

void HostApplicationControl::writeResultToLightroomSettingFile(bool success)
{
    QFile file(m_runResultsFileUrl.toLocalFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qCritical() << "Unable to write the run-results file" << file.fileName();
    QTextStream stream(&file);
    const QString outputPath = m_outputFileUrl.toLocalFile();
    const QString result = success && QFileInfo::exists(outputPath) ? QStringLiteral("ok") : QStringLiteral("cancel");
    if (success) {
        const auto yesNo = [](bool on) { return on ? QStringLiteral("yes") : QStringLiteral("no"); };
        const QString stacking = yesNo(globalSettings().value(QStringLiteral("enableStacking"), false).toBool());
        const QString reimport = yesNo(globalSettings().value(QStringLiteral("enableReimporting"), true).toBool());
        qDebug() << "Output file:" << m_outputFileUrl << "result:" << result << "Enable Stacking: " << stacking
                 << "Enable Reimporting: " << reimport;
        stream << QStringLiteral("result=%1\nreimport=%2\nstack=%3\nfilename=%4")
                      .arg(result, reimport, stacking, QDir::toNativeSeparators(outputPath));
    } else {
        qDebug() << "Result:" << result;
        stream << QStringLiteral("result=") + result;
    }
}

} // namespace ui::common
