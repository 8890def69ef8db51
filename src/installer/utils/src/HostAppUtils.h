#pragma once

#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>

// The host editors installed on this machine, and the installer's language.
namespace setup {

enum HostType { kPhotoshop = 0, kPhotoshopElements = 1, kLightroom = 2, kNoHost = 3, kAffinity = 4 };

void appendHost(QJsonArray& hosts, const QString& appName, const QString& pluginPath, int type);

// One host of type 0 per version group of the machine's Photoshop key.
void detectPhotoshopHosts(QJsonArray& hosts);
// At most one host of type 2, from the user's preferences files.
void detectLightroomHosts(QJsonArray& hosts);
// One host of type 1 per version group with a plug-in folder.
void detectPhotoshopElementsHosts(QJsonArray& hosts);

// The display name of a Photoshop Elements version group.
QString photoshopElementsName(const QString& group);

// The translation to use for the given preferred user-interface languages
// (first one counts), and for the system's.
QString uiLanguageCodeOf(const QStringList& uiLanguages);
QString uiLanguageCode();

std::unique_ptr<QTranslator> loadTranslator();
QString introductionText(const char* context);

} // namespace setup
