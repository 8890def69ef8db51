#pragma once

#include "common/ImageChecks.h"

#include <QJsonObject>
#include <QString>
#include <optional>
#include <string>

// Reading the texts, ranges and addresses of filter and correction
// descriptions. Descriptions come from the per-user database, so the
// addresses they give are kept to the application's compiled resources.
namespace ui::dynamicFilter::json {

using Interval = vel::plugin::common::Interval;

// The keys that many kinds of parameter share.
inline const QString kName = QStringLiteral("name");
inline const QString kUiName = QStringLiteral("uiname");
inline const QString kDefaultValue = QStringLiteral("defaultValue");
inline const QString kModelName = QStringLiteral("modelName");
inline const QString kUiValueRange = QStringLiteral("UIValueRange");
inline const QString kEngineValueRange = QStringLiteral("engineValueRange");

QString text(const QJsonObject& object, const QString& key);
std::string utf8Text(const QJsonObject& object, const QString& key);
// The text as a source text of the "VelCorrectionController" catalogue.
QString translated(const QJsonObject& object, const QString& key);
std::string utf8Translated(const QJsonObject& object, const QString& key);
// [min, max] with its midpoint as neutral; none unless exactly two elements.
std::optional<Interval> range(const QJsonObject& object, const QString& key);
// Values map through the neutral point to both ends, so a range whose
// neutral point is one of its ends maps by a division by zero.
bool neutralAtAnEnd(const Interval& interval);
// Present whenever the key is there, a JSON null included (then 0).
std::optional<double> optionalNumber(const QJsonObject& object, const QString& key);
QString compact(const QJsonObject& object);

// An image address for QML that stays within the compiled resources: a
// "qrc:" address, a ":/" path or a relative name (which QML resolves under
// the resources too). Anything else (another scheme, a host, a file) is
// logged and refused as the empty text.
QString resourceImageUrl(const QString& address);
// A slider's background image: a relative name is one of the shared
// module's images; other addresses as resourceImageUrl allows them.
QString backgroundImageUrl(const QString& value);
// The resource file a "qrc:/" or ":/" text names, as a ":/" path; none for
// any other path, which is logged.
std::optional<QString> resourceFilePath(const QString& path);

} // namespace ui::dynamicFilter::json
