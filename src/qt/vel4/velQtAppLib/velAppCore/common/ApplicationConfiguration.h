#pragma once

#include <hostDetector/HostInfo.h>

#include <mutex>
#include <orvengine/Engine.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVersionNumber>
#include <map>
#include <memory>
#include <string>

class QQmlEngine;

namespace ui::common {

inline const QString kMachineSettingsRoot = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node");
inline const QString kInstallationSettingsPath =
    QStringLiteral("%1\\%2\\%3\\").arg(kMachineSettingsRoot, QStringLiteral("Orv"), QStringLiteral("Vel Zuradezudi 7"));
inline const QString kProductName = QStringLiteral("Vel Zuradezudi 7");
inline const QString kInstallPathKey = QStringLiteral("InstallPath");
inline const QString kAcknowledgmentsFileName = QStringLiteral("acknowledgments.html");

// The per-user store shared by every application of the suite. On its first
// use a user without a language of their own gets the installed one, so that
// whatever reads the language sees it.
QSettings& globalSettings();
// The installation's machine-wide store; only read.
QSettings& machineSettings();

// Copies the installed language into a user store that has none; true when it did.
bool applyInstalledLanguage(QSettings& userStore, const QSettings& installation);

// Which application this executable is and where its configuration lies.
class ApplicationConfiguration : public QObject {
    Q_OBJECT
    Q_PROPERTY(ApplicationType type READ type CONSTANT)
    Q_PROPERTY(QJsonDocument correctionConfig READ correctionConfig WRITE setCorrectionConfig NOTIFY
                   correctionConfigChanged)
    Q_PROPERTY(hostDetector::HostInfo host READ host NOTIFY hostInfoChanged)
    Q_PROPERTY(QString appDisplayName READ appDisplayName CONSTANT)

public:
    enum ApplicationType {
        Tamber = 0,
        DuvuroLumo = 1,
        ColorLumo = 2,
        ZozuraLumo = 3,
        HDRLumo = 4,
        Quell = 5,
        ZRTRPS = 6,
        ZRTOS = 7,
        Invalid = -1,
    };
    Q_ENUM(ApplicationType)

    // What makes an executable one particular application.
    class IConfig {
    public:
        virtual ~IConfig() = default;
        virtual ApplicationType type() const = 0;
        virtual QString appId() const = 0;
        virtual QString appDisplayName() const = 0;
        virtual QString appShortName() const = 0;
        virtual QString displayName() const { return appDisplayName(); }
        virtual QString displayShortName() const { return appShortName(); }
        virtual QVersionNumber productVersion() const = 0;
        virtual QString correctionModelPath() const = 0;
        virtual bool isBeta() const { return false; }
        virtual QString logoIcon() const = 0;
        virtual QString splashBackground() const = 0;
        virtual QString rightPanelURI() const = 0;
        virtual QString leftPanelURI() const = 0;
        virtual QString historyCategoriesPath() const = 0;
        // Product generation (vuz::PluginVersion) -> the name it kept its data under.
        virtual const std::map<int, QString>& legacyProductNames() const = 0;
        virtual QString luminanceParamsPath() const { return {}; }
        virtual QString textureFolderName() const { return {}; }
        virtual QString shadersFolderName() const { return {}; }
        virtual QString hdrMergeConfigPath() const { return {}; }
    };

    static ApplicationConfiguration& instance();

    // Takes the executable's configuration and reads its JSON documents;
    // throws std::runtime_error when a required one is missing or empty.
    void init(std::shared_ptr<IConfig> config);
    void exposeToQml(QQmlEngine& engine);

    // Never throws: an unreadable or malformed document is empty.
    static QJsonDocument readJsonDocument(const QString& path);
    static QString dynamicFilterKey(const QJsonDocument& document);

    ApplicationType type() const;
    QString appId() const;
    QString appFullName() const;
    QString shortName() const;
    QString appDisplayName() const;
    QVersionNumber productVersion() const;
    QString previousProductName(int generation) const;
    QJsonDocument correctionConfig() const { return m_correctionConfig; }
    void setCorrectionConfig(const QJsonDocument& document);
    QJsonDocument historyCategoriesConfig() const { return m_historyCategoriesConfig; }
    QJsonDocument hdrMergeConfig() const { return m_hdrMergeConfig; }
    QJsonDocument luminanceParams() const;
    int maxLastEditFilesCount() const;
    QString currentLanguage() const { return m_currentLanguage; }
    QVersionNumber versionNumber() const;
    QString productName() const;
    // Resolves the engine's resource folders and GPU switch, then hands out
    // the configuration shared with the logic layer.
    std::shared_ptr<Orv::Engine::Configuration> engineConfiguration();
    // Empty when no candidate holds the texture folder.
    QString textureFolderPath();
    std::wstring lastEditsFolder() const;
    // A copy: the apply and switch workers read it while the GUI thread changes it.
    hostDetector::HostInfo host() const;
    void resetHost(const hostDetector::HostInfo& host);
    void setCurrentFile(const QString& fileName, const QString& filePath, bool smartLayer);

    Q_INVOKABLE QString getVersion() const;
    Q_INVOKABLE QString getBuildNumber() const;
    Q_INVOKABLE QString getCopyright() const;
    Q_INVOKABLE QString leftPanelURI() const;
    Q_INVOKABLE QString rightPanelURI() const;
    Q_INVOKABLE QString logoIcon() const;
    Q_INVOKABLE QString appShortName() const;
    Q_INVOKABLE QString splashBackground() const;
    Q_INVOKABLE QString acknowledgmentsPath() const;
    Q_INVOKABLE bool isBeta() const;
    Q_INVOKABLE bool isHostAffinity() const;
    Q_INVOKABLE bool isHostPSE() const;

Q_SIGNALS:
    void configChanged(QJsonObject config);
    void correctionConfigChanged(QJsonDocument doc);
    void hostInfoChanged(hostDetector::HostInfo host);
    void hostChanged(hostDetector::HostInfo host);

private:
    ApplicationConfiguration();

    QStringList resourceFolderCandidates();
    QString findExistingFolder(const QStringList& candidates, const QString& name) const;
    void setupEngineResourceFolders();

    std::shared_ptr<IConfig> config;
    QJsonDocument m_correctionConfig;
    QJsonDocument m_historyCategoriesConfig;
    QJsonDocument m_hdrMergeConfig;
    mutable std::mutex m_hostMutex; // guards m_host
    hostDetector::HostInfo m_host;
    std::shared_ptr<Orv::Engine::Configuration> m_engineConfiguration;
    bool customResourceRoot = false;
    QString m_currentLanguage;
};

} // namespace ui::common
